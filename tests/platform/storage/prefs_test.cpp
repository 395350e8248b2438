/*
 * Tests the settings store against real files in a fresh temporary folder: typed reads and writes,
 * the file format, damaged files, failing saves and killed writers. A usual test sets values or
 * plants a file, then opens another PrefsStore on the same folder, which shows what reached the
 * disk. Loading happens in the constructor, so a LogCapture has to exist before the store whose
 * messages it checks. A FileFault callback receives the name of each file step and returns 0 to
 * let it go on or an errno value to make it fail. Destroying a store saves what is pending, so
 * some tests end a scope instead of calling Flush.
 */
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "platform/core/log.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file when this
// returns. Existing content is replaced.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the Xs in place, so afterwards the string holds the real path.
        std::string pattern = (fs::temp_directory_path() / "bv_prefs_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "prefs.dat"; }

    // Sorted because directory iteration has no fixed order.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().starts_with("prefs.dat.corrupt-"))
                found.push_back(e.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // A file the store wrote, holding "Coins" = 6000.
    std::string ValidFile() {
        // Each value is a float flag, an int and a float, of which the flag picks one: Coins is
        // the int 6000, the camera height the float 52.5.
        PrefsMap values{{"Coins", {false, 6000, 0.0f}}, {"MinimapCameraHeight", {true, 0, 52.5f}}};
        return EncodePrefs(values);
    }

    fs::path dir_;
};

// The key is a std::string because one of the test keys contains a zero byte.
struct OddKey {
    std::string key;
    int intValue;
};

TEST_F(PrefsTest, IntsFloatsAndOddKeysSurviveReopen) {
    // Keys that could be taken for the format itself: tabs separate fields, line breaks end
    // entries, and one key looks like the closing "end" line. The texts \n and \x41 inside keys
    // would come back as a line break and as "A" if a literal backslash were not told apart from
    // an escape.
    const std::vector<OddKey> keys = {
        {"Player No", 3},
        {"player no", 4},
        {"", 5},
        {"tab\there", INT_MIN},
        {"new\nline", INT_MAX},
        {"cr\rlf\r\n", -1},
        {"back\\slash", 7},
        {"back\\nslash", 8},
        {"\\", 9},
        {"ctl\x01\x7f\x1b", 10},
        {std::string("nul\0in", 6), 11},
        {"\xc3\xa9t\xc3\xa9 \xe2\x9c\x88", 12},
        {"end\t1\t00000000", 13},
        {"Prefs 1", 14},
        {"\\x41", 15},
    };
    // Values that a careless text conversion would lose: fractions with no exact binary form,
    // negative zero, the largest and smallest magnitudes, infinity and NaN. 16777217 is one past
    // what a float holds exactly and is already rounded to 16777216 here.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       16777217.0f,
                                       -123456.789f};
    {
        PrefsStore store(dir_);
        for (const auto& k : keys) store.SetInt(k.key, k.intValue);
        for (size_t i = 0; i < floats.size(); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        ASSERT_TRUE(store.Dirty());
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.Dirty());
    }
    LogCapture log;
    PrefsStore reopened(dir_);
    EXPECT_TRUE(log.Lines().empty());
    // 99 is none of the stored values, so a lost key cannot pass by returning the default.
    for (const auto& k : keys) EXPECT_EQ(reopened.GetInt(k.key, 99), k.intValue) << k.key;
    for (size_t i = 0; i < floats.size(); ++i) {
        // Compared as bits, because NaN is not equal to itself and -0.0 equals 0.0, which would
        // hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(reopened.GetFloat("f" + std::to_string(i), 99.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    }
}

TEST_F(PrefsTest, DefaultsAreThoseOfEachReadAndAKeyHoldsOneType) {
    PrefsStore store(dir_);
    // A read does not store its default: the next read of the same key gets its own, and the store
    // stays clean.
    EXPECT_EQ(store.GetInt("Coins", 0), 0);
    EXPECT_EQ(store.GetInt("Coins", 50), 50);
    EXPECT_EQ(store.GetFloat("MinimapCameraHeight", 40.0f), 40.0f);
    EXPECT_FALSE(store.Dirty());

    store.SetFloat("MinimapCameraHeight", 52.5f);
    // Reading a key as the other type gives the default, with no conversion.
    EXPECT_EQ(store.GetInt("MinimapCameraHeight", -1), -1);
    store.SetInt("Coins", 6000);
    EXPECT_EQ(store.GetFloat("Coins", -1.0f), -1.0f);
    // A write of the other type takes the key over.
    store.SetInt("MinimapCameraHeight", 7);
    EXPECT_EQ(store.GetInt("MinimapCameraHeight", -1), 7);
    EXPECT_EQ(store.GetFloat("MinimapCameraHeight", -1.0f), -1.0f);
    ASSERT_TRUE(store.Flush());

    // Rewriting the same value must not cost a disk write every frame.
    store.SetInt("Coins", 6000);
    store.SetInt("MinimapCameraHeight", 7);
    EXPECT_FALSE(store.Dirty());
    // The number is the same, but the type changes from int to float, and that counts as a change
    // to save.
    store.SetFloat("Coins", 6000.0f);
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Flush());

    PrefsStore reopened(dir_);
    EXPECT_EQ(reopened.GetInt("MinimapCameraHeight", -1), 7);
    EXPECT_EQ(reopened.GetInt("Coins", -1), -1);
    EXPECT_EQ(reopened.GetFloat("Coins", -1.0f), 6000.0f);
}

