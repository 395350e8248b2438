/*
 * Walks a player through two consent questions in a row, the game's own panel and the platform's
 * form beneath it, by pressing buttons by name. The answers land in prefs and in the platform's
 * consent status, and the second test restarts the engine to check that they last.
 */
#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "platform/consent/consent_form_view.h"
#include "platform/consent/consent_platform.h"
#include "platform/storage/prefs.h"
#include "scenes/ad_objects.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

using ConsentPanelTest = AdsTest;

TEST_F(ConsentPanelTest, AFreshInstallAnswersTheGamesPanelFirstThenThePlatformsForm) {
    StartManager();
    scenes::AddConsentPanel();
    Frames(1);
    RealSeconds(1.0);
    // The form is up, under the panel: only the panel can be answered.
    ASSERT_TRUE(ConsentPlatform::Current().FormShowing());
    EXPECT_FALSE(Pressable(ConsentFormView::kConsentName));
    ASSERT_TRUE(Press("PersonalisedadsSet"));
    ASSERT_TRUE(Press("Continue"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(keys::kNpa, -1), 0);
    EXPECT_EQ(Prefs::GetInt(keys::kPolicyCheck, 0), 1);
    ASSERT_TRUE(Press(ConsentFormView::kConsentName));
    RealSeconds(1.0);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(ConsentPlatform::Current().FormShowing());
    EXPECT_EQ(Net().VisibleBannerCount(), 1) << "the banner the panel asked for";
}

TEST_F(ConsentPanelTest, TheSettingsOpenThePrivacyPageAndTheNextStartAsksNothing) {
    StartManager();
    scenes::AddConsentPanel();
    Frames(1);
    EXPECT_FALSE(Pressable("OnClickPrivacyPolicy"));
    ASSERT_TRUE(Press("Manage"));
    ASSERT_TRUE(Press("OnClickPrivacyPolicy"));
    EXPECT_EQ(openedUrls_.size(), 1u);
    ASSERT_TRUE(Press("Continue"));
    RealSeconds(1.0);
    // Refusing is an answer too: it must keep the form away at the next start just as consenting
    // would.
    ASSERT_TRUE(Press(ConsentFormView::kDoNotConsentName));
    RealSeconds(1.0);
    // The next start: the panel stays hidden and the answered form is not shown again.
    RestartEngine(DefaultConfig());
    // Both starts run in one test process, so state held per process has to be reset by hand to
    // imitate a fresh launch.
    AdmobManager::ResetProcessState();
    StartManager();
    scenes::AddConsentPanel();
    Frames(1);
    RealSeconds(2.0);
    EXPECT_FALSE(Pressable("Continue"));
    EXPECT_FALSE(ConsentPlatform::Current().FormShowing());
    // FormShowing sees only this moment; the count also rules out a form that came and went during
    // the wait.
    EXPECT_EQ(ConsentPlatform::Current().FormsShown(), 0);
}

}  // namespace
}  // namespace bv::test
