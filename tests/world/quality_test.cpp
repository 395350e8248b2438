// The quality level: chosen once from the device's memory, kept by the platform across
// launches, overridden for one run without a trace, and stepped through by the settings.

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/render/quality_settings.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"
#include "support/engine_fixture.h"
#include "world/quality_adjustment.h"
#include "world/quality_choice.h"

namespace bv::test {
namespace {

constexpr int kLow = 4096, kMedium = 8192, kHigh = 16384;

class QualityTest : public EngineTest {
protected:
    /// A launch: a fresh engine on the same data folder, whose first scene holds the chooser.
    void Launch(int megabytes) {
        RestartEngine(DefaultConfig());
        SystemInfo::OverrideSystemMemorySize(megabytes);
        auto* q = GameObject::Create("Quality")->AddComponent<QualityAdjustment>();
        q->lowQualityValue = kLow;
        q->mediumQualityValue = kMedium;
        q->highQualityValue = kHigh;
        Frames(2);
    }
};

TEST_F(QualityTest, TheFirstLaunchChoosesByMemory) {
    struct Case {
        int megabytes, level;
    };
    for (const Case c : {Case{0, 1}, Case{kLow, 1}, Case{kLow + 1, 2}, Case{kMedium, 2},
                         Case{kHigh, 3}, Case{kHigh + 1, 4}, Case{65536, 4}}) {
        SCOPED_TRACE(c.megabytes);
        TearDown();
        SetUp();
        Launch(c.megabytes);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(Prefs::GetInt(keys::kStart, 0), 1);
    }
}

// The level chosen at the first launch is the platform's from then on: kept on disk and
// never chosen again, whatever the device reports later.
TEST_F(QualityTest, LaterLaunchesKeepTheChoice) {
    Launch(kMedium);
    ASSERT_EQ(QualitySettings::GetQualityLevel(), 2);
    Launch(65536);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualityChoice::Choose(4);
    Launch(1024);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
}

// The command line's level holds for its run and leaves nothing behind.
TEST_F(QualityTest, AnOverrideHoldsForOneRunAndStoresNothing) {
    Launch(kHigh);
    QualitySettings::SetOverride(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::Current().name, "Low");
    EXPECT_EQ(QualitySettings::SavedLevel(), 3);
    Frames(2);
    QualitySettings::SetOverride(std::nullopt);
    Launch(kHigh);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
}

// A saved level outside the list (an edited file) plays at the nearest, with one error.
TEST_F(QualityTest, ASavedLevelOutOfRangeReadsAsTheNearest) {
    Prefs::SetInt(QualitySettings::kSavedLevelKey, 12);
    EXPECT_EQ(QualitySettings::GetQualityLevel(),
              static_cast<int>(QualitySettings::Levels().size()) - 1);
    Prefs::SetInt(QualitySettings::kSavedLevelKey, -3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_GE(log_->CountContaining("saved quality level is out of range"), 1);
}

// What the settings' button does: Low, Medium, High, Ultra and round again, saved at once.
TEST_F(QualityTest, TheSettingsStepThroughTheFourLevels) {
    QualityChoice::Choose(1);
    EXPECT_EQ(QualityChoice::Caption(), "QUALITY: LOW");
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(QualityChoice::Next());
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 2}));
    EXPECT_EQ(QualitySettings::SavedLevel(), 2);
    EXPECT_EQ(QualityChoice::Caption(), "QUALITY: MEDIUM");
}

// The levels really differ in what is drawn.
TEST_F(QualityTest, HigherLevelsDrawMore) {
    const auto levels = QualitySettings::Levels();
    for (size_t i = 2; i < levels.size(); ++i) {
        EXPECT_GE(levels[i].drawDistanceScale, levels[i - 1].drawDistanceScale) << i;
        EXPECT_GE(levels[i].particleScale, levels[i - 1].particleScale) << i;
        EXPECT_GE(levels[i].multisamples, levels[i - 1].multisamples) << i;
    }
    EXPECT_EQ(levels[1].shadows, ShadowQuality::Blob);
    EXPECT_EQ(levels[4].shadows, ShadowQuality::ShadowMap);
    EXPECT_EQ(levels[1].multisamples, 0);
    EXPECT_EQ(levels[4].multisamples, 4);
}

}  // namespace
}  // namespace bv::test
