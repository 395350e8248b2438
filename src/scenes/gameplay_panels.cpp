// The panels over the game. Each is a card on a dimmed screen; the mission controller shows
// and hides them. Buttons call the controller's operations where it has them, and are named
// after the operation their click calls (the click sound aside), with its argument, so a
// scripted journey can press them by the game's own names.

#include <functional>
#include <string>

#include "mission/game_manager.h"
#include "scenes/gameplay_parts.h"
#include "scenes/loading_panel.h"
#include "scenes/ui_kit.h"
#include "state/level_table.h"
#include "state/saved_level.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;

constexpr Color kStarDim = Color::Rgb8(70, 80, 100);
/// Shown on the success panel of the levels that have no line of their own.
constexpr std::string_view kWellFlown = "Well flown, Captain!";

GameManager* Gm() { return GameManager::Instance.Get(); }

/// A handler that calls `op` on the running controller.
template <typename... Args>
std::function<void()> Call(void (GameManager::*op)(Args...), Args... args) {
    return [op, args...] {
        if (GameManager* g = Gm()) (g->*op)(args...);
    };
}

/// Same, after the click sound (the operations that leave the mission play their own).
template <typename... Args>
std::function<void()> Click(void (GameManager::*op)(Args...), Args... args) {
    return [op, args...] {
        if (GameManager* g = Gm()) {
            g->play_click();
            (g->*op)(args...);
        }
    };
}

/// The level being played, in the corner of a panel's title band; the controller names it
/// at start.
void LevelTag(GameManager& gm, GameObject* card) {
    gm.level_tags.emplace_back(Label("Level", card, {kTopLeft, {30.0f, -128.0f}, {260.0f, 50.0f}},
                                     "", 32, pal::kDim, TextAnchor::MiddleLeft, true));
}

Ref<Text> RewardRow(GameObject* card, float y, const char* caption, const char* value) {
    Label(std::string(caption) + " Caption", card, {kTop, {-170.0f, y}, {420.0f, 60.0f}}, caption,
          38, pal::kDim, TextAnchor::MiddleLeft, true);
    return Label(std::string(caption) + " Value", card, {kTop, {220.0f, y}, {300.0f, 60.0f}}, value,
                 44, pal::kAccent, TextAnchor::MiddleRight, true);
}

void MissionComplete(GameManager& gm, GameObject* canvas) {
    GameObject* layer = nullptr;
    GameObject* card =
        Card(canvas, "Mission Complete", {1120.0f, 800.0f}, "MISSION COMPLETE", pal::kGood, &layer);
    LevelTag(gm, card);
    // Three alternative star displays: one, two and three lit stars; only one is shown.
    for (int n = 1; n <= 3; ++n) {
        GameObject* display =
            Rect(std::to_string(n) + " Stars", card, {kTop, {0.0f, -150.0f}, {600.0f, 170.0f}});
        for (int k = 0; k < 3; ++k) {
            float lift = k == 1 ? 20.0f : 0.0f;
            float size = k == 1 ? 170.0f : 140.0f;
            Panel("Star " + std::to_string(k + 1), display,
                  {kCenter, {(static_cast<float>(k) - 1.0f) * 190.0f, lift}, {size, size}},
                  k < n ? pal::kStarLit : kStarDim, Star());
        }
        display->SetActive(false);
        gm.Stars[static_cast<size_t>(n - 1)] = display;
    }
    // The level's own word of success, under the stars: the banner the mission also puts it
    // on belongs to the flight display, which the panel replaces.
    // The controller puts the level's own line here when it has one.
    gm.success_line =
        Label("Success Message", card, {kTop, {0.0f, -288.0f}, {1040.0f, 56.0f}},
              std::string(kWellFlown), 38, pal::kText, TextAnchor::MiddleCenter, true);
    gm.time_reward = RewardRow(card, -370.0f, "TIME BONUS", "0");
    gm.level_reward = RewardRow(card, -440.0f, "LEVEL REWARD", "6000");
    Panel("Rule", card, {kTop, {0.0f, -503.0f}, {760.0f, 4.0f}}, pal::kDim);
    gm.total_coins = RewardRow(card, -550.0f, "TOTAL", "0");
    MakeButton("Home", card, {kBottom, {-330.0f, 40.0f}, {260.0f, 110.0f}}, "HOME",
               pal::kPanelLight, Call(&GameManager::Home));
    MakeButton("RestartMission", card, {kBottom, {0.0f, 40.0f}, {260.0f, 110.0f}}, "RETRY",
               pal::kPanelLight, Call(&GameManager::RestartMission));
    MakeButton("WinAd", card, {kBottom, {330.0f, 40.0f}, {260.0f, 110.0f}}, "NEXT", pal::kGood,
               Call(&GameManager::WinAd))
        ->SetFirstSelected(true);
    gm.MC_Panel = layer;
}

