#pragma once
// The cross-promotion pieces as the scenes carry them: the manager (one per run; the copy
// of a later scene removes itself) and the banner slots of the menus.

#include "crosspromo/ias_handler.h"
#include "platform/core/game_object.h"
#include "scenes/ui_kit.h"

namespace bv::scenes {

/// Menu screens by the number of their main banner.
inline constexpr int kMainMenuBannerScreen = 1;
inline constexpr int kGarageBannerScreen = 2;
inline constexpr int kLevelSelectionBannerScreen = 3;
/// Backscreen banners on the quit panel.
inline constexpr int kQuitPanelBanners = 3;

/// A root object "IAS_Manager" with the manager: the build's feed (or `--promo-feed`), this
/// game's own package left out, and the rotation of the three menu screens saved.
GameObject* CrossPromotionManager();

/// A banner slot named "FncBtnPress <bannerID>": an image that a press on opens the
/// banner's link.
IAS_Handler* BannerSlot(GameObject* parent, ui::Place place, int bannerID, bool backscreen);

}  // namespace bv::scenes