TEST_F(PrefsTest, CurrentFallsBackToAnInMemoryStore) {
    // With no current store, values go to one without a file. It has an empty path, and its Flush
    // succeeds with nothing to write.
    PrefsStore::SetCurrent(nullptr);
    Prefs::SetInt("Sound", 0);
    EXPECT_EQ(Prefs::GetInt("Sound", 1), 0);
    EXPECT_TRUE(PrefsStore::Current().FilePath().empty());
    EXPECT_TRUE(PrefsStore::Current().Flush());
    {
        PrefsStore store(dir_);
        PrefsStore::SetCurrent(&store);
        // The new store has no "Sound", so the default 1 comes back and not the 0 set in the
        // in-memory store.
        EXPECT_EQ(Prefs::GetInt("Sound", 1), 1);
        Prefs::SetFloat("MinimapCameraHeight", 3.5f);
        EXPECT_EQ(store.GetFloat("MinimapCameraHeight", 0.0f), 3.5f);
    }
    // The destroyed store flushed what was pending and is no longer current.
    EXPECT_EQ(Prefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(PrefsStore(dir_).GetFloat("MinimapCameraHeight", 0.0f), 3.5f);
    Prefs::SetInt("Sound", 1);
}

// Replaces the CRC of `bytes` so that only the content is wrong.
std::string Resealed(std::string body, size_t count) {
    // Eight hex digits and the closing zero fit easily. The checksum covers everything before the
    // "end" line, and the count is passed in separately so that a test can make it wrong: one
    // entry with a count of 2 fails on the count alone.
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(body)));
    return body + "end\t" + std::to_string(count) + "\t" + crc + "\n";
}

