/*
 * Protects the strings and the file format under which progress is saved. The first two tests pin
 * the generated keys and rule out clashes among the listed ones. The last opens a stored settings
 * file through PrefsStore, compares each value listed here, then decodes and re-encodes the raw
 * bytes to prove that the round trip changes nothing.
 */
#include "state/saved_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/storage/prefs.h"
#include "state/product.h"
#include "support/temp_dir.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

TEST(SavedKeysTest, FamilyKeysAreBuiltFromGarageIndexAndScreenNumber) {
    // The number in the key is offset differently per family: car index 1 gives suffix 2, screen 1
    // gives suffix 0, and level 1 keeps 1.
    const std::pair<int, const char*> buyCar[] = {{1, "buyCar2"}, {5, "buyCar6"}, {9, "buyCar10"}};
    for (const auto& [index, key] : buyCar) EXPECT_EQ(keys::BuyCarKey(index), key);
    const std::pair<int, const char*> slots[] = {
        {1, "IAS_ADSlot_0"}, {5, "IAS_ADSlot_4"}, {11, "IAS_ADSlot_10"}};
    for (const auto& [screen, key] : slots) EXPECT_EQ(keys::IasAdSlotKey(screen), key);
    EXPECT_EQ(keys::LevelStarsKey(1), "LevelStars1");
    EXPECT_EQ(keys::LevelStarsKey(36), "LevelStars36");
}

TEST(SavedKeysTest, NoTwoKeysShareAString) {
    using namespace keys;
    std::set<std::string_view> seen;
    for (std::string_view key :
         {kCoins, kLevelUnlocked, kCurrentLevel, kPlayerNo, kTotalVideosWatched, kSound, kControls,
          kMainMenu, kReview, kFuelTank, kStart, kPolicyCheck, kNpa, kYesPrivacy,
          kMinimapCameraHeight}) {
        // The insertion reports false when the string is already in the set, which exposes a
        // duplicate.
        EXPECT_TRUE(seen.insert(key).second) << key;
        // A fixed key that began with a family prefix could equal a generated key, so the prefixes
        // are ruled out as well.
        EXPECT_FALSE(key.starts_with(kBuyCarPrefix)) << key;
        EXPECT_FALSE(key.starts_with(kIasAdSlotPrefix)) << key;
        EXPECT_FALSE(key.starts_with(kLevelStarsPrefix)) << key;
    }
}

// A settings file as this year's game writes it. Every later build must read it unchanged:
// players keep their progress across updates only if the file's tag and the key strings stay.
TEST(SavedKeysTest, ASettingsFileOfAnEarlierBuildIsReadUnchanged) {
    test::TempDir dir;
    const fs::path fixture = fs::path(BV_SOURCE_DIR) / "tests/state/fixtures/prefs_2026.dat";
    ASSERT_TRUE(fs::exists(fixture));
    // The store opens a copy, so nothing it writes can alter the fixture.
    fs::copy_file(fixture, dir.Path() / "prefs.dat");
    // The capture has to exist before the store, or messages logged while the file is loaded would
    // be missed.
    LogCapture log;
    PrefsStore store(dir.Path(), game::Product().settingsTag);
    EXPECT_TRUE(log.Lines().empty()) << "the file was refused";

    using namespace keys;
    const std::pair<std::string, int> ints[] = {
        {std::string(kCoins), 123456},
        {std::string(kLevelUnlocked), 17},
        {std::string(kCurrentLevel), 16},
        {std::string(kPlayerNo), 3},
        {BuyCarKey(1), 1},
        {BuyCarKey(9), 1},
        {std::string(kTotalVideosWatched), 25},
        {std::string(kSound), 0},
        {std::string(kControls), 1},
        {std::string(kMainMenu), 1},
        {std::string(kReview), 5},
        {std::string(kFuelTank), 10},
        {std::string(kStart), 1},
        {std::string(kPolicyCheck), 1},
        {std::string(kNpa), 0},
        {std::string(kYesPrivacy), 1},
        {IasAdSlotKey(1), 2},
        {IasAdSlotKey(5), 1},
    };
    // The fallback of -99 matches no expected value, so a missing key cannot pass for a stored 0.
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, -99), value) << key;
    EXPECT_EQ(store.GetFloat(kMinimapCameraHeight, -1.0f), 52.5f);

    // Written back, the same values make the same bytes: the writer of today still speaks the
    // format of the file.
    std::ifstream in(fixture, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    PrefsMap values;
    // An empty optional means that decoding succeeded.
    ASSERT_FALSE(DecodePrefs(bytes, values, game::Product().settingsTag).has_value());
    EXPECT_EQ(EncodePrefs(values, game::Product().settingsTag), bytes);
}

}  // namespace
}  // namespace bv
