/*
 * Steps the engine frame by frame and checks which scene is active and which objects are live,
 * awake and drawn after each load. SetUp installs a three-entry build list whose functions create
 * a root with a Marker and, for entries 0 and 1, a Manager; several tests swap in a list of their
 * own. A request made through SceneManager takes effect in a later Frames call, so the tests
 * request, step, then look. Manager::instance and Marker::awakes are static and outlive a test, so
 * SetUp clears them before anything is loaded.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderables.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// A process-wide manager: the first one survives loads, a later copy removes itself.
class Manager : public Behaviour {
public:
    static inline Ref<Manager> instance;
    void Awake() override {
        // A copy that wakes while another instance is held destroys its own object and returns
        // early, so it neither overwrites the reference nor marks itself as surviving.
        if (instance && instance.Get() != this) {
            GameObject::Destroy(GetGameObject());
            return;
        }
        instance = this;
        GameObject::DontDestroyOnLoad(GetGameObject());
    }
};

class Marker : public Behaviour {
public:
    // Shared by all Marker objects, so tests compare totals or differences rather than asking one
    // object.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up must come first: engine_ is used at the end of this method.
        EngineTest::SetUp();
        Manager::instance.Reset();
        Marker::awakes = 0;
        auto build = [](const char* rootName, bool withManager) {
            // Captured by value because the returned function runs later, when the scene is built,
            // after this call's parameters are gone. The name is a string literal, so the copied
            // pointer stays valid.
            return [=](Scene&) {
                GameObject* root = GameObject::Create(rootName);
                root->AddComponent<Marker>();
                if (withManager) GameObject::Create("manager")->AddComponent<Manager>();
            };
        };
        // The number and the name both identify an entry: the tests load by either one.
        engine_->SetBuildList({{0, "splash", build("splash-root", true)},
                               {1, "menu", build("menu-root", true)},
                               {2, "Level 1", build("level-root", false)}});
    }
    std::string ActiveName() { return engine_->ActiveScene()->Name(); }
};

TEST_F(SceneTest, ImmediateLoadHappensAtTheStartOfTheNextFrame) {
    SceneManager::LoadScene(0);
    // The call only queues the load; nothing is built before the next frame.
    EXPECT_EQ(GameObject::Find("splash-root"), nullptr);
    Frames(1);
    EXPECT_EQ(ActiveName(), "splash");
    EXPECT_NE(GameObject::Find("splash-root"), nullptr);
    SceneManager::LoadScene("Level 1");
    Frames(1);
    EXPECT_EQ(ActiveName(), "Level 1");
    EXPECT_EQ(GameObject::Find("splash-root"), nullptr);
    // Loaded by name, the scene still reports the index of its entry.
    EXPECT_EQ(engine_->ActiveScene()->BuildIndex(), 2);
}

TEST_F(SceneTest, UnknownSceneIsALoggedErrorAndNothingChanges) {
    SceneManager::LoadScene(0);
    Frames(1);
    // The list has indices 0 to 2, so 9 and 7 are unknown, as is a name that differs only in case.
    // That makes three refused requests and three log lines.
    SceneManager::LoadScene(9);
    SceneManager::LoadScene("level 1");  // names are exact
    // A refused background request still returns an operation that can be used; allowing
    // activation does not make it finish.
    auto op = SceneManager::LoadSceneAsync(7);
    op->allowSceneActivation = true;
    Frames(3);
    EXPECT_EQ(ActiveName(), "splash");
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(log_->CountContaining("not in the build list"), 3);
}

TEST_F(SceneTest, SurvivingSingletonAndItsLaterDuplicate) {
    SceneManager::LoadScene(0);
    Frames(1);
    // Kept as a raw pointer so that the check after the second load compares identity: the same
    // object, not merely some manager.
    Manager* first = Manager::instance.Get();
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_EQ(ActiveName(), "menu");
    EXPECT_EQ(Manager::instance.Get(), first);
    // Exactly one manager object is left: the menu's copy removed itself.
    int managers = 0;
    engine_->ForEachLiveRoot([&](GameObject& r) {
        managers += r.Name() == "manager";
        return true;
    });
    EXPECT_EQ(managers, 1);
}

// Background load held until allowed: both orders, and the same frame.
struct AsyncCase {
    // Used as the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    int allowAfterFrames;  // frames run before activation is allowed (-1: allowed at once)
};

class AsyncLoadTest : public SceneTest, public ::testing::WithParamInterface<AsyncCase> {};

TEST_P(AsyncLoadTest, HeldUntilAllowedThenReplacesTheScene) {
    SceneManager::LoadScene(1);
    Frames(1);
    auto op = SceneManager::LoadSceneAsync(2);
    int allowAfter = GetParam().allowAfterFrames;
    // With -1 the permission is given before any frame has run, and neither the loop nor the block
    // after it is entered.
    if (allowAfter < 0) op->allowSceneActivation = true;
    for (int i = 0; i < allowAfter; ++i) {
        Frames(1);
        EXPECT_EQ(ActiveName(), "menu");
        EXPECT_FALSE(op->IsDone());
        EXPECT_EQ(GameObject::Find("level-root"), nullptr);  // prepared, not live
    }
    if (allowAfter >= 0) {
        // Exact values are expected: 0 when no frame has run since the request, 0.9 once the scene
        // is prepared but held. The 5 case reaches 0.9 and stays there.
        EXPECT_EQ(op->Progress(), allowAfter > 0 ? 0.9f : 0.0f);
        op->allowSceneActivation = true;
    }
    // Taken right before the activating frame. The menu's Marker is already counted, so a
    // difference of 1 can only be the new root's.
    int awakesBefore = Marker::awakes;
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(ActiveName(), "Level 1");
    EXPECT_NE(GameObject::Find("level-root"), nullptr);
    EXPECT_EQ(Marker::awakes, awakesBefore + 1);  // woken on activation, once
}

// The first two cases run no frame between request and permission; the second also reads the
// progress in between. The third holds the prepared scene for five frames.
INSTANTIATE_TEST_SUITE_P(Orders, AsyncLoadTest,
                         ::testing::Values(AsyncCase{"AllowedBeforeReady", -1},
                                           AsyncCase{"AllowedSameFrameAsRequest", 0},
                                           AsyncCase{"ReadyLongBeforeAllowed", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, ImmediateLoadWhileABackgroundLoadIsHeldWins) {
    SceneManager::LoadScene(1);
    Frames(1);
    auto op = SceneManager::LoadSceneAsync(2);
    Frames(2);
    SceneManager::LoadScene(0);
    // Permission arrives after the immediate request but before any frame. The immediate load
    // still wins, and the background operation stays unfinished.
    op->allowSceneActivation = true;
    Frames(2);
    EXPECT_EQ(ActiveName(), "splash");
    EXPECT_FALSE(op->IsDone());
}

/// A camera looking at a box under a sun.
void CameraBoxAndSun(const char* prefix) {
    // The prefix goes into each object's name, so a list of names shows which scene an object came
    // from.
    GameObject* cam = GameObject::Create(std::string(prefix) + " camera");
    cam->AddComponent<Camera>();
    // Moved ten units back along z so that the box, left where it was created, is in view.
    cam->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    GameObject* box = GameObject::Create(std::string(prefix) + " box");
    box->AddComponent<MeshRenderer>(MeshBuilders::Box({1.0f, 1.0f, 1.0f}),
                                    Material::Create(ShaderKind::Lit, Color::White()));
    GameObject::Create(std::string(prefix) + " sun")->AddComponent<Light>(LightType::Directional);
}

TEST_F(SceneTest, AHeldSceneIsNotDrawnOverTheRunningOne) {
    engine_->SetBuildList({{1, "menu", [](Scene&) { CameraBoxAndSun("menu"); }},
                           {2, "Level 1", [](Scene&) { CameraBoxAndSun("level"); }}});
    SceneManager::LoadScene(1);
    Frames(1);
    auto op = SceneManager::LoadSceneAsync(2);
    // What the client asks each frame: the cameras, what each one sees, the sun.
    auto drawn = [] {
        // The order is fixed: a camera, then what it sees, and the sun last. The expected lists
        // rely on it, and an object leaking in from the held scene would show as an extra name.
        std::vector<std::string> names;
        std::vector<Camera*> cams;
        Renderables::Cameras(cams);
        std::vector<VisibleRenderer> seen;
        for (Camera* c : cams) {
            names.push_back(c->GetGameObject()->Name());
            Renderables::Visible(*c, {}, seen);
            for (const VisibleRenderer& v : seen)
                names.push_back(v.renderer->GetGameObject()->Name());
        }
        if (Light* sun = RenderSettings::SunOrFirstDirectional(RenderSettings::Current()))
            names.push_back(sun->GetGameObject()->Name());
        return names;
    };
    Frames(3);
    // An assertion, because the checks below mean something only while the second scene is fully
    // prepared and waiting.
    ASSERT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"menu camera", "menu box", "menu sun"}));
    EXPECT_EQ(Camera::Main()->GetGameObject()->Name(), "menu camera");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"level camera", "level box", "level sun"}));
}

TEST_F(SceneTest, EveryRootWakesWhenOneMovesItselfOutOfTheSceneInAwake) {
    // The manager is the scene's first root and leaves it for the survivors in its Awake;
    // the roots after it must still wake, after an immediate and after a background load.
    auto build = [](const char* rootName) {
        return [=](Scene&) {
            GameObject::Create("manager")->AddComponent<Manager>();
            GameObject::Create(rootName)->AddComponent<Marker>();
            GameObject::Create("second")->AddComponent<Marker>();
        };
    };
    engine_->SetBuildList({{0, "splash", build("splash-root")}, {1, "menu", build("menu-root")}});
    SceneManager::LoadScene(0);
    Frames(1);
    // The root and "second" carry a Marker, the manager does not, so one scene adds 2.
    EXPECT_EQ(Marker::awakes, 2);
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = true;
    // The menu's manager finds the splash one still held, so its Awake destroys it instead of
    // moving it. The two roots after it must wake all the same, giving 2 + 2 = 4.
    Frames(2);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(Marker::awakes, 4);
}

// Looks around and leaves something behind when its scene ends.
class Litterer : public Behaviour {
public:
    static inline int found = 0;
    // Runs while the old scene is ending and counts a sighting of the next scene's root, so the
    // total stays 0 only if that root does not exist yet.
    void OnDisable() override { found += GameObject::Find("menu-root") != nullptr; }
    // Creates an object at the last moment of the scene; its Marker would raise the count if the
    // object ever woke.
    void OnDestroy() override { GameObject::Create("litter")->AddComponent<Marker>(); }
};

TEST_F(SceneTest, ObjectsMadeWhileTheOldSceneEndsGoWithIt) {
    engine_->SetBuildList(
        {{0, "splash", [](Scene&) { GameObject::Create("a")->AddComponent<Litterer>(); }},
         {1, "menu", [](Scene&) { GameObject::Create("menu-root"); }}});
    // SetUp does not clear this counter, so the test does.
    Litterer::found = 0;
    SceneManager::LoadScene(0);
    Frames(1);
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_EQ(ActiveName(), "menu");
    EXPECT_EQ(Litterer::found, 0);  // the next scene is not built yet
    EXPECT_EQ(GameObject::Find("litter"), nullptr);
    // Neither scene in this list has a Marker of its own, so 0 means the litter did not wake.
    EXPECT_EQ(Marker::awakes, 0);
    // The same when the engine itself ends.
    GameObject::Create("b")->AddComponent<Litterer>();
    // Ends the engine with a live Litterer in it. No expectation follows: the test passes by
    // getting through the shutdown.
    engine_.reset();
}

TEST_F(SceneTest, AnObjectMarkedToSurviveWhileItsSceneIsBuiltStillWakes) {
    auto build = [](const char* rootName) {
        return [=](Scene&) {
            // Marked as surviving inside the build function, before the scene is live, so it
            // leaves the scene without having been woken.
            GameObject* kept = GameObject::Create(std::string(rootName) + "-kept");
            kept->AddComponent<Marker>();
            GameObject::DontDestroyOnLoad(kept);
            GameObject::Create(rootName)->AddComponent<Marker>();
        };
    };
    engine_->SetBuildList({{0, "splash", build("splash-root")}, {1, "menu", build("menu-root")}});
    SceneManager::LoadScene(0);
    Frames(1);
    // One for the kept object and one for the root.
    EXPECT_EQ(Marker::awakes, 2);
    EXPECT_NE(GameObject::Find("splash-root-kept"), nullptr);
    auto op = SceneManager::LoadSceneAsync(1);
    Frames(3);
    // Held in the background: nothing of it is live yet, the marked object included.
    EXPECT_EQ(Marker::awakes, 2);
    EXPECT_EQ(GameObject::Find("menu-root-kept"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(Marker::awakes, 4);
    // The first scene's kept object is still there after its scene was replaced, next to the new
    // one.
    EXPECT_NE(GameObject::Find("splash-root-kept"), nullptr);
    EXPECT_NE(GameObject::Find("menu-root-kept"), nullptr);
}

}  // namespace
}  // namespace bv::test
