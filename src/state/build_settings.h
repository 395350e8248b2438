#pragma once
// Settings of the build: where the game's links and feeds point. They are CMake cache
// variables (BV_STORE_HOST, BV_DEVELOPER_NAME, BV_PUBLISHER_WEB_HOST, BV_PROMO_FEED_URL), so a
// store or publisher move is a rebuild, never a change of code.

#include <string>
#include <string_view>

namespace bv::build {

/// The game's id on the store.
inline constexpr std::string_view kAppId = "com.Vornalis.Brisvalley";
inline constexpr std::string_view kStoreDetailsPath = "/store/apps/details";
inline constexpr std::string_view kStoreDeveloperPath = "/store/apps/developer";
inline constexpr std::string_view kIdQuery = "id";

/// Host of the store's web pages, for example "play.google.com".
std::string_view StoreHost();
/// The publisher's developer name on the store (the more-games page).
std::string_view DeveloperName();
/// Host of the publisher's own web pages (privacy pages, the banner feed).
std::string_view PublisherWebHost();
/// Address of the cross-promotion feed: the build's, unless the command line named another.
std::string_view PromoFeedUrl();
/// Replaces the feed address for this run (`--promo-feed`); an empty one restores the build's.
void SetPromoFeedUrl(std::string url);

/// https://<store host>/store/apps/details?id=com.Vornalis.Brisvalley
std::string StoreListingUrl();
/// https://<store host>/store/apps/developer?id=<developer name>
std::string MoreGamesUrl();

}  // namespace bv::build
