/*
 * Checks which folder DefaultDataDir picks for different values of XDG_DATA_HOME, and that it
 * creates it. ScopedEnv points HOME into a temporary folder, so the fallback cases stay out of the
 * real home.
 */
#include "platform/storage/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace bv {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name as a pointer, so the name must outlive the object. A null value means unset.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, since setenv may invalidate what getenv returned. An empty
        // optional means the variable was not set, which differs from set but empty.
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirTest, FollowsXdgDataHomeOrFallsBackToHome) {
    std::string pattern = (fs::temp_directory_path() / "bv_datadir_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const std::string homeDir = (root / "home").string();
    const std::string xdgDir = (root / "xdg").string();
    ScopedEnv home("HOME", homeDir.c_str());
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {xdgDir.c_str(), root / "xdg" / "somegame"},
        {nullptr, root / "home" / ".local" / "share" / "somegame"},
        {"", root / "home" / ".local" / "share" / "somegame"},
        // Relative values are to be ignored by the XDG rules.
        {"relative/dir", root / "home" / ".local" / "share" / "somegame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Three cases expect the same fallback path, so it is cleared to prove that this call made
        // it.
        fs::remove_all(root / "home");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDir("somegame"), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    EXPECT_FALSE(fs::exists("relative"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace bv
