/*
 * Resets the ad mode override, the audio interruption gain and the reachability probe before and
 * after each test. All three are set through statics rather than through the engine, so a value
 * left by one test would reach the next. The helpers drive the engine by whole frames or ask its
 * UI system: Press acts, while Pressable only looks.
 */
#include "support/services_fixture.h"

#include "platform/ads/ad_network.h"
#include "platform/app/application.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bv::test {

void ServicesTest::SetUp() {
    EngineTest::SetUp();
    AdNetwork::SetModeOverride(std::nullopt);
    AudioListener::interruptionGain = 1.0f;
    SetOnline(true);
}

void ServicesTest::TearDown() {
    EngineTest::TearDown();
    AdNetwork::SetModeOverride(std::nullopt);
    AudioListener::interruptionGain = 1.0f;
    Application::SetReachabilityProbe(nullptr);
}

void ServicesTest::SetOnline(bool online) {
    NetworkReachability reach = online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                       : NetworkReachability::NotReachable;
    // The probe is called after this function returns, so it holds its own copy of reach.
    Application::SetReachabilityProbe([reach] { return reach; });
}

void ServicesTest::RealSeconds(double seconds) {
    // The nanosecond of slack absorbs rounding in the summed frame times: asking for 1.0 stops at
    // 0.9999999999 instead of running one more frame.
    double end = engine_->Clock().realTime + seconds - 1e-9;
    while (engine_->Clock().realTime < end) engine_->Frame();
}

bool ServicesTest::Press(std::string_view name) {
    return engine_->GetOrAddSystem<UiSystem>().PressButton(name);
}

bool ServicesTest::Pressable(std::string_view name) {
    GameObject* found = nullptr;
    engine_->ForEachLiveRoot([&](GameObject& root) {
        root.ForEachInTree([&](GameObject& o) {
            if (!found && o.Name() == name && o.ActiveInHierarchy() && !o.IsDestroying() &&
                o.GetComponent<Button>()) {
                found = &o;
            }
        });
        return found == nullptr;
    });
    if (!found) return false;
    UiNode node;
    UiSystem& ui = engine_->GetOrAddSystem<UiSystem>();
    // The hit test at the button's centre must give this same object, so a button covered there is
    // refused even if its edges show.
    return ui.ScreenRectOf(*found, node) && ui.PressTargetAt(node.screenRect.Center()) == found;
}

void ServicesTest::PressBack() {
    InputSystem& input = engine_->GetOrAddSystem<InputSystem>();
    input.Queue(InputEvent::KeyDown(KeyCode::Escape));
    engine_->Frame();
    input.Queue(InputEvent::KeyUp(KeyCode::Escape));
    engine_->Frame();
}

}  // namespace bv::test
