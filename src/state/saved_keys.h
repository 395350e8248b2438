#pragma once
// Every key the game keeps in the settings store. These strings are what earlier
// installations wrote, so they never change. Each read passes its own default; the
// defaults below are those of the readers, which do not always agree.

#include <string>
#include <string_view>

#include "platform/rigs/minimap.h"

namespace bv::keys {

/// Coin balance. Written by the garage purchase, mission completion (+bonus +6000) and the
/// testing unlock (100000). Read: menu start and coin label (0), purchase affordability
/// (50), deduction and label refresh (0), mission completion (0).
constexpr std::string_view kCoins = "Coins";

/// Highest level the player may start. Written by mission completion (n + 1 after level
/// n, when n >= stored value read with 1) and the testing unlock (40). Read: level lock
/// display (1), mode gate (0), mission completion (1).
constexpr std::string_view kLevelUnlocked = "Level_Unlocked";

/// Level to play, 1..35 missions, 36 the extra level. Written by level selection, next
/// mission, extra-level restart and the gameplay level chooser. Read only through
/// levels::SavedLevel (state/saved_level.h), which lists every reader and its default.
constexpr std::string_view kCurrentLevel = "CurrentLevel";

/// Garage index of the chosen aircraft, 0..9. Written on leaving the garage. Read: menu
/// creation (0), leaving the garage (0), gameplay aircraft spawn (1).
constexpr std::string_view kPlayerNo = "Player No";

/// Prefix of the bought-with-coins flags of the priced aircraft: "buyCar2".."buyCar10"
/// (see BuyCarKey). Written by the garage purchase (1). Read: garage lock display (0);
/// only 1 counts as bought.
constexpr std::string_view kBuyCarPrefix = "buyCar";

/// Rewarded videos watched to the end, never reset. Written after each earned reward
/// (previous, read with 0, plus 1). Read: garage lock display and video progress (0).
constexpr std::string_view kTotalVideosWatched = "TotalVideosWatched";

/// 1 sound on, 0 off; other values leave the volume alone. Written by the menu sound
/// toggle. Read: menu and gameplay sound checks (1).
constexpr std::string_view kSound = "Sound";

/// Steering: 1 tilt, 0 joystick and buttons. Written by the menu choice, the gameplay
/// toggle and every mission start (0). Read: gameplay controls status (1), menu tilt
/// choice log (0).
constexpr std::string_view kControls = "Controls";

/// 1 while the main menu runs, 0 in gameplay. Written by menu start (1) and gameplay
/// start-up (0). Read: the ad manager's loading-advert routines (0).
constexpr std::string_view kMainMenu = "MainMenu";

/// Star-rating counter of the splash: 1 shows the panel, 5 and above rated or declined.
/// Written by the splash start (+1, read with 0), the rating panel (0 or 5) and the rate
/// buttons (5). Read: splash start (0).
constexpr std::string_view kReview = "review";

/// Counter of the in-mission rate pop-up (not fuel); 10 once rated. Written by the pop-up
/// check and the in-mission rate button (10). Read: pop-up check (0).
constexpr std::string_view kFuelTank = "FuelTank";

/// 1 once the quality level was chosen at first launch. Written and read (0) by the
/// quality chooser.
constexpr std::string_view kStart = "Start";

/// 1 once the personalised-ads panel was confirmed. Written by the consent confirm (1).
/// Read: consent panel start (0).
constexpr std::string_view kPolicyCheck = "PolicyCheck";

/// Ads personalisation: 0 personalised, 1 not. Written by the consent confirm. Read once
/// by the ad manager at start-up (1).
constexpr std::string_view kNpa = "npa";

/// Set to 1 by the consent confirm; nothing reads it.
constexpr std::string_view kYesPrivacy = "yesprivacy";

/// Prefix of each cross-promotion screen's last shown slot position (see IasAdSlotKey).
/// Written by banner selection for screens 1..5 whose switch is on. Read: banner
/// selection, every screen (0).
constexpr std::string_view kIasAdSlotPrefix = "IAS_ADSlot_";

/// Float: minimap camera height, kept by the engine's minimap component, which names the key
/// itself. Written by the minimap when its size or height changes. Read: minimap start (its
/// own default).
constexpr std::string_view kMinimapCameraHeight = Minimap::kHeightKey;

/// Prefix of each level's best star rating, 1..3 ("LevelStars1".."LevelStars36", see
/// LevelStarsKey). Written by mission completion when a rating beats the stored one. Read:
/// the menu's level buttons (0, never finished).
constexpr std::string_view kLevelStarsPrefix = "LevelStars";

/// "buyCar" + (garageIndex + 1): index 1 gives "buyCar2", index 9 "buyCar10". Index 0 is
/// the free aircraft, which has no key; callers do not ask for it.
inline std::string BuyCarKey(int garageIndex) {
    return std::string(kBuyCarPrefix) + std::to_string(garageIndex + 1);
}

/// "LevelStars" + level: level 1 gives "LevelStars1".
inline std::string LevelStarsKey(int level) {
    return std::string(kLevelStarsPrefix) + std::to_string(level);
}

/// "IAS_ADSlot_" + (screenNumber - 1), in plain decimal: screen 1 gives "IAS_ADSlot_0".
inline std::string IasAdSlotKey(int screenNumber) {
    return std::string(kIasAdSlotPrefix) + std::to_string(screenNumber - 1);
}

}  // namespace bv::keys