TEST_F(PrefsTest, UnusableFilesAreMovedAsideAndTheStoreStartsFromDefaults) {
    const std::string valid = ValidFile();
    std::string flipped = valid;
    // 6000 becomes 7000, still a valid integer, so only the checksum can tell.
    flipped[flipped.find("6000")] = '7';
    struct Case {
        std::string name;
        std::string bytes;
        std::string why;
    };
    // Each case pairs the bytes with a piece of the message they must cause. The two swapped
    // headers keep the old checksum yet must be reported as header faults, so the header is judged
    // first. The resealed cases have a correct checksum and get as far as their entries:
    // 2147483648 is one above INT_MAX, and 1e39 is above the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"garbage", "\x89PNG\r\n\x1a\n not our settings", "no settings header"},
        {"empty", "", "the file is empty"},
        {"truncated", valid.substr(0, valid.size() - 5), "cut short"},
        {"cut after entries", valid.substr(0, valid.find("end\t")), "cut short"},
        {"bad checksum", flipped, "checksum mismatch"},
        {"another program's tag", "Prefsx 1\n" + valid.substr(valid.find('\n') + 1),
         "no settings header"},
        {"newer version", "Prefs 2\n" + valid.substr(valid.find('\n') + 1), "unsupported version"},
        {"int out of range", Resealed("Prefs 1\ni\tCoins\t2147483648\n", 1),
         "bad integer on line 2"},
        {"float out of range", Resealed("Prefs 1\nf\th\t1e39\n", 1), "bad float on line 2"},
        {"unparsable int", Resealed("Prefs 1\ni\tCoins\t12abc\n", 1), "bad integer"},
        {"duplicate key", Resealed("Prefs 1\ni\tA\t1\ni\tA\t2\n", 2), "duplicate key"},
        {"wrong count", Resealed("Prefs 1\ni\tA\t1\n", 2), "entry count"},
        {"bad escape", Resealed("Prefs 1\ni\tA\\q\t1\n", 1), "bad key"},
        {"unknown type", Resealed("Prefs 1\ns\tA\t1\n", 1), "unknown value type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder lets the test expect exactly one moved file.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        WriteBytes(File(), c.bytes);

        LogCapture log;
        PrefsStore store(dir_);
        EXPECT_EQ(store.GetInt("Coins", 0), 0);
        // One line has to carry it all: the original path, the reason and the new location.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        const std::string& text = log.Lines()[0].text;
        EXPECT_NE(text.find(File().string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;

        std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(text.find(aside[0].string()), std::string::npos) << text;
        // The damaged file is kept byte for byte, so nothing the player had is lost.
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
        EXPECT_FALSE(fs::exists(File()));
    }
}

TEST_F(PrefsTest, WhatIsNotARegularFileOfSaneSizeIsMovedAsideWithoutBeingRead) {
    // A 10 MB version field with terminal escape bytes in it, under the size cap's radar
    // only if it were read whole.
    const std::string hugeVersion = "Prefs \x1b[2J" + std::string(10'000'000, '9') + "\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;
    };
    const std::vector<Case> cases = {
        // Used to hang the start for ever with no log line.
        {"fifo", [&] { ASSERT_EQ(mkfifo(File().c_str(), 0600), 0); }, "not a regular file"},
        // Used to read until std::bad_alloc.
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", File()); }, "symbolic link"},
        {"link to a good file",
         [&] {
             // The target is a valid settings file, so the refusal rests on the link alone, not on
             // the content.
             WriteBytes(dir_ / "elsewhere", ValidFile());
             fs::create_symlink(dir_ / "elsewhere", File());
         },
         "symbolic link"},
        {"folder", [&] { fs::create_directory(File()); }, "not a regular file"},
        {"over the size cap", [&] { WriteBytes(File(), hugeVersion); }, "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // A failed ASSERT inside this function leaves only the function, not the test.
        c.make();

        LogCapture log;
        PrefsStore store(dir_);
        EXPECT_EQ(store.GetInt("Coins", 0), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Lines()[0].forPlayer);
        EXPECT_NE(log.Lines()[0].text.find(c.why), std::string::npos) << log.Lines()[0].text;
        EXPECT_LT(log.Lines()[0].text.size(), 1000u);
        ASSERT_EQ(AsideFiles().size(), 1u);
        // The new settings go into a new file, never through what was there.
        store.SetInt("Coins", 5);
        ASSERT_TRUE(store.Flush());
        // symlink_status does not follow links, so a link still standing at the path would be seen
        // as one.
        EXPECT_EQ(fs::symlink_status(File()).type(), fs::file_type::regular);
        EXPECT_EQ(PrefsStore(dir_).GetInt("Coins", 0), 5);
        // A link's target is left as it was.
        if (fs::exists(dir_ / "elsewhere")) {
            EXPECT_EQ(ReadBytes(dir_ / "elsewhere"), ValidFile());
        }
    }
}

TEST_F(PrefsTest, TextFromTheFileReachesTheLogCutAndEscaped) {
    // The escape and bell characters form a terminal title sequence, followed by 5000 digits. The
    // log must show both characters as the visible texts \x1b and \x07, and the limit of 400
    // characters shows that the digits were cut.
    WriteBytes(File(), "Prefs \x1b]0;owned\x07" + std::string(5000, '2') + "\nend\t0\t0\n");
    LogCapture log;
    PrefsStore store(dir_);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& text = log.Lines()[0].text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_NE(text.find("unsupported version \"\\x1b]0;owned\\x07"), std::string::npos) << text;
    EXPECT_LT(text.size(), 400u);
}

TEST_F(PrefsTest, SavesNeverWriteThroughWhatStandsAtATemporaryName) {
    // Names an older build, or a killed save, left: a link to a file of somebody else's, a
    // folder, a plain file.
    WriteBytes(dir_ / "victim", "precious");
    // Of these five names the store removes three: the two links and the plain file ending in
    // x7Y8z9. The folder stays, and so does "notours", which has seven characters after the dash
    // where the removed names have six.
    fs::create_symlink(dir_ / "victim", dir_ / "prefs.dat.tmp");
    fs::create_symlink(dir_ / "victim", dir_ / "prefs.dat.tmp-AbC123");
    fs::create_directory(dir_ / "prefs.dat.tmp-Dir999");
    WriteBytes(dir_ / "prefs.dat.tmp-x7Y8z9", "half a save");
    WriteBytes(dir_ / "prefs.dat.tmp-notours", "kept");
    LogCapture log;
    {
        PrefsStore store(dir_);
        EXPECT_TRUE(log.Has("Removed 3 temporary settings file(s) an interrupted save left in " +
                            dir_.string()));
        // More than one save, so the check covers replacing an existing file as well as making the
        // first. The last value written is 2.
        for (int i = 0; i < 3; ++i) {
            store.SetInt("Coins", i);
            ASSERT_TRUE(store.Flush());
        }
    }
    // Neither removing the links nor saving may touch the file they point to.
    EXPECT_EQ(ReadBytes(dir_ / "victim"), "precious");
    EXPECT_EQ(PrefsStore(dir_).GetInt("Coins", -1), 2);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"prefs.dat", "prefs.dat.tmp-Dir999",
                                              "prefs.dat.tmp-notours", "victim"}));
}

