/*
 * Runs the manager from start-up to serving banners. Start launches one fetch per list, and each
 * goes through the same stages: feed download, selection into the address lists, picture loading,
 * then the ready flag and completion time that the banner slots poll. Addresses and textures are
 * matched by position and shared with the resets and accessors, so a reset clears a list only when
 * its ready flag shows that no fetch is filling it. The feeds stay in memory, so a reset selects
 * and loads again without downloading them.
 */
#include "crosspromo/ias_manager_component.h"

#include <algorithm>

#include "crosspromo/installed_package_list.h"
#include "crosspromo/jar_loader.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/texture.h"
#include "platform/time/time.h"
#include "state/build_settings.h"

namespace bv {
namespace {

constexpr std::string_view kFeedRefused = "Cross-promotion feed refused (";
constexpr std::string_view kMainName = "main";
constexpr std::string_view kBackscreenName = "backscreen";
constexpr std::string_view kBannerIndexLine = "BannerIndex>>>>>>>>>>>";
constexpr std::string_view kTextureRequestedLine = "GetAdTexture requested! bannerIndex:";
constexpr std::string_view kBackscreenFlag = ", isBackscreen:";
constexpr std::string_view kCountLine = "COUNT IS>>>>>>>>>>>>>>";
// The side of the blank picture a main banner holds until its own arrives.
constexpr int kPlaceholderSide = 100;

std::string_view TrueFalse(bool value) { return value ? "True" : "False"; }

/// Entry `bannerIndex` - 1 of `list`, or a default value for an index it does not have.
template <class T>
T Entry(const std::vector<T>& list, int bannerIndex) {
    // The test for values below 1 must come first, since a negative index cast to size_t would
    // become huge. With three entries, 1 to 3 are served, while 0 and 4 give an empty string or a
    // null picture.
    if (bannerIndex < 1 || static_cast<size_t>(bannerIndex) > list.size()) return T{};
    return list[static_cast<size_t>(bannerIndex - 1)];
}

}  // namespace

IAS_ManagerComponent::IAS_ManagerComponent()
    : IAS_AdURL(build::PromoFeedUrl()), IAS_AdURL_Backscreen(build::PromoFeedUrl()) {}

void IAS_ManagerComponent::Awake() {
    IAS_Manager* running = Instance.Get();
    if (running && running != this) {
        // Start tests this flag, so a duplicate launches no fetch of its own while it is being
        // removed.
        duplicate_ = true;
        SetEnabled(false);
        GameObject::Destroy(GetGameObject());
        return;
    }
    Instance = Ref<IAS_Manager>(this);
    GameObject::DontDestroyOnLoad(GetGameObject());
}

void IAS_ManagerComponent::Start() {
    if (duplicate_) return;
    UpdateInstalledPackages();
    StartRoutine(FetchMainBanners(std::nullopt));
    StartRoutine(FetchBackscreenBanners(false));
}

void IAS_ManagerComponent::Update() {
    if (Input::GetKeyDown(KeyCode::G)) ResetMainBanners();
}

// The result views BundleID and points at _InstalledApps instead of copying them. Build it afresh
// for each selection and do not keep it across a co_await, where the installed list may be
// rebuilt.
SelectionRules IAS_ManagerComponent::Rules() const {
    SelectionRules rules;
    rules.bundleId = BundleID;
    rules.installed = &_InstalledApps;
    rules.saveRotation = {isAd1, isAd2, isAd3, isAd4, isAd5};
    rules.backscreenLimit = Backscreen_AdLimit;
    return rules;
}

Routine IAS_ManagerComponent::DownloadFeed(FeedList list) {
    const bool main = list == FeedList::Main;
    // A reference to the member, so the assignment at the end fills the manager's own root. Each
    // failure leaves it null, which is how the fetch routines learn that there is nothing to
    // select from.
    std::shared_ptr<const BannerFeed>& root = main ? MainRootNode : BackscreenRootNode;
    if (root) co_return;
    const std::string address = main ? IAS_AdURL : IAS_AdURL_Backscreen;
    auto request = WebRequest::Get(address);
    WebRequestOptions options = FeedOptions;
    // A feed the command line names on this machine is read from its own folder.
    options.fileRoot = LocalFolderOf(address);
    request->SetOptions(options);
    co_await request;
    // No network, no feed: the list stays not ready and the menus show no banners.
    if (!request->Error().empty()) co_return;
    std::string error;
    auto feed = ParseBannerFeed(request->Text(), address, list, error);
    if (!feed) {
        Log::Problem(std::string(kFeedRefused) + std::string(main ? kMainName : kBackscreenName) +
                     " list): " + error);
        co_return;
    }
    root = std::make_shared<const BannerFeed>(std::move(*feed));
}

Routine IAS_ManagerComponent::FetchMainBanners(
    std::optional<std::vector<bool>> SkipInstalledCheck) {
    if (!SkipInstalledCheck) SkipInstalledCheck.emplace();
    co_await DownloadFeed(FeedList::Main);
    const std::shared_ptr<const BannerFeed> feed = MainRootNode;
    if (!feed) co_return;
    if (SelectMainBanners(*feed, Rules(), *SkipInstalledCheck, Main_BannerURLs,
                          Main_BannerImageURLs) == SelectionEnd::Rerun) {
        // The grown vector is handed on, so the next pass knows which screens now let installed
        // games in.
        StartRoutine(FetchMainBanners(std::move(SkipInstalledCheck)));
        co_return;
    }
    for (size_t i = 0; i < Main_BannerURLs.size(); ++i) {
        // One entry is pushed for every screen, even a skipped one, to keep textures in step with
        // the addresses. With includedScreenIDs {1, 3}, screen 2 keeps its blank picture at index
        // 1 and screen 3 still lands at index 2.
        Main_BannerTextures.push_back(Texture::Create(kPlaceholderSide, kPlaceholderSide));
        const int screen = static_cast<int>(i) + 1;
        if (!includedScreenIDs.empty() &&
            std::find(includedScreenIDs.begin(), includedScreenIDs.end(), screen) ==
                includedScreenIDs.end()) {
            continue;
        }
        // A screen that only advertises this game has no banner at all.
        if (Main_BannerImageURLs[i].empty()) {
            Main_BannerTextures[i] = nullptr;
            continue;
        }
        auto load = std::make_shared<ImageLoad>();
        co_await LoadBannerImage(Main_BannerImageURLs[i], feed, FeedList::Main, load);
        // A picture that could not be had leaves the placeholder.
        if (load->texture) Main_BannerTextures[i] = load->texture;
    }
    co_await EndOfFrame();
    // Set only once every texture entry is final. Flag and time change with no suspension between
    // them, so a slot cannot see the new time while the list still reads as not ready.
    _Main_IASReady = true;
    _MainLastUpdated = static_cast<float>(Time::GameTime());
    OnIASComplete();
}

Routine IAS_ManagerComponent::FetchBackscreenBanners(bool SkipInstalledCheck) {
    co_await DownloadFeed(FeedList::Backscreen);
    const std::shared_ptr<const BannerFeed> feed = BackscreenRootNode;
    if (!feed) co_return;
    if (SelectBackscreenBanners(*feed, Rules(), SkipInstalledCheck, Engine::Current().Random(),
                                Backscreen_BannerURLs,
                                Backscreen_BannerImageURLs) == SelectionEnd::Rerun) {
        StartRoutine(FetchBackscreenBanners(true));
        co_return;
    }
    // However few games the feed has, only those that exist are loaded and shown; a
    // picture that cannot be had takes its game out, and the next candidate moves up.
    size_t i = 0;
    // The size is read again on each pass because failures shorten the list. With a limit of 3 and
    // five candidates, if the second fails it is erased, the third moves to index 1 and i stays 1;
    // if the rest load, four addresses and three pictures remain. A negative limit counts as 0.
    while (i < Backscreen_BannerURLs.size() &&
           i < static_cast<size_t>(std::max(Backscreen_AdLimit, 0))) {
        auto load = std::make_shared<ImageLoad>();
        co_await LoadBannerImage(Backscreen_BannerImageURLs[i], feed, FeedList::Backscreen, load);
        if (!load->texture) {
            Backscreen_BannerURLs.erase(Backscreen_BannerURLs.begin() + static_cast<long>(i));
            Backscreen_BannerImageURLs.erase(Backscreen_BannerImageURLs.begin() +
                                             static_cast<long>(i));
            continue;
        }
        Backscreen_BannerTextures.push_back(load->texture);
        Log::Info("test>>>>>>" + std::to_string(Backscreen_BannerTextures.size()));
        ++i;
    }
    co_await EndOfFrame();
    _Backscreen_IASReady = true;
    _BackscreenLastUpdated = static_cast<float>(Time::GameTime());
    OnIASComplete();
}

void IAS_ManagerComponent::OnIASComplete() {
    UpdateInstalledPackages();
    // Cleanup waits for both lists because reading a cache file renews its write time. Run
    // earlier, it could delete an old file that a banner still to be loaded is about to use.
    if (_Main_IASReady && _Backscreen_IASReady && !CacheCleanedThisSession) CleanOldCacheData();
}

void IAS_ManagerComponent::ResetMainBanners() {
    // While a fetch is running the flag is false and the call is ignored; otherwise two routines
    // would append to the same lists.
    if (!_Main_IASReady) return;
    _Main_IASReady = false;
    Main_BannerURLs.clear();
    Main_BannerImageURLs.clear();
    // The fetch appends textures but writes by index, so leftovers here would shift every picture
    // away from its address.
    Main_BannerTextures.clear();
    StartRoutine(FetchMainBanners(std::nullopt));
}

void IAS_ManagerComponent::ResetBackscreenBanners() {
    if (!_Backscreen_IASReady) return;
    _Backscreen_IASReady = false;
    Backscreen_BannerURLs.clear();
    Backscreen_BannerImageURLs.clear();
    Backscreen_BannerTextures.clear();
    StartRoutine(FetchBackscreenBanners(false));
}

void IAS_ManagerComponent::UpdateInstalledPackages() {
    // Cleared first because both answers are appended to the same list; an empty answer adds
    // nothing.
    _InstalledApps.clear();
    const std::string publisher = JarLoader::GetPackageList(kPublisherPackages);
    const std::string partner = JarLoader::GetPackageList(kPartnerPackages);
    for (const std::string* answer : {&publisher, &partner}) {
        if (!answer->empty()) AppendInstalledPackages(*answer, _InstalledApps);
    }
}

void IAS_ManagerComponent::SetInstalledApps(std::vector<std::string> apps) {
    // Holds only until the next list completes, when OnIASComplete rebuilds the list from the
    // device's answers.
    _InstalledApps = std::move(apps);
}

std::string IAS_ManagerComponent::GetAdURL(int bannerIndex, bool isBackscreen) {
    Log::Info(std::string(kBannerIndexLine) + std::to_string(bannerIndex));
    return Entry(isBackscreen ? Backscreen_BannerURLs : Main_BannerURLs, bannerIndex);
}

std::shared_ptr<Texture> IAS_ManagerComponent::GetAdTexture(int bannerIndex, bool isBackscreen) {
    Log::Info(std::string(kTextureRequestedLine) + std::to_string(bannerIndex) +
              std::string(kBackscreenFlag) + std::string(TrueFalse(isBackscreen)));
    Log::Info(std::string(kCountLine) + std::to_string(Backscreen_BannerTextures.size()));
    return Entry(isBackscreen ? Backscreen_BannerTextures : Main_BannerTextures, bannerIndex);
}

void IAS_ManagerComponent::ProcessRequest(const std::string& URL) {
    auto request = WebRequest::Get(URL);
    request->SetOptions(FeedOptions);
    StartRoutine(AwaitAndForget(std::move(request)));
}

// Taking the pointer by value keeps the request alive in the coroutine until the answer arrives,
// after ProcessRequest has returned.
Routine IAS_ManagerComponent::AwaitAndForget(std::shared_ptr<WebRequest> request) {
    co_await request;
}

WebRequestOptions IAS_ManagerComponent::FeedRequestOptions() {
    using namespace std::chrono_literals;
    WebRequestOptions options;
    options.connectTimeout = 10s;
    options.stallTimeout = 10s;
    options.totalTimeout = 30s;
    // 1 << 20 is 1,048,576 bytes, the largest feed body accepted.
    options.maxBodyBytes = size_t{1} << 20;
    return options;
}

WebRequestOptions IAS_ManagerComponent::ImageRequestOptions() {
    // Pictures keep the feed's time limits and only raise the body limit, to 4 << 20 or 4,194,304
    // bytes.
    WebRequestOptions options = FeedRequestOptions();
    options.maxBodyBytes = size_t{4} << 20;
    return options;
}

}  // namespace bv
