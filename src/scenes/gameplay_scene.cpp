#include "scenes/gameplay_scene.h"

#include <string>

#include "mission/box_carrier.h"
#include "mission/game_manager.h"
#include "mission/mission_names.h"
#include "mission/objective_line.h"
#include "mission/opponent_marker.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/music_sting.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/rigs/chase_camera.h"
#include "platform/rigs/minimap.h"
#include "platform/scene/prepared.h"
#include "platform/ui/image.h"
#include "scenes/aircraft_templates.h"
#include "scenes/gameplay_parts.h"
#include "scenes/mission_templates.h"
#include "scenes/music_tracks.h"
#include "scenes/outdoor.h"
#include "scenes/sky_dome.h"
#include "scenes/ui_kit.h"
#include "scenes/world_builder.h"
#include "state/layers.h"
#include "state/level_table.h"
#include "world/level_music.h"
#include "world/real_sky.h"
#include "world/thunder_storm.h"

namespace bv::scenes {
namespace {

/// Degrees a second the clouds drift round.
constexpr float kSkyTurnSpeed = 0.6f;
constexpr float kSunIntensity = 1.1f;

/// The fair day's fog over the city, metres from the camera.
constexpr float kFogStart = 1400.0f;
constexpr float kFogEnd = 5200.0f;

/// The splash made where the aircraft hits the water. A copy is placed upright whatever the
/// template's root says, so the emitter that jets up is a child tilted on its own.
Template WaterSplash() {
    return [] {
        GameObject* go = GameObject::Create("Water Splash");
        GameObject* jet = GameObject::Create("Jet", go);
        jet->SetLayer(layers::kEffects);
        jet->GetTransform().SetLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        auto* ps = jet->AddComponent<ParticleSystem>();
        ParticleSettings& s = ps->Settings();
        s.loop = false;
        s.duration = 1.0f;
        s.rateOverTime = 0.0f;
        s.bursts = {{0.0f, 220}, {0.25f, 120}};
        s.startLifetime = 2.2f;
        s.startSpeed = 22.0f;
        s.startSize = 1.6f;
        s.endSizeScale = 2.5f;
        s.randomness = 0.5f;
        s.shapeAngle = 35.0f;
        s.shapeRadius = 4.0f;
        s.gravityModifier = 1.0f;
        s.startColor = Color::Rgb8(235, 245, 255, 230);
        s.endColor = Color::Rgb8(200, 225, 245, 0);
        s.simulationSpace = SimulationSpace::World;
        s.maxParticles = 400;
        s.randomSeed = 99u;
        return go;
    };
}

GameObject* MainCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag(mission::kPlayerCamTag);
    auto* cam = go->AddComponent<Camera>();
    cam->SetFieldOfView(62.0f);
    // Portrait screens keep the aircraft's wings in sight.
    cam->SetFitWidthAspect(4.0f / 3.0f);
    cam->SetNearClipPlane(0.5f);
    cam->SetFarClipPlane(7000.0f);
    cam->SetClearFlags(CameraClearFlags::Skybox);
    cam->SetDepth(0.0f);
    go->AddComponent<ChaseCamera>();
    go->GetTransform().SetPosition({-2700.0f, 20.0f, -700.0f});
    return go;
}

GameObject* CargoBox() {
    GameObject* box = GameObject::Create("Supply Box");
    box->SetTag(mission::kBoxTag);
    // A bright crate, seen under the belly in flight; small enough to stow in the hold.
    auto mat = Material::Create(ShaderKind::Lit, Color::Rgb8(235, 150, 40));
    const Vector3 size{1.4f, 1.1f, 1.6f};
    box->AddComponent<MeshRenderer>(MeshBuilders::Box(size), mat);
    auto* collider = box->AddComponent<BoxCollider>();
    collider->SetSize(size);
    collider->SetIsTrigger(true);
    auto* body = box->AddComponent<Rigidbody>();
    body->SetMass(200.0f);
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    box->AddComponent<BoxCarrier>();
    return box;
}

/// What the mission asks of the player, in a line for the mission banner.
std::string MissionDescription(int level) {
    using levels::Kind;
    const levels::LevelRow* row = levels::Find(level);
    std::string_view goal = "fly the route";
    switch (row ? row->kind : Kind::Landing) {
        case Kind::Landing:
            goal = "fly through the rings, then land slowly on the pad";
            break;
        case Kind::Race:
            goal = "fly through the rings to the finish gate";
            break;
        case Kind::Escort:
            goal = "stay close to the president's aircraft to the finish";
            break;
        case Kind::Chase:
            goal = "stay close to the terrorist's aircraft until it is caught";
            break;
        case Kind::Cargo:
            goal = "fly to the zone and drop the supplies";
            break;
        case Kind::Rescue:
            goal = "fly to the zone and release the water";
            break;
        case Kind::FreeFlight:
            goal = "fly freely; land on the pad to choose a level";
            break;
    }
    return "Mission " + std::to_string(level) + ": " + std::string(goal);
}

/// Made once per process on the preparation worker, while the first gameplay scene is
/// being built.
const Prepared<const MissionSounds*>& PreparedSounds() {
    static const Prepared<const MissionSounds*> sounds =
        Prepared<const MissionSounds*>::Start([] { return &Sounds(); });
    return sounds;
}

/// The HUD's and the panels' drawn pictures (each a few hundred microseconds to more than a
/// millisecond), likewise.
const Prepared<bool>& PreparedPictures() {
    static const Prepared<bool> pictures = Prepared<bool>::Start([] {
        for (auto* picture :
             {ui::Disc, ui::Ring, ui::Star, ui::Arrow, ui::ArrowLeft, ui::ArrowUp, ui::ArrowDown})
            picture();
        return true;
    });
    return pictures;
}

/// The fair and the storm's skies and the water's ripples (several milliseconds each to
/// paint), likewise.
const Prepared<bool>& PreparedSkies() {
    static const Prepared<bool> skies = Prepared<bool>::Start([] {
        SkyTexture(FairSky());
        SkyTexture(StormSky());
        WaterTexture();
        return true;
    });
    return skies;
}

}  // namespace

