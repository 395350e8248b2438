/*
 * Joins build-time hosts and names into store links and holds the one setting that can change at
 * run time, the feed address.
 */
#include "state/build_settings.h"

namespace bv::build {

std::string_view StoreHost() { return BV_STORE_HOST; }
std::string_view DeveloperName() { return BV_DEVELOPER_NAME; }
std::string_view PublisherWebHost() { return BV_PUBLISHER_WEB_HOST; }
namespace {
std::string& PromoFeedOverride() {
    // Built on the first call, so it exists whichever function asks first.
    static std::string url;
    return url;
}
}  // namespace

std::string_view PromoFeedUrl() {
    const std::string& url = PromoFeedOverride();
    // The view points into the override string, so a later SetPromoFeedUrl can leave it dangling.
    return url.empty() ? std::string_view(BV_PROMO_FEED_URL) : std::string_view(url);
}

void SetPromoFeedUrl(std::string url) { PromoFeedOverride() = std::move(url); }

std::string StoreListingUrl() {
    return "https://" + std::string(StoreHost()) + std::string(kStoreDetailsPath) + "?" +
           std::string(kIdQuery) + "=" + std::string(kAppId);
}

std::string MoreGamesUrl() {
    return "https://" + std::string(StoreHost()) + std::string(kStoreDeveloperPath) + "?" +
           std::string(kIdQuery) + "=" + std::string(DeveloperName());
}

}  // namespace bv::build