void MissionFailed(GameManager& gm, GameObject* canvas) {
    GameObject* layer = nullptr;
    GameObject* card =
        Card(canvas, "Mission Failed", {1000.0f, 600.0f}, "MISSION FAILED", pal::kBad, &layer);
    LevelTag(gm, card);
    Label("Message", card, {kCenter, {0.0f, 40.0f}, {860.0f, 160.0f}},
          "Oops! Better luck next time Cap.", 42, pal::kText, TextAnchor::MiddleCenter, true);
    MakeButton("Home", card, {kBottom, {-180.0f, 50.0f}, {300.0f, 110.0f}}, "HOME",
               pal::kPanelLight, Call(&GameManager::Home));
    MakeButton("FailAD", card, {kBottom, {180.0f, 50.0f}, {300.0f, 110.0f}}, "RETRY", pal::kAccent,
               Call(&GameManager::FailAD))
        ->SetFirstSelected(true);
    gm.MF_Panel = layer;
}

void Pause(GameManager& gm, GameObject* canvas) {
    GameObject* layer = nullptr;
    GameObject* card = Card(canvas, "Pause", {900.0f, 890.0f}, "PAUSED", pal::kSky, &layer);
    MakeButton("Pause_Resume", card, {kTop, {0.0f, -170.0f}, {520.0f, 110.0f}}, "RESUME",
               pal::kGood, Click(&GameManager::Pause_Resume))
        ->SetFirstSelected(true);
    MakeButton("RestartMission", card, {kTop, {0.0f, -300.0f}, {520.0f, 110.0f}}, "RETRY",
               pal::kPanelLight, Call(&GameManager::RestartMission));
    MakeButton("Home", card, {kTop, {0.0f, -430.0f}, {520.0f, 110.0f}}, "HOME", pal::kPanelLight,
               Call(&GameManager::Home));
    // The fourth row: the first level replays its tutorial, every other level shows its task.
    // Both resume the game, whose clock the banner and the tutorial's steps run on. The
    // controller shows the one for the level it flies (the scene may be built before the
    // level is chosen).
    gm.tutorial_button = MakeButton("Tutorial", card, {kTop, {0.0f, -560.0f}, {520.0f, 110.0f}},
                                    "REPLAY TUTORIAL", pal::kAccent,
                                    [] {
                                        if (GameManager* g = Gm()) {
                                            g->play_click();
                                            g->Tutorial();
                                            g->Pause_Resume();
                                        }
                                    })
                             ->GetGameObject();
    gm.objective_button =
        MakeButton("SetNextMissionText", card, {kTop, {0.0f, -560.0f}, {520.0f, 110.0f}},
                   "MISSION GOAL", pal::kPanelLight,
                   [] {
                       GameManager* g = Gm();
                       if (!g) return;
                       g->play_click();
                       g->Pause_Resume();
                       const size_t index = static_cast<size_t>(g->GetCurrentLevelNumber() - 1);
                       if (index < g->MissionDescriptions.size()) {
                           g->SetNextMissionText(g->MissionDescriptions[index]);
                       }
                   })
            ->GetGameObject();
    // Steering choice: each option with its tick mark.
    Label("Controls", card, {kBottom, {0.0f, 150.0f}, {600.0f, 50.0f}}, "CONTROLS", 32, pal::kDim,
          TextAnchor::MiddleCenter, true);
    // The tick sits left of the caption, clear of its letters.
    Button* tilt =
        MakeButton("ControlsSetting true", card, {kBottom, {-185.0f, 40.0f}, {340.0f, 100.0f}},
                   "TILT", pal::kPanelLight, Click(&GameManager::ControlsSetting, true));
    Button* joy =
        MakeButton("ControlsSetting false", card, {kBottom, {185.0f, 40.0f}, {340.0f, 100.0f}},
                   "JOYSTICK", pal::kPanelLight, Click(&GameManager::ControlsSetting, false));
    Image* tiltTick = Panel("Tick", tilt->GetGameObject(), {kLeft, {16.0f, 0.0f}, {38.0f, 38.0f}},
                            pal::kGood, Disc());
    Image* joyTick = Panel("Tick", joy->GetGameObject(), {kLeft, {16.0f, 0.0f}, {38.0f, 38.0f}},
                           pal::kGood, Disc());
    tiltTick->SetRaycastTarget(false);
    joyTick->SetRaycastTarget(false);
    gm.TiltTick = tiltTick->GetGameObject();
    gm.Jtick = joyTick->GetGameObject();
    gm.PausePanel = layer;
}