TEST_F(PrefsTest, ANewDataFolderIsSyncedIntoItsParent) {
    std::vector<std::string> steps;
    // Records the steps and returns 0, so nothing is made to fail.
    const FileFault record = [&](std::string_view step) {
        steps.emplace_back(step);
        return 0;
    };
    // Both "new" and "data" are missing, which means two parent syncs; the one after the file is
    // written makes 3.
    PrefsStore store(dir_ / "new" / "data", std::string(kDefaultPrefsTag), record);
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Flush());
    // Each folder made syncs its parent, then the file, then the folder the file went into.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "sync folder"), 3);
    EXPECT_EQ(PrefsStore(dir_ / "new" / "data").GetInt("Coins", 0), 1);
}

TEST_F(PrefsTest, ASecondCorruptFileNeverReplacesTheFirstMovedAside) {
    WriteBytes(File(), "first");
    { PrefsStore store(dir_); }
    WriteBytes(File(), "second");
    {
        PrefsStore store(dir_);
        // No Flush here: the value is saved when the store is destroyed, and the last line of the
        // test relies on that.
        store.SetInt("Coins", 1);
    }
    std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // Compared by content, since the order of the names need not tell which file was moved first.
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(PrefsStore(dir_).GetInt("Coins", 0), 1);
}

TEST_F(PrefsTest, EveryTruncationOfAFileIsRefused) {
    const std::string valid = ValidFile();
    PrefsMap values;
    // DecodePrefs returns an error if there is one, so no value means success.
    ASSERT_FALSE(DecodePrefs(valid, values).has_value());
    ASSERT_EQ(values.size(), 2u);
    // Goes from an empty text up to one that lacks only its last byte. The map held two entries
    // after the good decode, so finding it empty shows that a refusal leaves no old or partial
    // values behind.
    for (size_t n = 0; n < valid.size(); ++n) {
        EXPECT_TRUE(DecodePrefs(valid.substr(0, n), values).has_value()) << "length " << n;
        EXPECT_TRUE(values.empty());
    }
}

