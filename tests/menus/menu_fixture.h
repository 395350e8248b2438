#pragma once
// The main menu scene as the game builds it, with light stand-ins for the scenes it hands
// over to: the gameplay scene "Level 1" and, when asked, the three intro scenes. Each
// stand-in counts how often it was built, so a test sees which scene opened and whether the
// background load was prepared once. Recording doubles stand in for the ad manager and the
// cross-promotion manager and survive the scene changes, as the real ones do.

#include <functional>
#include <map>
#include <string>

#include "menus/vehicle_selection.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "support/recording_ads.h"

namespace bv::test {

class MenuTest : public EngineTest {
public:
    /// Runs at the start of the menu's first frame, before the controller's own start step.
    static inline std::function<void()> beforeMenuStart;

protected:
    void SetUp() override;

    /// The build list: the real menu, the stand-ins, and the intro stand-ins when `intros`.
    void UseBuildList(bool intros);
    /// Creates the recording ad and cross-promotion managers (they survive loads).
    void AddServices();
    /// Loads the menu and runs its first frame (creation and start steps).
    Vehicle_selection& OpenMenu();
    /// Runs past the cover of the menu's first seconds, so its buttons can be pressed.
    void PastCover();

    Vehicle_selection& Vs() { return *Vehicle_selection::instance.Get(); }
    UiSystem& Ui() { return *engine_->GetSystem<UiSystem>(); }
    bool Press(const std::string& name) { return Ui().PressButton(name); }
    /// The back key, pressed and released, and the frames that read it.
    void BackKey();
    std::string ActiveScene() const;
    static bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }
    /// Garage indices of the aircraft models shown.
    std::vector<int> ShownCars();
    /// How many clicks were played, at the button volume.
    int Clicks() const;

    /// Builds of each stand-in scene, by name.
    static inline std::map<std::string, int> builds;
    RecordingAds* ads_ = nullptr;
    RecordingPromo* promo_ = nullptr;
};

}  // namespace bv::test
