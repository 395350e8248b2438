// The main menu screen with its settings panel, the quit confirmation, and the small pieces
// the menu's screens share (coin counter, padlock, card).

#include <string>

#include "platform/ui/image.h"
#include "scenes/cross_promotion.h"
#include "scenes/menu_parts.h"
#include "world/quality_choice.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;
namespace look = menu_look;

/// The quality button is named after the operation it calls.
constexpr std::string_view kQualityButton = "QualityChoice::Next";

/// "HIGH": the chosen level's name as the button shows it.
std::string QualityLevelName() {
    return QualityChoice::Caption().substr(QualityChoice::kCaptionPrefix.size());
}

void Settings(Vehicle_selection& vs, GameObject* canvas, GameObject** layer) {
    GameObject* card =
        Card(canvas, "Settings", {1000.0f, 820.0f}, "SETTINGS", pal::kSky, layer, look::kCard);
    Label("Sound Caption", card, {kTop, {-250.0f, -200.0f}, {360.0f, 100.0f}}, "SOUND", 44,
          pal::kDim, TextAnchor::MiddleLeft, true);
    // One switch in two faces: the one shown says what a press does to the sound.
    Button* off = MakeButton("Sound_set", card, {kTop, {215.0f, -200.0f}, {490.0f, 100.0f}},
                             "SOUND ON", pal::kGood, Do(vs, &Vehicle_selection::Sound_set));
    Button* on = MakeButton("Sound_set", card, {kTop, {215.0f, -200.0f}, {490.0f, 100.0f}},
                            "SOUND OFF", pal::kBad, Do(vs, &Vehicle_selection::Sound_set));
    off->SetFirstSelected(true);
    on->SetFirstSelected(true);
    vs.SoundOff = off->GetGameObject();
    vs.soundOn = on->GetGameObject();
    on->GetGameObject()->SetActive(false);

    Label("Steering Caption", card, {kTop, {-250.0f, -340.0f}, {360.0f, 100.0f}}, "STEERING", 44,
          pal::kDim, TextAnchor::MiddleLeft, true);
    auto option = [&](const std::string& name, float x, const char* caption, bool tilt) {
        Button* b = MakeButton(name, card, {kTop, {x, -340.0f}, {240.0f, 100.0f}}, caption,
                               pal::kPanelLight, Do(vs, &Vehicle_selection::ControlsSetting, tilt));
        b->OnClick().AddListener(
            Do(vs, tilt ? &Vehicle_selection::set_gyro : &Vehicle_selection::set_buttons));
        b->OnClick().AddListener(Do(vs, &Vehicle_selection::play_audio_tick));
        Image* mark = Panel("Tick", b->GetGameObject(), {kTopRight, {-8.0f, -8.0f}, {28.0f, 28.0f}},
                            pal::kGood, Disc());
        mark->SetRaycastTarget(false);
        return mark->GetGameObject();
    };
    vs.tick = option("ControlsSetting true", 90.0f, "TILT", true);
    vs.tick2 = option("ControlsSetting false", 340.0f, "BUTTONS", false);
    // Every mission starts on the on-screen buttons, so that is the choice shown first.
    vs.tick->SetActive(false);

    // The quality level, a step at a time; the note says what waits for the next start.
    Label("Quality Caption", card, {kTop, {-250.0f, -480.0f}, {360.0f, 100.0f}}, "QUALITY", 44,
          pal::kDim, TextAnchor::MiddleLeft, true);
    Button* quality =
        MakeButton(std::string(kQualityButton), card, {kTop, {215.0f, -480.0f}, {490.0f, 100.0f}},
                   QualityLevelName(), pal::kPanelLight, nullptr);
    Text* shown = quality->GetGameObject()->GetComponentInChildren<Text>();
    quality->OnClick().AddListener([shown] {
        QualityChoice::Next();
        if (shown) shown->SetText(QualityLevelName());
    });
    quality->OnClick().AddListener(Do(vs, &Vehicle_selection::play_audio_tick));
    Label("Quality Note", card, {kTop, {0.0f, -590.0f}, {900.0f, 50.0f}},
          std::string(QualityChoice::Note()), 28, pal::kDim, TextAnchor::MiddleCenter, false);

    MakeButton("Settings false", card, {kBottom, {0.0f, 50.0f}, {360.0f, 110.0f}}, "CLOSE",
               pal::kAccent, ShowPanel(*layer, false));
}

}  // namespace

