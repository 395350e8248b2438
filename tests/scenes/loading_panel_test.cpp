// Loading panels: each look brings its indicator, which moves once the panel shows, and a
// shown panel keeps fingers off what lies behind it.

#include "scenes/loading_panel.h"

#include <gtest/gtest.h>

#include <functional>

#include "menus/loading.h"
#include "menus/loadingbar.h"
#include "menus/loadingcolorful.h"
#include "menus/loadingtext.h"
#include "menus/rotatetotate.h"
#include "menus/simple_loading.h"
#include "menus/simplerotate.h"
#include "mission/game_manager.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"

namespace bv::scenes {
namespace {

// Builds every loading look in the table on a bare canvas, shows it, and checks that its indicator
// moves and that a button behind it cannot be pressed. Carrier finds the indicator by its
// component type, and PoseOf samples it before and after a run of frames. A second test loads the
// gameplay scene and checks which indicators its two loading panels carry.
class LoadingPanelTest : public test::EngineTest {};

/// The object under `panel` that carries a T, or null.
template <class T>
GameObject* Carrier(GameObject* panel) {
    // The walk goes on after a match, so the null check in the callback is what keeps the first
    // carrier rather than the last.
    GameObject* found = nullptr;
    panel->ForEachInTree([&](GameObject& o) {
        if (!found && o.GetComponent<T>()) found = &o;
    });
    return found;
}

/// Whether anything under the panel moved: a fill or a turn.
struct Pose {
    float fill = 0.0f;
    Quaternion turn;
};
Pose PoseOf(GameObject* indicator) {
    Image* image = indicator->GetComponent<Image>();
    // Without an Image the fill stays 0 in both samples, so only the turn can show movement.
    return {image ? image->FillAmount() : 0.0f, indicator->GetTransform().LocalRotation()};
}

TEST_F(LoadingPanelTest, EachLookAnimatesItsPanelOnceShown) {
    struct Case {
        LoadingLook look;
        std::function<GameObject*(GameObject*)> carrier;
    } cases[] = {
        {LoadingLook::BreathingRing, Carrier<Loading>},
        {LoadingLook::Bar, Carrier<loadingbar>},
        {LoadingLook::ColorfulBar, Carrier<loadingcolorful>},
        {LoadingLook::PercentBar, Carrier<loadingtext>},
        {LoadingLook::Spinner, Carrier<rotatetotate>},
        {LoadingLook::ClockwiseSpinner, Carrier<SimpleLoading>},
        {LoadingLook::SteppingDots, Carrier<simplerotate>},
    };
    GameObject* canvas = ui::MakeCanvas("Canvas", 0);
    ui::MakeButton("Behind", canvas, {ui::kCenter, {}, {200.0f, 100.0f}}, "", Color::White(),
                   nullptr);
    for (const Case& c : cases) {
        const int look = static_cast<int>(c.look);
        GameObject* panel = LoadingPanel("Panel", canvas, "LOADING", c.look);
        EXPECT_FALSE(panel->ActiveSelf()) << look;
        GameObject* indicator = c.carrier(panel);
        ASSERT_NE(indicator, nullptr) << look;
        panel->SetActive(true);
        // The first pose is taken a frame after showing, so a jump on activation does not count as
        // animation.
        Frames(1);
        Pose before = PoseOf(indicator);
        Frames(20);
        Pose after = PoseOf(indicator);
        // Only the two end poses are compared: an indicator whose cycle took exactly 20 frames
        // would seem still.
        EXPECT_TRUE(after.fill != before.fill || Quaternion::Angle(after.turn, before.turn) > 1.0f)
            << look;
        EXPECT_FALSE(engine_->GetSystem<UiSystem>()->PressButton("Behind")) << look;
        // A leftover panel could block the button during the next look's check and hide a failure
        // there.
        GameObject::Destroy(panel);
        Frames(1);
    }
    // Proves the button can be pressed at all, so the refusals above came from the panels.
    EXPECT_TRUE(engine_->GetSystem<UiSystem>()->PressButton("Behind"));
}

TEST_F(LoadingPanelTest, TheGameplaySceneLoadsAndWaitsForAdvertsWithIndicators) {
    engine_->SetBuildList(BuildList());
    engine_->LoadScene(scenes_list::kGameplayIndex);
    Frames(2);
    GameManager* gm = GameManager::Instance.Get();
    ASSERT_NE(gm, nullptr);
    // Carrier returns null when the panel holds a different indicator, so changing either panel's
    // look fails here.
    EXPECT_NE(Carrier<loadingcolorful>(gm->Loading.Get()), nullptr);
    EXPECT_NE(Carrier<rotatetotate>(gm->LoadingAdvert.Get()), nullptr);
}

}  // namespace
}  // namespace bv::scenes
