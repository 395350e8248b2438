/*
 * Checks that events logged by the game reach the analytics file with their parameters in call
 * order, and that the starter component turns collection on once its dependency check has
 * answered. The tests read the file back from disk, flatten each JSON line into plain text and
 * compare the complete list, so an extra event fails as well as a missing one. The event calls go
 * through the ad manager, so tests that log events start it first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "ads/testingss.h"
#include "mission/game_manager.h"
#include "platform/analytics/analytics_app.h"
#include "platform/analytics/analytics_service.h"
#include "platform/core/game_object.h"
#include "platform/storage/durable_file.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

// Two to the power of 20, or 1048576 bytes, is the size limit handed to the file reader.
constexpr size_t kReadLimit = size_t{1} << 20;

class AnalyticsCallsTest : public AdsTest {
protected:
    /// Name and parameters of every event in the file, as "Name p=v q=w".
    std::vector<std::string> Events() const {
        std::string text;
        std::vector<std::string> out;
        // A file that cannot be read gives an empty list, which then shows up as a mismatch in a
        // test that expects events.
        if (!ReadWholeFile(AnalyticsService::Current().FilePath(), text, kReadLimit)) return out;
        size_t start = 0;
        while (start < text.size()) {
            // Every record must end with a newline, the last one included. Two records of 10
            // characters make 22 bytes, so start goes 0, 11, 22 and the loop ends.
            size_t end = text.find('\n', start);
            nlohmann::json e = nlohmann::json::parse(text.substr(start, end - start));
            std::string line = e["name"];
            for (const auto& p : e["parameters"]) {
                line += " " + p["name"].get<std::string>() + "=" + p["value"].get<std::string>();
            }
            out.push_back(line);
            start = end + 1;
        }
        return out;
    }
};

// The parameter names are deliberately out of alphabetical order, so a container that sorts its
// keys on the way to the file would fail the comparison.
TEST_F(AnalyticsCallsTest, OneTwoAndThreeParametersTravelInArgumentOrder) {
    AdmobManagerComponent& m = StartManager();
    m.OneParamAnalyticsFunc("One", "z", "1");
    m.TwoParamAnalyticsFunc("Two", "b", "2", "a", "3");
    m.ThreeParamAnalyticsFunc("Three", "c", "4", "b", "5", "a", "6");
    EXPECT_EQ(Events(), (std::vector<std::string>{"One z=1", "Two b=2 a=3", "Three c=4 b=5 a=6"}));
}

TEST_F(AnalyticsCallsTest, TheMissionReportsItsOutcomeWithTheStoredLevel) {
    struct Case {
        std::optional<int> level;
        bool passed;
        std::string event;
    };
    // With no level stored, the event still carries LevelNo, with the value 0.
    const std::vector<Case> cases = {
        {3, true, "MissionPassed Mode=GameWinPanel LevelNo=3"},
        {std::nullopt, false, "MissionFailed Mode=GameFailedPanel LevelNo=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Each row needs a fresh event file, because the comparison expects exactly one event.
        Fresh();
        StartManager();
        auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        Frames(1);
        // The mission's start stores nothing of the level; the outcome reads what is stored.
        if (c.level) Prefs::SetInt(keys::kCurrentLevel, *c.level);
        if (c.passed) {
            gm->MCActiveLate();
        } else {
            gm->Mission_Failed();
        }
        EXPECT_EQ(Events(), std::vector<std::string>{c.event});
    }
}

TEST_F(AnalyticsCallsTest, CollectionGoesOnEvenWhenTheDependencyCheckFails) {
    StartManager();
    AnalyticsConfig config = AnalyticsService::Current().Config();
    config.collectionEnabled = false;
    config.checkOutcome = DependencyStatus::UnavailableMissing;
    // The failing outcome has to be in place before the starter component exists, since its check
    // begins when it starts.
    AnalyticsService::Current().Configure(config);
    auto* starter = GameObject::Create("Analytics")->AddComponent<testingss>();
    Frames(1);
    // After one frame the check has not answered, so collection is still off as configured.
    EXPECT_FALSE(AnalyticsService::Current().CollectionEnabled());
    RealSeconds(1.0);
    EXPECT_TRUE(AnalyticsService::Current().CollectionEnabled());
    EXPECT_EQ(log_->Count("Analytics dependency check completed"), 1);
    EXPECT_EQ(log_->Count("Could not resolve all analytics dependencies: UnavailableMissing"), 1);
    // A failed check leaves the starter without an application, yet the event logged below is
    // still written.
    EXPECT_FALSE(starter->app);
    // The instance is held as the base type; the cast holds because the fixture created it as this
    // component.
    static_cast<AdmobManagerComponent*>(AdmobManager::instance.Get())
        ->TwoParamAnalyticsFunc("MissionPassed", "Mode", "GameWinPanel", "LevelNo", "1");
    EXPECT_EQ(Events(), std::vector<std::string>{"MissionPassed Mode=GameWinPanel LevelNo=1"});
}

TEST_F(AnalyticsCallsTest, AFoundSdkKeepsItsDefaultApplication) {
    auto* starter = GameObject::Create("Analytics")->AddComponent<testingss>();
    Frames(1);
    // The default configuration lets the check succeed, and its answer, which arrives within this
    // second, is what fills in the application.
    RealSeconds(1.0);
    ASSERT_TRUE(starter->app);
    EXPECT_EQ(starter->app->Name(), "[DEFAULT]");
    EXPECT_EQ(log_->CountContaining("Could not resolve"), 0);
}

}  // namespace
}  // namespace bv::test
