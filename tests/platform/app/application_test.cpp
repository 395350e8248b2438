/*
 * Checks what the application layer hands to the system: web addresses, the quit request, device
 * facts and screen settings. For addresses the fixture records what would have been opened, so the
 * table can compare the exact text passed on. One test puts the real opener back and catches its
 * call with a script placed first on PATH.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// Adds nothing to the engine fixture; it gives these tests their own suite name.
class ApplicationTest : public EngineTest {};

TEST_F(ApplicationTest, OpensOnlyWebAddressesAndStoreLinks) {
    struct Case {
        const char* address;
        std::optional<std::string> opened;
    };
    // Accepted addresses may be rewritten. The scheme is put in lower case while the host keeps
    // its letters, and a market link becomes the matching web page. Refused ones cover other
    // schemes, a user name before the host, a host that starts with a dash, a missing host, a port
    // above 65535, and spaces, quotes or control characters.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.bris.valley",
         "https://play.google.com/store/apps/details?id=com.bris.valley"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://Example.com:8443/a/b?x=1&y=2#top", "https://Example.com:8443/a/b?x=1&y=2#top"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"market://details?id=com.bris.valley",
         "https://play.google.com/store/apps/details?id=com.bris.valley"},
        {"market://dev?id=7335221380000000000",
         "https://play.google.com/store/apps/dev?id=7335221380000000000"},
        {"market://details?id=com.x;rm", std::nullopt},
        {"market://details", std::nullopt},
        {"market://launch?id=com.x", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"intent://scan/#Intent;scheme=zxing;end", std::nullopt},
        {"https://example.com/; rm -rf ~", std::nullopt},
        {"https://example.com/$(reboot)`id`", std::nullopt},
        {"https://example.com/\"quoted\"", std::nullopt},
        {"https://evil.example@play.google.com/", std::nullopt},
        {"https://-rf/", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://example.com:99999/", std::nullopt},
        {"https://example.com/\nline", std::nullopt},
        {"--help", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Emptied for each case, so the counts below belong to this address alone.
        openedUrls_.clear();
        log_->Clear();
        EXPECT_EQ(Application::OpenURL(c.address), c.opened.has_value());
        if (c.opened) {
            ASSERT_EQ(openedUrls_.size(), 1u);
            EXPECT_EQ(openedUrls_[0], *c.opened);
            EXPECT_TRUE(log_->Lines().empty());
        } else {
            EXPECT_TRUE(openedUrls_.empty());
            EXPECT_EQ(log_->CountContaining("OpenURL refused: "), 1);
        }
    }
    EXPECT_EQ(log_->Lines().back().text, "OpenURL refused: ");
    // The newline is shown as a question mark in the log, so an address cannot forge a second log
    // line.
    Application::OpenURL("https://example.com/\nline");
    EXPECT_EQ(log_->Lines().back().text, "OpenURL refused: https://example.com/?line");

    // An address that passes the checks can still fail in the opener. That is also reported as
    // false, but with a different message, so the two causes can be told apart.
    Application::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(log_->Has("OpenURL could not open: https://example.com"));
}

// The real opener runs the program found on PATH with the address as its one argument, so
// shell characters in an address stay characters.
TEST_F(ApplicationTest, DefaultOpenerRunsXdgOpenWithoutAShell) {
    auto bin = MakeTempDir("bv-xdg");
    auto out = bin / "args.txt";
    {
        // The inner block closes the stream before the script is run; until then its text may
        // still sit in the buffer, and Linux refuses to run a file that is open for writing.
        std::ofstream script(bin / "xdg-open");
        // Prints the number of arguments and then each argument, with a bar after every one. It
        // writes to a temporary name and renames it, so the loop below cannot read a half-written
        // file.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".tmp'\nmv '"
               << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may make the pointer from getenv invalid.
    std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
    // A null opener brings back the default one in place of the fixture's recorder.
    Application::SetUrlOpener(nullptr);
    bool opened = Application::OpenURL("https://example.com/a;b&c=$(id)");
    ::setenv("PATH", saved.c_str(), 1);
    // Checked after PATH is restored, so a failure here does not leave the changed PATH to later
    // tests.
    ASSERT_TRUE(opened);
    // The refused form never gets as far as the program.
    EXPECT_FALSE(Application::OpenURL("https://example.com/a b"));
    std::string got;
    // The program runs on its own and may finish after OpenURL returns, so the file is polled for
    // up to 500 times 10 ms, about five seconds.
    for (int i = 0; i < 500 && got.empty(); ++i) {
        std::ifstream in(out);
        std::getline(in, got);
        if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The leading 1 is the argument count. A shell would have cut the address at the semicolon and
    // the ampersand and run the part in brackets.
    EXPECT_EQ(got, "1|https://example.com/a;b&c=$(id)|");
    std::filesystem::remove_all(bin);
}

TEST_F(ApplicationTest, QuitDataFolderAndDevice) {
    EXPECT_EQ(Application::PersistentDataPath(), dataDir_);
    Application::Quit();
    EXPECT_TRUE(engine_->QuitRequested());

    // The value is in kB and the result in MB, rounded down: 16318448 / 1024 is 15935.98, which
    // gives 15935. The line is found even though it is not the first.
    EXPECT_EQ(SystemInfo::ParseMemTotal("MemFree: 10 kB\nMemTotal:       16318448 kB\n"), 15935);
    EXPECT_EQ(SystemInfo::ParseMemTotal("MemFree: 10 kB\n"), std::nullopt);
    // A line with the right label but no number counts as no answer, not as zero.
    EXPECT_EQ(SystemInfo::ParseMemTotal("MemTotal: lots\n"), std::nullopt);
    EXPECT_GT(SystemInfo::SystemMemorySize(), 0);
    SystemInfo::OverrideSystemMemorySize(1024);
    EXPECT_EQ(SystemInfo::SystemMemorySize(), 1024);

    Application::SetReachabilityProbe([] { return NetworkReachability::NotReachable; });
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);

    // One bad side refuses the whole size, so the width stays at 1920.
    Screen::SetSize(0, 720);
    EXPECT_TRUE(log_->Has("Screen: refused size 0x720"));
    EXPECT_EQ(Screen::Width(), 1920);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep);
}

}  // namespace
}  // namespace bv::test
