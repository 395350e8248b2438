#pragma once
// The cross-promotion manager: downloads the publisher's banner feed, chooses the banners
// of the menus (one per menu screen, rotating, and the backscreen set of the quit panel),
// loads their pictures through a memory and a file cache and serves them to the banner
// slots (IAS_Handler).
//
// One manager serves the whole run: the first one created becomes `IAS_Manager::Instance`
// and survives scene loads, and a copy that a later scene brings removes itself. So each
// feed is downloaded at most once per run, pictures are loaded once and resets reuse both.
// It must sit on a root object.
//
// Its operations are split over several sources:
//   ias_manager_component.cpp   start-up, the two fetch routines, resets, accessors and the
//                               installed packages
//   ias_manager_images.cpp      loading a banner's picture, the caches, the old-file cleanup

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "crosspromo/banner_feed.h"
#include "crosspromo/banner_selection.h"
#include "crosspromo/ias_manager.h"
#include "platform/time/routine.h"
#include "platform/web/web_request.h"

namespace bv {

class IAS_ManagerComponent final : public IAS_Manager {
public:
    // Settings, as the scene sets them.
    /// This game's own package name: a main slot whose link holds it is never shown.
    std::string BundleID = "com.Vornalis.Halvernook";
    /// 1-based main banners whose pictures are loaded; empty loads them all. The others
    /// keep a blank 100 x 100 picture.
    std::vector<int> includedScreenIDs;
    /// Address of the main feed: the build's feed unless the scene names another.
    std::string IAS_AdURL;
    /// Address of the backscreen feed: the main feed's unless the scene names another.
    std::string IAS_AdURL_Backscreen;
    /// How many backscreen banners are loaded and shown.
    int Backscreen_AdLimit = 3;
    /// Whether cached picture files are read back.
    bool UseCaching = true;
    /// Limits of the feed and picture requests: a feed or a banner is a few hundred
    /// kilobytes at most. The folders local files may be read from are set per request.
    WebRequestOptions FeedOptions = FeedRequestOptions();
    WebRequestOptions ImageOptions = ImageRequestOptions();
    /// Screens 1 to 5: whether the screen's rotation position is saved after each selection.
    bool isAd1 = false;
    bool isAd2 = false;
    bool isAd3 = false;
    bool isAd4 = false;
    bool isAd5 = false;

    /// The memory cache, by picture address without its query: its version, its picture.
    std::unordered_map<std::string, int> CachedURLs;
    std::unordered_map<std::string, std::shared_ptr<Texture>> CachedTextures;

    /// The chosen main banners, one per screen in screen order.
    std::vector<std::string> Main_BannerURLs;
    std::vector<std::string> Main_BannerImageURLs;
    std::vector<std::shared_ptr<Texture>> Main_BannerTextures;
    /// Every backscreen candidate in shuffled order, and the pictures of the first
    /// `Backscreen_AdLimit` of them.
    std::vector<std::string> Backscreen_BannerURLs;
    std::vector<std::string> Backscreen_BannerImageURLs;
    std::vector<std::shared_ptr<Texture>> Backscreen_BannerTextures;

    /// Set once the old-file cleanup has run.
    bool CacheCleanedThisSession = false;
    /// The feeds as downloaded (the main one kept from its last slot up); null before.
    std::shared_ptr<const BannerFeed> BackscreenRootNode;
    std::shared_ptr<const BannerFeed> MainRootNode;

    IAS_ManagerComponent();

    void Awake() override;
    void Start() override;
    void Update() override;

    bool Main_IASReady() const override { return _Main_IASReady; }
    bool Backscreen_IASReady() const override { return _Backscreen_IASReady; }
    float MainLastUpdated() const override { return _MainLastUpdated; }
    float BackscreenLastUpdated() const override { return _BackscreenLastUpdated; }
    const std::vector<std::string>& InstalledApps() const override { return _InstalledApps; }
    void SetInstalledApps(std::vector<std::string> apps) override;

    std::string GetAdURL(int bannerIndex, bool isBackscreen) override;
    std::shared_ptr<Texture> GetAdTexture(int bannerIndex, bool isBackscreen) override;
    void ResetMainBanners() override;
    void ResetBackscreenBanners() override;
    void ProcessRequest(const std::string& URL) override;

    /// False when the memory cache holds `URL` at version `TimeStamp`.
    bool NeedToDownload(const std::string& URL, int TimeStamp) const;
    /// Keeps `DLTexture` as the picture of `URL` at version `TimeStamp`.
    void SetCachedTexture(const std::string& URL, int TimeStamp,
                          std::shared_ptr<Texture> DLTexture);
    /// Deletes cache files not written or read for 30 days.
    void CleanOldCacheData();
    /// The folder of the cache files; empty when the game keeps no data folder.
    std::filesystem::path CacheFolder() const;

    static WebRequestOptions FeedRequestOptions();
    static WebRequestOptions ImageRequestOptions();

private:
    /// What loading one picture produced; null when it failed.
    struct ImageLoad {
        std::shared_ptr<Texture> texture;
    };

    Routine FetchMainBanners(std::optional<std::vector<bool>> SkipInstalledCheck);
    Routine FetchBackscreenBanners(bool SkipInstalledCheck);
    /// Downloads and checks the list's feed into its root document, unless it is there.
    Routine DownloadFeed(FeedList list);
    /// Loads the picture at `address` from memory, the cache file or the network.
    Routine LoadBannerImage(std::string address, std::shared_ptr<const BannerFeed> feed,
                            FeedList list, std::shared_ptr<ImageLoad> out);
    Routine AwaitAndForget(std::shared_ptr<WebRequest> request);
    void OnIASComplete();
    void UpdateInstalledPackages();
    SelectionRules Rules() const;

    bool _Main_IASReady = false;
    bool _Backscreen_IASReady = false;
    float _MainLastUpdated = 0.0f;
    float _BackscreenLastUpdated = 0.0f;
    std::vector<std::string> _InstalledApps;
    /// Copies that a later scene brought do nothing and go.
    bool duplicate_ = false;
};

}  // namespace bv
