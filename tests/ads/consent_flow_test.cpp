/*
 * Covers two separate consent paths: the game's own first-run panel, which stores the choice and
 * asks for a banner, and the platform's consent form, which another component requests, loads and
 * shows when consent is required. The panel reacts within the call, while the form's steps answer
 * over real time, so those tests wait a second between actions. What the panel stores does not
 * reach the running manager, which keeps the value read at its start. Platform settings and stored
 * keys must be in place before the component under test has its first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "ads/ads_personlize.h"
#include "ads/gdpr_script.h"
#include "platform/consent/consent_form_view.h"
#include "platform/consent/consent_platform.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

class ConsentFlowTest : public AdsTest {
protected:
    /// The panel as the menu scene lays it out: its own object with the content, the two
    /// highlights, the two texts and the settings area under it.
    AdsPersonlize& MakePanel() {
        GameObject* root = GameObject::Create("AdsPersonlize");
        auto* panel = root->AddComponent<AdsPersonlize>();
        auto child = [root](const char* name) {
            return Ref<GameObject>(GameObject::Create(name, root));
        };
        panel->AdPanel = child("AdPanel");
        // Hidden at first, so the first-run test proves that the panel's own start switches the
        // content on.
        panel->AdPanel->SetActive(false);
        panel->Personlisedbar = child("Personlisedbar");
        panel->Unpersonlisedbar = child("Unpersonlisedbar");
        panel->AcceptText = child("AcceptText");
        panel->DeclineText = child("DeclineText");
        panel->settingBar = child("settingBar");
        panel->settingBar->SetActive(false);
        return *panel;
    }
    static GDPRScript& MakeFlow() {
        return *GameObject::Create("GDPR")->AddComponent<GDPRScript>();
    }
    static ConsentPlatform& Platform() { return ConsentPlatform::Current(); }
};

TEST_F(ConsentFlowTest, TheFirstRunPanelStoresItsChoiceAndAsksForTheDefaultBanner) {
    struct Case {
        const char* what;
        std::vector<void (AdsPersonlize::*)()> taps;
        int npa;
    };
    // Each row replays its taps in order and the last one wins: personalised stores 0, and going
    // back stores 1, the same as confirming without any tap.
    const std::vector<Case> cases = {
        {"confirmed untouched", {}, 1},
        {"personalised", {&AdsPersonlize::PersonalisedadsSet}, 0},
        {"personalised, then not",
         {&AdsPersonlize::PersonalisedadsSet, &AdsPersonlize::UnPersonalisedadsSet},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        AdmobManagerComponent& m = StartManager();
        AdsPersonlize& panel = MakePanel();
        Frames(1);
        EXPECT_TRUE(panel.GetGameObject()->ActiveSelf());
        EXPECT_TRUE(panel.AdPanel->ActiveSelf());
        for (auto tap : c.taps) (panel.*tap)();
        // Taken just before the confirmation, so the banner found below can only come from it.
        size_t from = Net().Requests().size();
        panel.Continue();
        EXPECT_FALSE(panel.GetGameObject()->ActiveSelf());
        // The fallback of -1 is neither choice, so a key that was never written fails the check
        // instead of passing as 0.
        EXPECT_EQ(Prefs::GetInt(keys::kNpa, -1), c.npa);
        EXPECT_EQ(Prefs::GetInt(keys::kPolicyCheck, 0), 1);
        EXPECT_EQ(Prefs::GetInt(keys::kYesPrivacy, 0), 1);
        ASSERT_EQ(Requested(AdFormat::Banner, from),
                  std::vector<std::string>{Unit(AdFormat::Banner, 0)});
        // The banner asked for now still carries what the manager read at its start.
        EXPECT_EQ(Net().Requests().back().Extra("npa"), "1");
        EXPECT_EQ(m.GetNpaValue(), 1);
    }
}

TEST_F(ConsentFlowTest, TheChoicesSwitchTheirHighlightsAndManageTogglesTheSettings) {
    AdsPersonlize& panel = MakePanel();
    Frames(1);
    // All four objects are checked after each tap, because a choice must switch off the other
    // side's highlight and text as well as switch on its own.
    panel.PersonalisedadsSet();
    EXPECT_TRUE(panel.Personlisedbar->ActiveSelf());
    EXPECT_FALSE(panel.Unpersonlisedbar->ActiveSelf());
    EXPECT_TRUE(panel.AcceptText->ActiveSelf());
    EXPECT_FALSE(panel.DeclineText->ActiveSelf());
    panel.UnPersonalisedadsSet();
    EXPECT_FALSE(panel.Personlisedbar->ActiveSelf());
    EXPECT_TRUE(panel.Unpersonlisedbar->ActiveSelf());
    EXPECT_FALSE(panel.AcceptText->ActiveSelf());
    EXPECT_TRUE(panel.DeclineText->ActiveSelf());
    // The settings area starts hidden, so the first call shows it and the second hides it again.
    panel.Manage();
    EXPECT_TRUE(panel.settingBar->ActiveSelf());
    panel.Manage();
    EXPECT_FALSE(panel.settingBar->ActiveSelf());
}

TEST_F(ConsentFlowTest, OnceConfirmedThePanelHidesAtItsStart) {
    // Stored before the panel's first frame, because its start is what looks at it.
    Prefs::SetInt(keys::kPolicyCheck, 1);
    AdsPersonlize& panel = MakePanel();
    Frames(1);
    EXPECT_FALSE(panel.GetGameObject()->ActiveSelf());
}

TEST_F(ConsentFlowTest, ThePrivacyPolicyOpensOneOfTheTwoPagesOnThePublishersHost) {
    AdsPersonlize& panel = MakePanel();
    // The flag is still at its default here, which selects the first page; setting it selects the
    // second. No frame has to run, as the handler does not depend on the panel's start.
    panel.OnClickPrivacyPolicy();
    panel.IsThisPellumin = true;
    panel.OnClickPrivacyPolicy();
    std::string host = "https://" + std::string(build::PublisherWebHost());
    EXPECT_EQ(openedUrls_,
              (std::vector<std::string>{host + "/vrn-privacy.html", host + "/privacy.html"}));
}

TEST_F(ConsentFlowTest, AFreshInstallIsAskedAndTheAnsweredFormIsFollowedByAFreshOne) {
    StartManager();
    GDPRScript& flow = MakeFlow();
    Frames(1);
    RealSeconds(1.0);
    ASSERT_TRUE(Platform().FormShowing());
    const ConsentRequestParameters& asked = *Platform().LastParameters();
    EXPECT_FALSE(asked.TagForUnderAgeOfConsent);
    EXPECT_EQ(asked.DebugSettings.Geography, DebugGeography::EEA);
    EXPECT_EQ(asked.DebugSettings.TestDeviceHashedIds,
              std::vector<std::string>{flow.testDeviceHashedId});
    // Keeping the first form alive keeps its address in use, so a new form cannot appear equal to
    // it by chance.
    std::shared_ptr<ConsentForm> first = flow._consentForm;
    // Refusing is also an answer: afterwards consent counts as obtained and ads may be requested.
    ASSERT_TRUE(Press(ConsentFormView::kDoNotConsentName));
    RealSeconds(1.0);
    EXPECT_NE(flow._consentForm, first) << "a new form was loaded";
    EXPECT_TRUE(flow._consentForm);
    EXPECT_FALSE(Platform().FormShowing()) << "consent is obtained: the new form stays unshown";
    EXPECT_TRUE(flow.CanRequestAds());
    // Two forms were loaded but only one was shown.
    EXPECT_EQ(Platform().FormsShown(), 1);
}

TEST_F(ConsentFlowTest, WhenConsentIsNotRequiredTheFormIsLoadedButNotShown) {
    // This is a copy, so the changed device id takes effect only when it is passed to Configure,
    // which must happen before the flow starts.
    ConsentConfig config = Platform().Config();
    // The flow asks for its debug geography for one listed test device. Under a different id the
    // platform reports consent as not required, so the form is loaded and kept without being
    // shown.
    config.deviceHashedId = "SOME-OTHER-DEVICE";
    StartManager();
    Platform().Configure(config);
    GDPRScript& flow = MakeFlow();
    Frames(1);
    RealSeconds(1.0);
    EXPECT_TRUE(flow._consentForm);
    EXPECT_FALSE(Platform().FormShowing());
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
}

TEST_F(ConsentFlowTest, ErrorsAreLoggedAndEndTheFlow) {
    StartManager();
    // Going offline after the manager's loads and before the flow starts makes the consent update
    // the step that fails.
    SetOnline(false);
    GDPRScript& flow = MakeFlow();
    Frames(1);
    RealSeconds(1.0);
    EXPECT_EQ(log_->Count("Network error: the consent information could not be updated"), 1);
    // No form is held, so the flow stopped at the failed update and did not go on to load one.
    EXPECT_FALSE(flow._consentForm);
    EXPECT_FALSE(Platform().FormShowing());
}

}  // namespace
}  // namespace bv::test
