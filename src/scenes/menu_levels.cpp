// Level selection: three mode tabs over three pages of level buttons (levels 1-15, 16-25
// and 26-36, the last being the extra level). Each button shows its level, the best stars
// earned on it and, while locked, a padlock with what opens it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "scenes/cross_promotion.h"
#include "scenes/menu_parts.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;
namespace look = menu_look;

constexpr int kLevelCount = 36;
constexpr int kExtraLevel = 36;
/// The "Level_Unlocked" from which the mode gate opens the later pages.
constexpr int kModesOpenAt = 15;

struct PageSpec {
    int first;
    int last;
    const char* caption;
};
constexpr std::array<PageSpec, 3> kPages = {{
    {1, 15, "LEVELS 1-15"},
    {16, 25, "LEVELS 16-25"},
    {26, 36, "LEVELS 26-36"},
}};

constexpr int kColumns = 5;
constexpr Vector2 kButtonSize{250.0f, 180.0f};
constexpr Vector2 kSpacing{290.0f, 212.0f};
/// The grid hangs from the top of the screen under the mode tabs, so a taller window only
/// adds room below it.
constexpr float kGridTop = -316.0f;

constexpr Color kTabOn = pal::kAccent;
constexpr Color kTabOff = pal::kPanelLight;

/// One level button: its number, its stars (dim, with the lit ones over them) and its lock.
void LevelButton(Vehicle_selection& vs, GameObject* page, int level, Vector2 at) {
    bool extra = level == kExtraLevel;
    Button* b =
        MakeButton("Level_To_Play " + std::to_string(level), page,
                   {kTop, at, extra ? Vector2{kButtonSize.x * 2.0f, kButtonSize.y} : kButtonSize},
                   "", extra ? Color::Rgb8(150, 90, 20) : pal::kPanelLight,
                   Do(vs, &Vehicle_selection::Level_To_Play, level));
    GameObject* face = b->GetGameObject();
    Label("Number", face, {kTop, {0.0f, -12.0f}, {kButtonSize.x, 90.0f}},
          extra ? "EXTRA" : std::to_string(level), extra ? 60 : 80, pal::kText,
          TextAnchor::MiddleCenter, true);
    std::array<Ref<GameObject>, 3> lit;
    for (int k = 0; k < 3; ++k) {
        Vector2 pos{(static_cast<float>(k) - 1.0f) * 56.0f, 18.0f + (k == 1 ? 8.0f : 0.0f)};
        Panel("Star Slot " + std::to_string(k + 1), face, {kBottom, pos, {50.0f, 50.0f}},
              look::kStarDim, Star())
            ->SetRaycastTarget(false);
        Image* star = Panel("Star " + std::to_string(k + 1), face, {kBottom, pos, {50.0f, 50.0f}},
                            look::kStarLit, Star());
        star->SetRaycastTarget(false);
        star->GetGameObject()->SetActive(false);
        lit[static_cast<size_t>(k)] = star->GetGameObject();
    }
    // Locked, the button is drawn dim (it is not interactable) with a padlock in its corner
    // and, over its stars, what opens it.
    GameObject* lock = Fill("Lock", face);
    Padlock(lock, {kTopRight, {-14.0f, -14.0f}, {34.0f, 40.0f}}, pal::kDim);
    Image* band = Panel("Band", lock,
                        {kBottom, {}, {face->GetComponent<RectTransform>()->SizeDelta().x, 86.0f}},
                        look::kLockShade);
    band->SetRaycastTarget(false);
    Label("Hint", band->GetGameObject(), {kCenter, {}, {kButtonSize.x - 10.0f, 60.0f}},
          level > 1 ? "FINISH LEVEL " + std::to_string(level - 1) : "", 23, pal::kText,
          TextAnchor::MiddleCenter, true);
    vs.all_levels.push_back(b);
    vs.Locks.push_back(lock);
    vs.level_stars.push_back(lit);
}

