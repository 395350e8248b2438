/*
 * Builds one canvas object on first use and reuses it for later notices. Showing sets the text and
 * a deadline and activates the object; hiding only deactivates it. The reference in Current ties
 * the static calls to that object, and when it no longer leads to one, the next Show builds
 * another.
 */
#include "platform/ui/toast.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bv {
namespace {

constexpr const char* kToastName = "Toast";
constexpr Vector2 kSize{1100.0f, 110.0f};
// Above the bottom edge, clear of the on-screen controls' lowest row.
constexpr float kLift = 150.0f;

Ref<Toast>& Current() {
    static Ref<Toast> current;
    return current;
}

}  // namespace

Toast* Toast::Make() {
    GameObject* root = GameObject::Create(kToastName);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetScaleMode(CanvasScaleMode::ExpandToScreen);
    canvas->SetSortingOrder(kSortingOrder);

    GameObject* box = GameObject::Create("Notice", root);
    auto* rt = box->AddComponent<RectTransform>();
    // Anchors and pivot both sit at the bottom centre, so kLift is the gap between the canvas's
    // lower edge and the box.
    rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rt->SetPivot({0.5f, 0.0f});
    rt->SetSizeDelta(kSize);
    rt->SetAnchoredPosition({0.0f, kLift});
    auto* backdrop = box->AddComponent<Image>();
    backdrop->SetColor(Color::Rgb8(24, 24, 28, 225));
    // Half the height, 55 units, rounds the short ends into half circles.
    backdrop->SetCornerRadius(kSize.y / 2.0f);
    backdrop->SetRaycastTarget(false);

    GameObject* line = GameObject::Create("Text", box);
    auto* lineRect = line->AddComponent<RectTransform>();
    lineRect->Stretch();
    // Stretch clears the size delta, so the margin must be set after it: 30 units at each side and
    // 10 above and below leave 1040 by 90 for the text.
    lineRect->SetSizeDelta({-60.0f, -20.0f});
    auto* text = line->AddComponent<Text>();
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetFontSize(40);
    text->SetBestFit(true, 20, 40);

    auto* toast = root->AddComponent<Toast>();
    toast->text_ = text;
    GameObject::DontDestroyOnLoad(root);
    Current() = Ref<Toast>(toast);
    return toast;
}

void Toast::Show(std::string text, float seconds) {
    if (!Engine::CurrentOrNull()) return;
    Toast* toast = Current().Get();
    if (!toast) toast = Make();
    toast->text_->SetText(std::move(text));
    // A zero, negative or NaN duration counts as zero, so the deadline has already been reached at
    // the next Update.
    toast->hideAt_ = Time::RealTime() + static_cast<double>(seconds > 0.0f ? seconds : 0.0f);
    toast->GetGameObject()->SetActive(true);
}

void Toast::Cancel() {
    if (Toast* toast = Current().Get()) toast->GetGameObject()->SetActive(false);
}

std::string Toast::Showing() {
    Toast* toast = Current().Get();
    if (!toast || !toast->GetGameObject()->ActiveInHierarchy()) return {};
    return toast->text_->GetText();
}

void Toast::Update() {
    if (Time::RealTime() >= hideAt_) GetGameObject()->SetActive(false);
}

}  // namespace bv
