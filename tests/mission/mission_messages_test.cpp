/*
 * Follows the instruction banner through time: which line opens a level, how long it stays, and
 * how the tutorial replaces one line with the next. The timers run on game time, so the tests step
 * to just before and just after a deadline and look at the banner, its indicator and the arrows. A
 * new message restarts the countdown, and the sums of the steps depend on that.
 */
#include <gtest/gtest.h>

#include "mission/mission_fixture.h"
#include "platform/time/time.h"

namespace bv::test {
namespace {

using Messages = MissionTest;

// These are compared with the banner character by character, so their spelling has to match the
// controller's text exactly.
constexpr const char* kThrottle = "Pull the throttle up to speed up and down to speed down";
constexpr const char* kYaw = "Use yaw input to move laft or right";
constexpr const char* kClimb = "Move joystick verticle to get some height";
constexpr const char* kTurn = "Move joystick horizontal to turn left or right";
constexpr const char* kFollow = "Now follow the checkpoints to reach the destination.";

TEST_F(Messages, OpeningLineAndBudgetByLevel) {
    const struct {
        int level;
        int levelTime;
        const char* line;  // null: no message
    } cases[] = {
        {2, 150, "Welcome back Captain! Now Fly the plane "},
        {3, 170, "Now Fly the Plane and Pass through checkpoints"},
        {10, 330, "Becareful with low heights captain!"},
        {20, 200, "Don't forget you have many lifes in your hand"},
        {21, 0, nullptr},
        {36, 0, nullptr},
    };
    for (const auto& c : cases) {
        // Each row gets its own engine and scene, so a banner or timer from the previous level
        // cannot satisfy the checks.
        Fresh();
        GameManager& gm = StartLevel(c.level);
        EXPECT_EQ(gm.GetLevelTime(), c.levelTime) << "level " << c.level;
        // A row with no line expects a hidden banner; its text is then left unchecked.
        EXPECT_EQ(BannerShown(), c.line != nullptr) << "level " << c.level;
        if (c.line) {
            EXPECT_EQ(Banner(), c.line);
        }
    }
}

TEST_F(Messages, TheBannerStaysFiveSecondsAfterTheLatestMessage) {
    // Level 21 opens without a message, so the banner's timers start with the calls below.
    GameManager& gm = StartLevel(21);
    gm.SetInstructionText("first");
    RunSeconds(3.0);
    gm.SetInstructionText("second");
    EXPECT_EQ(Banner(), "second");
    // This is 2.4 s after the second message. The indicator goes out between here and the next
    // step at 2.6 s, well before the banner does.
    RunSeconds(2.4);
    EXPECT_TRUE(IndicatorShown());
    RunSeconds(0.2);
    EXPECT_FALSE(IndicatorShown());
    RunSeconds(2.3);  // 7.9 s after the first message
    EXPECT_TRUE(BannerShown());
    // Now 5.1 s after the second message, past its five seconds. Had the first message's timer
    // survived, the banner would have gone at 5 s, not between 7.9 and 8.1 s.
    RunSeconds(0.2);
    EXPECT_FALSE(BannerShown());
}

TEST_F(Messages, APausedGameKeepsTheMessageUp) {
    GameManager& gm = StartLevel(21);
    gm.SetInstructionText("hold");
    RunSeconds(1.0);
    Time::SetTimeScale(0.0f);
    Frames(600);  // ten seconds of real time
    EXPECT_TRUE(BannerShown());
    Time::SetTimeScale(1.0f);
    // 1.0 s before the pause and 3.9 s after it make 4.9 s of game time; the next 0.2 s crosses
    // the limit.
    RunSeconds(3.9);
    EXPECT_TRUE(BannerShown());
    RunSeconds(0.2);
    EXPECT_FALSE(BannerShown());
}

TEST_F(Messages, TheFirstLevelsTutorialStopsAfterTheYawHint) {
    GameManager& gm = StartLevel(1);
    auto& arrows = gm.TutorialArrows;
    // On level 1 the tutorial begins by itself, without a call to Tutorial().
    EXPECT_EQ(Banner(), kThrottle);
    EXPECT_TRUE(Shown(arrows[0]));
    RunSeconds(4.95);
    EXPECT_EQ(Banner(), kThrottle);
    // From 4.95 s to 5.05 s: the throttle hint gives way to the yaw hint at five seconds.
    RunSeconds(0.1);
    EXPECT_EQ(Banner(), kYaw);
    EXPECT_FALSE(Shown(arrows[0]));
    EXPECT_TRUE(Shown(arrows[1]));
    RunSeconds(5.0);
    EXPECT_FALSE(Shown(arrows[1]));
    EXPECT_FALSE(Shown(arrows[2]));
    EXPECT_FALSE(BannerShown());
    // Long enough for the three remaining steps at five seconds each, so a tutorial that was
    // merely late would be noticed.
    RunSeconds(20.0);
    EXPECT_FALSE(BannerShown());
    // Hiding the banner does not clear its text, so the last hint can still be read here.
    EXPECT_EQ(Banner(), kYaw);
}

TEST_F(Messages, TheTutorialButtonRunsAllFiveStepsOnOtherLevels) {
    GameManager& gm = StartLevel(5);
    auto& arrows = gm.TutorialArrows;
    gm.Tutorial();
    const struct {
        double at;
        // Steps start at multiples of five seconds; the 0.05 s added to each lets the change
        // happen before the check.
        const char* line;
        bool joystickArrow;
    } steps[] = {
        {0.05, kThrottle, false}, {5.05, kYaw, false},     {10.05, kClimb, true},
        {15.05, kTurn, true},     {20.05, kFollow, false},
    };
    double now = 0.0;
    for (const auto& s : steps) {
        // Times in the table count from the start, so just the difference from the previous row is
        // run.
        RunSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(Banner(), s.line) << "at " << s.at;
        EXPECT_EQ(Shown(arrows[2]), s.joystickArrow) << "at " << s.at;
    }
    EXPECT_FALSE(Shown(arrows[0]));
    EXPECT_FALSE(Shown(arrows[1]));
}

TEST_F(Messages, NextMissionBannerHasItsOwnTimer) {
    GameManager& gm = StartLevel(21);
    gm.SetNextMissionText("Deliver the supplies");
    EXPECT_TRUE(Shown(gm.NextMissionDescriptions));
    RunSeconds(4.9);
    gm.SetNextMissionText("again");
    // 9.8 s after the first text but 4.9 s after the second, so the repeat call must have
    // restarted the timer.
    RunSeconds(4.9);
    EXPECT_TRUE(Shown(gm.NextMissionDescriptions));
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(gm.NextMissionDescriptions));
}

}  // namespace
}  // namespace bv::test
