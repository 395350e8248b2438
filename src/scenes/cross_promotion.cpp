/*
 * Makes the cross-promotion manager, set up with this build's package name, and banner slots whose
 * button passes each press on to their IAS_Handler.
 */
#include "scenes/cross_promotion.h"

#include <string>

#include "crosspromo/ias_manager_component.h"
#include "state/build_settings.h"

namespace bv::scenes {

namespace {
constexpr const char* kManagerName = "IAS_Manager";
// The space at the end separates the number: banner 2 is named "FncBtnPress 2".
constexpr const char* kSlotName = "FncBtnPress ";
}  // namespace

GameObject* CrossPromotionManager() {
    GameObject* go = GameObject::Create(kManagerName);
    auto* ias = go->AddComponent<IAS_ManagerComponent>();
    ias->BundleID = std::string(build::kAppId);
    ias->isAd1 = true;
    ias->isAd2 = true;
    ias->isAd3 = true;
    return go;
}

IAS_Handler* BannerSlot(GameObject* parent, ui::Place place, int bannerID, bool backscreen) {
    GameObject* go = ui::Rect(kSlotName + std::to_string(bannerID), parent, place);
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    auto* slot = go->AddComponent<IAS_Handler>();
    slot->bannerID = bannerID;
    slot->backscreen_ad = backscreen;
    // Holds a Ref, so a press after the handler has been destroyed does nothing.
    button->OnClick().AddListener([target = Ref<IAS_Handler>(slot)] {
        if (IAS_Handler* s = target.Get()) s->FncBtnPress();
    });
    return slot;
}

}  // namespace bv::scenes
