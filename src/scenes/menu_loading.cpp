// The menu's overlays: the loading screen a level starts behind, the tip shown on it while a
// plain level starts, the advert screen and the cover over the menu's first seconds. Each
// takes every touch, so nothing under it can be pressed while it shows.

#include <string>

#include "platform/ui/image.h"
#include "scenes/loading_panel.h"
#include "scenes/menu_parts.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;
namespace look = menu_look;

/// A loading panel with its indicator, made solid: the hangar behind it is then not drawn
/// at all while it shows.
GameObject* Screen(GameObject* canvas, const std::string& name, const std::string& title,
                   const std::string& line, LoadingLook indicator) {
    GameObject* root = LoadingPanel(name, canvas, title, indicator);
    root->GetComponent<Image>()->SetColor(look::kScreen);
    Label("Line", root, {kCenter, {0.0f, -215.0f}, {1400.0f, 60.0f}}, line, 36, pal::kDim,
          TextAnchor::MiddleCenter);
    return root;
}

}  // namespace

void BuildLoadingOverlays(Vehicle_selection& vs, GameObject* canvas) {
    vs.Loading = Screen(canvas, "Loading", "LOADING", "Fuelling up and clearing the runway",
                        LoadingLook::BreathingRing);
    GameObject* tip = Rect("LevelLockWarning", canvas, {kBottom, {0.0f, 70.0f}, {1300.0f, 170.0f}});
    Image* card = tip->AddComponent<Image>();
    card->SetColor(look::kCard);
    card->SetCornerRadius(kCornerRadius);
    Label("Caption", tip, {kTop, {0.0f, -14.0f}, {1200.0f, 50.0f}}, "PILOT'S TIP", 32, pal::kAccent,
          TextAnchor::MiddleCenter, true);
    Label("Tip", tip, {kBottom, {0.0f, 18.0f}, {1220.0f, 90.0f}},
          "Fly through every ring in order, watch the fuel gauge and touch down slowly on the pad.",
          34, pal::kText, TextAnchor::MiddleCenter);
    tip->SetActive(false);
    vs.LevelLockWarning = tip;
    vs.LoadingAdvert = Screen(canvas, "LoadingAdvert", "ADVERTISEMENT",
                              "The game goes on in a moment", LoadingLook::Spinner);
    vs.DummyLoading =
        Screen(canvas, "DummyLoading", "BRISVALLEY", "Opening the hangar", LoadingLook::Bar);
}

}  // namespace bv::scenes
