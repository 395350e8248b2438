/*
 * Sets up and clears the environment of the ad tests, builds the manager and garage objects, and
 * picks requests out of the network's record. The manager's static state outlives an engine, so it
 * is reset around each test and between table rows. The same unit lookup fills the manager's
 * fields and the expected values in the tests, so the two cannot drift apart.
 */
#include "ads/ads_fixture.h"

#include "ads/ad_services.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv::test {

void AdsTest::SetUp() {
    ServicesTest::SetUp();
    AdmobManager::ResetProcessState();
}

void AdsTest::TearDown() {
    ServicesTest::TearDown();
    // Comes after the base teardown, so whatever that leaves in the static state is cleared too.
    AdmobManager::ResetProcessState();
}

// The slot indexes the unit arrays directly, so it must be 0, 1 or 2.
std::string AdsTest::Unit(AdFormat format, int slot) {
    const ads::AdUnits& u = ads::PublisherUnits();
    switch (format) {
        case AdFormat::Banner:
            return std::string(u.banner[slot]);
        case AdFormat::Interstitial:
            return std::string(u.interstitial[slot]);
        case AdFormat::Rewarded:
            return std::string(u.rewarded[slot]);
        case AdFormat::RewardedInterstitial:
            return std::string(u.rewardedInterstitial[slot]);
    }
    // Reached only for a value outside the four formats, since the switch has no default.
    return {};
}

AdmobManagerComponent& AdsTest::MakeManager() {
    auto* m = GameObject::Create("AdmobManager")->AddComponent<AdmobManagerComponent>();
    // The units are filled in before the first frame, because start-up requests adverts with them
    // on that frame.
    m->ANDROID_BannerId0 = Unit(AdFormat::Banner, 0);
    m->ANDROID_BannerId1 = Unit(AdFormat::Banner, 1);
    m->ANDROID_BannerId2 = Unit(AdFormat::Banner, 2);
    m->ANDROID_InterstitialId0 = Unit(AdFormat::Interstitial, 0);
    m->ANDROID_InterstitialId1 = Unit(AdFormat::Interstitial, 1);
    m->ANDROID_InterstitialId2 = Unit(AdFormat::Interstitial, 2);
    m->ANDROID_RewardedIdMy0 = Unit(AdFormat::Rewarded, 0);
    m->ANDROID_RewardedIdMy1 = Unit(AdFormat::Rewarded, 1);
    m->ANDROID_RewardedIdMy2 = Unit(AdFormat::Rewarded, 2);
    m->ANDROID_RewardedInterstitialId0 = Unit(AdFormat::RewardedInterstitial, 0);
    m->ANDROID_RewardedInterstitialId1 = Unit(AdFormat::RewardedInterstitial, 1);
    m->ANDROID_RewardedInterstitialId2 = Unit(AdFormat::RewardedInterstitial, 2);
    return *m;
}

AdmobManagerComponent& AdsTest::StartManager() {
    AdmobManagerComponent& m = MakeManager();
    Frames(1);
    RealSeconds(1.0);
    return m;
}

Vehicle_selection& AdsTest::MakeGarage() {
    return *GameObject::Create("Garage")->AddComponent<Vehicle_selection>();
}

int AdsTest::VideosWatched() { return Prefs::GetInt(keys::kTotalVideosWatched, 0); }

// The start index counts requests of all formats, so callers take it from the size of the whole
// record. An index at the end gives an empty list.
std::vector<std::string> AdsTest::Requested(AdFormat format, size_t from) {
    std::vector<std::string> out;
    const auto& log = Net().Requests();
    for (size_t i = from; i < log.size(); ++i) {
        if (log[i].format == format) out.push_back(log[i].unitId);
    }
    return out;
}

}  // namespace bv::test
