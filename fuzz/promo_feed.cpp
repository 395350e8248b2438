// A banner feed from the network, read and turned into banners as the manager does: a
// feed is either refused with a reason or read whole, the selection of a read feed always
// settles (in one re-run at most), gives one banner per screen and never the same game
// twice on the backscreen, and every picture address makes a safe cache file name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/banner_cache.h"
#include "crosspromo/banner_feed.h"
#include "crosspromo/banner_selection.h"
#include "platform/core/log.h"

namespace {

constexpr std::string_view kAddress = "https://promo.example/ad/1.json";

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckCacheName(const std::string& imgurl) {
    const bv::BannerImageAddress parts = bv::SplitImageAddress(imgurl);
    const std::string file = bv::CacheNameFor(parts.key, parts.timestamp).file;
    Check(!file.empty() && file.front() != '.' && file.size() < 128);
    for (char c : file) {
        Check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (bv::Log::SetQuiet(true), true);
    (void)quiet;
    if (size == 0) return 0;
    // The first byte picks the rules: which switches are on, what counts as installed.
    const uint8_t rulesByte = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> installed;
    if (rulesByte & 1) installed.push_back("com.vornalis.");
    if (rulesByte & 2) installed.push_back("id=");
    bv::SelectionRules rules;
    rules.bundleId = (rulesByte & 4) ? "" : "com.Vornalis.Brisvalley";
    rules.installed = &installed;
    rules.saveRotation.fill((rulesByte & 8) != 0);
    rules.backscreenLimit = rulesByte >> 5;

    for (bv::FeedList list : {bv::FeedList::Main, bv::FeedList::Backscreen}) {
        std::string error;
        auto feed = bv::ParseBannerFeed(text, kAddress, list, error);
        if (!feed) {
            Check(!error.empty());
            continue;
        }
        for (const bv::BannerSlot& slot : feed->slots) {
            Check(slot.screen >= 1 && slot.screen <= 9);
            CheckCacheName(slot.imgurl);
        }
        std::vector<std::string> urls, images;
        if (list == bv::FeedList::Main) {
            std::vector<bool> flags;
            bv::SelectionEnd end = bv::SelectMainBanners(*feed, rules, flags, urls, images);
            if (end == bv::SelectionEnd::Rerun) {
                end = bv::SelectMainBanners(*feed, rules, flags, urls, images);
            }
            Check(end == bv::SelectionEnd::Chosen);
            Check(urls.size() == static_cast<size_t>(feed->screens) &&
                  images.size() == urls.size());
        } else {
            std::minstd_rand random(size);
            bv::SelectionEnd end =
                bv::SelectBackscreenBanners(*feed, rules, false, random, urls, images);
            if (end == bv::SelectionEnd::Rerun) {
                end = bv::SelectBackscreenBanners(*feed, rules, true, random, urls, images);
            }
            Check(end == bv::SelectionEnd::Chosen && images.size() == urls.size());
            // The same games as the plain rule finds, one chosen link after another.
            std::vector<std::string> plain;
            for (bool letInstalled : {false, true}) {
                for (const bv::BannerSlot& slot : feed->slots) {
                    if (!letInstalled && std::any_of(installed.begin(), installed.end(),
                                                     [&](const std::string& name) {
                                                         return slot.adurl.find(name) !=
                                                                std::string::npos;
                                                     })) {
                        continue;
                    }
                    if (std::none_of(plain.begin(), plain.end(), [&](const std::string& link) {
                            return slot.adurl.find(bv::BackscreenDedupeKey(link)) !=
                                   std::string::npos;
                        })) {
                        plain.push_back(slot.adurl);
                    }
                }
                if (static_cast<int>(plain.size()) >= rules.backscreenLimit) break;
            }
            std::sort(plain.begin(), plain.end());
            std::sort(urls.begin(), urls.end());
            Check(plain == urls);
        }
    }
    return 0;
}
