/*
 * Connects the game to the process-wide ad network, consent and analytics services. Each service
 * is set up the same way: its present configuration is read, only the game's own fields are
 * changed, and the whole is handed back, so the other settings keep their values. The ad units are
 * then registered with the network from the shared table. Forcing an ad mode is a separate step
 * that also replaces the device's reachability answer.
 */
#include "ads/ad_services.h"

#include "ads/ad_creatives.h"
#include "platform/analytics/analytics_service.h"
#include "platform/app/application.h"
#include "platform/consent/consent_platform.h"
#include "state/product.h"

namespace bv::ads {

const AdUnits& PublisherUnits() {
    // Built on the first call and kept for the whole process, so the returned reference stays
    // valid.
    static const AdUnits units{
        {"brisvalley/banner/0", "brisvalley/banner/1", "brisvalley/banner/2"},
        {"brisvalley/interstitial/0", "brisvalley/interstitial/1", "brisvalley/interstitial/2"},
        {"brisvalley/rewarded/0", "brisvalley/rewarded/1", "brisvalley/rewarded/2"},
        {"brisvalley/rewarded-interstitial/0", "brisvalley/rewarded-interstitial/1",
         "brisvalley/rewarded-interstitial/2"},
    };
    return units;
}

void ConfigureServices() {
    AdNetwork& network = AdNetwork::Current();
    AdNetworkConfig config = network.Config();
    config.creatives = PublisherCreatives();
    network.Configure(std::move(config));
    const AdUnits& units = PublisherUnits();
    // The bound matches the array size in `AdUnits`; a fourth unit per format needs both changed.
    for (int n = 0; n < 3; ++n) {
        network.AddUnit(std::string(units.banner[n]), AdFormat::Banner);
        network.AddUnit(std::string(units.interstitial[n]), AdFormat::Interstitial);
        network.AddUnit(std::string(units.rewarded[n]), AdFormat::Rewarded);
        network.AddUnit(std::string(units.rewardedInterstitial[n]), AdFormat::RewardedInterstitial);
    }

    ConsentPlatform& consent = ConsentPlatform::Current();
    ConsentConfig consentConfig = consent.Config();
    consentConfig.fileName = std::string(kConsentFileName);
    consentConfig.appName = game::Product().title;
    consentConfig.deviceHashedId = std::string(kTestDeviceId);
    consent.Configure(std::move(consentConfig));

    AnalyticsService& analytics = AnalyticsService::Current();
    AnalyticsConfig analyticsConfig = analytics.Config();
    analyticsConfig.fileName = std::string(kAnalyticsFileName);
    analytics.Configure(std::move(analyticsConfig));
}

void ApplyAdsMode(AdMode mode) {
    AdNetwork::SetModeOverride(mode);
    // Normal installs no probe, so reachability is left as it was.
    if (mode == AdMode::Normal) return;
    NetworkReachability reach = mode == AdMode::Offline
                                    ? NetworkReachability::NotReachable
                                    : NetworkReachability::ReachableViaLocalAreaNetwork;
    // The mode's answer is captured by value because the probe outlives this call.
    Application::SetReachabilityProbe([reach] { return reach; });
}

}  // namespace bv::ads
