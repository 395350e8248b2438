/*
 * Checks that the events file stays readable when its writer is killed without warning. Each round
 * forks a child that logs without pause, kills it after a random delay, waits for its death and
 * then reads the file line by line. The rounds share one folder, so each new child also has to
 * carry on from whatever the last kill left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/durable_file.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

constexpr size_t kReadLimit = size_t{1} << 20;

/// The child: an engine on `dir` logging events of every length as fast as it can, through
/// appends, page-straddling rewrites and trims to a small cap, until it is killed.
[[noreturn]] void WriteEventsForEver(const std::filesystem::path& dir, int round) {
    Log::SetQuiet(true);
    EngineConfig config;
    config.dataDir = dir;
    // Built in the child after the fork, so the parent holds no engine whose threads or locks
    // could be copied half-used.
    Engine engine(config);
    AnalyticsConfig analytics;
    analytics.maxFileBytes = 6000;
    AnalyticsService::Current().Configure(analytics);
    for (int i = 0;; ++i) {
        // The padding length is i * 7 mod 97. As 7 and 97 share no factor, 97 events in a row take
        // every length from 0 to 96, so line ends fall at many different offsets.
        Analytics::LogEvent("Event", {{"round", std::to_string(round)},
                                      {"n", std::to_string(i)},
                                      {"pad", std::string(static_cast<size_t>(i * 7 % 97), 'x')}});
    }
}

TEST(AnalyticsKill, TheEventsFileIsWholeAfterAKillAtAnyInstant) {
    std::filesystem::path dir = MakeTempDir("bv-analytics-kill");
    std::filesystem::path file = dir / AnalyticsConfig().fileName;
    // A fixed seed repeats the delays, though the exact point of each kill still depends on
    // scheduling.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> micros(200, 40000);
    int roundsWithEvents = 0;
    for (int round = 0; round < 30; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in this call until it is killed, so the checks below run in the parent
        // alone.
        if (child == 0) WriteEventsForEver(dir, round);
        std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting first means the writer is gone before the file is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        std::string text;
        // A very early kill may leave no file to read, so the round is skipped, not failed.
        if (!ReadWholeFile(file, text, kReadLimit)) continue;
        ASSERT_TRUE(text.empty() || text.back() == '\n')
            << "round " << round << ": a torn last line";
        size_t start = 0;
        int lines = 0;
        while (start < text.size()) {
            // A newline is sure to be found, because the text was just checked to end with one.
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end - start);
            nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(event.is_discarded()) << "round " << round << ": " << line;
            ASSERT_EQ(event["name"], "Event");
            ASSERT_EQ(event["parameters"].size(), 3u);
            start = end + 1;
            ++lines;
        }
        EXPECT_LE(text.size(), 6000u);
        if (lines > 0) ++roundsWithEvents;
    }
    // Without this the test could pass on rounds that were all killed before anything was written.
    EXPECT_GT(roundsWithEvents, 20);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace bv::test