void PrepareGameplay() {
    WorldBuilder::PrepareCity();
    PreparedSounds();
    PreparedPictures();
    PreparedSkies();
}

SceneBuild BuildGameplayScene(Scene&) {
    // The slow data first: the worker makes it while the steps before it run.
    PrepareGameplay();
    const Prepared<const MissionSounds*>& sounds = PreparedSounds();
    const Prepared<bool>& pictures = PreparedPictures();
    const Prepared<bool>& skies = PreparedSkies();
    Light* sun = LightOutdoors(FairSky(), true, kFogStart, kFogEnd, kSunIntensity);
    co_await NextStep();
    WorldBuilder world(*co_await WorldBuilder::CityLayout());
    co_await world.BuildInSteps();
    co_await skies;
    DressWater(world.WaterMaterial());
    SenseZonesOnly();
    co_await NextStep();

    GameObject* camera = MainCamera();
    Camera* mainCamera = camera->GetComponent<Camera>();
    AddDetailCamera(*mainCamera);
    GameObject* splashMarker = GameObject::Create("Water Splash Point");
    splashMarker->SetTag(mission::kWaterSplashTag);
    CargoBox();

    GameObject* controller = GameObject::Create("GameManager");
    auto* audio = controller->AddComponent<AudioSource>();
    audio->SetPlayOnAwake(false);
    auto* gm = controller->AddComponent<GameManager>();
    controller->AddComponent<ObjectiveLine>();
    for (int i = 0; i < kAircraftCount; ++i) gm->Player.push_back(PlayerAircraft(i));
    gm->Missions = MissionTemplates();
    gm->MainCamera = camera;
    gm->WaterSplash = WaterSplash();
    const MissionSounds& clips = *co_await sounds;
    gm->button_sound = clips.click;
    gm->WinSound = clips.win;
    gm->FailSound = clips.fail;
    gm->CrashSound = clips.crash;
    gm->WaterSound = clips.water;
    for (int i = 0; i < 3; ++i) {
        GameObject* sheet = RainSheet(camera, i)->GetGameObject();
        sheet->SetActive(false);
        gm->rain[static_cast<size_t>(i)] = sheet;
    }
    GameObject* storm = GameObject::Create("Thunder Storm");
    auto* thunder = storm->AddComponent<ThunderStorm>();
    thunder->sun = sun;
    thunder->audio = audio;
    thunder->thunder = clips.thunder;
    thunder->stormSky = SkyTexture(StormSky());
    storm->SetActive(false);
    gm->thunder_storm = storm;
    const MusicTracks& music = Music();
    auto* levelMusic = GameObject::Create("Music Cue")->AddComponent<LevelMusic>();
    levelMusic->calm = music.calm;
    levelMusic->tense = music.tense;
    for (int level = levels::kFirstLevel; level <= levels::kLastLevel; ++level) {
        gm->MissionDescriptions.push_back(MissionDescription(level));
    }
    co_await NextStep();

    co_await pictures;
    GameObject* hudCanvas = ui::MakeCanvas("HUD Canvas", 0);
    BuildHud(*gm, hudCanvas);
    Minimap* map = Minimap::Build("MiniMap");
    // The map shows the world below, never the sky's dome.
    map->GetGameObject()->AddComponent<Camera>()->SetCullingMask(Camera::kEverything &
                                                                 ~(1u << layers::kSky));
    gm->MiniMap = map->GetGameObject()->Parent();
    map->defaultHeight = 900.0f;
    if (Image* display = map->Display()) {
        if (Canvas* own = display->GetGameObject()->GetComponentInParent<Canvas>())
            ui::ScaleAsLaidOut(*own);
        // A framed map in the top right corner, the pause button beside it.
        auto* rt = display->GetGameObject()->GetComponent<RectTransform>();
        rt->SetSizeDelta({300.0f, 300.0f});
        rt->SetAnchoredPosition({-36.0f, -28.0f});
        // The frame rings the map's edges only, and belongs to the map, so it goes with it
        // whenever the mission hides the map.
        Image* frame = ui::Panel("Map Frame", display->GetGameObject(),
                                 {ui::kCenter, {}, {320.0f, 320.0f}}, ui::palette::kPanel);
        frame->SetFrameWidth(10.0f);
        frame->SetRaycastTarget(false);
        GameObject* dot =
            ui::Rect("Aircraft Dot", display->GetGameObject(), {ui::kCenter, {}, {22.0f, 22.0f}});
        auto* d = dot->AddComponent<Image>();
        d->SetTexture(ui::Disc());
        d->SetColor(ui::palette::kAccent);
        d->SetRaycastTarget(false);
        // The other aircraft of the escort and chase levels, on the map.
        if (auto* marker = gm->GamePlay->GetComponent<OpponentMarker>()) {
            GameObject* opponent = ui::Rect("Opponent Dot", display->GetGameObject(),
                                            {ui::kCenter, {}, {26.0f, 26.0f}});
            auto* o = opponent->AddComponent<Image>();
            o->SetTexture(ui::Disc());
            o->SetColor(ui::palette::kBad);
            o->SetRaycastTarget(false);
            opponent->SetActive(false);
            marker->mapMarker = opponent->GetComponent<RectTransform>();
        }
    }
    co_await NextStep();
    GameObject* panels = ui::MakeCanvas("Panels Canvas", 10);
    BuildPanels(*gm, panels);
    if (GameObject* won = gm->MC_Panel.Get())
        won->AddComponent<MusicSting>()->sting = music.success;
    if (GameObject* lost = gm->MF_Panel.Get())
        lost->AddComponent<MusicSting>()->sting = music.failure;
    // Last, so the sky camera turns with the chase camera in the same frame.
    thunder->sky = BuildSky(mainCamera, {SkyTexture(FairSky()), kSkyTurnSpeed, sun});
    if (GameplaySceneHooks::onBuilt) GameplaySceneHooks::onBuilt();
}

}  // namespace bv::scenes
