/*
 * Builds the question about personalised adverts as a card over a shaded screen, and returns the
 * canvas that holds it. An AdsPersonlize component sits on the shade; the texts, bars and buttons
 * are made below it and stored in its fields as they appear, which gives it the objects it needs
 * to show one choice or the other. Every button reaches that component through the same small
 * wrapper round a member function. The starting state, general adverts with the settings strip
 * closed, is set here by switching objects off.
 */
#include <string>

#include "ads/ads_personlize.h"
#include "ads/gdpr_script.h"
#include "platform/consent/consent_platform.h"
#include "platform/core/game_object.h"
#include "scenes/ad_objects.h"
#include "scenes/ui_kit.h"

namespace bv::scenes {
namespace {

namespace pal = ui::palette;

constexpr std::string_view kCanvasName = "Consent Panel";
constexpr std::string_view kTitle = "ADVERTS AND YOUR DATA";
constexpr std::string_view kQuestion =
    "Brisvalley is free to fly thanks to adverts. May the adverts you see be picked for you, "
    "from how you use the game, or should they stay general?";
constexpr std::string_view kAccept =
    "You will see adverts picked for you from how you use the game.";
constexpr std::string_view kDecline = "You will see general adverts, not based on your data.";
constexpr std::string_view kSettings =
    "Adverts come from our ad network. Personalised adverts use your device's advertising "
    "identifier and how you play; general ones use neither.";
constexpr std::string_view kPersonalised = "PERSONALISED";
constexpr std::string_view kGeneral = "GENERAL";
constexpr std::string_view kManage = "MANAGE OPTIONS";
constexpr std::string_view kPolicy = "PRIVACY POLICY";
constexpr std::string_view kContinue = "CONTINUE";

constexpr Vector2 kCard{1240.0f, 800.0f};
constexpr Color kCardColor = Color::Rgb8(16, 28, 48);
constexpr Vector2 kChoice{520.0f, 120.0f};
/// The highlight stands out round the chosen button by this much on every side.
constexpr float kHighlight = 14.0f;

using Op = void (AdsPersonlize::*)();

}  // namespace

// Each call makes a fresh canvas and a fresh GDPRScript object; nothing here looks for an earlier
// pair, so a second call in one scene would stack two panels.
GameObject* AddConsentPanel() {
    // Over the consent platform's form: the game's own question comes first.
    GameObject* canvas = ui::MakeCanvas(std::string(kCanvasName), ConsentPlatform::kFormLayer + 1);
    GameObject* own = ui::Fill("AdsPersonlize", canvas);
    own->AddComponent<Image>()->SetColor(pal::kShade);
    auto* panel = own->AddComponent<AdsPersonlize>();
    Ref<AdsPersonlize> self(panel);
    // Turns a member function into a button callback. The component is looked up through the Ref
    // at each press, so a press after it has been destroyed does nothing.
    auto click = [self](Op op) {
        return [self, op] {
            if (AdsPersonlize* p = self.Get()) (p->*op)();
        };
    };

    // Solid, so the platform's form waiting underneath does not show through.
    Image* card = ui::Panel("AdPanel", own, {ui::kCenter, {}, kCard}, kCardColor);
    GameObject* box = card->GetGameObject();
    ui::Label("Title", box, {ui::kTop, {0.0f, -40.0f}, {1100.0f, 90.0f}}, std::string(kTitle), 60,
              pal::kAccent, TextAnchor::MiddleCenter, true);
    ui::Label("Question", box, {ui::kTop, {0.0f, -150.0f}, {1100.0f, 150.0f}},
              std::string(kQuestion), 38, pal::kText);
    // Makes the highlight first and the button after it at the same centre, so only a rim of the
    // highlight is left uncovered. With a choice of 520 by 120 and a rim of 14 the highlight is
    // 548 by 148; at x = 290 it runs from 16 to 564, clear of its twin at -290 and within the
    // card's half width of 620.
    auto choice = [&](const char* name, const char* bar, std::string_view caption, float x, Op op) {
        Image* highlight = ui::Panel(
            bar, box,
            {ui::kCenter, {x, 0.0f}, {kChoice.x + 2 * kHighlight, kChoice.y + 2 * kHighlight}},
            pal::kAccent);
        ui::MakeButton(name, box, {ui::kCenter, {x, 0.0f}, kChoice}, std::string(caption),
                       pal::kPanelLight, click(op), 40);
        return Ref<GameObject>(highlight->GetGameObject());
    };
    // The field gets the highlight and not the button. The two are siblings, so switching a bar
    // off hides the rim and leaves the choice pressable.
    panel->Personlisedbar = choice("PersonalisedadsSet", "Personlisedbar", kPersonalised, -290.0f,
                                   &AdsPersonlize::PersonalisedadsSet);
    panel->Unpersonlisedbar = choice("UnPersonalisedadsSet", "Unpersonlisedbar", kGeneral, 290.0f,
                                     &AdsPersonlize::UnPersonalisedadsSet);
    // This text and DeclineText share one place, so no more than one of them may be active at a
    // time.
    panel->AcceptText =
        ui::Label("AcceptText", box, {ui::kCenter, {0.0f, -110.0f}, {1100.0f, 60.0f}},
                  std::string(kAccept), 32, pal::kDim)
            ->GetGameObject();
    panel->DeclineText =
        ui::Label("DeclineText", box, {ui::kCenter, {0.0f, -110.0f}, {1100.0f, 60.0f}},
                  std::string(kDecline), 32, pal::kDim)
            ->GetGameObject();
    // The pending choice starts as general adverts.
    panel->Personlisedbar->SetActive(false);
    // Bar and text must agree: a different starting choice means changing both of these calls.
    panel->AcceptText->SetActive(false);

    Image* settings = ui::Panel(
        "settingBar", box, {ui::kCenter, {0.0f, -225.0f}, {1100.0f, 110.0f}}, pal::kPanelLight);
    ui::Label("Text", settings->GetGameObject(), {ui::kLeft, {20.0f, 0.0f}, {760.0f, 100.0f}},
              std::string(kSettings), 28, pal::kText, TextAnchor::MiddleLeft);
    ui::MakeButton("OnClickPrivacyPolicy", settings->GetGameObject(),
                   {ui::kRight, {-20.0f, 0.0f}, {280.0f, 80.0f}}, std::string(kPolicy), pal::kSky,
                   click(&AdsPersonlize::OnClickPrivacyPolicy), 30);
    // Hidden only after its label and button are in place; they are its children and go with it.
    settings->GetGameObject()->SetActive(false);
    panel->settingBar = settings->GetGameObject();

    ui::MakeButton("Manage", box, {ui::kBottom, {-300.0f, 20.0f}, {440.0f, 100.0f}},
                   std::string(kManage), pal::kPanelLight, click(&AdsPersonlize::Manage), 36);
    ui::MakeButton("Continue", box, {ui::kBottom, {300.0f, 20.0f}, {440.0f, 100.0f}},
                   std::string(kContinue), pal::kGood, click(&AdsPersonlize::Continue), 40);
    // The card is a child of the object that carries the component, so switching the card off
    // leaves the component's own object active.
    panel->AdPanel = box;

    // A root object, so hiding or destroying the canvas does not touch it.
    GameObject::Create("GDPRScript")->AddComponent<GDPRScript>();
    return canvas;
}

}  // namespace bv::scenes