Image* Band(std::string name, GameObject* parent, bool top, float height) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    float y = top ? 1.0f : 0.0f;
    rt->SetAnchors({0.0f, y}, {1.0f, y});
    rt->SetPivot({0.5f, y});
    rt->SetSizeDelta({0.0f, height});
    auto* image = go->AddComponent<Image>();
    image->SetColor(look::kBar);
    image->SetRaycastTarget(false);
    return image;
}

Text* CoinCounter(std::string name, GameObject* parent, Place place) {
    Image* plate = Panel(std::move(name), parent, place, look::kBar);
    plate->SetRaycastTarget(false);
    GameObject* p = plate->GetGameObject();
    float h = place.size.y;
    Panel("Coin", p, {kLeft, {12.0f, 0.0f}, {h - 24.0f, h - 24.0f}}, look::kCoin, Disc())
        ->SetRaycastTarget(false);
    Panel("Coin Face", p, {kLeft, {12.0f + h * 0.18f, 0.0f}, {h * 0.46f, h * 0.46f}},
          Color::Rgb8(230, 160, 20), Disc())
        ->SetRaycastTarget(false);
    return Label("Balance", p, {kRight, {-24.0f, 0.0f}, {place.size.x - h - 20.0f, h}}, "0",
                 static_cast<int>(h * 0.5f), pal::kText, TextAnchor::MiddleRight, true);
}

void Padlock(GameObject* parent, Place place, Color color) {
    GameObject* lock = Rect("Padlock", parent, place);
    Vector2 s = place.size;
    // The shackle's lower half disappears into the body.
    Image* shackle = Panel("Shackle", lock, {kTop, {}, {s.x * 0.62f, s.y * 0.7f}}, color);
    shackle->SetCornerRadius(s.x * 0.3f);
    shackle->SetFrameWidth(s.x * 0.13f);
    shackle->SetRaycastTarget(false);
    Image* body = Panel("Body", lock, {kBottom, {}, {s.x, s.y * 0.58f}}, color);
    body->SetCornerRadius(s.x * 0.1f);
    body->SetRaycastTarget(false);
    Panel("Keyhole", lock, {kBottom, {0.0f, s.y * 0.2f}, {s.x * 0.18f, s.y * 0.22f}},
          look::kLockShade)
        ->SetRaycastTarget(false);
}

