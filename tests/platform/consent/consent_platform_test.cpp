/*
 * Drives the consent flow through its public calls: an update settles the status, a load then
 * yields a form, and pressing the form's buttons records an answer that is written to disk. The
 * fixture turns the callbacks into return values by waiting a second of real time, and collects
 * the outcome of every shown form in one list. The order update, load, show matters, since a load
 * before a successful update fails. Tables of cases rebuild the whole fixture for each row, so no
 * stored answer leaks from one row into the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/consent/consent_form.h"
#include "platform/consent/consent_form_view.h"
#include "platform/consent/consent_information.h"
#include "platform/consent/consent_platform.h"
#include "platform/storage/durable_file.h"
#include "support/services_fixture.h"

namespace bv::test {
namespace {

constexpr const char* kDevice = "DEVICE-1";

class ConsentTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Configure();
    }
    // Outside the EEA unless told otherwise. The file name stays at its default, which `File()`
    // relies on.
    void Configure(bool inEea = false) {
        ConsentConfig config;
        config.deviceHashedId = kDevice;
        config.deviceInEea = inEea;
        config.appName = "Some Game";
        ConsentPlatform::Current().Configure(config);
    }
    // Runs the fixture's own teardown and setup again, because gtest does so once per test and not
    // per table row. The fixture object itself lives on, so `shown_` keeps its entries and must be
    // cleared by hand.
    void Fresh() {
        TearDown();
        SetUp();
    }
    // With `listed` false the device's hash is left out, and the debug geography then has no
    // effect.
    static ConsentRequestParameters Asking(DebugGeography where, bool listed = true) {
        ConsentRequestParameters p;
        p.DebugSettings.Geography = where;
        if (listed) p.DebugSettings.TestDeviceHashedIds = {kDevice};
        return p;
    }
    /// Updates and returns the error, if any.
    std::optional<FormError> Update(const ConsentRequestParameters& p) {
        // The callback writes to these locals by reference, so it has to come before the wait
        // below ends.
        std::optional<FormError> result;
        bool answered = false;
        ConsentInformation::Update(p, [&](std::optional<FormError> e) {
            answered = true;
            result = std::move(e);
        });
        RealSeconds(1.0);
        // An empty result means success, so an answer that never came would pass for one without
        // this check.
        EXPECT_TRUE(answered);
        return result;
    }
    // Returns null when the load fails. `error` is overwritten on success too, so a caller can
    // reuse a variable that still holds an earlier error.
    std::shared_ptr<ConsentForm> Load(std::optional<FormError>* error = nullptr) {
        std::shared_ptr<ConsentForm> form;
        ConsentForm::Load([&](std::shared_ptr<ConsentForm> f, std::optional<FormError> e) {
            form = std::move(f);
            if (error) *error = std::move(e);
        });
        RealSeconds(1.0);
        return form;
    }
    /// Shows the form; `answered` reads whether its completion came, and with what.
    void Show(const std::shared_ptr<ConsentForm>& form) {
        // Adds one entry per completion: the error's message, or "answered" when there was none. A
        // form still open has added nothing.
        form->Show(
            [this](std::optional<FormError> e) { shown_.push_back(e ? e->Message : "answered"); });
        Frames(1);
    }
    std::filesystem::path File() const { return dataDir_ / ConsentConfig().fileName; }

    std::vector<std::string> shown_;
};

TEST_F(ConsentTest, TheStatusFollowsWhereTheDeviceIsAndWhatWasAnswered) {
    struct Case {
        const char* what;
        DebugGeography where;
        bool listed;
        // Where the device is without debug settings. The second row sets it against a debug
        // geography of NotEEA, and the debug value wins: NotRequired.
        bool reallyInEea;
        bool underAge;
        ConsentStatus status;
        // A form can be available even where none is required; in these rows only the under-age
        // tag takes it away.
        bool formAvailable;
    };
    const std::vector<Case> cases = {
        {"test device in the EEA", DebugGeography::EEA, true, false, false, ConsentStatus::Required,
         true},
        {"test device outside it", DebugGeography::NotEEA, true, true, false,
         ConsentStatus::NotRequired, true},
        {"debug geography on an unlisted device", DebugGeography::EEA, false, false, false,
         ConsentStatus::NotRequired, true},
        {"no debug geography, device in the EEA", DebugGeography::Disabled, false, true, false,
         ConsentStatus::Required, true},
        {"under the age of consent", DebugGeography::EEA, true, false, true,
         ConsentStatus::NotRequired, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Setup has already configured a device outside the EEA, so the row's own value must
        // replace it before the update.
        Configure(c.reallyInEea);
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
        ConsentRequestParameters p = Asking(c.where, c.listed);
        p.TagForUnderAgeOfConsent = c.underAge;
        EXPECT_FALSE(Update(p));
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), c.status);
        EXPECT_EQ(ConsentInformation::IsConsentFormAvailable(), c.formAvailable);
        // Required does not allow ads yet: the question has to be answered first.
        EXPECT_EQ(ConsentInformation::CanRequestAds(), c.status == ConsentStatus::NotRequired);
    }
}

// A failed update leaves the status Unknown. The load is tried after a good update, so that its
// failure comes from the network and not from missing information.
TEST_F(ConsentTest, WithoutANetworkUpdateAndLoadFail) {
    SetOnline(false);
    std::optional<FormError> error = Update(Asking(DebugGeography::EEA));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode, 2);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    SetOnline(true);
    EXPECT_FALSE(Update(Asking(DebugGeography::EEA)));
    SetOnline(false);
    std::optional<FormError> loadError;
    EXPECT_FALSE(Load(&loadError));
    ASSERT_TRUE(loadError);
    EXPECT_EQ(loadError->ErrorCode, 2);
}

TEST_F(ConsentTest, AFormLoadsOnlyOnceTheInformationIsUpToDate) {
    std::optional<FormError> error;
    EXPECT_FALSE(Load(&error));
    ASSERT_TRUE(error);
    Update(Asking(DebugGeography::EEA));
    EXPECT_TRUE(Load(&error));
    EXPECT_FALSE(error);
}

TEST_F(ConsentTest, EveryAnswerObtainsConsentAndIsKeptDurably) {
    struct Case {
        const char* what;
        std::vector<std::string_view> presses;
        // Personalised ads first, then measurement. In "own choices" only the first switch is
        // pressed, which gives {true, false}: both start switched off.
        ConsentChoices stored;
    };
    // The last row switches measurement on, goes back and consents: the main button grants both,
    // whatever was set on the choices page.
    const std::vector<Case> cases = {
        {"consent", {ConsentFormView::kConsentName}, {true, true}},
        {"do not consent", {ConsentFormView::kDoNotConsentName}, {false, false}},
        {"own choices",
         {ConsentFormView::kManageName, ConsentFormView::kPersonalisedName,
          ConsentFormView::kConfirmName},
         {true, false}},
        {"choices looked at, then consent",
         {ConsentFormView::kManageName, ConsentFormView::kMeasurementName,
          ConsentFormView::kBackName, ConsentFormView::kConsentName},
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        shown_.clear();
        Update(Asking(DebugGeography::EEA));
        auto form = Load();
        ASSERT_TRUE(form);
        Show(form);
        ASSERT_TRUE(ConsentPlatform::Current().FormShowing());
        for (std::string_view name : c.presses) {
            ASSERT_TRUE(Press(name)) << name;
            Frames(1);
        }
        EXPECT_EQ(shown_, std::vector<std::string>{"answered"});
        EXPECT_FALSE(ConsentPlatform::Current().FormShowing());
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(ConsentPlatform::Current().Choices(), c.stored);
        // The answer is on disk: a new start knows it before any update, and asks no more.
        RestartEngine(DefaultConfig());
        Configure();
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(ConsentPlatform::Current().Choices(), c.stored);
        // The device still counts as in the EEA, yet the update must not turn a stored answer back
        // into Required.
        Update(Asking(DebugGeography::EEA));
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    }
}

// On the first page the back key does nothing, since the question needs an answer. On the choices
// page it returns to the first, where the consent button can be pressed again. Neither completes
// the form.
TEST_F(ConsentTest, TheBackKeyLeavesTheChoicesButNotTheQuestion) {
    Update(Asking(DebugGeography::EEA));
    Show(Load());
    PressBack();
    EXPECT_TRUE(ConsentPlatform::Current().FormShowing());
    ASSERT_TRUE(Press(ConsentFormView::kManageName));
    EXPECT_FALSE(Pressable(ConsentFormView::kConsentName));
    PressBack();
    EXPECT_TRUE(Pressable(ConsentFormView::kConsentName));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(ConsentTest, AFormShowsOnceAndOneAtATime) {
    Update(Asking(DebugGeography::EEA));
    auto first = Load();
    auto second = Load();
    Show(first);
    Show(second);
    EXPECT_EQ(shown_, std::vector<std::string>{"Another consent form is showing"});
    ASSERT_TRUE(Press(ConsentFormView::kConsentName));
    Frames(1);
    Show(first);
    // The last entry is read because the first form's own "answered" came in between. Refused
    // shows do not count, so the total stays at 1.
    EXPECT_EQ(shown_.back(), "This consent form has already been shown");
    EXPECT_EQ(ConsentPlatform::Current().FormsShown(), 1);
}

TEST_F(ConsentTest, ADamagedAnswerIsMovedAsideAndThePlayerAskedAgain) {
    // Valid JSON is not enough: a different status number, a status held as text, missing choices
    // and an array are all rejected as a whole.
    const std::vector<std::string> damaged = {
        "not json at all",
        R"({"status": 2, "personalisedAds": true, "measurement": true})",
        R"({"status": "3", "personalisedAds": true, "measurement": true})",
        R"({"status": 3})",
        R"([3, true, true])",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        Fresh();
        // Written after `Fresh()` but before the first status query, which is what reads the file.
        // The log is cleared in between, so the single message counted below comes from that read.
        ASSERT_TRUE(ReplaceFileDurably(File(), text));
        log_->Clear();
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_EQ(log_->CountContaining("consent answer unreadable"), 1);
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_TRUE(std::filesystem::exists(File().string() + ".corrupt"));
        Update(Asking(DebugGeography::EEA));
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
    }
}

}  // namespace
}  // namespace bv::test
