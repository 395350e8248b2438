#include "scenes/splash_scene.h"

#include <functional>
#include <string>

#include "menus/start_scene.h"
#include "platform/audio/music_cue.h"
#include "platform/render/camera.h"
#include "scenes/ad_objects.h"
#include "scenes/cross_promotion.h"
#include "scenes/loading_panel.h"
#include "scenes/music_tracks.h"
#include "scenes/splash_art.h"
#include "scenes/ui_kit.h"
#include "world/quality_adjustment.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;

/// Memory up to which the first launch picks quality Low, Medium and High (else Ultra): a
/// phone or a small laptop, a plain desktop, a good one.
constexpr int kLowQualityMegabytes = 4096;
constexpr int kMediumQualityMegabytes = 8192;
constexpr int kHighQualityMegabytes = 16384;

constexpr Color kStarDark = Color::Rgb8(64, 76, 100);
constexpr Color kSunGlow = Color::Rgb8(255, 196, 120, 200);
constexpr Color kBackdrop = Color::Rgb8(8, 16, 30, 210);
constexpr const char* kTitle = "BRISVALLEY";
constexpr const char* kSubtitle = "FLIGHT MISSIONS";
constexpr const char* kAskTitle = "ENJOYING BRISVALLEY?";
constexpr const char* kAskText = "Tap a star to rate the game";
constexpr const char* kThanksTitle = "THANK YOU!";
constexpr const char* kThanksText = "Every rating helps us make the game better.";
/// Star buttons are named after the operation and its argument: "Stars 1" to "Stars 5".
constexpr const char* kStarsButton = "Stars ";
constexpr const char* kNotNowButton = "OffStar_Panel";
constexpr const char* kRateButton = "RateUs";

/// A click handler that runs `op` on the splash controller while it exists.
std::function<void()> Call(Ref<StartScene> start, std::function<void(StartScene&)> op) {
    return [start, op = std::move(op)] {
        if (StartScene* s = start.Get()) op(*s);
    };
}

void Art(GameObject* canvas) {
    Fill("Sky", canvas)->AddComponent<Image>()->SetTexture(art::EveningSky());
    Panel("Sun", canvas, {kBottom, {420.0f, 300.0f}, {900.0f, 900.0f}}, kSunGlow, art::Glow());
    Panel("Skyline", canvas, {kBottom, {0.0f, 0.0f}, {2700.0f, 528.0f}}, Color::White(),
          art::Skyline());
    Panel("Trail", canvas, {kCenter, {-520.0f, 40.0f}, {900.0f, 14.0f}}, Color::White(),
          art::Trail());
    Panel("Aircraft", canvas, {kCenter, {-20.0f, 40.0f}, {130.0f, 130.0f}}, Color::Rgb8(24, 30, 52),
          art::Aircraft());
    Label("Title", canvas, {kCenter, {0.0f, 370.0f}, {1800.0f, 220.0f}}, kTitle, 190,
          Color::White(), TextAnchor::MiddleCenter, true);
    Label("Subtitle", canvas, {kCenter, {0.0f, 235.0f}, {1600.0f, 80.0f}}, kSubtitle, 60,
          pal::kAccent, TextAnchor::MiddleCenter, true);
    LoadingIndicator(canvas, {kBottom, {0.0f, 70.0f}, {900.0f, 22.0f}}, LoadingLook::PercentBar);
}

/// A card in the middle with a title band.
GameObject* Card(GameObject* canvas, const char* name, Vector2 size, const char* title,
                 const char* text) {
    Image* card = Panel(name, canvas, {kCenter, {0.0f, -40.0f}, size}, pal::kCard);
    GameObject* c = card->GetGameObject();
    Image* band = Panel("Title Band", c, {kTop, {}, {size.x, 120.0f}}, pal::kAccent);
    Label("Title", band->GetGameObject(), {kCenter, {}, {size.x - 40.0f, 110.0f}}, title, 60,
          Color::Rgb8(20, 24, 44), TextAnchor::MiddleCenter, true);
    Label("Text", c, {kTop, {0.0f, -150.0f}, {size.x - 80.0f, 60.0f}}, text, 40, pal::kDim);
    return c;
}

