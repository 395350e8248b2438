// The game binary as a player or a script starts it: its options, exit codes and the
// settings it leaves behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/engine_fixture.h"

namespace bv::test {
namespace {

struct GameRun {
    int code = -1;
    std::string output;  // stdout and stderr together
};

GameRun Game(const std::string& args) {
    const std::string cmd = std::string("'" BV_GAME_BINARY "' ") + args + " 2>&1";
    GameRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLineTest, HelpListsEveryOption) {
    GameRun r = Game("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option :
         {"--help", "--headless", "--frames", "--data-dir", "--real-time", "--screenshot",
          "--fullscreen", "--offscreen", "--size", "--bench-frames", "--level", "--aircraft",
          "--autopilot", "--autopilot-trace"}) {
        EXPECT_THAT(r.output, testing::HasSubstr(std::string("  ") + option + " ")) << option;
    }
}

TEST(CommandLineTest, WrongOptionsExitWithAClearMessage) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case& c :
         {Case{"--bogus", "unknown option '--bogus'"},
          Case{"--headless --frames", "--frames needs a value"},
          Case{"--headless --level 37", "--level takes a whole number from 1 to 36"},
          Case{"--headless --aircraft -1", "--aircraft takes a whole number from 0 to 9"},
          Case{"--size 12", "--size takes WIDTHxHEIGHT"}}) {
        GameRun r = Game(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_THAT(r.output, testing::HasSubstr(c.says)) << c.args;
    }
}

TEST(CommandLineTest, HeadlessRunPlaysFramesAndKeepsSettingsInItsFolder) {
    const std::filesystem::path dir = MakeTempDir("bv_cli");
    GameRun r = Game("--headless --frames 120 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    // A second run from the folder the first one left behind starts just as well.
    GameRun again = Game("--headless --frames 30 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(again.code, 0) << again.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bv::test
