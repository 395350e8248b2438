#pragma once
// The cross-promotion feed: one JSON object whose "slots" array lists banner slots, each
// with "slotid" (the character before the last is the screen number 1..9, the last names
// the slot within its screen), "adurl" (the link a press opens) and "imgurl" (the banner
// picture, optionally "?" and a version number). Other keys are ignored.
//
// A feed is checked whole when it arrives, so the selection never meets a slot it cannot
// read: a document that breaks a rule is refused with the reason, and nothing of it is
// used.
//   - main list: null slots are dropped and the rest kept from the last to the first; read
//     that way, the screens must come in one run each, as 1, 2, 3... without a gap.
//   - backscreen list: slots in feed order; a null slot is refused like any slot without
//     its keys.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

struct BannerSlot {
    std::string slotid;
    std::string adurl;
    /// The picture's address, read against the feed's own address when it names no
    /// scheme, so a feed may point to pictures beside it.
    std::string imgurl;
    /// The character before the last of "slotid": 1..9.
    int screen = 0;
};

enum class FeedList { Main, Backscreen };

struct BannerFeed {
    std::vector<BannerSlot> slots;
    /// Where the feed was read from.
    std::string address;
    /// For a feed read from a "file:///" address, its folder: only then, and only inside
    /// it, may its pictures be local files. Empty for a feed from the network.
    std::filesystem::path localFolder;
    /// Main list: the number of screens (the highest screen number).
    int screens = 0;
};

/// The folder of a "file:///" address; empty for any other.
std::filesystem::path LocalFolderOf(std::string_view address);

/// The feed in `text`, read from `address`, for `list`; nothing, with `error` saying why,
/// when the document breaks a rule above.
std::optional<BannerFeed> ParseBannerFeed(std::string_view text, std::string_view address,
                                          FeedList list, std::string& error);

}  // namespace bv
