/*
 * Runs the real menu scene in a test engine, where the gameplay and intro scenes are bare roots
 * that count how often they are built. A test picks a build list and adds the recording services
 * if it needs them, then opens the menu and waits out the cover before pressing anything. The
 * build counts and the start hook are static, so SetUp clears them to keep one test from leaking
 * into the next.
 */
#include "menus/menu_fixture.h"

#include "mission/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/scene.h"
#include "scenes/menu_scene.h"
#include "state/scene_list.h"

namespace bv::test {
namespace {

/// Calls the test's hook in its start step, which comes before the menu controller's.
class FirstFrameHook : public Behaviour {
public:
    // The hook is read when the step runs, so a test may set it at any time after SetUp and before
    // OpenMenu.
    void Start() override {
        if (MenuTest::beforeMenuStart) MenuTest::beforeMenuStart();
    }
};

}  // namespace

void MenuTest::SetUp() {
    EngineTest::SetUp();
    builds.clear();
    beforeMenuStart = nullptr;
    // Also static, so a value left by an earlier test would carry over.
    GameManager::check_level = false;
    UseBuildList(false);
}

void MenuTest::UseBuildList(bool intros) {
    auto stand = [](const std::string& name) {
        // The name is captured by value because the builder runs long after this function has
        // returned.
        return [name](Scene&) {
            ++builds[name];
            GameObject::Create(name + " root");
        };
    };
    std::vector<SceneEntry> list = {
        {scenes_list::kMainMenuIndex, std::string(scenes_list::kMainMenuName),
         [](Scene& scene) {
             // Created before the menu's own objects, so that its start step comes first.
             GameObject::Create("First Frame Hook")->AddComponent<FirstFrameHook>();
             scenes::BuildMenuScene(scene);
         }},
        {scenes_list::kGameplayIndex, std::string(scenes_list::kGameplayName),
         stand(std::string(scenes_list::kGameplayName))},
    };
    if (intros) {
        for (auto [index, name] :
             {std::pair{scenes_list::kCutSceneIndex, scenes_list::kCutSceneName},
              std::pair{scenes_list::kThunderStormIndex, scenes_list::kThunderStormName},
              std::pair{scenes_list::kRescueSceneIndex, scenes_list::kRescueSceneName}}) {
            list.push_back({index, std::string(name), stand(std::string(name))});
        }
    }
    engine_->SetBuildList(std::move(list));
}

void MenuTest::AddServices() {
    GameObject* go = GameObject::Create("Services");
    ads_ = go->AddComponent<RecordingAds>();
    promo_ = go->AddComponent<RecordingPromo>();
    // Opening the menu and playing a level both change the scene; without this the services would
    // go with the old one and leave ads_ and promo_ dangling.
    GameObject::DontDestroyOnLoad(go);
}

Vehicle_selection& MenuTest::OpenMenu() {
    engine_->LoadScene(scenes_list::kMainMenuIndex);
    Frames(1);
    return Vs();
}

// Also long enough for the gameplay load that begins at 1 s to become ready.
void MenuTest::PastCover() { RunSeconds(5.1); }

void MenuTest::BackKey() {
    auto& input = Input::System()->AddSource<ScriptedInput>();
    input.Tap(KeyCode::Escape);
    // The frame that sees it go down, and the one that sees it come up.
    Frames(2);
}

std::string MenuTest::ActiveScene() const {
    Scene* s = engine_->ActiveScene();
    return s ? s->Name() : "";
}

std::vector<int> MenuTest::ShownCars() {
    std::vector<int> shown;
    for (size_t i = 0; i < Vs().cars_in_garage.size(); ++i) {
        if (Shown(Vs().cars_in_garage[i])) shown.push_back(static_cast<int>(i));
    }
    return shown;
}

int MenuTest::Clicks() const {
    int n = 0;
    NullAudioDevice* rec = engine_->GetOrAddSystem<AudioSystem>().Recorder();
    // Counts by clip and volume, so a "Click" played at another volume is left out.
    for (const auto& s : rec->started) n += s.clip == "Click" && s.params.volume == 0.7f;
    return n;
}

}  // namespace bv::test
