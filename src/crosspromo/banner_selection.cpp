#include "crosspromo/banner_selection.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "crosspromo/ias_grouping.h"
#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv {
namespace {

constexpr std::string_view kAllInstalledLine = "All games in slot installed (Main) Screen ID: ";
constexpr std::string_view kOnlyThisGame =
    " of the cross-promotion feed only advertises this "
    "game: it shows no banner";

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// An empty name is no package: it would match every link.
bool HoldsAny(std::string_view link, const std::vector<std::string>* names) {
    if (!names) return false;
    return std::any_of(names->begin(), names->end(), [&](const std::string& name) {
        return !name.empty() && Contains(link, name);
    });
}

bool IsOwnGame(const BannerSlot& slot, const SelectionRules& rules) {
    return !rules.bundleId.empty() && Contains(slot.adurl, rules.bundleId);
}

/// Whether the screen lets installed games in, as the first pass that ran into it decided.
bool InstalledLetIn(const std::vector<bool>& flags, int screen) {
    const size_t index = static_cast<size_t>(screen - 1);
    return index < flags.size() && flags[index];
}

bool Eligible(const BannerSlot& slot, const SelectionRules& rules, const std::vector<bool>& flags) {
    if (IsOwnGame(slot, rules)) return false;
    return InstalledLetIn(flags, slot.screen) || !HoldsAny(slot.adurl, rules.installed);
}

/// The next position of a screen with `count` eligible slots after `saved`. A saved value
/// that names no slot (the feed shrank, or the value was damaged) starts again at 0.
int NextPosition(int saved, size_t count) {
    const int64_t next = int64_t{saved} + 1;
    return saved >= 0 && next < static_cast<int64_t>(count) ? static_cast<int>(next) : 0;
}

/// The parts of the chosen backscreen links (BackscreenDedupeKey), asked whether a link
/// holds any of them. Asking each part in turn makes a feed of n games cost n * n / 2
/// searches; here a part is found through its last four bytes, so a link costs one look at
/// a bit table per byte and a comparison only where a part may end.
class TakenParts {
public:
    void Add(std::string_view part) {
        if (part.size() < kTail) {
            shortParts_.emplace_back(part);
            return;
        }
        const uint32_t tail = TailAt(part, part.size() - 1);
        tails_.set(Slot(tail));
        byTail_[tail].push_back(parts_.size());
        parts_.emplace_back(part);
    }

