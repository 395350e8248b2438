#include "state/build_settings.h"

namespace bv::build {

std::string_view StoreHost() { return BV_STORE_HOST; }
std::string_view DeveloperName() { return BV_DEVELOPER_NAME; }
std::string_view PublisherWebHost() { return BV_PUBLISHER_WEB_HOST; }
std::string_view PromoFeedUrl() { return BV_PROMO_FEED_URL; }

std::string StoreListingUrl() {
    return "https://" + std::string(StoreHost()) + std::string(kStoreDetailsPath) + "?" +
           std::string(kIdQuery) + "=" + std::string(kAppId);
}

std::string MoreGamesUrl() {
    return "https://" + std::string(StoreHost()) + std::string(kStoreDeveloperPath) + "?" +
           std::string(kIdQuery) + "=" + std::string(DeveloperName());
}

}  // namespace bv::build
