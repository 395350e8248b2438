#pragma once
// A local ad network that behaves like a mobile one, so the game's adverts can be played and
// tested with no network and no vendor SDK. What it does as a real network would:
// - loads answer after a latency on the real clock (headless runs advance it with their
//   frames), from the worker thread of the service SDKs, and every event is handed to the
//   main thread before a handler runs;
// - an unknown unit id fails with "invalid request"; a test unit id always fills in the
//   normal mode; fill, latency and failures can be set per unit or for every unit at once
//   (the mode, also set from the command line);
// - an ad object is used once: showing it again fails to show; only one full-screen advert
//   shows at a time, a second show fails to show;
// - while a full-screen advert is up the game's sound is silenced through the listener's
//   interruption gain and every input, the back key included, goes to the advert;
// - every request is kept in a log (unit id, format, extras), which tests read.
//
// The network draws what it shows through the UI model (ad_network_banners.cpp keeps the
// banners), on canvases that survive scene loads:
// banners at their anchor in density-independent pixels, full-screen adverts over
// everything, with their controls as ordinary buttons ("AdClose", "AdSkip", "AdInstall",
// "AdBanner").

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/ads/ad_creative.h"
#include "platform/ads/ad_types.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/sdk/running_system.h"

namespace bv {

class GameObject;
class AdObject;
class BannerView;

/// Every unit at once: the normal rules, everything fills, nothing fills, no network (and
/// the device reports no internet), or everything fills after a long wait.
enum class AdMode { Normal, Fill, NoFill, Offline, Slow };
/// "fill", "nofill", "offline", "slow" (and "normal"); nothing for anything else.
std::optional<AdMode> ParseAdMode(std::string_view text);

struct AdTimings {
    /// Seconds of real time from a request to its answer.
    double bannerLoad = 0.4;
    double fullScreenLoad = 0.7;
    double failedLoad = 0.3;
    /// Every load in the slow mode.
    double slowLoad = 6.0;
    /// An interstitial's close control appears after this long.
    double closeCountdown = 3.0;
    /// A rewarded video's length; the reward is earned at its end.
    double videoLength = 15.0;
    /// A rewarded interstitial's intro, which the player may skip, before its video.
    double introLength = 5.0;
};

struct AdNetworkConfig {
    /// The network's public test unit ids, one per format (in `AdFormat` order); they are
    /// known units of their format.
    std::array<std::string, kAdFormatCount> testUnits = {
        "test-unit/banner", "test-unit/interstitial", "test-unit/rewarded",
        "test-unit/rewarded-interstitial"};
    AdTimings timings;
    /// What adverts show, taken in turn; none: the network's own plain test advert.
    std::vector<AdCreative> creatives;
    /// What the rewarded formats pay.
    Reward reward{"Reward", 1.0};
    /// Paid events: micros per impression, by format.
    std::array<int64_t, kAdFormatCount> impressionMicros = {800, 12000, 30000, 24000};
    /// The request log keeps this many of the latest requests.
    int requestLogLimit = 1000;
};

/// One request as the network received it.
struct AdRequestRecord {
    std::string unitId;
    AdFormat format = AdFormat::Banner;
    std::vector<std::pair<std::string, std::string>> extras;
    /// Banners only: the size asked for (density-independent pixels).
    AdSize size;
    /// Real-clock seconds.
    double time = 0.0;
    /// The extra's value, or nothing when the request did not carry it.
    std::optional<std::string> Extra(std::string_view key) const;
};

class AdNetwork : public EngineSystem {
public:
    /// Sorting orders of the network's canvases: over every screen of the game.
    static constexpr int kBannerLayer = 30000;
    static constexpr int kFullScreenLayer = 31000;
    /// The banners' control name.
    static constexpr std::string_view kBannerName = "AdBanner";

    AdNetwork();
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// The running engine's network, added on first use.
    static AdNetwork& Current();
    /// The running engine's network if it has one (never adds it).
    static AdNetwork* Find() { return RunningSystem<AdNetwork>(); }