TEST_F(PrefsTest, UnwritableFolderKeepsValuesAndLogsOnceUntilItRecovers) {
    // Tests run as root, so permissions cannot block us; a file where the folder should
    // be does.
    const fs::path blocker = dir_ / "blocked";
    WriteBytes(blocker, "a file, not a folder");
    const fs::path data = blocker / "data";

    LogCapture log;
    PrefsStore store(data);
    // A folder that does not exist yet is no error when loading; only the save reports it.
    EXPECT_TRUE(log.Lines().empty());
    store.SetInt("Coins", 6000);
    // Five failed saves, as if one per frame, must give a single log line. The store stays dirty,
    // so a later Flush tries again.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(store.GetInt("Coins", 0), 6000);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(store.FilePath().string()), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("create folder"), std::string::npos) << log.Lines()[0].text;

    fs::remove(blocker);
    fs::create_directory(blocker);
    // Coins is still pending from before, so this one save has to bring both keys to disk.
    store.SetInt("Level_Unlocked", 4);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(log.Count("Settings saved to " + store.FilePath().string() + " again"), 1);

    PrefsStore reopened(data);
    EXPECT_EQ(reopened.GetInt("Coins", 0), 6000);
    EXPECT_EQ(reopened.GetInt("Level_Unlocked", 1), 4);
}

TEST_F(PrefsTest, FailedWriteKeepsTheOldFileAndEachKindOfFailureIsLoggedOnce) {
    {
        PrefsStore store(dir_);
        store.SetInt("Coins", 100);
    }
    const std::string before = ReadBytes(File());
    // The callback below reads these two by reference, so the test can change the failing step
    // while the store lives. An empty name matches no step.
    std::string failStep;
    int failErr = 0;
    PrefsStore store(dir_, std::string(kDefaultPrefsTag),
                     [&](std::string_view step) { return step == failStep ? failErr : 0; });

    LogCapture log;
    store.SetInt("Coins", 200);
    failStep = "write";
    failErr = ENOSPC;
    // Two attempts for each kind of failure: four failed saves, two log lines.
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    failStep = "sync";
    failErr = EIO;
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].text.find("write: No space left on device"), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find("sync: Input/output error"), std::string::npos)
        << log.Lines()[1].text;
    // The old file is byte for byte the same after failures at two different steps, so a save must
    // not change it before the new content is written and synced.
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.dat.tmp"));

    failStep.clear();
    // The value stayed in memory through the failures, so it needs no second SetInt.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PrefsStore(dir_).GetInt("Coins", 0), 200);
}

TEST_F(PrefsTest, ACorruptFileThatCannotBeMovedIsNeverOverwritten) {
    WriteBytes(File(), "damaged");
    bool renameFails = true;
    LogCapture log;
    // The constructor already calls this while moving the damaged file, so renameFails has to be
    // set before the store is made.
    PrefsStore store(dir_, std::string(kDefaultPrefsTag), [&](std::string_view step) {
        return step == "rename" && renameFails ? EROFS : 0;
    });
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("could not be moved aside"), std::string::npos)
        << log.Lines()[0].text;

    store.SetInt("Coins", 5);
    // As long as the damaged file stands at the path, a save fails rather than replace it, and the
    // new value waits in memory.
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(ReadBytes(File()), "damaged");

    renameFails = false;
    // With renaming possible again, this one Flush moves the damaged file aside and then writes
    // the new one.
    EXPECT_TRUE(store.Flush());
    std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), "damaged");
    EXPECT_EQ(log.CountContaining("moved it to " + aside[0].string()), 1);
    EXPECT_EQ(PrefsStore(dir_).GetInt("Coins", 0), 5);
}

// One frame of the killed writer: "k" and keys derived from it, so a file mixing two
// frames shows.
constexpr int kDerivedKeys = 40;

// For k = 3, "key 0" is 21, "key 39" is 60 and the float is 1.5, so a reader can work out every
// value from k alone.
void WriteFrame(PrefsStore& store, int k) {
    store.SetInt("k", k);
    for (int j = 0; j < kDerivedKeys; ++j) store.SetInt("key " + std::to_string(j), k * 7 + j);
    store.SetFloat("half\tk", static_cast<float>(k) * 0.5f);
}