void BuildMainMenu(Vehicle_selection& vs, GameObject* canvas) {
    // No screen of its own: the menu stands over the hangar, the chosen aircraft on its
    // turntable to the right of the buttons.
    GameObject* menu = Fill("MainMenuPanel", canvas);
    Label("Title", menu, {kTopLeft, {70.0f, -40.0f}, {1100.0f, 170.0f}}, "BRISVALLEY", 130,
          pal::kText, TextAnchor::MiddleLeft, true);
    Label("Subtitle", menu, {kTopLeft, {78.0f, -200.0f}, {900.0f, 60.0f}}, "FLIGHT MISSIONS", 44,
          pal::kAccent, TextAnchor::MiddleLeft, true);

    // The mode gate runs on the way to the level grid, so a player who has opened the later
    // levels finds their pages open.
    Button* play = MakeButton("Menu_To_Garage", menu, {kLeft, {70.0f, 70.0f}, {560.0f, 140.0f}},
                              "PLAY", pal::kAccent, Do(vs, &Vehicle_selection::Menu_To_Garage), 64);
    play->OnClick().AddListener(Do(vs, &Vehicle_selection::update_modes));
    play->SetFirstSelected(true);

    // Made after the main menu, so the settings card is drawn over it, a layer of its own.
    GameObject* settings = nullptr;
    Settings(vs, canvas, &settings);
    Button* gear = MakeButton("Settings true", menu, {kLeft, {70.0f, -88.0f}, {560.0f, 100.0f}},
                              "SETTINGS", pal::kPanelLight, ShowPanel(settings, true), 44);
    gear->OnClick().AddListener(Do(vs, &Vehicle_selection::play_audio_tick));
    MakeButton("RateUs", menu, {kLeft, {70.0f, -203.0f}, {272.0f, 100.0f}}, "RATE US",
               pal::kPanelLight, Do(vs, &Vehicle_selection::RateUs), 36);
    MakeButton("MoreGames", menu, {kLeft, {358.0f, -203.0f}, {272.0f, 100.0f}}, "MORE GAMES",
               pal::kPanelLight, Do(vs, &Vehicle_selection::MoreGames), 32);
    MakeButton("Quit", menu, {kLeft, {70.0f, -318.0f}, {560.0f, 100.0f}}, "QUIT", pal::kBad,
               Do(vs, &Vehicle_selection::Quit), 44);

    // The level played last, one press away; it shows once there is one.
    Button* resume = MakeButton("Continue", menu, {kBottomRight, {-40.0f, 40.0f}, {460.0f, 140.0f}},
                                "", pal::kGood, Do(vs, &Vehicle_selection::Continue));
    Label("Caption", resume->GetGameObject(), {kCenter, {0.0f, 22.0f}, {420.0f, 64.0f}},
          "CONTINUE \u2192", 46, pal::kText, TextAnchor::MiddleCenter, true);
    vs.continue_label =
        Label("Level", resume->GetGameObject(), {kCenter, {0.0f, -32.0f}, {420.0f, 44.0f}}, "", 30,
              Color::Rgb8(220, 255, 224), TextAnchor::MiddleCenter, true);
    vs.continue_button = resume->GetGameObject();

    vs.total_coins = CoinCounter("Coins", menu, {kTopRight, {-40.0f, -36.0f}, {330.0f, 96.0f}});
    // The publisher's other games, under the coins and clear of the turntable.
    BannerSlot(menu, {kTopRight, {-40.0f, -160.0f}, {480.0f, 180.0f}}, kMainMenuBannerScreen,
               false);
    vs.MainMenuPanel = menu;
}

void BuildQuitPanel(Vehicle_selection& vs, GameObject* canvas) {
    GameObject* layer = nullptr;
    GameObject* card =
        Card(canvas, "QuitPanel", {1240.0f, 600.0f}, "QUIT GAME?", pal::kBad, &layer, look::kCard);
    Label("Question", card, {kTop, {0.0f, -150.0f}, {1100.0f, 90.0f}},
          "Leave the hangar and close the game?", 42, pal::kText, TextAnchor::MiddleCenter);
    // Before leaving, a look at the publisher's other games (nothing shows without a feed).
    for (int i = 0; i < kQuitPanelBanners; ++i) {
        BannerSlot(card,
                   {kTop, {(static_cast<float>(i) - 1.0f) * 390.0f, -265.0f}, {360.0f, 135.0f}},
                   i + 1, true);
    }
    // The safe answer stands first and is where the keyboard's selection starts.
    MakeButton("Quit No", card, {kBottom, {-180.0f, 50.0f}, {300.0f, 110.0f}}, "NO", pal::kGood,
               Do(vs, &Vehicle_selection::Quit))
        ->SetFirstSelected(true);
    MakeButton("Quit_Yes", card, {kBottom, {180.0f, 50.0f}, {300.0f, 110.0f}}, "YES", pal::kBad,
               Do(vs, &Vehicle_selection::Quit_Yes));
    vs.QuitPanel = layer;
}

}  // namespace bv::scenes
