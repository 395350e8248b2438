/*
 * Checks how a banner picture's address becomes a cached file, and how such files are written and
 * aged out. SplitImageAddress yields a key and a version number, and CacheNameFor turns that pair
 * into one file name, so another version of the same picture gets another file. The cleanup and
 * write tests work in a temporary folder, and they set file times or pass in the current time
 * themselves instead of waiting for files to age.
 */
#include "crosspromo/banner_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/temp_dir.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(BannerCache, VersionAndFileNameComeFromTheAddress) {
    struct Case {
        const char* address;
        const char* key;
        int timestamp;
        const char* file;
    };
    // The key ends at the first '?' and the version at the second, so "a.png?17?x" gives 17 and
    // the rest is dropped. Text that is no number counts as version 0, the same as no version at
    // all. The version goes before the last dot only, which is why "a.tar.gz" becomes
    // "a.tar_1.gz".
    const Case cases[] = {
        {"https://x.example/promo/a.png", "https://x.example/promo/a.png", 0, "a_0.png"},
        {"https://x.example/promo/a.png?abc", "https://x.example/promo/a.png", 0, "a_0.png"},
        {"https://x.example/promo/a.png?17?x", "https://x.example/promo/a.png", 17, "a_17.png"},
        {"https://x.example/promo/banner?5", "https://x.example/promo/banner", 5, "banner_5"},
        {"https://x.example/racer.png?42", "https://x.example/racer.png", 42, "racer_42.png"},
        {"https://x.example/a.png?-3", "https://x.example/a.png", -3, "a_-3.png"},
        {"https://x.example/a.png? 8 ", "https://x.example/a.png", 8, "a_8.png"},
        // Past 32 bits the version does not parse.
        {"https://x.example/a.png?4294967296", "https://x.example/a.png", 0, "a_0.png"},
        {"https://x.example/a.png?2147483647", "https://x.example/a.png", 2147483647,
         "a_2147483647.png"},
        {"https://x.example/a.tar.gz?1", "https://x.example/a.tar.gz", 1, "a.tar_1.gz"},
    };
    for (const Case& c : cases) {
        const BannerImageAddress parts = SplitImageAddress(c.address);
        EXPECT_EQ(parts.key, c.key) << c.address;
        EXPECT_EQ(parts.timestamp, c.timestamp) << c.address;
        EXPECT_EQ(CacheNameFor(parts.key, parts.timestamp).file, c.file) << c.address;
    }
    const BannerCacheName name = CacheNameFor("https://x.example/promo/racer.png", 42);
    EXPECT_EQ(name.stem, "racer");
    EXPECT_EQ(name.extension, ".png");
}

TEST(BannerCache, NamesFromTheFeedNeverLeaveTheFolderOrCollide) {
    // Awkward last path parts: characters outside the permitted set, leading dots, nothing after
    // the slash, and a name too long to keep. Several would end up equal if bad characters were
    // merely replaced or dropped.
    const std::string keys[] = {
        "https://x.example/a b.png",
        "https://x.example/a%20b.png",
        "https://x.example/.hidden.png",
        "https://x.example/..",
        "https://x.example/dir/",
        "https://x.example/",
        "https://x.example/.png",
        "https://x.example/a\\..\\..\\b.png",
        "https://x.example/\xC3\xA9t\xC3\xA9.png",
        "https://x.example/" + std::string(300, 'n') + ".png",
        "https://x.example/a.p\xC3\xA9g",
    };
    std::set<std::string> files;
    for (const std::string& key : keys) {
        const std::string file = CacheNameFor(key, 7).file;
        EXPECT_FALSE(file.empty()) << key;
        EXPECT_NE(file.front(), '.') << key;
        EXPECT_EQ(file.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789._-"),
                  std::string::npos)
            << key;
        EXPECT_LE(file.size(), 110u) << key;
        // Every key is given the same version, 7, so only the name part can keep two files apart;
        // insert reports false for a name already taken.
        EXPECT_TRUE(files.insert(file).second) << key << " shares " << file;
    }
    // A name that needed no change carries no hash.
    EXPECT_EQ(CacheNameFor("https://x.example/a-b_c.2.png", 7).file, "a-b_c.2_7.png");
}

class CleanupTest : public testing::Test {
protected:
    fs::path Write(const std::string& name) {
        const fs::path file = dir_.Path() / name;
        // The stream is a temporary that closes at the end of this statement, so no later flush
        // can change the write time a test sets.
        std::ofstream(file) << "x";
        return file;
    }
    test::TempDir dir_;
};

TEST_F(CleanupTest, FilesExactlyThirtyDaysOldGo) {
    const fs::path old = Write("old_1.png");
    const fs::path young = Write("young_1.png");
    // The clock is derived from the file's own stamp, which makes its age the limit to the tick.
    // The other file is one second short of it, so the pair pins the limit as inclusive.
    const fs::file_time_type now = fs::last_write_time(old) + kBannerCacheMaxAge;
    fs::last_write_time(young, now - kBannerCacheMaxAge + 1s);

    EXPECT_EQ(RemoveOldCacheFiles(dir_.Path(), now), 1);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(young));
}

TEST_F(CleanupTest, LeavesSubfoldersAndLinksAlone) {
    const fs::path target = Write("target.png");
    fs::create_directory(dir_.Path() / "sub");
    const fs::path inner = dir_.Path() / "sub" / "inner.png";
    std::ofstream(inner) << "x";
    fs::create_symlink(target, dir_.Path() / "link.png");
    const auto past = fs::file_time_type::clock::now() - 2 * kBannerCacheMaxAge;
    // Backdated so that its age cannot be what saves it: it stays because it lies in a subfolder.
    fs::last_write_time(inner, past);

    const auto later = fs::file_time_type::clock::now() + 2 * kBannerCacheMaxAge;
    EXPECT_EQ(RemoveOldCacheFiles(dir_.Path(), later), 1);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::exists(inner));
    // The link now points at a removed file. exists() would follow it and say false, so the link
    // itself is asked about.
    EXPECT_TRUE(fs::is_symlink(dir_.Path() / "link.png"));
    // A folder that is not there is nothing to clean.
    EXPECT_EQ(RemoveOldCacheFiles(dir_.Path() / "missing", later), 0);
}

TEST_F(CleanupTest, WriteReplacesTheFileWhole) {
    const fs::path file = dir_.Path() / "cache" / "a_1.png";
    EXPECT_EQ(WriteCacheFile(file, "first"), "");
    EXPECT_EQ(WriteCacheFile(file, "second"), "");
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "second");
    // One entry means the second write added no file beside the first and left no temporary one.
    // The "cache" folder did not exist before the first write, which had to make it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
    // A folder that cannot be made is a reason, not a crash.
    std::ofstream(dir_.Path() / "plain") << "x";
    // "plain" is an ordinary file here, so no folder of that name can be made to hold the picture.
    EXPECT_NE(WriteCacheFile(dir_.Path() / "plain" / "a_1.png", "x"), "");
}

}  // namespace
}  // namespace bv