    /// Every network of this process runs in `mode` whatever it was set to (the command
    /// line's `--ads`); nothing goes back to each network's own mode.
    static void SetModeOverride(std::optional<AdMode> mode);
    static std::optional<AdMode> ModeOverride();
    void SetMode(AdMode mode) { mode_ = mode; }
    AdMode Mode() const;

    /// Replaces timings, creatives and the rest; the units stay.
    void Configure(AdNetworkConfig config);
    const AdNetworkConfig& Config() const { return config_; }
    /// A unit of the publisher's account: loads for it follow the mode's rules.
    void AddUnit(std::string unitId, AdFormat format);
    /// Every load of the unit fails with `code` from now on (normal mode); nothing: back to
    /// filling. Test units too.
    void SetUnitFailure(const std::string& unitId, std::optional<AdErrorCode> code);
    std::string_view TestUnitId(AdFormat format) const;

    /// The latest requests, oldest first, and how many arrived in all.
    const std::deque<AdRequestRecord>& Requests() const { return requests_; }
    int64_t RequestCount() const { return requestCount_; }
    void ClearRequests() { requests_.clear(); }

    bool FullScreenShowing() const { return static_cast<bool>(presenting_); }
    /// Banners on screen now.
    int VisibleBannerCount() const;

    // Called by the ad objects.
    void Load(const std::shared_ptr<AdObject>& ad, const AdRequest& request, AdSize size = {});
    void Present(const std::shared_ptr<AdObject>& ad);
    void UpdateBanner(const std::shared_ptr<BannerView>& banner);
    void RemoveBanner(const AdObject* banner);
    void Initialize(std::function<void()> done);
    void BannerPressed(const AdObject* banner);

    // Called by the full-screen view.
    void EarnReward();
    void EndPresentation();
    void OpenCreativeLink(int creative);

private:
    enum class Happening { Loaded, FailedToLoad, Opened, FailedToShow, Earned, Closed, Paid };
    struct Event {
        Happening what = Happening::Loaded;
        AdError error;
        int creative = 0;
        /// Load answers: which load of the ad they answer.
        uint64_t load = 0;
    };
    struct Unit {
        AdFormat format = AdFormat::Banner;
        std::optional<AdErrorCode> failure;
    };
    struct BannerBox {
        std::weak_ptr<BannerView> banner;
        const AdObject* key = nullptr;
        Ref<GameObject> box;
        /// The load whose impression has been paid.
        uint64_t paidFor = 0;
    };

    Event Answer(const AdObject& ad, AdSize size);
    double Latency(const AdObject& ad, const Event& answer) const;
    void Raise(const std::shared_ptr<AdObject>& ad, Event event, double delay = 0.0);
    void Deliver(AdObject& ad, const Event& event);
    BannerBox* FindBox(const AdObject* banner);
    void Record(const AdObject& ad, const AdRequest& request, AdSize size);
    const AdCreative& CreativeAt(int index) const;
    std::shared_ptr<Texture> ArtFor(int creative, int width, int height);
    GameObject* BannerCanvas();
    void PlaceBanner(BannerBox& slot, BannerView& banner);
    void OpenView(AdObject& ad);
    void SetSilenced(bool silenced);

    AdNetworkConfig config_;
    AdMode mode_ = AdMode::Normal;
    std::unordered_map<std::string, Unit> units_;
    std::deque<AdRequestRecord> requests_;
    int64_t requestCount_ = 0;
    uint64_t nextTicket_ = 1;
    uint64_t served_ = 0;
    std::shared_ptr<AdObject> presenting_;
    Ref<GameObject> view_;
    int overlayId_ = 0;
    Ref<GameObject> bannerCanvas_;
    std::vector<BannerBox> banners_;
    std::map<std::tuple<int, int, int>, std::shared_ptr<Texture>> art_;
};

}  // namespace bv
