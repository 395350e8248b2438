/*
 * Checks the level table and the two ways of reading the saved level. The first two tests query
 * the table directly, including numbers outside it, and need no engine. The saved-level test runs
 * on the engine fixture, because it depends on settings that start empty and then writes to them.
 */
#include "state/level_table.h"

#include <gtest/gtest.h>

#include "platform/storage/prefs.h"
#include "state/saved_keys.h"
#include "state/saved_level.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"

namespace bv {
namespace {

using levels::Intro;

// Next mission plays the next level's cut scene or storm, never the rescue intro; restart
// replays the level's own cut scene or storm, never the rescue intro.
TEST(LevelTableTest, NextAndRestartPlayTheIntrosOfTheSceneFlow) {
    struct Case {
        int level;
        Intro next, restart;
    };
    // One level's next equals the following level's restart: 15 gives CutScene, and so does
    // restarting 16. Level 27 gives None although 28 has the rescue intro. The last rows show that
    // numbers such as 0, -5 and 1000 also yield None.
    const Case cases[] = {
        {14, Intro::None, Intro::None},      {15, Intro::CutScene, Intro::None},
        {16, Intro::Storm, Intro::CutScene}, {17, Intro::CutScene, Intro::Storm},
        {24, Intro::Storm, Intro::CutScene}, {25, Intro::None, Intro::Storm},
        {27, Intro::None, Intro::None},      {28, Intro::None, Intro::None},
        {33, Intro::None, Intro::None},      {35, Intro::None, Intro::None},
        {36, Intro::None, Intro::None},      {0, Intro::None, Intro::None},
        {-5, Intro::None, Intro::None},      {1000, Intro::None, Intro::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levels::NextMissionIntro(c.level), c.next) << "next from " << c.level;
        EXPECT_EQ(levels::RestartIntro(c.level), c.restart) << "restart of " << c.level;
    }
    // From the menu the rescue levels do play their intro.
    EXPECT_EQ(scenes_list::IntroSceneName(levels::Find(28)->intro), scenes_list::kRescueSceneName);
    EXPECT_TRUE(scenes_list::IsPlainLevel(26));
    EXPECT_FALSE(scenes_list::IsPlainLevel(31));
}

TEST(LevelTableTest, EveryLevelHasItsRowAndNothingElseDoes) {
    for (int level = levels::kFirstLevel; level <= levels::kLastLevel; ++level) {
        // The fatal assertion ends the test before the next line could dereference a null row.
        ASSERT_NE(levels::Find(level), nullptr) << level;
        EXPECT_EQ(levels::Find(level)->level, level);
    }
    EXPECT_EQ(levels::Find(levels::kFirstLevel - 1), nullptr);
    EXPECT_EQ(levels::Find(levels::kLastLevel + 1), nullptr);
    EXPECT_EQ(levels::Find(levels::kExtraLevel)->kind, levels::Kind::FreeFlight);
}

class SavedLevelTest : public test::EngineTest {};

TEST_F(SavedLevelTest, AFreshSaveTestsAsNoLevelAndFliesTheFirst) {
    // With nothing stored, the test read reports 0 while the mission read falls back to the first
    // level; after the write below, both return the stored number.
    EXPECT_EQ(levels::SavedLevel(levels::SavedLevelRead::kTest), 0);
    EXPECT_EQ(levels::SavedLevel(levels::SavedLevelRead::kMission), levels::kFirstLevel);
    Prefs::SetInt(keys::kCurrentLevel, 77);
    EXPECT_EQ(levels::SavedLevel(levels::SavedLevelRead::kTest), 77) << "handed over as stored";
    EXPECT_EQ(levels::SavedLevel(levels::SavedLevelRead::kMission), 77);
}

}  // namespace
}  // namespace bv
