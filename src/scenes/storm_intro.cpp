// "thunder_strom": into the storm. Rain sweeps past a camera that dives after an aircraft
// heading for the city under black clouds; lightning lights up the clouds twice before the
// camera has caught up behind it, where the mission's own camera takes over.

#include "cutscenes/cutscene_names.h"
#include "cutscenes/flight_path.h"
#include "cutscenes/look2.h"
#include "cutscenes/move_cam.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "scenes/aircraft_templates.h"
#include "scenes/gameplay_parts.h"
#include "scenes/intro_kit.h"
#include "scenes/intro_scenes.h"
#include "scenes/music_tracks.h"
#include "scenes/outdoor.h"
#include "state/layers.h"
#include "world/real_sky.h"
#include "world/thunder_storm.h"

namespace bv::scenes {
namespace {

constexpr const char* kCaption = "Storm over Brisvalley";
constexpr int kAircraft = 1;
constexpr float kFlightSpeed = 53.0f;
/// The storm's fog closes in: the city fades out a kilometre and a half away.
constexpr float kFogStart = 150.0f;
constexpr float kFogEnd = 1700.0f;
/// Lightning a second in, and again before the hand-over.
constexpr float kFirstFlash = 1.0f;
constexpr float kFlashEvery = 2.3f;
/// The camera rushes through the rain: fewer streaks than a mission's storm read as heavier.
constexpr float kRainDensity = 0.4f;

/// The aircraft's line: over the harbour mouth toward the towers, turning a little right.
const std::vector<Vector3> kFlight = {{700.0f, 200.0f, -1650.0f},  {735.0f, 194.0f, -1540.0f},
                                      {800.0f, 186.0f, -1450.0f},  {900.0f, 178.0f, -1390.0f},
                                      {1030.0f, 172.0f, -1330.0f}, {1150.0f, 168.0f, -1240.0f}};

}  // namespace

void BuildThunderStormScene(Scene&) {
    IntroWeather weather;
    weather.sky = StormSky();
    weather.fogStart = kFogStart;
    weather.fogEnd = kFogEnd;
    weather.sunIntensity = 1.1f;
    weather.sunDisc = false;
    const Vector3 start = kFlight.front();
    IntroWorld world = BuildIntroWorld(weather, start + Vector3(-45.0f, 32.0f, -105.0f), start);

    GameObject* aircraft = GameObject::Instantiate(AircraftModel(kAircraft));
    aircraft->SetTag(cutscenes::kPlayerTag);
    SpinPropellers(aircraft);
    auto* path = aircraft->AddComponent<FlightPath>();
    path->points = kFlight;
    path->speed = kFlightSpeed;

    // The camera dives after the aircraft, always turned toward it: the intro's controller.
    GameObject* cam = world.camera->GetGameObject();
    cam->AddComponent<move_cam>();
    cam->AddComponent<look2>()->player = &aircraft->GetTransform();
    for (int i = 0; i < 3; ++i) RainSheet(cam, i, kRainDensity);

    GameObject* storm = GameObject::Create("Thunder Storm");
    storm->SetActive(false);
    auto* thunder = storm->AddComponent<ThunderStorm>();
    thunder->sun = world.sun;
    auto* audio = storm->AddComponent<AudioSource>();
    audio->SetPlayOnAwake(false);
    thunder->audio = audio;
    thunder->thunder = Sounds().thunder;
    thunder->stormSky = SkyTexture(StormSky());
    thunder->firstFlash = kFirstFlash;
    thunder->flashEvery = kFlashEvery;

    thunder->sky = FinishIntro(world, weather, kCaption, Music().tense);
    storm->SetActive(true);
}

}  // namespace bv::scenes
