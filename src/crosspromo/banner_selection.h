#pragma once
// Which slots of the feed become banners. The main list gets one banner per screen of the
// menus and moves one slot on at each selection, the position saved per screen
// ("IAS_ADSlot_" + screen - 1); the backscreen list gets every distinct game, shuffled.
// Both leave out the publisher's games already installed, and take them back in when too
// few banners remain.

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/banner_feed.h"

namespace bv {

struct SelectionRules {
    /// This game's own package: a main slot whose link holds it is never shown.
    std::string_view bundleId;
    /// Installed packages; a slot whose link holds one of them is installed.
    const std::vector<std::string>* installed = nullptr;
    /// Screens 1..5: whether the rotation position is saved after each selection.
    std::array<bool, 5> saveRotation{};
    /// Backscreen banners wanted.
    int backscreenLimit = 3;
};

enum class SelectionEnd {
    /// The address lists are filled; the pictures come next.
    Chosen,
    /// Too few banners: the fetch starts again with the installed games let in.
    Rerun,
};

/// Main selection on a main feed (slots in kept order). `skipInstalledCheck` carries, at
/// screen - 1, whether that screen lets installed games in; each pass appends to it. On
/// Chosen, `urls` and `imageUrls` hold one entry per screen in screen order (an empty pair
/// for a screen that only advertises this game).
SelectionEnd SelectMainBanners(const BannerFeed& feed, const SelectionRules& rules,
                               std::vector<bool>& skipInstalledCheck,
                               std::vector<std::string>& urls, std::vector<std::string>& imageUrls);

/// Backscreen selection on a backscreen feed, appending to the lists as they stand (a
/// re-run keeps the first pass's choices). On Chosen the lists are shuffled with `random`.
SelectionEnd SelectBackscreenBanners(const BannerFeed& feed, const SelectionRules& rules,
                                     bool skipInstalledCheck, std::minstd_rand& random,
                                     std::vector<std::string>& urls,
                                     std::vector<std::string>& imageUrls);

/// The part of a chosen backscreen link that a later slot must not hold: the text between
/// its first "=" and the next "=" (or the end); the whole link when it has no "=".
std::string_view BackscreenDedupeKey(std::string_view link);

}  // namespace bv
