/*
 * Checks which renderers and cameras are picked for drawing, and where a camera puts points on the
 * screen. The culling tests place boxes around a camera and ask through a helper that returns
 * sorted names, so expected lists are alphabetical and say nothing about draw order. Static
 * scenery has a query of its own, whose result is boiled down to a digest. Changes to objects show
 * in the next query without a frame in between; destroying objects and loading scenes need frames
 * to take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/render/camera.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/renderables.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class RenderablesTest : public EngineTest {
protected:
    // Every cube shares one mesh but gets its own material, so changing the geometry of the shared
    // mesh would change all of them.
    GameObject* Cube(const char* name, Vector3 at, int layer) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        go->SetLayer(layer);
        go->AddComponent<MeshRenderer>(box_, Material::Create());
        return go;
    }
    Camera* MakeCamera(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        return go->AddComponent<Camera>();
    }
    // The full result stays in visible_ until the next call, so a test can look at distances after
    // checking the names.
    std::vector<std::string> Seen(const Camera& cam, CullOptions options = {}) {
        Renderables::Visible(cam, options, visible_);
        std::vector<std::string> names;
        for (const VisibleRenderer& v : visible_)
            names.push_back(v.renderer->GetGameObject()->Name());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Sides are 1 long, so an unscaled cube's near face is half a unit closer than its position.
    std::shared_ptr<Mesh> box_ = MeshBuilders::Box();
    std::vector<VisibleRenderer> visible_;
};

using Names = std::vector<std::string>;

TEST_F(RenderablesTest, CullingMaskAndPerLayerDistances) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    Cube("near0", {0, 0, 10}, 0);
    Cube("far0", {0, 0, 500}, 0);
    Cube("near8", {0, 0, 20}, 8);
    Cube("far8", {0, 0, 150}, 8);
    Cube("beyondFar", {0, 0, 1200}, 0);
    Cube("behind", {0, 0, -20}, 0);

    // The far plane drops "beyondFar" and the view volume drops "behind".
    EXPECT_EQ(Seen(*cam), (Names{"far0", "far8", "near0", "near8"}));

    // The mask has one bit for each layer; bit 8 alone shuts out layer 0.
    cam->SetCullingMask(1u << 8);
    EXPECT_EQ(Seen(*cam), (Names{"far8", "near8"}));

    // Layer 8 only out to 100; layer 0 keeps the far plane (distance 0).
    std::array<float, 32> d{};
    d[8] = 100.0f;
    cam->SetLayerCullDistances(d);
    cam->SetCullingMask(Camera::kEverything);
    // The near face of "far8" is at 149.5, past its layer's 100; that of "near8" is at 19.5.
    EXPECT_EQ(Seen(*cam), (Names{"far0", "near0", "near8"}));

    // The quality level's draw distance scales both the far plane and layer distances.
    CullOptions shorter;
    shorter.distanceScale = 0.25f;
    // Layer 8 now ends at 100 * 0.25 = 25, which still holds "near8" at 19.5. "far0" falls to the
    // scaled far plane.
    EXPECT_EQ(Seen(*cam, shorter), (Names{"near0", "near8"}));

    // Shadow casters ask without the view volume: the cube behind comes back.
    CullOptions all;
    all.frustum = false;
    // Distance limits hold without the view volume: "beyondFar" and "far8" stay out.
    EXPECT_EQ(Seen(*cam, all), (Names{"behind", "far0", "near0", "near8"}));
}

TEST_F(RenderablesTest, WhatLiesWhollyInTheFogIsLeftOutButTheSky) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    // At 500.5 - 0.5 = 500 the face is exactly on the limit, which still counts as visible; the
    // next cube starts at 500.1.
    Cube("edge", {0, 0, 500.5f}, 0);    // its near face is at the fog's end
    Cube("beyond", {1, 0, 500.6f}, 0);  // wholly past it
    GameObject* wide = Cube("wide", {0, 0, 700}, 0);
    // The box spans 700 - 200.5 = 499.5 to 900.5, so its centre is far past the limit but its near
    // face is not.
    wide->GetTransform().SetLocalScale({1, 1, 401});  // reaches back into the fog
    // The material's shader kind is what exempts it from the fog limit; its distance alone would
    // drop it.
    Cube("sky", {0, 2, 600}, 0)
        ->GetComponent<MeshRenderer>()
        ->SetMaterial(Material::Create(ShaderKind::Sky));
    // The fog thickens with depth along the view, not distance: off to the side, farther
    // than the fog's end but not as deep, is in thinner fog.
    Cube("aside", {400, 0, 300}, 0);
    CullOptions fog;
    fog.fogLimit = 500.0f;
    fog.frustum = false;
    EXPECT_EQ(Seen(*cam, fog), (Names{"aside", "edge", "sky", "wide"}));
    // An infinite limit switches the fog test off. That "beyond" returns shows the fog, not the
    // far plane, had removed it.
    fog.fogLimit = INFINITY;
    EXPECT_EQ(Seen(*cam, fog), (Names{"aside", "beyond", "edge", "sky", "wide"}));
}

TEST_F(RenderablesTest, DistanceIsToTheNearestPointOfTheBox) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    GameObject* wide = Cube("wide", {0, 0, 150}, 3);
    wide->GetTransform().SetLocalScale({1, 1, 120});  // reaches back to z = 90
    std::array<float, 32> d{};
    // The limit lies between the near face at 90 and the centre at 150, so measuring to the centre
    // would lose the box.
    d[3] = 100.0f;
    cam->SetLayerCullDistances(d);
    EXPECT_EQ(Seen(*cam), (Names{"wide"}));
    ASSERT_EQ(visible_.size(), 1u);
    // The stored distance is squared, about 8100; a tolerance of 1 there is less than 0.01 in
    // plain distance.
    EXPECT_NEAR(visible_[0].sqrDistance, 90.0f * 90.0f, 1.0f);
}

TEST_F(RenderablesTest, DisabledRenderersInactiveObjectsAndMissingMeshesAreSkipped) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    Cube("shown", {0, 0, 10}, 0);
    Cube("disabled", {1, 0, 10}, 0)->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = Cube("child", {2, 0, 10}, 0);
    // The child's own active flag is never touched: it is hidden through its parent and comes back
    // with it.
    child->SetParent(parent);
    parent->SetActive(false);
    Cube("noMesh", {3, 0, 10}, 0)->GetComponent<MeshRenderer>()->SetMesh(nullptr);
    EXPECT_EQ(Seen(*cam), (Names{"shown"}));
    parent->SetActive(true);
    EXPECT_EQ(Seen(*cam), (Names{"child", "shown"}));
}

// The static scenery a map keeps in a picture: listed wherever it lies, kept apart from what
// moves, and its digest changes with anything that changes the picture.
TEST_F(RenderablesTest, StaticsAreListedApartAndTheirDigestFollowsEveryChange) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    // Only layer 0 passes, which keeps "otherLayer" out until the last change moves it there.
    cam->SetCullingMask(1u);
    GameObject* a = Cube("a", {0, 0, 10}, 0);
    GameObject* far = Cube("far", {0, 0, -5000}, 0);  // behind and past the far plane
    GameObject* other = Cube("otherLayer", {0, 0, 10}, 3);
    Cube("moving", {1, 0, 10}, 0);
    for (GameObject* go : {a, far, other}) go->GetComponent<MeshRenderer>()->SetStatic(true);
    std::vector<VisibleRenderer> statics;
    // Each call refills the list as well, so the names read below come from the first call.
    const auto digest = [&] {
        Renderables::Statics(*cam, statics);
        return Renderables::Digest(statics);
    };
    const uint64_t first = digest();
    Names listed;
    for (const VisibleRenderer& v : statics) listed.push_back(v.renderer->GetGameObject()->Name());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Names{"a", "far"}));
    CullOptions skip;
    // With statics skipped, the ordinary query leaves just what moves, so nothing is in both
    // lists.
    skip.skipStatic = true;
    EXPECT_EQ(Seen(*cam, skip), (Names{"moving"}));

    // An unchanged scene must give the same digest again, or a difference would prove nothing.
    EXPECT_EQ(digest(), first);
    GameObject::Find("moving")->GetTransform().SetPosition({5, 0, 10});
    EXPECT_EQ(digest(), first) << "what moves is not in it";
    MeshRenderer* r = a->GetComponent<MeshRenderer>();
    // The changes run in this order and pile up; only the active flag is put back after each.
    const std::function<void()> changes[] = {
        [&] {
            a->GetTransform().SetPosition({0, 1, 10});
        },
        [&] { a->SetActive(false); },
        [&] { r->SetMaterial(Material::Create()); },
        [&] {
            r->SetMesh(MeshBuilders::Box({2, 2, 2}));
        },
        [&] {
            // The change before gave this renderer a mesh of its own, so the triangle does not
            // reach the box the other cubes share.
            r->GetMesh()->SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
        },
        [&] { other->SetLayer(0); },
    };
    uint64_t before = digest();
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        const uint64_t now = digest();
        EXPECT_NE(now, before) << "change " << i;
        before = now;
        // An inactive object is not listed, so later changes to it would go unseen. Turning it
        // back on alters the digest too, hence the fresh one below.
        a->SetActive(true);
        before = digest();
    }
}

TEST_F(RenderablesTest, CamerasDrawByDepthAndMainPrefersTheTaggedOne) {
    Camera* first = MakeCamera("first", {});
    Camera* sky = MakeCamera("sky", {});
    sky->SetDepth(-10.0f);
    Camera* tagged = MakeCamera("tagged", {});
    tagged->SetDepth(5.0f);

    // With no tag set, the lower depth of "sky" does not make it the main camera.
    EXPECT_EQ(Camera::Main(), first);
    tagged->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    // A disabled camera loses the role even with the tag.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    tagged->SetEnabled(true);

    std::vector<Camera*> order;
    Renderables::Cameras(order);
    // Lowest depth first: -10, the default, then 5.
    EXPECT_EQ(order, (std::vector<Camera*>{sky, first, tagged}));
    first->GetGameObject()->SetActive(false);
    Renderables::Cameras(order);
    EXPECT_EQ(order, (std::vector<Camera*>{sky, tagged}));

    GameObject::Destroy(sky->GetGameObject());
    // Destruction takes effect at the end of a frame, so one must pass before asking again.
    Frames(1);
    Renderables::Cameras(order);
    EXPECT_EQ(order, (std::vector<Camera*>{tagged}));
}

TEST_F(RenderablesTest, ACameraOfASceneHeldInTheBackgroundNeitherDrawsNorIsMain) {
    // The level's camera carries the main tag, so it would win at once if a held scene counted.
    engine_->SetBuildList({{0, "menu", [this](Scene&) { MakeCamera("menu cam", {}); }},
                           {1, "level", [this](Scene&) {
                                MakeCamera("level cam", {})->GetGameObject()->SetTag("MainCamera");
                            }}});
    SceneManager::LoadScene(0);
    Frames(1);
    auto held = SceneManager::LoadSceneAsync(1);
    Frames(2);
    std::vector<Camera*> order;
    Renderables::Cameras(order);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0]->GetGameObject()->Name(), "menu cam");
    EXPECT_EQ(Camera::Main(), order[0]);
    held->allowSceneActivation = true;
    Frames(1);
    Renderables::Cameras(order);
    ASSERT_EQ(order.size(), 1u);
    // The menu's camera went with its scene, leaving one camera in the list.
    EXPECT_EQ(order[0]->GetGameObject()->Name(), "level cam");
}

TEST_F(RenderablesTest, CameraMatricesPutWhatIsAheadInFront) {
    Camera* cam = MakeCamera("cam", {0, 10, 0});
    // Eye and target are both at height 10, so the view is level and the target lands in the
    // middle of the screen.
    cam->GetGameObject()->GetTransform().LookAt({0, 10, 50});
    const float aspect = cam->Aspect(1280, 720);
    EXPECT_NEAR(aspect, 16.0f / 9.0f, 1e-5f);
    Vector3 ahead = cam->WorldToViewportPoint({0, 10, 50}, aspect);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    // The z of a viewport point is the distance ahead in world units, not a depth from 0 to 1.
    EXPECT_NEAR(ahead.z, 50.0f, 1e-3f);
    // Right in the world is right on screen, up is up.
    EXPECT_GT(cam->WorldToViewportPoint({5, 10, 50}, aspect).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint({0, 15, 50}, aspect).y, 0.5f);

    // A render target decides the aspect, not the window.
    cam->SetTargetTexture(Texture::CreateRenderTexture(256, 128));
    // 256 / 128 = 2, whatever window size is passed in.
    EXPECT_NEAR(cam->Aspect(1280, 720), 2.0f, 1e-6f);
}

}  // namespace
}  // namespace bv::test
