/*
 * Shows one banner of the cross-promotion manager on a menu image and opens its link on a press.
 * Update polls the manager: when the list's completion time is not older than the slot's own, it
 * clears the flags and LoadTexture runs again on the next frame. Loading and pressing both wait
 * for ListReady, so a slot does not read a list that is still being filled.
 */
#include "crosspromo/ias_handler.h"

#include "crosspromo/ias_manager.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace bv {
namespace {

constexpr std::string_view kClickedLine = ": I am clicked.";

bool ListReady(const IAS_Manager& ias, bool backscreen) {
    return backscreen ? ias.Backscreen_IASReady() : ias.Main_IASReady();
}

}  // namespace

void IAS_Handler::Awake() {
    TextureIas = Ref<Image>(GetGameObject()->GetComponent<Image>());
    if (!textureSet) Show(false);
}

void IAS_Handler::Start() {
    if (!textureSet) LoadTexture();
}

void IAS_Handler::Update() {
    // GetAdTexture writes log lines at each call, so a slot without a picture must stop asking
    // until the list completes again.
    if (!textureSet && !nothingToShow_) LoadTexture();
    IAS_Manager* ias = IAS_Manager::Instance.Get();
    if (!ias) return;
    const float listUpdated = backscreen_ad ? ias->BackscreenLastUpdated() : ias->MainLastUpdated();
    // Equal times count too, so a list that completes later in the frame in which the slot armed
    // itself is not missed; at worst the same picture is taken twice.
    if (LastUpdated <= listUpdated) {
        LastUpdated = static_cast<float>(Time::GameTime());
        textureSet = false;
        nothingToShow_ = false;
    }
}

void IAS_Handler::LoadTexture() {
    IAS_Manager* ias = IAS_Manager::Instance.Get();
    if (!ias || !ListReady(*ias, backscreen_ad)) return;
    auto texture = ias->GetAdTexture(bannerID, backscreen_ad);
    if (!texture) {
        nothingToShow_ = true;
        return;
    }
    if (Image* image = TextureIas.Get()) image->SetTexture(std::move(texture));
    textureSet = true;
    Show(true);
}

void IAS_Handler::Show(bool visible) {
    if (Image* image = TextureIas.Get()) {
        image->SetColor(Color(1.0f, 1.0f, 1.0f, visible ? 1.0f : 0.0f));
    }
    // An invisible slot takes no press and no keyboard selection.
    if (Button* button = GetGameObject()->GetComponent<Button>()) button->SetInteractable(visible);
}

void IAS_Handler::FncBtnPress() {
    Log::Info(GetGameObject()->Name() + std::string(kClickedLine));
    IAS_Manager* ias = IAS_Manager::Instance.Get();
    if (!ias || !ListReady(*ias, backscreen_ad)) return;
    const std::string link = ias->GetAdURL(bannerID, backscreen_ad);
    // Only web and store links open; the platform refuses anything else with a log line.
    if (!link.empty()) Application::OpenURL(link);
}

}  // namespace bv
