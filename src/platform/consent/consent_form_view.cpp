/*
 * Builds the consent form out of overlay widgets and turns button presses into a ConsentChoices
 * value. Build makes two cards, the question and the choices page, and Manage shows one at a time.
 * The switches edit pending_, Refresh paints it, and the confirm button sends it; the two direct
 * answers bypass pending_. Answers leave through Send to ConsentPlatform::Answer, which destroys
 * the view.
 */
#include "platform/consent/consent_form_view.h"

#include "platform/consent/consent_platform.h"
#include "platform/core/game_object.h"
#include "platform/sdk/overlay_kit.h"

namespace bv {
namespace {

constexpr std::string_view kRootName = "Consent Form";
constexpr std::string_view kAsksFor = " asks for your consent to use your personal data to:";
constexpr std::string_view kPurposes =
    "\u2022 Personalised advertising and content, advertising and content measurement\n"
    "\u2022 Store and/or access information on a device";
constexpr std::string_view kExplanation =
    "Your personal data will be processed and information from your device (cookies, unique "
    "identifiers and other device data) may be stored, accessed and shared with advertising "
    "partners.";
constexpr std::string_view kConsentText = "Consent";
constexpr std::string_view kDoNotConsentText = "Do not consent";
constexpr std::string_view kManageText = "Manage options";
constexpr std::string_view kManageTitle = "Manage your data";
constexpr std::string_view kPersonalisedText = "Personalised advertising";
constexpr std::string_view kMeasurementText = "Advertising measurement";
constexpr std::string_view kConfirmText = "Confirm choices";
constexpr std::string_view kBackText = "Back";
constexpr std::string_view kOn = "On";
constexpr std::string_view kOff = "Off";

constexpr Vector2 kReference{1920.0f, 1080.0f};
// In units of the reference resolution above: centred, the card leaves 340 units on either side
// and 130 above and below.
constexpr Vector2 kCard{1240.0f, 820.0f};
constexpr Color kCardColor = Color::Rgb8(250, 250, 252);
constexpr Color kInk = Color::Rgb8(32, 33, 36);
constexpr Color kMuted = Color::Rgb8(95, 99, 104);
constexpr Color kPrimary = Color::Rgb8(26, 115, 232);
constexpr Color kSecondary = Color::Rgb8(225, 230, 238);
constexpr Color kOnColor = Color::Rgb8(30, 142, 62);
constexpr Color kOffColor = Color::Rgb8(154, 160, 166);

}  // namespace

// The order matters: the view component is added before the buttons whose handlers refer to it,
// and question_ and choices_ are set before the closing Manage call, which works through them.
GameObject* ConsentFormView::Build(const std::string& appName, int sortingOrder) {
    using namespace overlay;
    GameObject* root = SurvivingCanvas(std::string(kRootName), sortingOrder);
    auto* canvas = root->GetComponent<Canvas>();
    canvas->SetScaleMode(CanvasScaleMode::ExpandToScreen);
    canvas->SetReferenceResolution(kReference);
    auto* view = root->AddComponent<ConsentFormView>();
    Picture(FillBox("ConsentShield", root), Color(0.0f, 0.0f, 0.0f, 0.7f), nullptr, true);
    // Gives both purposes the same answer: {true, true} for consent, {false, false} for refusal.
    // The handler captures only the bool, so it needs no check that the view still exists.
    auto send = [](bool yes) { return [yes] { Send({yes, yes}); }; };

    GameObject* question = Box("ConsentQuestion", root, {{0.5f, 0.5f}, {}, kCard});
    Picture(question, kCardColor, nullptr, true)->SetCornerRadius(24.0f);
    Caption("ConsentTitle", question, {{0.5f, 1.0f}, {0.0f, -50.0f}, {1100.0f, 130.0f}},
            appName + std::string(kAsksFor), 50, kInk, TextAnchor::UpperLeft, true);
    Caption("ConsentPurposes", question, {{0.5f, 1.0f}, {0.0f, -200.0f}, {1100.0f, 140.0f}},
            std::string(kPurposes), 36, kInk, TextAnchor::UpperLeft);
    Caption("ConsentExplanation", question, {{0.5f, 1.0f}, {0.0f, -360.0f}, {1100.0f, 170.0f}},
            std::string(kExplanation), 30, kMuted, TextAnchor::UpperLeft);
    PushButton(std::string(kConsentName), question,
               {{0.5f, 0.0f}, {-280.0f, 150.0f}, {500.0f, 110.0f}}, std::string(kConsentText),
               kPrimary, Color::White(), 44, send(true));
    PushButton(std::string(kDoNotConsentName), question,
               {{0.5f, 0.0f}, {280.0f, 150.0f}, {500.0f, 110.0f}}, std::string(kDoNotConsentText),
               kSecondary, kInk, 44, send(false));
    // The handlers below keep this Ref instead of the raw pointer and test it first, so a press
    // that comes once the view is gone does nothing.
    Ref<ConsentFormView> self(view);
    PushButton(std::string(kManageName), question, {{0.5f, 0.0f}, {0.0f, 40.0f}, {500.0f, 80.0f}},
               std::string(kManageText), kCardColor, kPrimary, 38, [self] {
                   if (self) self->Manage(true);
               });
    view->question_ = question;

    GameObject* choices = Box("ConsentChoices", root, {{0.5f, 0.5f}, {}, kCard});
    Picture(choices, kCardColor, nullptr, true)->SetCornerRadius(24.0f);
    Caption("ManageTitle", choices, {{0.5f, 1.0f}, {0.0f, -50.0f}, {1100.0f, 90.0f}},
            std::string(kManageTitle), 54, kInk, TextAnchor::MiddleLeft, true);
    // Adds one switch at height y and stores its image and label in the view's Refs, which Refresh
    // repaints. `personalised` picks the field that a press flips. The press handler copies self
    // and personalised, because it outlives this call.
    auto row = [&](float y, std::string_view label, std::string_view name, bool personalised,
                   Ref<Text>& state, Ref<Image>& face) {
        Caption(std::string(name) + "Label", choices, {{0.5f, 1.0f}, {-150.0f, y}, {800.0f, 90.0f}},
                std::string(label), 40, kInk, TextAnchor::MiddleLeft);
        Button* b =
            PushButton(std::string(name), choices, {{0.5f, 1.0f}, {420.0f, y}, {220.0f, 90.0f}},
                       std::string(kOff), kOffColor, Color::White(), 40, [self, personalised] {
                           if (self) self->Toggle(personalised);
                       });
        face = b->GetGameObject()->GetComponent<Image>();
        state = b->GetGameObject()->GetComponentInChildren<Text>();
    };
    row(-220.0f, kPersonalisedText, kPersonalisedName, true, view->personalisedState_,
        view->personalisedFace_);
    row(-340.0f, kMeasurementText, kMeasurementName, false, view->measurementState_,
        view->measurementFace_);
    // Reads pending_ at the press, not when the button is built. With neither switch touched it
    // sends {false, false}, the same as "Do not consent".
    PushButton(std::string(kConfirmName), choices,
               {{0.5f, 0.0f}, {-280.0f, 80.0f}, {500.0f, 110.0f}}, std::string(kConfirmText),
               kPrimary, Color::White(), 44, [self] {
                   if (self) Send(self->pending_);
               });
    PushButton(std::string(kBackName), choices, {{0.5f, 0.0f}, {280.0f, 80.0f}, {500.0f, 110.0f}},
               std::string(kBackText), kSecondary, kInk, 44, [self] {
                   if (self) self->Manage(false);
               });
    view->choices_ = choices;
    // Starts on the question, with the choices page hidden and both switches painted from
    // pending_.
    view->Manage(false);
    return root;
}

// Read from the page's own active flag, so there is no separate mode to keep in step; false while
// choices_ is unset.
bool ConsentFormView::ManagingOptions() const { return choices_ && choices_->ActiveSelf(); }

void ConsentFormView::Back() {
    if (ManagingOptions()) Manage(false);
}

// Leaves pending_ alone, so switches flipped before going back are still flipped when the page
// opens again.
void ConsentFormView::Manage(bool open) {
    if (GameObject* q = question_.Get()) q->SetActive(!open);
    if (GameObject* c = choices_.Get()) c->SetActive(open);
    Refresh();
}

// The reference makes the flip land in pending_ itself. Nothing reaches the platform before the
// choices are confirmed, so two presses on a switch bring it back to where it was.
void ConsentFormView::Toggle(bool personalised) {
    bool& choice = personalised ? pending_.personalisedAds : pending_.measurement;
    choice = !choice;
    Refresh();
}

void ConsentFormView::Refresh() {
    auto show = [](const Ref<Text>& text, const Ref<Image>& face, bool on) {
        if (text) text->SetText(std::string(on ? kOn : kOff));
        if (face) face->SetColor(on ? kOnColor : kOffColor);
    };
    show(personalisedState_, personalisedFace_, pending_.personalisedAds);
    show(measurementState_, measurementFace_, pending_.measurement);
}

// Uses Find, not Current, so a press never creates a platform; with none running it is dropped.
// The choices go by value because Answer destroys the view that holds pending_.
void ConsentFormView::Send(ConsentChoices choices) {
    if (ConsentPlatform* platform = ConsentPlatform::Find()) platform->Answer(choices);
}

}  // namespace bv
