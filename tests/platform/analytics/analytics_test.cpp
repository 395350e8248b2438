/*
 * Checks event logging from the rules on names and values down to the lines in the file, and then
 * the dependency check. The fixture gives each test the service with a default configuration, and
 * tests that need a small cap or a forced outcome configure it again before the first event.
 * Results are read back from the events file itself, from the service's counters and from the
 * captured log.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_app.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/event_rules.h"
#include "platform/storage/durable_file.h"
#include "support/services_fixture.h"

namespace bv::test {
namespace {

constexpr size_t kReadLimit = size_t{1} << 20;

class AnalyticsTest : public ServicesTest {
protected:
    // The services must be up before they can be configured. An empty configuration puts the
    // defaults in place for each test.
    void SetUp() override {
        ServicesTest::SetUp();
        Configure({});
    }
    static void Configure(AnalyticsConfig config) { AnalyticsService::Current().Configure(config); }
    // Uses the default file name, which holds because no test here configures another one.
    std::filesystem::path File() const { return dataDir_ / AnalyticsConfig().fileName; }
    /// Every line of the events file, parsed; a line that does not parse fails the test.
    std::vector<nlohmann::json> Events() const {
        std::string text;
        // A file that cannot be read gives an empty list, so a test that expects no events also
        // passes when no file was made.
        if (!ReadWholeFile(File(), text, kReadLimit)) return {};
        std::vector<nlohmann::json> out;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            EXPECT_NE(end, std::string::npos) << "unfinished last line";
            // Without this stop, npos + 1 would wrap round to 0 and the loop would read the file
            // from the start for ever.
            if (end == std::string::npos) break;
            nlohmann::json j =
                nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << text.substr(start, end - start);
            // A damaged line is still added after failing the test, so the positions of later
            // events do not shift.
            out.push_back(j);
            start = end + 1;
        }
        return out;
    }
};

TEST(EventRules, NamesParametersAndValuesKeepTheSdksLimits) {
    // One more than the 25 parameters an event may carry.
    std::vector<AnalyticsParameter> twentySix(26, {"p", "v"});
    struct Case {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        bool kept;
    };
    // The limits are tested in pairs, at the edge and one past it: 40 and 41 characters for names,
    // 25 and 26 parameters, 100 and 101 characters for a value. The case with 25 equal names also
    // shows that repeated parameter names are accepted.
    const std::vector<Case> cases = {
        {"MissionPassed", {{"Mode", "GameWinPanel"}, {"LevelNo", "3"}}, true},
        {std::string(40, 'a'), {}, true},
        {std::string(41, 'a'), {}, false},
        {"", {}, false},
        {"1stEvent", {}, false},
        {"_event", {}, false},
        {"mission passed", {}, false},
        {"Mission-Passed", {}, false},
        {"e", std::vector<AnalyticsParameter>(25, {"p", "v"}), true},
        {"e", twentySix, false},
        {"e", {{std::string(40, 'p'), "v"}}, true},
        {"e", {{std::string(41, 'p'), "v"}}, false},
        {"e", {{"", "v"}}, false},
        {"e", {{"9p", "v"}}, false},
        {"e", {{"p", std::string(100, 'v')}}, true},
        {"e", {{"p", std::string(101, 'v')}}, false},
        // Characters, not bytes: 100 two-byte letters are still 100.
        {"e",
         {{"p",
           [] {
               std::string s;
               // These two bytes are one letter in UTF-8, so the value is 200 bytes long. A check
               // that counted bytes would refuse it.
               for (int i = 0; i < 100; ++i) s += "\xC3\xA9";
               return s;
           }()}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 50));
        // Problem gives something that tests as false when the event is fine, so its negation is
        // compared with kept.
        EXPECT_EQ(!event_rules::Problem(c.name, c.parameters), c.kept);
    }
}

TEST(EventRules, OutsideTextIsCutAndEscapedForTheLog) {
    // Control characters turn into a backslash, x and two upper-case hex digits, which keeps a
    // newline in a name from starting a new log line.
    EXPECT_EQ(event_rules::Printable("a\nb\x01"), "a\\x0Ab\\x01");
    // The limit counts the kept characters alone: 50 letters are cut to 40 and the dots come on
    // top, 43 in all.
    EXPECT_EQ(event_rules::Printable(std::string(50, 'x'), 40), std::string(40, 'x') + "...");
}

TEST_F(AnalyticsTest, EventsAreWrittenAsJsonLinesWithTheirParametersInOrder) {
    Analytics::LogEvent("MissionPassed", {{"Mode", "GameWinPanel"}, {"LevelNo", "3"}});
    // The names are out of alphabetical order on purpose: storing them as keys of a sorted JSON
    // object would lose c, a, b. The newline in the last value must be escaped, as a raw one would
    // split the event over two lines.
    Analytics::LogEvent("Three", {{"c", "1"}, {"a", "2"}, {"b", "\"quoted\"\n"}});
    std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "MissionPassed");
    EXPECT_EQ(events[0]["parameters"],
              nlohmann::json::parse(
                  R"([{"name":"Mode","value":"GameWinPanel"},{"name":"LevelNo","value":"3"}])"));
    EXPECT_TRUE(events[0]["time"].is_number_integer());
    EXPECT_EQ(events[1]["parameters"][0]["name"], "c");
    EXPECT_EQ(events[1]["parameters"][2]["value"], "\"quoted\"\n");
}

TEST_F(AnalyticsTest, AnEventOverTheLimitsIsDroppedWithAnError) {
    // The space and the control character both break the name rule; the log line below must show
    // the second one in escaped form.
    Analytics::LogEvent("bad name\x01", {});
    Analytics::LogEvent("Fine", {{"p", std::string(101, 'v')}});
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(AnalyticsService::Current().EventsRefused(), 2);
    EXPECT_EQ(log_->CountContaining("analytics: event \"bad name\\x01\" dropped: the name must be"),
              1);
    EXPECT_EQ(log_->CountContaining("analytics: event \"Fine\" dropped: the value of a parameter"),
              1);
}

TEST_F(AnalyticsTest, NothingIsCollectedWhileCollectionIsOff) {
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("Off", {});
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("On", {});
    std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "On");
    // The event logged while collection was off is counted but not kept for later, so switching it
    // on again does not bring it back.
    EXPECT_EQ(AnalyticsService::Current().EventsNotCollected(), 1);
}

TEST_F(AnalyticsTest, TheFileKeepsToItsCapByDroppingTheOldestEvents) {
    AnalyticsConfig config;
    config.maxFileBytes = 3000;
    Configure(config);
    // Even without its time a line takes more than 60 bytes, so 200 events come to over 12000 and
    // cannot fit in 3000 without trimming.
    for (int i = 0; i < 200; ++i) Analytics::LogEvent("Event", {{"n", std::to_string(i)}});
    EXPECT_LE(std::filesystem::file_size(File()), 3000u);
    std::vector<nlohmann::json> events = Events();
    // Guards the other side of the cap: a trim that threw away nearly everything would also keep
    // the file small.
    ASSERT_GT(events.size(), 20u);
    EXPECT_EQ(events.back()["parameters"][0]["value"], "199");
    // Numbers that rise by exactly one, ending at 199, prove that events were lost from the front
    // and none from the middle.
    for (size_t i = 1; i < events.size(); ++i) {
        EXPECT_EQ(std::stoi(events[i]["parameters"][0]["value"].get<std::string>()),
                  std::stoi(events[i - 1]["parameters"][0]["value"].get<std::string>()) + 1);
    }
}

TEST_F(AnalyticsTest, ADamagedOrUnfinishedLineIsDroppedWhenTheFileIsOpened) {
    std::string good = R"({"name":"Kept","parameters":[],"time":1})";
    // Four pieces: a good line, a broken one, a good one and a last one without its newline. The
    // file must be in place before the first LogEvent, which then has to find and drop the two bad
    // pieces.
    ASSERT_TRUE(
        ReplaceFileDurably(File(), good + "\n{\"name\":\"Bro\n" + good + "\n{\"name\":\"Cut"));
    Analytics::LogEvent("New", {});
    std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "Kept");
    EXPECT_EQ(events[1]["name"], "Kept");
    EXPECT_EQ(events[2]["name"], "New");
    EXPECT_EQ(log_->Count("analytics: damaged lines dropped from the events file: 2"), 1);
}

TEST_F(AnalyticsTest, AFileThatCannotBeReadIsMovedAsideAndANewOneBegun) {
    AnalyticsConfig config;
    config.maxFileBytes = 4096;
    Configure(config);
    // A file of 100000 bytes against a cap of 4096, with no newline in it.
    ASSERT_TRUE(ReplaceFileDurably(File(), std::string(100000, 'x')));
    Analytics::LogEvent("New", {});
    std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "New");
    // The old content is kept whole under the added suffix, so starting afresh destroys nothing.
    EXPECT_EQ(std::filesystem::file_size(File().string() + ".unreadable"), 100000u);
    EXPECT_EQ(log_->CountContaining("analytics: events file unreadable, starting a new one"), 1);
}

TEST_F(AnalyticsTest, TheDependencyCheckAnswersOnTheMainThreadWhileItsOwnerLives) {
    struct Case {
        std::optional<DependencyStatus> outcome;
        bool ownerGone;
        std::optional<DependencyStatus> heard;
    };
    // With no forced outcome the check reports Available, a forced one is passed on as it is, and
    // a destroyed owner means the callback is not called at all.
    const std::vector<Case> cases = {
        {std::nullopt, false, DependencyStatus::Available},
        {DependencyStatus::UnavailableUpdateRequired, false,
         DependencyStatus::UnavailableUpdateRequired},
        {std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Restarts the services so that no answer or owner from the last case can reach this one.
        // Each TearDown is paired with a SetUp, which leaves the fixture ready for its own final
        // TearDown.
        TearDown();
        SetUp();
        AnalyticsConfig config;
        config.checkOutcome = c.outcome;
        Configure(config);
        GameObject* owner = GameObject::Create("Owner");
        std::optional<DependencyStatus> heard;
        std::thread::id mainThread = std::this_thread::get_id();
        // The callback writes to a local by reference, which is sound because that local outlives
        // the wait below. The thread check sits inside it, as that is where a wrong thread would
        // show.
        AnalyticsApp::CheckAndFixDependenciesAsync(*owner, [&](DependencyStatus s) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            heard = s;
        });
        // Destroyed after the request is made, so the answer is still pending when its owner goes.
        if (c.ownerGone) GameObject::Destroy(owner);
        // One frame must not be enough, so callers cannot come to rely on an answer straight after
        // the request.
        Frames(1);
        EXPECT_FALSE(heard) << "answered at once";
        RealSeconds(1.0);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(AnalyticsTest, WithoutADataFolderTheCheckFindsTheSdkMissing) {
    EngineConfig memoryOnly;
    // The default configuration names no data folder. The owner is created after the restart so
    // that it belongs to the new engine.
    RestartEngine(memoryOnly);
    GameObject* owner = GameObject::Create("Owner");
    std::optional<DependencyStatus> heard;
    AnalyticsApp::CheckAndFixDependenciesAsync(*owner, [&](DependencyStatus s) { heard = s; });
    RealSeconds(1.0);
    EXPECT_EQ(heard, DependencyStatus::UnavailableMissing);
}

}  // namespace
}  // namespace bv::test
