// The menu's overlays: the loading screen a level starts behind, the tip shown on it while a
// plain level starts, the advert screen and the cover over the menu's first seconds. Each
// takes every touch, so nothing under it can be pressed while it shows.

#include <string>

#include "platform/ui/image.h"
#include "scenes/menu_parts.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;
namespace look = menu_look;

GameObject* Screen(GameObject* canvas, const std::string& name, const std::string& title,
                   const std::string& line, bool withBar) {
    GameObject* root = Fill(name, canvas);
    // Solid, so the hangar behind it is not drawn at all while it shows.
    root->AddComponent<Image>()->SetColor(look::kScreen);
    Label("Title", root, {kCenter, {0.0f, 90.0f}, {1400.0f, 130.0f}}, title, 88, pal::kText,
          TextAnchor::MiddleCenter, true);
    Label("Line", root, {kCenter, {0.0f, -10.0f}, {1400.0f, 60.0f}}, line, 36, pal::kDim,
          TextAnchor::MiddleCenter);
    if (withBar) {
        Panel("Track", root, {kCenter, {0.0f, -100.0f}, {900.0f, 26.0f}}, pal::kPanelLight)
            ->SetRaycastTarget(false);
        FillBar("Progress", root, {kCenter, {0.0f, -100.0f}, {900.0f, 26.0f}}, pal::kAccent,
                FillMethod::Horizontal, Image::kOriginLeft)
            ->SetFillAmount(0.6f);
    }
    root->SetActive(false);
    return root;
}

}  // namespace

void BuildLoadingOverlays(Vehicle_selection& vs, GameObject* canvas) {
    vs.Loading = Screen(canvas, "Loading", "LOADING", "Fuelling up and clearing the runway", true);
    GameObject* tip =
        Rect("LevelLockWarning", canvas, {kBottom, {0.0f, 120.0f}, {1300.0f, 170.0f}});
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
    vs.LoadingAdvert =
        Screen(canvas, "LoadingAdvert", "ADVERTISEMENT", "The game goes on in a moment", false);
    vs.DummyLoading = Screen(canvas, "DummyLoading", "BRISVALLEY", "Opening the hangar", true);
}

}  // namespace bv::scenes