// Runs in the forked child and must not return into the test framework. It ends by the kill, or
// with code 2 for a failed save and 3 for a failed report.
[[noreturn]] void RunWriter(const fs::path& dir, int reportFd) {
    PrefsStore store(dir);
    // Carries on after the last saved frame, so the numbers keep rising from round to round. An
    // empty folder gives -1 + 1 = 0.
    for (int k = store.GetInt("k", -1) + 1;; ++k) {
        WriteFrame(store, k);
        if (!store.Flush()) _exit(2);
        // Reported only once Flush returned, so every reported frame must be on disk.
        if (write(reportFd, &k, sizeof k) != sizeof k) _exit(3);
    }
}

TEST_F(PrefsTest, AWriterKilledAtAnyMomentLeavesTheLastCompletedFrame) {
    constexpr int kKills = 150;
    // A fixed seed repeats the same random draws in each run; where in a save the kill lands still
    // depends on the machine.
    std::mt19937 rng(20240611);
    // How long the writer runs before the kill. A loaded machine starts the writer late, so
    // the window widens while too few kills land after a completed frame.
    int maxRunMicros = 8000;
    // Two marks are needed: a kill between the save and its report leaves a frame on disk that was
    // not reported, and later rounds must not fall behind that one either.
    int lastReported = -1;
    int lastLoaded = -1;
    int roundsThatCompletedAFrame = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir_, fds[1]);
        }
        // With the parent's write end closed, the read below sees the end of the data once the
        // child is dead instead of waiting for ever.
        close(fds[1]);
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, maxRunMicros)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A writer that ended by itself had a failed save or report, so the round would prove
        // nothing about kills.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself, status " << status;
        int reported = 0;
        int before = lastReported;
        // What the child wrote before it died is still in the pipe. A write this small goes in
        // whole, so no partial number is read.
        while (read(fds[0], &reported, sizeof reported) == sizeof reported) {
            lastReported = std::max(lastReported, reported);
        }
        close(fds[0]);
        if (lastReported > before) ++roundsThatCompletedAFrame;
        // Doubles the window while fewer than a third of the rounds completed a frame: with none
        // after the first round, 0 < 1 takes it from 8000 to 16000. It stops at 64000.
        if (roundsThatCompletedAFrame * 3 < round + 1 && maxRunMicros < 64000) maxRunMicros *= 2;

        LogCapture log;
        PrefsStore store(dir_);
        // A kill in the middle of a save leaves its temporary file; the next start clears it.
        for (const LogLine& line : log.Lines()) {
            ASSERT_NE(line.text.find("temporary settings file"), std::string::npos)
                << "round " << round << ": " << line.text;
        }
        const int k = store.GetInt("k", -1);
        // Never older than a reported frame; at most the one frame in flight beyond it.
        const int floor = std::max(lastReported, lastLoaded);
        // If frame 12 was the last reported, 12 or 13 may be found: 13 was saved when the kill
        // came before its report.
        ASSERT_GE(k, floor) << "round " << round;
        ASSERT_LE(k, floor + 1) << "round " << round;
        for (int j = 0; j < kDerivedKeys; ++j) {
            // k is -1 until a first frame has been saved, and then the derived keys must be absent
            // too.
            ASSERT_EQ(store.GetInt("key " + std::to_string(j), -1), k < 0 ? -1 : k * 7 + j);
        }
        ASSERT_EQ(store.GetFloat("half\tk", -1.0f), k < 0 ? -1.0f : static_cast<float>(k) * 0.5f);
        lastLoaded = k;
    }
    // In all the rounds no load found a damaged file.
    EXPECT_TRUE(AsideFiles().empty());
    // The kills must land both between and inside frames for the test to mean anything.
    EXPECT_GT(roundsThatCompletedAFrame, kKills / 4);
    // With 150 kills the two bounds allow 38 to 149 rounds, so at least one kill came before its
    // writer had reported a frame.
    EXPECT_LT(roundsThatCompletedAFrame, kKills);
}

}  // namespace
}  // namespace bv