GameObject* Page(Vehicle_selection& vs, GameObject* panel, const PageSpec& levels, int number) {
    GameObject* page = Fill("Page " + std::to_string(number), panel);
    for (int level = levels.first; level <= levels.last; ++level) {
        int slot = level - levels.first;
        int row = slot / kColumns, col = slot % kColumns;
        int inRow = std::min(kColumns, levels.last - levels.first + 1 - row * kColumns);
        // Short rows stand in the middle; the extra level alone on its row takes two places.
        float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * kSpacing.x;
        float y = kGridTop - static_cast<float>(row) * kSpacing.y;
        LevelButton(vs, page, level, {x, y});
    }
    page->SetActive(number == 1);
    return page;
}

}  // namespace

void BuildLevelScreen(Vehicle_selection& vs, GameObject* canvas) {
    GameObject* panel = Fill("LevelSelectionPanel", canvas);
    // A solid screen: the hangar behind it is not drawn while the grid is up.
    panel->AddComponent<Image>()->SetColor(look::kScreen);
    Band("Top Bar", panel, true, 130.0f);
    MakeButton("Level_To_Garage", panel, {kTopLeft, {40.0f, -18.0f}, {260.0f, 94.0f}},
               "\u2190 BACK", pal::kPanelLight, Do(vs, &Vehicle_selection::Level_To_Garage));
    Label("Title", panel, {kTopLeft, {330.0f, -18.0f}, {800.0f, 94.0f}}, "SELECT A MISSION", 52,
          pal::kDim, TextAnchor::MiddleLeft, true);

    std::vector<Ref<GameObject>> pages;
    for (size_t i = 0; i < kPages.size(); ++i) {
        pages.emplace_back(Page(vs, panel, kPages[i], static_cast<int>(i) + 1));
    }
    auto tabs = std::make_shared<std::vector<Ref<Image>>>();
    for (size_t i = 0; i < kPages.size(); ++i) {
        float x = (static_cast<float>(i) - 1.0f) * 440.0f;
        Button* tab = MakeButton("ShowPage " + std::to_string(i + 1), panel,
                                 {kTop, {x, -160.0f}, {410.0f, 96.0f}}, kPages[i].caption,
                                 i == 0 ? kTabOn : kTabOff, nullptr, 40);
        tab->OnClick().AddListener([pages, tabs, i] {
            for (size_t k = 0; k < pages.size(); ++k) {
                if (GameObject* p = pages[k].Get()) p->SetActive(k == i);
                if (Image* t = (*tabs)[k].Get()) t->SetColor(k == i ? kTabOn : kTabOff);
            }
        });
        tab->OnClick().AddListener(Do(vs, &Vehicle_selection::play_audio_tick));
        tabs->emplace_back(tab->GetGameObject()->GetComponent<Image>());
        vs.modes[i] = tab;
        // Closed tabs of the later pages say when they open; the mode gate shows and hides
        // this. The first page is open from the start.
        if (i == 0) continue;
        GameObject* lock =
            Rect("Mode Lock", tab->GetGameObject(), {kBottom, {0.0f, -44.0f}, {410.0f, 40.0f}});
        Padlock(lock, {kLeft, {40.0f, 0.0f}, {26.0f, 32.0f}}, pal::kDim);
        Label("Hint", lock, {kLeft, {76.0f, 0.0f}, {320.0f, 40.0f}},
              "OPENS AT LEVEL " + std::to_string(kModesOpenAt), 26, pal::kDim,
              TextAnchor::MiddleLeft, true);
        vs.mode_locks[i] = lock;
    }
    // Below the grid's last row.
    BannerSlot(panel, {kBottom, {0.0f, 8.0f}, {360.0f, 135.0f}}, kLevelSelectionBannerScreen,
               false);
    // Until the mode gate has run, the tabs stand closed as on a fresh install.
    for (const Ref<Button>& mode : vs.modes) mode->SetInteractable(false);
    panel->SetActive(false);
    vs.LevelSelectionPanel = panel;
}

}  // namespace bv::scenes
