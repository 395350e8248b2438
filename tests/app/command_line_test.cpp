// The game binary as a player or a script starts it: its options, exit codes and the
// settings it leaves behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/storage/data_dir_lock.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// The code stays -1 when the command could not be started or gave no exit code, so a check for 0
// or for a refusal code fails then too.
struct GameRun {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// Copies the file byte for byte through stream iterators. A file that cannot be opened gives an
// empty string, so a check that some text is absent passes on it; pair such a check with one for
// text that must be there.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the binary through the shell and waits for it to end. The arguments are pasted in as shell
// text, so callers put single quotes round paths, and '' reaches the game as an empty argument.
GameRun Game(const std::string& args) {
    // popen hands back stdout alone, so stderr is joined to it here; refusals and [error] lines
    // are then found whichever stream they use.
    const std::string cmd = std::string("'" BV_GAME_BINARY "' ") + args + " 2>&1";
    GameRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // pclose waits for it.
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2. A game killed by a signal shows as -1 or, when the shell
    // reports it, as 128 plus the signal number; neither is 0.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLineTest, HelpListsEveryOption) {
    GameRun r = Game("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--help",
                               "--headless",
                               "--frames",
                               "--data-dir",
                               "--real-time",
                               "--screenshot",
                               "--fullscreen",
                               "--offscreen",
                               "--size",
                               "--bench-frames",
                               "--bench-after",
                               "--menu",
                               "--level",
                               "--aircraft",
                               "--autopilot",
                               "--autopilot-trace",
                               "--autopilot-inputs",
                               "--script",
                               "--verbose",
                               "--ads",
                               "--ad-demo",
                               "--promo-feed",
                               "--preload-gameplay",
                               "--intro",
                               "--quality",
                               "--no-sky-water",
                               "--bench-sky-water"}) {
        // The two spaces before and the one after make the match a whole option name. Without the
        // last one, the help line for --autopilot-trace would also satisfy --autopilot.
        EXPECT_THAT(r.output, testing::HasSubstr(std::string("  ") + option + " ")) << option;
    }
}

TEST(CommandLineTest, WrongOptionsExitWithAClearMessage) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Numeric rows sit just outside the range the message names: level 37 against 1 to 36,
    // aircraft -1 against 0 to 9, quality 5 against 0 to 4. The trace option has two rows because
    // it is refused both without --autopilot and without --headless, with the same message. A new
    // row needs only the arguments and a piece of the expected message, since the code is 2 for
    // the whole table.
    for (const Case& c :
         {Case{"--bogus", "unknown option '--bogus'"},
          Case{"--headless --frames", "--frames needs a value"},
          Case{"--headless --level 37", "--level takes a whole number from 1 to 36"},
          Case{"--headless --aircraft -1", "--aircraft takes a whole number from 0 to 9"},
          Case{"--size 12", "--size takes WIDTHxHEIGHT"},
          // Below the minimum or above the cap: the message says the range.
          Case{"--size 100x100", "--size takes WIDTHxHEIGHT from 160x120 to 7680x4320"},
          Case{"--size 16384x16384", "--size takes WIDTHxHEIGHT from 160x120 to 7680x4320"},
          // Options that contradict each other are not silently dropped.
          Case{"--headless --screenshot x.png", "--screenshot draws a picture, which --headless"},
          Case{"--headless --bench-frames 10", "--bench-frames times drawing, which --headless"},
          Case{"--headless --size 640x360", "need a window, not --headless"},
          Case{"--bench-frames 10 --frames 5", "leave out --frames"},
          Case{"--headless --autopilot --frames 5", "runs until the mission's outcome"},
          Case{"--headless --autopilot-trace 5", "--autopilot-trace needs --autopilot"},
          Case{"--autopilot --autopilot-trace 5", "--autopilot-trace needs --autopilot"},
          Case{"--screenshot ''", "--screenshot needs a file name, not an empty text"},
          Case{"--headless --data-dir ''", "--data-dir needs a folder, not an empty text"},
          Case{"--headless --autopilot --autopilot-inputs stick",
               "--autopilot-inputs takes all or trainer, not 'stick'"},
          Case{"--headless --autopilot-inputs trainer", "--autopilot-inputs needs --autopilot"},
          Case{"--headless --menu hangar", "--menu takes main, garage or levels, not 'hangar'"},
          Case{"--bench-after 5", "--bench-after needs --bench-frames"},
          Case{"--headless --menu --level 3", "--menu starts in the menu"},

          Case{"--headless --ads always",
               "--ads takes fill, nofill, offline or slow, not 'always'"},
          Case{"--headless --ad-demo popup", "--ad-demo takes banner, interstitial"},
          Case{"--headless --promo-feed ftp://x.example/ad/1.json",
               "--promo-feed takes an http, https or file:/// address or a file's path: "
               "Unsupported web address scheme: ftp"},
          Case{"--headless --promo-feed file://host/ad/1.json",
               "--promo-feed takes an http, https or file:/// address or a file's path: File "
               "address names another host"},
          Case{"--headless --preload-gameplay 1", "--preload-gameplay takes START,ALLOW"},
          Case{"--headless --preload-gameplay 1,-2", "--preload-gameplay takes START,ALLOW"},
          Case{"--headless --autopilot --preload-gameplay 0,1", "which --autopilot --headless"},
          Case{"--headless --quality 5", "--quality takes a whole number from 0 to 4"}}) {
        GameRun r = Game(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_THAT(r.output, testing::HasSubstr(c.says)) << c.args;
    }
}