GameObject* StarPanel(GameObject* canvas, StartScene& start) {
    Ref<StartScene> ref(&start);
    GameObject* card = Card(canvas, "Star Panel", {1100.0f, 560.0f}, kAskTitle, kAskText);
    for (int n = 1; n <= 5; ++n) {
        Image* dark =
            Panel(kStarsButton + std::to_string(n), card,
                  {kCenter, {(static_cast<float>(n) - 3.0f) * 180.0f, -15.0f}, {150.0f, 150.0f}},
                  kStarDark, Star());
        auto* button = dark->GetGameObject()->AddComponent<Button>();
        button->SetTargetGraphic(dark);
        button->OnClick().AddListener(Call(ref, [n](StartScene& s) { s.Stars(n); }));
        Image* lit = Panel("Lit", dark->GetGameObject(), {kCenter, {}, {150.0f, 150.0f}},
                           pal::kStarLit, Star());
        lit->SetRaycastTarget(false);
        start.starImage[static_cast<size_t>(n - 1)] = Ref<Image>(lit);
    }
    // Neither control moves on by itself, so each is paired with the way to the menu.
    MakeButton(kNotNowButton, card, {kBottom, {-215.0f, 40.0f}, {390.0f, 100.0f}}, "NOT NOW",
               pal::kPanelLight,
               Call(ref,
                    [](StartScene& s) {
                        s.OffStar_Panel();
                        s.ToMainMenu();
                    }),
               36);
    // Rating on the store counts as rated: the splash does not ask again.
    MakeButton(kRateButton, card, {kBottom, {215.0f, 40.0f}, {390.0f, 100.0f}}, "RATE ON STORE",
               pal::kGood,
               Call(ref,
                    [](StartScene& s) {
                        s.RateUs();
                        s.RatePanel();
                        s.OffStar_Panel();
                        s.ToMainMenu();
                    }),
               36);
    card->SetActive(false);
    return card;
}

GameObject* ThanksPanel(GameObject* canvas) {
    GameObject* card =
        Card(canvas, "Thank You Panel", {1000.0f, 400.0f}, kThanksTitle, kThanksText);
    // The splash is on its way to the menu while the panel thanks.
    LoadingIndicator(card, {kBottom, {0.0f, 45.0f}, {100.0f, 100.0f}},
                     LoadingLook::ClockwiseSpinner);
    card->SetActive(false);
    return card;
}

}  // namespace

void BuildSplashScene(Scene&) {
    GameObject* cam = GameObject::Create("Splash Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::Rgb8(14, 26, 64));
    GameObject* canvas = MakeCanvas("Splash Canvas", 0);
    Art(canvas);
    auto* start = GameObject::Create("StartScene")->AddComponent<StartScene>();
    // The rating panel's backdrop: it dims the picture while the panel asks, and goes as
    // soon as the splash moves on (at once on a launch that does not ask).
    GameObject* backdrop = Fill("LoadingPanel", canvas);
    backdrop->AddComponent<Image>()->SetColor(kBackdrop);
    start->LoadingPanel = Ref<GameObject>(backdrop);
    start->starPanel = Ref<GameObject>(StarPanel(canvas, *start));
    start->thankyouPanel = Ref<GameObject>(ThanksPanel(canvas));
    // At the first launch the quality level is chosen from the device's memory.
    auto* quality = GameObject::Create("QualityAdjustment")->AddComponent<QualityAdjustment>();
    quality->lowQualityValue = kLowQualityMegabytes;
    quality->mediumQualityValue = kMediumQualityMegabytes;
    quality->highQualityValue = kHighQualityMegabytes;
    // The menu's theme starts here and plays on into the menu.
    GameObject::Create("Music Cue")->AddComponent<MusicCue>()->track = Music().menu;
    AddAdManager();
    // The first scene of a launch starts the banner feed, so the menu finds it ready.
    CrossPromotionManager();
}

}  // namespace bv::scenes
