/*
 * Checks where a log line ends up: in captures held in memory, on stderr and in a file, each with
 * its own rules. Captures take every line, stderr depends on the kind of line and on the verbose
 * and quiet switches, and the file is rotated and limited in size. The switches and the open file
 * belong to the whole process, so each test puts them back. The last test covers the escaping of
 * text that comes from outside.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace bv {
namespace {

// Binary, so line ends are compared as written. A file that can't be opened reads as empty.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogTest, EveryCaptureGetsEveryLineExactly) {
    LogCapture outer;
    Log::Info("<color=red>Request: </color> 0");
    {
        // Captures nest: the inner one sees only the line logged while it lives, the outer one
        // sees all three.
        LogCapture inner;
        Log::Error("Banner  missing:\tslot 2 ");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, LogLevel::Error);
    }
    Log::Info("after");
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(outer.Lines()[0].text, "<color=red>Request: </color> 0");
    EXPECT_EQ(outer.Lines()[1].text, "Banner  missing:\tslot 2 ");  // blanks kept as written
    EXPECT_EQ(outer.Count("after"), 1);
    // `Count` matches whole lines, `CountContaining` any part of one.
    EXPECT_EQ(outer.Count("afte"), 0);
    EXPECT_EQ(outer.CountContaining("Request"), 1);
}

// By default only `Notice` and `Problem` reach the terminal; even `Error` stays off it. Verbose
// lets `Info` and `Error` through, quiet holds back even a `Problem`, and the capture gets them
// all.
TEST(LogTest, TheTerminalShowsThePlayersLinesAndEverythingWhenVerbose) {
    LogCapture log;
    testing::internal::CaptureStderr();
    Log::Info("diagnostic");
    Log::Error("the game's own error-level diagnostic");
    Log::InfoOnce("log-test-absent", "no ad manager: skipped");
    Log::Notice("Screenshot saved: a.png");
    Log::Problem("Settings file unreadable");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Screenshot saved: a.png\n[error] Settings file unreadable\n");

    testing::internal::CaptureStderr();
    Log::SetVerbose(true);
    Log::Info("diagnostic");
    Log::Error("error");
    Log::SetVerbose(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "diagnostic\n[error] error\n");

    testing::internal::CaptureStderr();
    Log::SetQuiet(true);
    Log::Problem("kept in the capture only");
    Log::SetQuiet(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.Has("kept in the capture only"));
    // Five lines, then two, then one. Index 2 is the `InfoOnce` line and index 3 the `Notice`.
    EXPECT_EQ(log.Lines().size(), 8u);
    EXPECT_FALSE(log.Lines()[2].forPlayer);
    EXPECT_TRUE(log.Lines()[3].forPlayer);
}

TEST(LogTest, OnceKeysSpeakOnce) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) Log::ErrorOnce("log-test-once", "said once");
    Log::ErrorOnce("log-test-other", "said once");  // another key speaks again
    for (int i = 0; i < 3; ++i) Log::InfoOnce("log-test-info-once", "said once");
    for (int i = 0; i < 3; ++i) Log::ProblemOnce("log-test-problem-once", "said once");
    // One line for each of the four keys; the text they share does not matter.
    EXPECT_EQ(log.Count("said once"), 4);
}

TEST(LogTest, TheFileGetsEveryLineKeepsTheLastRunOnceAndStopsAtItsLimit) {
    test::TempDir dir;
    const auto file = dir.Path() / "log.txt";
    const auto previous = dir.Path() / "log-previous.txt";
    // Each opening moves the last log aside and replaces the one kept before. After three runs the
    // file holds the third, the previous file the second, and the first is gone.
    for (const char* run : {"first run", "second run", "third run"}) {
        ASSERT_EQ(Log::OpenFile(file, previous, 4096), "");
        Log::Info(run);
        Log::Error("an error");
        Log::CloseFile();
    }
    const std::string last = ReadText(file);
    EXPECT_NE(last.find("third run\n"), std::string::npos) << last;
    EXPECT_NE(last.find("[error] an error\n"), std::string::npos) << last;
    EXPECT_NE(ReadText(previous).find("second run"), std::string::npos);
    EXPECT_EQ(ReadText(previous).find("first run"), std::string::npos);

    ASSERT_EQ(Log::OpenFile(file, previous, 1000), "");
    // About 4500 bytes in all, well past the limit. The bound of 1100 leaves room for the closing
    // note, which may go over 1000.
    for (int i = 0; i < 100; ++i) Log::Info("a line of about forty bytes, again and again");
    Log::CloseFile();
    const std::string cut = ReadText(file);
    EXPECT_LT(cut.size(), 1100u);
    EXPECT_NE(cut.find("[log cut: it reached its limit of 1000 bytes]"), std::string::npos);
}

TEST(LogTest, OutsideTextIsCutAndEscaped) {
    struct Case {
        std::string in;
        // Longest text kept before the cut; the note after it gives the full size in bytes.
        size_t max;
        std::string out;
    };
    // Backslashes are doubled, so a real one can't be taken for an escape. Valid UTF-8 passes
    // unchanged, except for control characters. The string with a zero byte is built with its
    // length, since the literal alone would end at the zero.
    const Case cases[] = {
        {"plain text", 200, "plain text"},
        {"\x1b]0;owned\x07\x1b[2J", 200, "\\x1b]0;owned\\x07\\x1b[2J"},
        {"line\nbreak\ttab\r\\", 200, "line\\nbreak\\ttab\\r\\\\"},
        {"caf\xc3\xa9 \xe2\x9c\x88", 200, "caf\xc3\xa9 \xe2\x9c\x88"},
        // C1 controls, a lone continuation byte, an overlong slash, a cut sequence.
        {"\xc2\x9b"
         "31m \x80 \xc0\xaf \xe2\x9c",
         200, "\\xc2\\x9b31m \\x80 \\xc0\\xaf \\xe2\\x9c"},
        {std::string("nul\0in", 6), 200, "nul\\x00in"},
        {std::string(10'000'000, 'v'), 10, "vvvvvvvvvv... (10000000 bytes)"},
    };
    for (const Case& c : cases) {
        // Traces the expected text, because the input may hold raw control bytes or ten million
        // characters.
        SCOPED_TRACE(c.out);
        EXPECT_EQ(OutsideText(c.in, c.max), c.out);
    }
}

}  // namespace
}  // namespace bv
