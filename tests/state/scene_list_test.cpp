/*
 * Compares the intro predicates for levels 1 to 36 with a fixed list of plain levels.
 */
#include <gtest/gtest.h>

#include "state/scene_list.h"

namespace bv {
namespace {

TEST(SceneListTest, PlainLevelsAreThoseWithoutAnIntro) {
    const int plain[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                         13, 14, 15, 26, 27, 29, 30, 32, 33, 35, 36};
    int count = 0;
    for (int level = 1; level <= 36; ++level) {
        bool expected = std::find(std::begin(plain), std::end(plain), level) != std::end(plain);
        EXPECT_EQ(scenes_list::IsPlainLevel(level), expected) << "level " << level;
        // Each true predicate adds one. The list holds 23 plain levels, which leaves 36 - 23 = 13
        // with an intro.
        count += scenes_list::HasCutSceneIntro(level) + scenes_list::HasStormIntro(level) +
                 scenes_list::HasRescueIntro(level);
    }
    EXPECT_EQ(count, 13);  // each intro level belongs to exactly one intro
}

}  // namespace
}  // namespace bv
