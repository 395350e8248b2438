/*
 * Checks the order in which the engine calls a behaviour's steps, and when creation, activation,
 * destruction and saved settings take effect. Recorders append "name:step" to a list owned by the
 * fixture, reached through a global pointer, and each test runs some frames, takes the list and
 * compares it. Taking empties the list, so every comparison covers just the events since the one
 * before. Many expectations depend on the frame length of 1/60 s against the fixed step of 0.02 s,
 * so adding or removing a frame shifts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/time/routine.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// Behaviours have no link to the fixture, so they log through this. It is null outside a
// LifecycleTest, and a Recorder must not run there.
std::vector<std::string>* gEvents = nullptr;

void Record(const std::string& who, const char* what) { gEvents->push_back(who + ":" + what); }

// Counts every lifecycle step it meets, tagged with its object's name.
class Recorder : public Behaviour {
public:
    std::string Who() const { return GetGameObject()->Name(); }
    void Awake() override { Record(Who(), "awake"); }
    void OnEnable() override { Record(Who(), "enable"); }
    void Start() override {
        Record(Who(), "start");
        // Started once per object, so "endofframe" shows up in the first frame only.
        StartRoutine(AtEndOfFrame());
    }
    void FixedUpdate() override { Record(Who(), "fixed"); }
    void Update() override {
        Record(Who(), "update");
        if (spawnInUpdate) {
            // Cleared before the spawn so that only one object is made; the new Recorder has its
            // own flag, which is false.
            spawnInUpdate = false;
            GameObject::Create("spawned")->AddComponent<Recorder>();
        }
    }
    void LateUpdate() override { Record(Who(), "late"); }
    void OnDisable() override { Record(Who(), "disable"); }
    void OnDestroy() override { Record(Who(), "destroy"); }

    Routine AtEndOfFrame() {
        co_await EndOfFrame();
        Record(Who(), "endofframe");
    }

    bool spawnInUpdate = false;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gEvents = &events_;
    }
    void TearDown() override {
        // The engine goes first: a Recorder that is disabled or destroyed during its teardown
        // still needs the list.
        EngineTest::TearDown();
        gEvents = nullptr;
    }
    // Swaps the events out and leaves an empty list for the next check.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events_);
        return out;
    }
    std::vector<std::string> events_;
};

TEST_F(LifecycleTest, FirstFramesRunEveryStepInOrder) {
    // Three frames of 1/60 s: the first fixed step (0.02 s) falls due in frame 2.
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:awake", "a:enable"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:update", "a:late", "a:endofframe"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:fixed", "a:update", "a:late"}));
    GameObject::Destroy(a->GetGameObject());
    EXPECT_TRUE(Take().empty());  // nothing happens until the end of the frame
    // Destruction is put off to the end of the frame, so the object still gets all its steps once
    // more. At 3/60 = 0.05 s the second fixed step (0.04 s) has fallen due.
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:fixed", "a:update", "a:late", "a:disable",
                                                "a:destroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringFrameStartsBeforeItsFirstFrameStep) {
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    a->spawnInUpdate = true;
    Take();
    Frames(1);
    auto first = Take();
    // The spawned object wakes at once, but its first frame step waits for the next frame.
    EXPECT_EQ(first, (std::vector<std::string>{"a:start", "a:update", "spawned:awake",
                                               "spawned:enable", "a:late", "a:endofframe"}));
    Frames(1);
    auto second = Take();
    // Index of an event, or the list's size when it is missing; hence the check below that the
    // start is there at all. Only the spawned object's own order is tested, not how it mixes with
    // a's.
    auto pos = [&](const std::string& e) {
        return std::find(second.begin(), second.end(), e) - second.begin();
    };
    ASSERT_LT(pos("spawned:start"), static_cast<long>(second.size()));
    EXPECT_LT(pos("spawned:start"), pos("spawned:update"));
}

// Adding a component under an inactive parent does not wake it, though the child itself was never
// switched off. Switching the parent off later only disables it.
TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:awake", "c:enable"}));
    Frames(1);
    EXPECT_EQ(Take().front(), "c:start");
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:disable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsStepsButKeepsItsObject) {
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    Frames(1);
    Take();
    a->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:disable"}));
    a->SetEnabled(true);
    Frames(1);
    // No second awake or start. This is the fifth frame, at 0.083 s, where the fourth fixed step
    // (0.08 s) falls due.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:enable", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, TemplateWakesWholeTreeAfterItIsBuilt) {
    Template recipe = [] {
        GameObject* root = GameObject::Create("root");
        root->AddComponent<Recorder>();
        GameObject::Create("kid", root)->AddComponent<Recorder>();
        return root;
    };
    GameObject* made = GameObject::Instantiate(recipe, {1, 2, 3}, Quaternion::Identity());
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"root:awake", "root:enable", "kid:awake", "kid:enable"}));
    // The kid sits at its parent's origin, so its world position is the one given to the root.
    EXPECT_EQ(made->Child(0)->GetTransform().Position(), (Vector3{1, 2, 3}));
}

TEST_F(LifecycleTest, RefsReadEmptyOnceDestroyed) {
    GameObject* go = GameObject::Create("x");
    GameObject* kid = GameObject::Create("kid", go);
    auto* r = kid->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> comp(r);
    // Destroying the parent takes the kid and its component along, so both refs must empty.
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(GameObject::Find("x"), nullptr);
}

TEST_F(LifecycleTest, FindByTagAndChildren) {
    GameObject* a = GameObject::Create("a");
    a->SetTag("box");
    GameObject* b = GameObject::Create("b", a);
    b->SetTag("box");
    GameObject* hidden = GameObject::Create("h");
    hidden->SetTag("box");
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("box"), a);
    // The inactive object has the tag too but is not counted.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("box").size(), 2u);
    EXPECT_EQ(a->Child(0), b);
    EXPECT_EQ(a->Child(1), nullptr);
    EXPECT_EQ(a->FindChild("b"), b);
    b->AddComponent<Recorder>();
    EXPECT_NE(a->GetComponentInChildren<Recorder>(), nullptr);
    // Out of range: the layer keeps its old value and a message is logged.
    a->SetLayer(40);
    EXPECT_EQ(a->Layer(), 0);
    EXPECT_EQ(log_->CountContaining("layer must be between 0 and 31"), 1);
}

// Writes settings from the frame step, a delayed call and its own destruction.
class Saver : public Behaviour {
public:
    void Update() override { Prefs::SetInt("frame", Prefs::GetInt("frame", 0) + 1); }
    void Later() { Prefs::SetFloat("later", 2.5f); }
    void OnDestroy() override { Prefs::SetInt("gone", 1); }
};

TEST_F(LifecycleTest, SettingsWrittenInAFrameAreOnDiskWhenItEnds) {
    // Opens a new store on the same directory for each read, so it sees what is on disk and not
    // the engine's values in memory. -1 stands for a missing key.
    auto onDisk = [&](const char* key) { return PrefsStore(dataDir_).GetInt(key, -1); };
    Saver* s = GameObject::Create("saver")->AddComponent<Saver>();
    // Three frames make 0.05 s, too early; the fourth reaches 0.067 s.
    s->Invoke(&Saver::Later, 0.06f);
    Frames(1);
    EXPECT_EQ(onDisk("frame"), 1);
    Frames(2);
    EXPECT_EQ(onDisk("frame"), 3);
    EXPECT_EQ(PrefsStore(dataDir_).GetFloat("later", -1.0f), -1.0f);
    Frames(1);  // the delayed call falls due in the fourth frame
    EXPECT_EQ(PrefsStore(dataDir_).GetFloat("later", -1.0f), 2.5f);
    GameObject::Destroy(s->GetGameObject());
    // The doomed object still updates in this fifth frame, then writes "gone" as it is destroyed.
    // Both values must be on disk, so saving has to come after destruction.
    Frames(1);
    EXPECT_EQ(onDisk("gone"), 1);
    EXPECT_EQ(onDisk("frame"), 5);
}

// Leaves its parent for the scene's top level as soon as it wakes.
class Leaver : public Behaviour {
public:
    void Awake() override { GetGameObject()->SetParent(nullptr); }
};

// The leaver drops out of the root's children while the tree is being woken, which moves the kid
// from index 1 to 0. A plain walk by index would then step over it.
TEST_F(LifecycleTest, AChildLeavingItsParentInAwakeDoesNotKeepItsSiblingAsleep) {
    Template recipe = [] {
        GameObject* root = GameObject::Create("root");
        GameObject::Create("leaver", root)->AddComponent<Leaver>();
        GameObject::Create("kid", root)->AddComponent<Recorder>();
        return root;
    };
    GameObject* made = GameObject::Instantiate(recipe);
    EXPECT_EQ(Take(), (std::vector<std::string>{"kid:awake", "kid:enable"}));
    EXPECT_EQ(made->ChildCount(), 1);
    EXPECT_NE(GameObject::Find("leaver"), nullptr);
}

}  // namespace
}  // namespace bv::test
