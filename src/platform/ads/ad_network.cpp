/*
 * Answers advert requests from local rules and reports each result as an event. Load logs the
 * request, decides the outcome at once and schedules it through Raise; Deliver later updates the
 * ad and calls its handler. A full-screen advert must be loaded before Present accepts it, and it
 * then holds the single presenting_ slot until EndPresentation frees it. Tickets tie a load answer
 * to the load that asked for it, so an outdated answer is dropped.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>

#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad_view.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/sdk/service_overlays.h"
#include "platform/sdk/service_worker.h"
#include "platform/time/time.h"

namespace bv {
namespace {

// Shared by the whole process and read before a network's own mode, so it also applies to networks
// created after it was set.
std::optional<AdMode> gModeOverride;

constexpr std::string_view kNoNetwork = "Network error: the device has no internet connection";
constexpr std::string_view kUnknownUnit = "Invalid request: no such ad unit";
constexpr std::string_view kWrongFormat = "Invalid request: the ad unit is of another format";
constexpr std::string_view kBadSize = "Invalid request: a banner needs a width and a height";
constexpr std::string_view kNoFill = "No fill: no ad to show for this request";
constexpr std::string_view kInternal = "Internal error: the ad server failed";
constexpr std::string_view kNotReady = "The ad is not ready to be shown";
constexpr std::string_view kAlreadyShown = "The ad has already been shown";
constexpr std::string_view kDestroyed = "The ad has been destroyed";
constexpr std::string_view kAnotherShowing = "Another full-screen ad is already showing";
constexpr std::string_view kCurrency = "USD";
constexpr double kInitializeSeconds = 0.1;
/// Full-screen pictures are painted this wide and stretched to the screen.
constexpr int kFullArtWidth = 960;
constexpr size_t kArtCacheLimit = 32;

// Used for failures set on a unit by hand. Answer passes its own text where the reason is more
// specific, such as a wrong format or a bad banner size.
std::string_view MessageFor(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::InvalidRequest:
            return kUnknownUnit;
        case AdErrorCode::NetworkError:
            return kNoNetwork;
        case AdErrorCode::NoFill:
            return kNoFill;
        case AdErrorCode::Internal:
            return kInternal;
    }
    return kInternal;
}

/// What an advert shows when nobody gave the network creatives.
const AdCreative& TestCreative() {
    // Built once and kept for the life of the process, because CreativeAt hands out references to
    // it.
    static const AdCreative creative = [] {
        AdCreative c;
        c.title = "Test Ad";
        c.tagline = "This is a test advert of the local ad network.";
        c.callToAction = "OPEN";
        return c;
    }();
    return creative;
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
    }
    return "banner";
}

std::optional<AdMode> ParseAdMode(std::string_view text) {
    if (text == "normal") return AdMode::Normal;
    if (text == "fill") return AdMode::Fill;
    if (text == "nofill") return AdMode::NoFill;
    if (text == "offline") return AdMode::Offline;
    if (text == "slow") return AdMode::Slow;
    return std::nullopt;
}

// If the request carried the same key twice, the first value is returned.
std::optional<std::string> AdRequestRecord::Extra(std::string_view key) const {
    for (const auto& [k, v] : extras) {
        if (k == key) return v;
    }
    return std::nullopt;
}

AdNetwork::AdNetwork() {
    // Answers are handed over and the back key read before the network's own work.
    Engine& engine = Engine::Current();
    engine.GetOrAddSystem<ServiceWorker>();
    engine.GetOrAddSystem<ServiceOverlays>();
    // Registers the default test units, so they can be loaded even if the game never configures
    // the network.
    Configure({});
}

AdNetwork::~AdNetwork() {
    // The gain is a static of the listener and outlives this object; without this, destroying the
    // network during an advert would leave the game silent.
    if (presenting_) SetSilenced(false);
}

AdNetwork& AdNetwork::Current() { return Engine::Current().GetOrAddSystem<AdNetwork>(); }

void AdNetwork::SetModeOverride(std::optional<AdMode> mode) { gModeOverride = mode; }
std::optional<AdMode> AdNetwork::ModeOverride() { return gModeOverride; }
AdMode AdNetwork::Mode() const { return gModeOverride.value_or(mode_); }

void AdNetwork::Configure(AdNetworkConfig config) {
    config_ = std::move(config);
    // Pictures are keyed by creative index, and the same index may mean another creative in the
    // new list.
    art_.clear();
    for (int f = 0; f < kAdFormatCount; ++f) {
        // An id that is already known keeps its format and its set failure. Test ids from an
        // earlier configuration stay known as well.
        units_.try_emplace(config_.testUnits[f], Unit{static_cast<AdFormat>(f), std::nullopt});
    }
}

void AdNetwork::AddUnit(std::string unitId, AdFormat format) {
    // A unit set to fail keeps failing when it is added again.
    units_[std::move(unitId)].format = format;
}

// Ids that are not known yet are ignored, so AddUnit has to come first.
void AdNetwork::SetUnitFailure(const std::string& unitId, std::optional<AdErrorCode> code) {
    auto it = units_.find(unitId);
    if (it != units_.end()) it->second.failure = code;
}

std::string_view AdNetwork::TestUnitId(AdFormat format) const {
    return config_.testUnits[static_cast<int>(format)];
}

int AdNetwork::VisibleBannerCount() const {
    return static_cast<int>(std::count_if(banners_.begin(), banners_.end(), [](const BannerBox& b) {
        return b.box && b.box->ActiveSelf();
    }));
}

void AdNetwork::Record(const AdObject& ad, const AdRequest& request, AdSize size) {
    // Counts every request ever received; neither the trimming below nor ClearRequests lowers it.
    ++requestCount_;
    requests_.push_back({ad.UnitId(), ad.Format(), request.Extras(), size, Time::RealTime()});
    // The limit is raised to at least 1, so a configured 0 still keeps the newest request.
    while (static_cast<int>(requests_.size()) > std::max(1, config_.requestLogLimit)) {
        requests_.pop_front();
    }
}

// The order of the checks decides which error wins. Being offline hides everything else, and a bad
// size or unit fails even in the Fill and Slow modes. A failure set on the unit counts only in the
// normal mode, so Fill overrides it.
AdNetwork::Event AdNetwork::Answer(const AdObject& ad, AdSize size) {
    auto failure = [](AdErrorCode code, std::string_view why) {
        Event e;
        e.what = Happening::FailedToLoad;
        e.error = {code, std::string(why)};
        return e;
    };
    AdMode mode = Mode();
    if (mode == AdMode::Offline ||
        Application::InternetReachability() == NetworkReachability::NotReachable) {
        return failure(AdErrorCode::NetworkError, kNoNetwork);
    }
    if (ad.Format() == AdFormat::Banner && !size.fullWidth &&
        (size.width <= 0 || size.height <= 0)) {
        return failure(AdErrorCode::InvalidRequest, kBadSize);
    }
    auto unit = units_.find(ad.UnitId());
    if (unit == units_.end()) return failure(AdErrorCode::InvalidRequest, kUnknownUnit);
    if (unit->second.format != ad.Format()) {
        return failure(AdErrorCode::InvalidRequest, kWrongFormat);
    }
    if (mode == AdMode::NoFill) return failure(AdErrorCode::NoFill, kNoFill);
    if (mode == AdMode::Normal && unit->second.failure) {
        return failure(*unit->second.failure, MessageFor(*unit->second.failure));
    }
    Event filled;
    filled.what = Happening::Loaded;
    int count = static_cast<int>(config_.creatives.size());
    // Creatives rotate across all ads and formats: with three of them, successive fills get 0, 1,
    // 2 and then 0 again. With none the index is 0, which CreativeAt turns into the test advert.
    filled.creative = count > 0 ? static_cast<int>(served_++ % static_cast<uint64_t>(count)) : 0;
    return filled;
}

double AdNetwork::Latency(const AdObject& ad, const Event& answer) const {
    const AdTimings& t = config_.timings;
    // Checked first, so failures also take the long wait in the slow mode.
    if (Mode() == AdMode::Slow) return t.slowLoad;
    if (answer.what != Happening::Loaded) return t.failedLoad;
    return ad.Format() == AdFormat::Banner ? t.bannerLoad : t.fullScreenLoad;
}

void AdNetwork::Load(const std::shared_ptr<AdObject>& ad, const AdRequest& request, AdSize size) {
    if (!ad) return;
    Record(*ad, request, size);
    ad->state_ = AdObject::State::Loading;
    // A new ticket makes the answers to earlier loads of this ad stale. If the ad is loaded with
    // ticket 1 and again with ticket 2 before an answer arrives, Deliver ignores the answer for 1.
    ad->loadTicket_ = nextTicket_++;
    // The outcome is fixed here, at request time; a mode change during the wait does not alter it.
    Event answer = Answer(*ad, size);
    answer.load = ad->loadTicket_;
    double delay = Latency(*ad, answer);
    Raise(ad, std::move(answer), delay);
}

void AdNetwork::Raise(const std::shared_ptr<AdObject>& ad, Event event, double delay) {
    // The call keeps the ad alive until it is answered, as a network keeps an ad it is still
    // answering for, even when the game has let go of it.
    ServiceWorker::Current().Schedule(Time::RealTime() + std::max(0.0, delay),
                                      [ad, event = std::move(event)] {
                                          // The network is looked up when the call runs, since it
                                          // may be gone by then; the event is then dropped.
                                          if (AdNetwork* network = AdNetwork::Find()) {
                                              network->Deliver(*ad, event);
                                          }
                                      });
}

void AdNetwork::Deliver(AdObject& ad, const Event& e) {
    // Guards the two load answers only. Show events carry no ticket and reach the ad even after it
    // was destroyed, which is how a refused show of a destroyed ad gets reported.
    bool answersLastLoad = !ad.destroyed_ && ad.loadTicket_ == e.load;
    switch (e.what) {
        case Happening::Loaded:
            if (!answersLastLoad) return;
            // The state is set before the handler runs, so a handler that calls Present straight
            // away finds the ad loaded.
            ad.state_ = AdObject::State::Loaded;
            ad.creative_ = e.creative;
            if (ad.Format() == AdFormat::Banner) {
                UpdateBanner(std::static_pointer_cast<BannerView>(ad.shared_from_this()));
            }
            ad.Loaded();
            return;
        case Happening::FailedToLoad:
            if (!answersLastLoad) return;
            ad.state_ = AdObject::State::Failed;
            ad.FailedToLoad(e.error);
            return;
        case Happening::Opened:
            ad.Opened();
            return;
        case Happening::FailedToShow:
            ad.FailedToShow(e.error);
            return;
        case Happening::Earned:
            ad.Earned(config_.reward);
            return;
        case Happening::Closed:
            ad.Closed();
            return;
        case Happening::Paid:
            // The amount is read from the configuration at delivery, by format: with the defaults
            // a banner pays 800 micros.
            ad.Paid(
                {std::string(kCurrency), config_.impressionMicros[static_cast<int>(ad.Format())]});
            return;
    }
}

// Returns null when the creative has no painter. A null result from the painter is cached too, so
// it is not asked again for that size.
std::shared_ptr<Texture> AdNetwork::ArtFor(int creative, int width, int height) {
    const AdCreative& c = CreativeAt(creative);
    if (!c.paint) return nullptr;
    auto key = std::make_tuple(creative, width, height);
    auto it = art_.find(key);
    if (it != art_.end()) return it->second;
    // Pictures of sizes the screen no longer has are not worth keeping for ever.
    if (art_.size() >= kArtCacheLimit) art_.clear();
    std::shared_ptr<Texture> picture = c.paint(width, height);
    art_.emplace(key, picture);
    return picture;
}

const AdCreative& AdNetwork::CreativeAt(int index) const {
    // An ad may still hold an index from before a Configure that shortened the list, so
    // out-of-range values fall back to the test advert.
    if (index < 0 || index >= static_cast<int>(config_.creatives.size())) return TestCreative();
    return config_.creatives[static_cast<size_t>(index)];
}

// A refusal raises FailedToShow and leaves the ad's state alone. An ad turned away because another
// one is showing therefore stays loaded and can be presented later.
void AdNetwork::Present(const std::shared_ptr<AdObject>& ad) {
    if (!ad) return;
    auto refuse = [&](std::string_view why) {
        Event e;
        e.what = Happening::FailedToShow;
        e.error = {AdErrorCode::Internal, std::string(why)};
        Raise(ad, std::move(e));
    };
    if (ad->destroyed_) return refuse(kDestroyed);
    if (ad->state_ == AdObject::State::Showing || ad->state_ == AdObject::State::Shown) {
        return refuse(kAlreadyShown);
    }
    if (ad->state_ != AdObject::State::Loaded) return refuse(kNotReady);
    if (presenting_) return refuse(kAnotherShowing);
    ad->state_ = AdObject::State::Showing;
    presenting_ = ad;
    OpenView(*ad);
    SetSilenced(true);
    Raise(ad, {Happening::Opened, {}, ad->creative_, 0});
    Raise(ad, {Happening::Paid, {}, ad->creative_, 0});
}

void AdNetwork::OpenView(AdObject& ad) {
    // The picture is painted for the screen's shape, so it fills it undistorted.
    int w = kFullArtWidth;
    // The height follows the screen's proportions: a 1920 by 1080 screen gives 960 * 1080 / 1920 =
    // 540. The two lower bounds prevent a division by zero and an empty picture.
    int h = std::max(1, w * Screen::Height() / std::max(1, Screen::Width()));
    GameObject* root =
        FullScreenAdView::Build(ad.Format(), CreativeAt(ad.creative_), ArtFor(ad.creative_, w, h),
                                config_.timings, ad.creative_);
    view_ = root;
    // The back action captures nothing and looks up the network and its view on each press, so it
    // does nothing once either is gone. The id is kept for EndPresentation to close the overlay.
    overlayId_ = ServiceOverlays::Current().Open([] {
        AdNetwork* network = AdNetwork::Find();
        GameObject* view = network ? network->view_.Get() : nullptr;
        if (auto* v = view ? view->GetComponent<FullScreenAdView>() : nullptr) v->Back();
    });
}

// Plain interstitials earn nothing, and a call with no advert up is ignored.
void AdNetwork::EarnReward() {
    if (!presenting_) return;
    if (presenting_->Format() == AdFormat::Rewarded ||
        presenting_->Format() == AdFormat::RewardedInterstitial) {
        Raise(presenting_, {Happening::Earned, {}, presenting_->creative_, 0});
    }
}

void AdNetwork::EndPresentation() {
    if (!presenting_) return;
    // The slot is emptied before Closed is raised, so a handler for that event can present the
    // next ad without being refused. A second call finds the slot empty and returns.
    std::shared_ptr<AdObject> ad = std::move(presenting_);
    presenting_.reset();
    if (GameObject* view = view_.Get()) GameObject::Destroy(view);
    view_.Reset();
    ServiceOverlays::Current().Close(overlayId_);
    SetSilenced(false);
    ad->state_ = AdObject::State::Shown;
    Raise(ad, {Happening::Closed, {}, ad->creative_, 0});
}

void AdNetwork::SetSilenced(bool silenced) {
    // Sets the gain outright instead of counting requests, which is enough because only one advert
    // is presented at a time.
    AudioListener::interruptionGain = silenced ? 0.0f : 1.0f;
}

void AdNetwork::OpenCreativeLink(int creative) {
    const std::string& link = CreativeAt(creative).link;
    // A creative without a link, such as the test advert, opens nothing.
    if (!link.empty()) Application::OpenURL(link);
}

void AdNetwork::Initialize(std::function<void()> done) {
    // There is no set-up to wait for; the callback is simply scheduled a tenth of a second ahead.
    ServiceWorker::Current().Schedule(Time::RealTime() + kInitializeSeconds, std::move(done));
}

}  // namespace bv
