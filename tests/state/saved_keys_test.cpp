#include "state/saved_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace bv {
namespace {

TEST(SavedKeysTest, FamilyKeysAreBuiltFromGarageIndexAndScreenNumber) {
    const std::pair<int, const char*> buyCar[] = {{1, "buyCar2"}, {5, "buyCar6"}, {9, "buyCar10"}};
    for (const auto& [index, key] : buyCar) EXPECT_EQ(keys::BuyCarKey(index), key);
    const std::pair<int, const char*> slots[] = {
        {1, "IAS_ADSlot_0"}, {5, "IAS_ADSlot_4"}, {11, "IAS_ADSlot_10"}};
    for (const auto& [screen, key] : slots) EXPECT_EQ(keys::IasAdSlotKey(screen), key);
}

TEST(SavedKeysTest, NoTwoKeysShareAString) {
    using namespace keys;
    std::set<std::string_view> all = {
        kCoins, kLevelUnlocked, kCurrentLevel, kPlayerNo,   kTotalVideosWatched,
        kSound, kControls,      kMainMenu,     kReview,     kFuelTank,
        kStart, kPolicyCheck,   kNpa,          kYesPrivacy, kMinimapCameraHeight};
    EXPECT_EQ(all.size(), 15u);
    for (std::string_view key : all) {
        EXPECT_FALSE(key.starts_with(kBuyCarPrefix)) << key;
        EXPECT_FALSE(key.starts_with(kIasAdSlotPrefix)) << key;
    }
}

}  // namespace
}  // namespace bv
