// The three intro scenes as the build list has them: each ends by its own timer in
// "Level 1", which plays the stored level; from a paused game too; a new press cuts it short.

#include <gtest/gtest.h>

#include <string>

#include "cutscenes/move_cam.h"
#include "cutscenes/move_plane.h"
#include "mission/game_manager.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "scenes/build_list.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"
#include "world/real_sky.h"

namespace bv::scenes {
namespace {

struct Intro {
    std::string_view scene;
    double seconds;
    int level;
};

const Intro kIntros[] = {
    {scenes_list::kCutSceneName, move_plane::kLoadDelay, 16},
    {scenes_list::kThunderStormName, move_cam::kLoadDelay, 17},
    {scenes_list::kRescueSceneName, move_plane::kLoadDelay, 31},
};

class IntroScenesTest : public test::EngineTest {
protected:
    void Play(const Intro& intro) {
        engine_->SetBuildList(BuildList());
        Prefs::SetInt(keys::kCurrentLevel, intro.level);
        engine_->LoadScene(intro.scene);
        Frames(1);
    }
    std::string Running() const { return SceneManager::GetActiveScene()->Name(); }
};

TEST_F(IntroScenesTest, EachEndsByItsTimerInTheStoredLevel) {
    for (const Intro& intro : kIntros) {
        SCOPED_TRACE(std::string(intro.scene));
        TearDown();
        SetUp();
        Time::SetTimeScale(0.0f);  // reached from a paused mission's Restart
        Play(intro);
        EXPECT_EQ(Running(), intro.scene);
        // The sky turns with the intro's one camera, which the shots move.
        RealSky* sky = GameObject::FindObjectOfType<RealSky>();
        ASSERT_NE(sky, nullptr);
        ASSERT_NE(sky->mainCamera.Get(), nullptr);
        EXPECT_EQ(sky->mainCamera.Get(), Camera::Main());
        RunSeconds(intro.seconds - 0.1);
        EXPECT_EQ(Running(), intro.scene);
        RunSeconds(0.2);
        ASSERT_EQ(Running(), scenes_list::kGameplayName);
        Frames(2);
        ASSERT_NE(GameManager::Instance.Get(), nullptr);
        EXPECT_EQ(GameManager::Instance->GetCurrentLevelNumber(), intro.level);
    }
}

TEST_F(IntroScenesTest, ANewPressGoesStraightToTheLevel) {
    Play(kIntros[0]);
    Input::System()->AddSource<ScriptedInput>().NextFrame(60).Tap(KeyCode::Space);
    Frames(63);
    EXPECT_EQ(Running(), scenes_list::kGameplayName);
    Frames(2);
    EXPECT_EQ(GameManager::Instance->GetCurrentLevelNumber(), kIntros[0].level);
}

}  // namespace
}  // namespace bv::scenes
