/*
 * Flies one aircraft through slow flight, full throttle and a stopped engine, and compares the
 * pitch and volume of its two looping sounds between the stages. The flight controller supplies
 * throttle and speed, and the audio component turns them into sound.
 */
#include <gtest/gtest.h>

#include "platform/aircraft/aircraft_builder.h"
#include "platform/aircraft/flight_audio.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

TEST_F(EngineTest, FlightAudioFollowsThrottleAndSpeedUntilStoppedForGood) {
    AircraftDef def;
    def.position = {0.0f, 500.0f, 0.0f};
    FlightController* fc = BuildAircraft(def);
    fc->GetGameObject()->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 30.0f});
    auto* audio = fc->GetGameObject()->AddComponent<FlightAudio>();
    // Both clips are set before the first frame, and the sources are fetched after it.
    audio->engineClip = AudioClip::Create("engine", 2.0f);
    audio->windClip = AudioClip::Create("wind", 2.0f);
    Frames(1);
    AudioSource* engine = audio->EngineSource();
    AudioSource* wind = audio->WindSource();
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(wind, nullptr);
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_TRUE(wind->IsPlaying());
    EXPECT_TRUE(engine->Loop());
    float idlePitch = engine->Pitch();
    float idleVolume = engine->Volume();
    float slowWind = wind->Volume();

    fc->Move(0.0f, 0.0f, 0.0f, 1.0f, false);
    fc->GetGameObject()->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 120.0f});
    // Gives the throttle time to build up, as it follows its input gradually.
    RunSeconds(3.0);
    EXPECT_GT(engine->Pitch(), idlePitch + 0.5f);
    EXPECT_GT(engine->Volume(), idleVolume + 0.3f);
    EXPECT_GT(wind->Volume(), slowWind + 0.2f);

    audio->StopEngineSound();
    EXPECT_TRUE(audio->stopsound);
    // Taken after the stop. The throttle is then cut, so a component still following it would
    // change the pitch.
    float stoppedPitch = engine->Pitch();
    fc->Move(0.0f, 0.0f, 0.0f, 0.0f, false);
    RunSeconds(2.0);
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_FALSE(wind->IsPlaying());
    EXPECT_EQ(engine->Pitch(), stoppedPitch);
    EXPECT_GT(fc->ForwardSpeed(), 50.0f);  // the aircraft itself flies on
}

}  // namespace
}  // namespace bv::test
