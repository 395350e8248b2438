#pragma once
// A small gameplay scene for mission tests: a mission controller wired to a heads-up display
// made of real widgets, 36 mission templates (optionally with a checkpoint chain), ten
// aircraft templates with their flight, pilot, audio and contact components, and an ad
// manager double that records what the mission asks of it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mission/game_manager.h"
#include "support/engine_fixture.h"
#include "support/recording_ads.h"

namespace bv {
class AnimatedText;
class CheckPoint;
class FlightController;
class Image;
class Rigidbody;
class Text;
class parkPlane;
}  // namespace bv

namespace bv::test {

class MissionTest : public EngineTest {
protected:
    void SetUp() override;

    /// Names of the chain members of every mission template; empty: no chain.
    std::vector<std::string> chain_;
    /// Spawn point of every mission.
    Vector3 spawn_{0.0f, 500.0f, 0.0f};
    /// Aircraft bodies feel gravity; off, an aircraft drifts where it is put.
    bool gravity_ = false;
    /// Create the recording ad manager before the mission starts.
    bool withAds_ = true;
    /// Scene values set on the controller before its start step.
    std::function<void(GameManager&)> beforeStart_;

    /// A fresh engine and scene for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    /// Builds the scene with the controller, runs its creation step and the first frame
    /// (start step). Saved keys meant for the start must be written before.
    GameManager& StartMission();
    /// Same, with "CurrentLevel" (and "Player No" when given) stored first.
    GameManager& StartLevel(int level, int playerNo = 0);

    GameManager& Gm() { return *gm_; }
    GameObject& Plane() { return *gm_->CurrentPlane; }
    parkPlane& Park();
    FlightController& Flight();
    Rigidbody& Body();
    CheckPoint* Chain();

    /// What the instruction banner says, and whether it (and its indicator) is shown.
    std::string Banner() const;
    bool BannerShown() const;
    bool IndicatorShown() const;
    /// Index of the star display shown (0..2), -1 for none, -2 for more than one.
    int StarShown() const;
    static bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }

    /// A plain object with a tag, for the aircraft to touch.
    static GameObject& Tagged(const std::string& name, const std::string& tag);

    RecordingAds* ads_ = nullptr;
    GameManager* gm_ = nullptr;
    AnimatedText* banner_ = nullptr;
    GameObject* indicator_ = nullptr;
    /// Aircraft templates built, by index, and how many of each were made.
    std::vector<int> planesMade_;
    int splashes_ = 0;
};

}  // namespace bv::test