// The runs share one data folder and their order matters: the second run turns the first one's log
// into log-previous.txt, and the last needs the settings file replaced beforehand.
TEST(CommandLineTest, TheTerminalShowsOutcomesAndTheLogFileEverything) {
    const std::filesystem::path dir = MakeTempDir("bv_cli_log");
    const std::string data = " --data-dir '" + dir.string() + "'";
    // The extra level ends in the level chooser: a result of its own, said in words.
    GameRun extra = Game("--headless --autopilot --level 36" + data);
    EXPECT_EQ(extra.code, 7) << extra.output;
    EXPECT_THAT(extra.output, testing::HasSubstr("the landing opened the level chooser"));
    // Absent services and the game's diagnostics are for the log file, not the terminal.
    EXPECT_THAT(extra.output, testing::Not(testing::HasSubstr("[error]")));
    // The same words are looked for in the log below, so the pair shows that the line was kept off
    // the terminal, not that it was never written.
    EXPECT_THAT(extra.output, testing::Not(testing::HasSubstr("no ad manager")));
    // Read before the next run, which starts a log.txt of its own.
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_THAT(log, testing::HasSubstr("no ad manager: interstitial request skipped"));
    // The line is in the log, but not at the error level.
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[error] no ad manager")));

    // A --level run brings the ad manager, whose lines pass their colour markup through.
    GameRun verbose = Game("--headless --frames 30 --level 2 --verbose" + data);
    EXPECT_EQ(verbose.code, 0) << verbose.output;
    EXPECT_THAT(verbose.output, testing::HasSubstr("<color=red>Request: </color> 0"));
    // The run before is kept once.
    EXPECT_THAT(ReadFile(dir / "log-previous.txt"), testing::HasSubstr("no ad manager"));

    // A settings file that cannot be read is a real problem: it is said on the terminal.
    std::filesystem::remove(dir / "prefs.dat");
    // create_symlink fails if the name is taken, hence the removal first. /dev/zero never reaches
    // an end, so a game that followed the link and read the whole file would not finish; the
    // message must name the link itself.
    std::filesystem::create_symlink("/dev/zero", dir / "prefs.dat");
    GameRun broken = Game("--headless --frames 2" + data);
    // Unreadable settings are reported but do not stop the game, so the code is still 0.
    EXPECT_EQ(broken.code, 0) << broken.output;
    EXPECT_THAT(broken.output, testing::HasSubstr("[error] Settings file "));
    EXPECT_THAT(broken.output, testing::HasSubstr("symbolic link"));
    std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, ASecondCopyOnTheSameDataFolderIsTurnedAway) {
    const std::filesystem::path dir = MakeTempDir("bv_cli_busy");
    DataDirLock running;
    std::string why;
    // The test process holds the lock and the game is a separate process that must find it taken.
    // This is an ASSERT because without the lock the second copy would simply play, and the checks
    // below would mean nothing.
    ASSERT_EQ(running.Acquire(dir, why), DataDirLock::Outcome::Held) << why;
    GameRun second = Game("--headless --frames 2 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(second.code, 8) << second.output;
    EXPECT_THAT(second.output, testing::HasSubstr("the game is already running with the data "
                                                  "folder " +
                                                  dir.string()));
    // It left the running copy's files alone.
    EXPECT_FALSE(std::filesystem::exists(dir / "log-previous.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "log.txt"));
    running.Release();
    // The same command now succeeds, so the refusal came from the lock and not from the folder or
    // the options.
    EXPECT_EQ(Game("--headless --frames 2 --data-dir '" + dir.string() + "'").code, 0);
    std::filesystem::remove_all(dir);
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

// A --level run is the first scene, so it brings the ad manager; --ads sets every unit.
TEST(CommandLineTest, AdsModesReachTheManagerOfALevelRun) {
    const std::filesystem::path dir = MakeTempDir("bv_cli_ads");
    struct Case {
        const char* mode;
        const char* says;
    };
    // nofill and offline end in the same event, so these rows tell a filled request from a failed
    // one, but not the two kinds of failure from each other.
    for (const Case& c :
         {Case{"fill", "HandleInterstitialLoaded event received"},
          Case{"nofill", "HandleInterstitialFailedToLoad event received with message: "},
          Case{"offline", "HandleInterstitialFailedToLoad event received with message: "}}) {
        // --verbose puts the manager's lines on the terminal, which is where the output is
        // captured from.
        GameRun r = Game("--headless --verbose --level 3 --frames 90 --ads " + std::string(c.mode) +
                         " --data-dir '" + dir.string() + "'");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_THAT(r.output, testing::HasSubstr(c.says)) << c.mode;
    }
    std::filesystem::remove_all(dir);
}

// The adverts' controls are buttons a script presses: a rewarded video from the test panel,
// watched to its end in a mission (no garage runs), still counts.
TEST(CommandLineTest, AScriptWatchesARewardedVideoThroughTheTestPanel) {
    const std::filesystem::path dir = MakeTempDir("bv_cli_panel");
    // The first video is closed after 15.2 seconds and counts. The second is closed after 3, and
    // the further 15 seconds show that no reward turns up late: the total stays 1. The stream is a
    // temporary, so the file is flushed and closed before the game reads it.
    std::ofstream(dir / "video.txt") << "wait-real 1.5\n"
                                        "press ShowRewardedVideo\n"
                                        "wait-real 15.2\n"
                                        "press AdClose\n"
                                        "expect-key TotalVideosWatched 1\n"
                                        "press ShowRewardedVideo\n"
                                        "wait-real 3\n"
                                        "press AdClose\n"
                                        "wait-real 15\n"
                                        "expect-key TotalVideosWatched 1\n";
    GameRun r = Game("--headless --level 3 --ads fill --ad-demo panel --data-dir '" + dir.string() +
                     "' --script '" + (dir / "video.txt").string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_THAT(r.output, testing::HasSubstr("key \"TotalVideosWatched\" = 1"));
    std::filesystem::remove_all(dir);
}

// A journey played by the binary: its lines on stdout, and an exit code for each way it
// can end. A bad script is refused before the game starts.
TEST(CommandLineTest, ScriptsPlayHeadlessAndSayHowTheyEnded) {
    const std::filesystem::path dir = MakeTempDir("bv_cli_script");
    // Writes the script into the test's folder and returns the arguments that play it; further
    // options can be appended to the result, as the --autopilot case does.
    const auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return "--headless --data-dir '" + dir.string() + "' --script '" + (dir / name).string() +
               "'";
    };
    GameRun played = Game("--headless --data-dir '" + dir.string() + "' --script '" +
                          BV_SOURCE_DIR "/tests/tools/journeys/splash_to_first_mission.txt'");
    EXPECT_EQ(played.code, 0) << played.output;
    EXPECT_THAT(played.output, testing::HasSubstr("[    0.017] scene 0 \"splash\""));
    EXPECT_THAT(played.output, testing::HasSubstr("] key \"CurrentLevel\" = 2"));

    // Code 2 is a script or option refused before play, 4 an expectation that did not hold, and 5
    // a step that could not be carried out. Script messages give file and line: in bad.txt the
    // unknown step is on the second line, hence "bad.txt:2".
    struct Case {
        std::string args;
        int code;
        const char* says;
    } cases[] = {
        {script("bad.txt", "wait 1\nfly 3\n"), 2, "bad.txt:2: unknown step 'fly'"},
        {script("shot.txt", "screenshot a.png\n"), 2, "shot.txt:1: screenshot needs a window"},
        {script("expect.txt", "expect-scene 1\n"), 4, "expect.txt:1: expect-scene \"1\""},
        // No rating panel at this launch: its stars are hidden.
        {script("press.txt", "set-key review 7\npress \"Stars 3\"\n"), 5,
         "press.txt:2: PressButton: 'Stars 3' is inactive"},
        {script("ok.txt", "wait 0.5\n") + " --autopilot", 2, "--script plays to the script's end"},
        {"--headless --script '" + (dir / "none.txt").string() + "'", 2, "cannot read the script"},
    };
    for (const Case& c : cases) {
        GameRun r = Game(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_THAT(r.output, testing::HasSubstr(c.says)) << c.args;
    }
    // A refused script ran nothing: no settings were written.
    std::filesystem::remove(dir / "prefs.dat");
    // The first step is valid and would store a key; only the second is unknown. With no prefs.dat
    // afterwards, the whole script must have been checked before its first step ran. The old file
    // had to go first, because earlier runs in this folder may have left one.
    Game(script("bad2.txt", "set-key Coins 5\nfly\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.dat"));
    std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, MeasuredBackgroundLoadReportsOnceTheMissionIsUp) {
    const std::filesystem::path dir = MakeTempDir("bv_cli");
    // The option's value is START,ALLOW, here 0.2 and 1. The 150 frames have to be enough for the
    // load to finish, or the "ready" line is missing.
    GameRun r =
        Game("--headless --frames 150 --preload-gameplay 0.2,1 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_THAT(r.output, testing::HasSubstr("background load: ready ")) << r.output;
    std::filesystem::remove_all(dir);
}

// --quality draws this run at its level and leaves the saved choice as it was.
TEST(CommandLineTest, QualityHoldsForOneRunAndIsNotSaved) {
    const std::filesystem::path dir = MakeTempDir("bv_cli_quality");
    GameRun r = Game("--headless --frames 30 --quality 1 --level 16 --intro --data-dir '" +
                     dir.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    // Stays empty if the file cannot be opened, and the CurrentLevel check then fails.
    std::string saved;
    if (FILE* f = std::fopen((dir / "prefs.dat").c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) saved.append(buf.data(), n);
        std::fclose(f);
    }
    // Shows that the run did save its settings; only then does the missing quality key below mean
    // that the choice was left out.
    EXPECT_THAT(saved, testing::HasSubstr("CurrentLevel"));
    EXPECT_THAT(saved, testing::Not(testing::HasSubstr("QualitySettings")));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bv::test
