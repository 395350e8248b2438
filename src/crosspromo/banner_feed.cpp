/*
 * Checks a feed's JSON and turns it into slots in the order the selection reads them.
 * ParseBannerFeed hands the array's entries to ReadSlot, then for the main list reverses the
 * result and lets ScreensInOrder count the screens. The first failure stops the work with its
 * reason in `error`, so a caller gets a whole feed or none.
 */
#include "crosspromo/banner_feed.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/web/web_address.h"

namespace bv {
namespace {

using nlohmann::json;

constexpr const char* kSlots = "slots";
constexpr const char* kSlotId = "slotid";
constexpr const char* kAdUrl = "adurl";
constexpr const char* kImgUrl = "imgurl";

/// Position of a slot as the feed lists it, 1-based, for the reason of a refusal.
std::string At(size_t index) { return "slot " + std::to_string(index + 1); }

// A value of another type, such as a number, is refused like a missing key rather than converted.
// The caller must have checked that `slot` is an object.
bool ReadText(const json& slot, const char* key, std::string& out) {
    auto it = slot.find(key);
    if (it == slot.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

std::optional<BannerSlot> ReadSlot(const json& node, size_t index, std::string_view address,
                                   std::string& error) {
    if (!node.is_object()) {
        error = At(index) + " is not an object";
        return std::nullopt;
    }
    BannerSlot slot;
    // Read in this order, so the first missing field is the one the error names.
    const std::pair<const char*, std::string*> fields[] = {
        {kSlotId, &slot.slotid}, {kAdUrl, &slot.adurl}, {kImgUrl, &slot.imgurl}};
    for (const auto& [key, field] : fields) {
        if (!ReadText(node, key, *field)) {
            error = At(index) + " has no text \"" + key + "\"";
            return std::nullopt;
        }
    }
    const size_t length = slot.slotid.size();
    // "a37" gives '3'. An id shorter than two characters gives '\0', which the range test below
    // refuses along with other non-digits.
    const char screen = length >= 2 ? slot.slotid[length - 2] : '\0';
    if (screen < '1' || screen > '9') {
        error = At(index) + ": its slotid names no screen 1 to 9";
        return std::nullopt;
    }
    slot.screen = screen - '0';
    slot.imgurl = ResolveWebAddress(address, slot.imgurl);
    return slot;
}

/// Read in their kept order, screens must run 1, 2, 3... each in one piece.
bool ScreensInOrder(const std::vector<BannerSlot>& slots, int& screens, std::string& error) {
    // Starting from 0 makes 1 the only screen that can come first. Screens 1, 1, 2 pass with a
    // count of 2; 1, 2, 1 fail at the third slot. SelectMainBanners indexes its groups by screen -
    // 1 and relies on this order. An empty list passes with 0.
    screens = 0;
    for (const BannerSlot& slot : slots) {
        if (slot.screen == screens) continue;
        if (slot.screen != screens + 1) {
            error = "screen " + std::to_string(slot.screen) + " follows screen " +
                    std::to_string(screens) + " (read from the last slot up)";
            return false;
        }
        screens = slot.screen;
    }
    return true;
}

}  // namespace

std::filesystem::path LocalFolderOf(std::string_view address) {
    const WebAddress parsed = ParseWebAddress(address);
    return parsed.scheme == WebScheme::File ? parsed.path.parent_path() : std::filesystem::path();
}

std::optional<BannerFeed> ParseBannerFeed(std::string_view text, std::string_view address,
                                          FeedList list, std::string& error) {
    // The last argument turns exceptions off, so bad text yields a discarded value instead.
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        error = "not a JSON document";
        return std::nullopt;
    }
    auto slots = document.is_object() ? document.find(kSlots) : document.end();
    if (!document.is_object() || slots == document.end() || !slots->is_array()) {
        error = "no \"slots\" array";
        return std::nullopt;
    }
    BannerFeed feed;
    feed.address = std::string(address);
    feed.localFolder = LocalFolderOf(address);
    feed.slots.reserve(slots->size());
    for (size_t i = 0; i < slots->size(); ++i) {
        const json& node = (*slots)[i];
        // `i` still counts the dropped nulls, so a refusal names the slot's place in the feed as
        // it was sent.
        if (list == FeedList::Main && node.is_null()) continue;
        auto slot = ReadSlot(node, i, address, error);
        if (!slot) return std::nullopt;
        feed.slots.push_back(std::move(*slot));
    }
    if (list == FeedList::Main) {
        // Must come before the check, which expects the kept order: a valid main feed lists its
        // highest screen first and screen 1 last.
        std::reverse(feed.slots.begin(), feed.slots.end());
        if (!ScreensInOrder(feed.slots, feed.screens, error)) return std::nullopt;
    }
    return feed;
}

}  // namespace bv