void Quit(GameManager& gm, GameObject* canvas) {
    GameObject* layer = nullptr;
    GameObject* card =
        Card(canvas, "Quit Panel", {900.0f, 500.0f}, "QUIT GAME?", pal::kBad, &layer);
    Label("Question", card, {kCenter, {0.0f, 20.0f}, {800.0f, 120.0f}},
          "Do you really want to leave the cockpit?", 38, pal::kText, TextAnchor::MiddleCenter,
          false);
    MakeButton("Quit_Yes", card, {kBottom, {-170.0f, 40.0f}, {280.0f, 110.0f}}, "YES", pal::kBad,
               Call(&GameManager::Quit_Yes));
    MakeButton("Quit", card, {kBottom, {170.0f, 40.0f}, {280.0f, 110.0f}}, "NO", pal::kGood,
               Click(&GameManager::Quit))
        ->SetFirstSelected(true);
    gm.QuitPanel = layer;
}

void RateUs(GameManager& gm, GameObject* canvas) {
    GameObject* layer = nullptr;
    GameObject* card =
        Card(canvas, "Rate Us", {1000.0f, 560.0f}, "ENJOYING THE FLIGHT?", pal::kAccent, &layer);
    for (int k = 0; k < 5; ++k) {
        Panel("Star " + std::to_string(k + 1), card,
              {kCenter, {(static_cast<float>(k) - 2.0f) * 130.0f, 40.0f}, {110.0f, 110.0f}},
              pal::kStarLit, Star());
    }
    MakeButton("rateUspopUp_close", card, {kBottom, {-170.0f, 40.0f}, {280.0f, 100.0f}}, "LATER",
               pal::kPanelLight, Click(&GameManager::rateUspopUp_close))
        ->SetFirstSelected(true);
    MakeButton("Rate_us", card, {kBottom, {170.0f, 40.0f}, {280.0f, 100.0f}}, "RATE", pal::kGood,
               Click(&GameManager::Rate_us));
    gm.RateUsPopUP = layer;
}

void LevelSelect(GameManager& gm, GameObject* canvas) {
    GameObject* layer = nullptr;
    GameObject* card =
        Card(canvas, "Level Select", {1500.0f, 940.0f}, "CHOOSE A MISSION", pal::kSky, &layer);
    for (int level = levels::kFirstLevel; level <= levels::kLastLevel; ++level) {
        int col = (level - 1) % 9, row = (level - 1) / 9;
        MakeButton("level_selection " + std::to_string(level), card,
                   {kTop,
                    {(static_cast<float>(col) - 4.0f) * 150.0f,
                     -180.0f - static_cast<float>(row) * 150.0f},
                    {130.0f, 130.0f}},
                   std::to_string(level),
                   level == levels::kExtraLevel ? pal::kAccent : pal::kPanelLight,
                   Click(&GameManager::level_selection, level), 48);
    }
    MakeButton("Close", card, {kBottom, {0.0f, 30.0f}, {300.0f, 90.0f}}, "CLOSE", pal::kBad,
               [panel = Ref<GameObject>(layer)] {
                   if (GameObject* p = panel.Get()) p->SetActive(false);
               });
    gm.level_select = layer;
}

}  // namespace

void BuildPanels(GameManager& gm, GameObject* canvas) {
    MissionComplete(gm, canvas);
    MissionFailed(gm, canvas);
    Pause(gm, canvas);
    Quit(gm, canvas);
    RateUs(gm, canvas);
    LevelSelect(gm, canvas);
    gm.Loading = LoadingPanel("Loading", canvas, "LOADING...", LoadingLook::ColorfulBar);
    gm.LoadingAdvert =
        LoadingPanel("Loading Advert", canvas, "ADVERTISEMENT", LoadingLook::Spinner);
}

}  // namespace bv::scenes
