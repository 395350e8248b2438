// Reading journey scripts: every step with its arguments, and the lines refused before
// anything runs, each with its line number.

#include "tools/journey_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/engine_fixture.h"

namespace bv::tools {
namespace {

using testing::HasSubstr;

// Parses a one-line script and returns its only step. A refused line, or one that gives another
// number of steps, returns a default step, so the caller's checks still run instead of reading a
// missing one. The default is windowed because a screenshot step is refused without a window.
JourneyStep One(const std::string& line, bool windowed = true) {
    std::string error;
    auto j = ParseJourney(line, "t.txt", windowed, error);
    EXPECT_TRUE(j) << line << ": " << error;
    if (!j || j->steps.size() != 1) return {};
    return j->steps[0];
}

TEST(JourneyScriptTest, ReadsEveryStepWithItsArguments) {
    JourneyStep s = One("wait 2.5");
    EXPECT_EQ(s.kind, StepKind::Wait);
    EXPECT_DOUBLE_EQ(s.seconds, 2.5);
    // Zero is the lowest wait accepted; the refusals below include -1.
    EXPECT_DOUBLE_EQ(One("wait-real 0").seconds, 0.0);
    EXPECT_EQ(One("wait-real 1").kind, StepKind::WaitReal);
    EXPECT_EQ(One("frames 12").frames, 12);

    // The quotes make a key with a blank in it one word. Without them the line has one word too
    // many and is refused, as 'expect-key Player No 1' is below.
    s = One("set-key \"Player No\" 3");
    EXPECT_EQ(s.kind, StepKind::SetKey);
    EXPECT_EQ(s.name, "Player No");
    EXPECT_FALSE(s.value.isFloat);
    EXPECT_EQ(s.value.intValue, 3);
    // The decimal point makes this value a float; the plain 3 above stays an integer, and the two
    // are held in separate fields.
    s = One("expect-key MinimapCameraHeight 250.5");
    EXPECT_EQ(s.kind, StepKind::ExpectKey);
    EXPECT_TRUE(s.value.isFloat);
    EXPECT_FLOAT_EQ(s.value.floatValue, 250.5f);
    EXPECT_EQ(One("set-key Coins -20").value.intValue, -20);

    // A button's name is the rest of the line, blanks between words kept single, or one
    // quoted word; a comment may follow.
    s = One("press Level_To_Play   16   # the first storm level");
    EXPECT_EQ(s.kind, StepKind::Press);
    EXPECT_EQ(s.name, "Level_To_Play 16");
    // Both blanks inside the quotes survive, while the three before 16 above shrink to one.
    EXPECT_EQ(One("press \"Stars  4\"").name, "Stars  4");
    EXPECT_EQ(One("press-if-shown Star Panel/OffStar_Panel").name, "Star Panel/OffStar_Panel");
    EXPECT_EQ(One("press-if-shown OffStar_Panel").kind, StepKind::PressIfShown);

    EXPECT_EQ(One("key escape").key, KeyCode::Escape);
    // Key names are read in either case, unlike step names, where 'Wait' is refused. Enter gives
    // Return, and a digit gives the key of the number row.
    EXPECT_EQ(One("key Enter").key, KeyCode::Return);
    EXPECT_EQ(One("key f12").key, KeyCode::F12);
    EXPECT_EQ(One("key q").key, KeyCode::Q);
    EXPECT_EQ(One("key 7").key, KeyCode::Alpha7);
    EXPECT_TRUE(One("autopilot on").on);
    EXPECT_FALSE(One("autopilot off").on);
    EXPECT_EQ(One("screenshot shots/splash one.png").name, "shots/splash one.png");

    s = One("expect-scene 2");
    EXPECT_EQ(s.sceneIndex, 2);
    // Text that is not a bare number leaves the index unset and is kept as the scene's name.
    s = One("expect-scene Level 1");
    EXPECT_FALSE(s.sceneIndex);
    EXPECT_EQ(s.name, "Level 1");
    EXPECT_FALSE(One("expect-scene \"2\"").sceneIndex);  // quoted: a scene named "2"
}

TEST(JourneyScriptTest, CommentsAndBlankLinesAreSkippedAndLinesAreCounted) {
    std::string error;
    auto j =
        ParseJourney("# a journey\n\n   \nwait 1\r\n  # more\nframes 2", "t.txt", false, error);
    ASSERT_TRUE(j) << error;
    ASSERT_EQ(j->steps.size(), 2u);
    EXPECT_EQ(j->steps[0].line, 4);
    EXPECT_EQ(j->steps[1].line, 6);
    EXPECT_EQ(j->Where(j->steps[1]), "t.txt:6");
}

// Each bad line is refused with its number and a hint; a script with any is refused whole.
TEST(JourneyScriptTest, BadLinesAreRefusedWithTheirLineNumbers) {
    // Here says holds only the start of the message, which is matched as a substring after the
    // file name and line number. The wait cases cover a missing, negative, malformed, non-finite,
    // too large and surplus argument; 99999999999 does not fit a 32-bit integer.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"jump 3", "unknown step 'jump'"},
        {"\"wait\" 1", "unknown step 'wait'"},
        {"Wait 1", "unknown step 'Wait'"},
        {"wait", "wait takes seconds"},
        {"wait -1", "wait takes seconds"},
        {"wait 2s", "wait takes seconds"},
        {"wait nan", "wait takes seconds"},
        {"wait 1e9", "wait takes seconds"},
        {"wait 1 2", "wait takes seconds"},
        {"wait-real x", "wait-real takes seconds"},
        {"frames 1.5", "frames takes a whole number"},
        {"frames -3", "frames takes a whole number"},
        {"set-key Coins", "set-key takes a key and a number"},
        {"set-key Coins lots", "set-key takes a key and a number"},
        {"set-key Coins 99999999999", "set-key takes a key and a number"},
        {"set-key \"\" 1", "set-key takes a key and a number"},
        {"expect-key Player No 1", "expect-key takes a key and a number"},
        {"press", "press takes a button name"},
        {"press \"\"", "press takes a button name"},
        {"press \"Stars 4\" extra", "press takes a button name"},
        {"press \"Stars 4", "a quote is not closed"},
        {"press-if-shown", "press-if-shown takes a button name"},
        {"key", "key takes a key name"},
        {"key hyperspace", "key takes a key name"},
        {"key f13", "key takes a key name"},
        {"autopilot", "autopilot takes on or off"},
        {"autopilot yes", "autopilot takes on or off"},
        {"screenshot", "screenshot takes a file name"},
        {"screenshot a.png", "screenshot needs a window"},
        {"expect-scene", "expect-scene takes a scene name or build index"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The bad line comes third, after a good step and a comment, so the expected number 3 also
        // shows that comments are counted. The good step after it must add no message.
        std::string script = std::string("wait 1\n# fine so far\n") + c.line + "\nwait 1\n";
        // Parsed as windowless, which the 'screenshot a.png' case needs in order to be refused.
        EXPECT_FALSE(ParseJourney(script, "j.txt", false, error)) << c.line;
        EXPECT_THAT(error, HasSubstr(std::string("j.txt:3: ") + c.says)) << c.line;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.line;  // that line alone
    }
    std::string error;
    // Parsing goes on past the first bad line, so one attempt reports them all, joined by a
    // newline with none at the end. The good first line does not save the script.
    EXPECT_FALSE(ParseJourney("wait 1\nfly away\nwait x\n", "j.txt", true, error));
    EXPECT_EQ(error,
              "j.txt:2: unknown step 'fly'\n"
              "j.txt:3: wait takes seconds from 0 to 131072, for example 'wait 2.5'");
}

TEST(JourneyScriptTest, FilesThatCannotBeReadAreRefusedUnread) {
    auto dir = test::MakeTempDir("bv-journey");
    std::string error;
    EXPECT_FALSE(LoadJourney(dir / "missing.txt", false, error));
    EXPECT_THAT(error, HasSubstr("missing.txt: cannot read the script"));
    // A folder exists and on some systems even opens as a stream, so this checks that it is
    // refused as unreadable and not taken for an empty script.
    EXPECT_FALSE(LoadJourney(dir, false, error));
    EXPECT_THAT(error, HasSubstr("cannot read the script"));
    {
        // The inner block closes the stream, which flushes the file to disk before LoadJourney
        // reads it.
        std::ofstream big(dir / "big.txt");
        // One byte over the limit, and all of it a single comment with no bad step, so only the
        // length can refuse it.
        big << std::string(kMaxScriptBytes + 1, '#');
    }
    EXPECT_FALSE(LoadJourney(dir / "big.txt", false, error));
    EXPECT_THAT(error, HasSubstr("larger than 1024 KiB"));
    {
        std::ofstream ok(dir / "ok.txt");
        ok << "wait 1\n";
    }
    auto j = LoadJourney(dir / "ok.txt", false, error);
    ASSERT_TRUE(j) << error;
    EXPECT_EQ(j->steps.size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bv::tools