    bool AnyIn(std::string_view link) const {
        for (const std::string& part : shortParts_) {
            if (Contains(link, part)) return true;
        }
        for (size_t end = kTail - 1; end < link.size(); ++end) {
            const uint32_t tail = TailAt(link, end);
            if (!tails_.test(Slot(tail))) continue;
            auto it = byTail_.find(tail);
            if (it == byTail_.end()) continue;
            for (size_t index : it->second) {
                const std::string& part = parts_[index];
                if (part.size() <= end + 1 && std::memcmp(link.data() + end + 1 - part.size(),
                                                          part.data(), part.size()) == 0) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    static constexpr size_t kTail = 4;
    static uint32_t TailAt(std::string_view text, size_t end) {
        uint32_t tail;
        std::memcpy(&tail, text.data() + end + 1 - kTail, kTail);
        return tail;
    }
    static size_t Slot(uint32_t tail) { return (tail * 2654435761u) >> 16; }

    std::vector<std::string> shortParts_;
    std::vector<std::string> parts_;
    std::unordered_map<uint32_t, std::vector<size_t>> byTail_;
    std::bitset<65536> tails_;
};

}  // namespace

SelectionEnd SelectMainBanners(const BannerFeed& feed, const SelectionRules& rules,
                               std::vector<bool>& skipInstalledCheck,
                               std::vector<std::string>& urls,
                               std::vector<std::string>& imageUrls) {
    // Grouping pass: the eligible slots of each screen.
    std::vector<IAS_Grouping> groups;
    int previous = 0;
    for (const BannerSlot& slot : feed.slots) {
        if (slot.screen != previous) {
            groups.emplace_back();
            groups[static_cast<size_t>(slot.screen - 1)].SetScreenID(slot.screen);
            previous = slot.screen;
        }
        if (Eligible(slot, rules, skipInstalledCheck)) {
            groups[static_cast<size_t>(slot.screen - 1)].SlotIDs().push_back(
                slot.slotid.substr(slot.slotid.size() - 1));
        }
    }

    // Flag pass. A screen that stays empty once installed games are let in only
    // advertises this game; asking again would never end, so it goes without a banner.
    bool rerun = false;
    const std::vector<bool> before = skipInstalledCheck;
    for (const IAS_Grouping& group : groups) {
        const bool empty = group.SlotIDs().empty();
        skipInstalledCheck.push_back(empty);
        if (!empty) continue;
        if (InstalledLetIn(before, group.ScreenID())) {
            Log::Info("Screen " + std::to_string(group.ScreenID()) + std::string(kOnlyThisGame));
        } else {
            Log::Info(std::string(kAllInstalledLine) + std::to_string(group.ScreenID()));
            rerun = true;
        }
    }
    if (rerun) return SelectionEnd::Rerun;

    // Selection pass: each screen shows the slot at its rotation position.
    std::vector<std::optional<size_t>> chosen(groups.size());
    std::vector<int> rotation(groups.size(), 0);
    previous = 0;
    int position = 0;
    for (size_t i = 0; i < feed.slots.size(); ++i) {
        const BannerSlot& slot = feed.slots[i];
        if (!Eligible(slot, rules, before)) continue;
        const size_t index = static_cast<size_t>(slot.screen - 1);
        if (slot.screen == previous) {
            ++position;
        } else {
            const std::string key = keys::IasAdSlotKey(slot.screen);
            rotation[index] = NextPosition(Prefs::GetInt(key, 0), groups[index].SlotIDs().size());
            if (index < rules.saveRotation.size() && rules.saveRotation[index]) {
                Prefs::SetInt(key, rotation[index]);
            }
            previous = slot.screen;
            position = 0;
        }
        if (position == rotation[index]) chosen[index] = i;
    }
    for (size_t screen = 0; screen < groups.size(); ++screen) {
        const BannerSlot* slot = chosen[screen] ? &feed.slots[*chosen[screen]] : nullptr;
        urls.push_back(slot ? slot->adurl : std::string());
        imageUrls.push_back(slot ? slot->imgurl : std::string());
    }
    return SelectionEnd::Chosen;
}

std::string_view BackscreenDedupeKey(std::string_view link) {
    const size_t equals = link.find('=');
    if (equals == std::string_view::npos) return link;
    const std::string_view rest = link.substr(equals + 1);
    return rest.substr(0, rest.find('='));
}

SelectionEnd SelectBackscreenBanners(const BannerFeed& feed, const SelectionRules& rules,
                                     bool skipInstalledCheck, std::minstd_rand& random,
                                     std::vector<std::string>& urls,
                                     std::vector<std::string>& imageUrls) {
    // A re-run goes on from the first pass's choices.
    auto taken = std::make_unique<TakenParts>();
    for (const std::string& link : urls) taken->Add(BackscreenDedupeKey(link));
    for (const BannerSlot& slot : feed.slots) {
        Log::Info(std::to_string(slot.screen));
        if (!skipInstalledCheck && HoldsAny(slot.adurl, rules.installed)) continue;
        if (taken->AnyIn(slot.adurl)) continue;
        urls.push_back(slot.adurl);
        imageUrls.push_back(slot.imgurl);
        taken->Add(BackscreenDedupeKey(slot.adurl));
    }
    if (!skipInstalledCheck && static_cast<int>(urls.size()) < rules.backscreenLimit) {
        return SelectionEnd::Rerun;
    }
    for (size_t k = 0; k < urls.size(); ++k) {
        std::uniform_int_distribution<size_t> pick(k, urls.size() - 1);
        const size_t j = pick(random);
        std::swap(urls[k], urls[j]);
        std::swap(imageUrls[k], imageUrls[j]);
    }
    return SelectionEnd::Chosen;
}

}  // namespace bv
