// The gameplay scene as the main menu loads it: in steps in the background, held, then
// allowed, into the same scene an immediate load builds.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "mission/game_manager.h"
#include "mission/mission_names.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "scenes/build_list.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"

namespace bv::scenes {
namespace {

class GameplayBackgroundLoadTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine_->SetBuildList(BuildList());
    }
    /// Every live object, in order, with its component count.
    static std::string Outline() {
        std::ostringstream out;
        Scene* scene = SceneManager::GetActiveScene();
        for (int i = 0; i < scene->RootCount(); ++i) {
            scene->Root(i)->ForEachInTree(
                [&](GameObject& o) { out << o.Name() << '/' << o.Components().size() << ' '; });
        }
        return out.str();
    }
};

TEST_F(GameplayBackgroundLoadTest, HeldInStepsThenAllowedItIsTheSceneAnImmediateLoadBuilds) {
    SceneManager::LoadScene(scenes_list::kGameplayIndex);
    Frames(1);
    ASSERT_NE(GameManager::Instance.Get(), nullptr);
    const std::string immediate = Outline();

    SceneManager::LoadScene(scenes_list::kSplashIndex);
    Frames(1);
    auto op = SceneManager::LoadSceneAsync(scenes_list::kGameplayIndex);
    int frames = 0;
    while (op->Progress() < 0.9f && frames < 100) {
        Frames(1);
        ++frames;
        // Nothing of it is in play while it is prepared: no controller, no second camera.
        EXPECT_EQ(GameManager::Instance.Get(), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene()->Name(), scenes_list::kSplashName);
        EXPECT_NE(Camera::Main(), nullptr);
        EXPECT_NE(Camera::Main()->GetGameObject()->Tag(), mission::kPlayerCamTag);
    }
    // Spread over frames, the same number each run with a fixed frame time.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 12);
    Frames(10);
    EXPECT_EQ(GameManager::Instance.Get(), nullptr) << "held until allowed";
    op->allowSceneActivation = true;
    Frames(1);
    ASSERT_TRUE(op->IsDone());
    ASSERT_NE(GameManager::Instance.Get(), nullptr);
    EXPECT_EQ(Outline(), immediate);
}

}  // namespace
}  // namespace bv::scenes
