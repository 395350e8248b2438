#include "client/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace bv::client {
namespace {

std::shared_ptr<AudioClip> Ramp(int frames, int rate) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(frames);
    return AudioClip::FromSamples("ramp", std::move(s), 1, rate);
}

TEST(MixerTest, PitchResamplesAndOneShotsEndWithTheirClip) {
    // A clip of 100 frames at 1000 Hz into a 1000 Hz output: pitch 2 plays it in 50 frames.
    Mixer m(1000);
    m.Start(1, Ramp(100, 1000), {1.0f, 2.0f, false, false}, 0.0f);
    std::vector<float> out(2 * 60);
    m.Mix(out.data(), 40);
    EXPECT_NEAR(out[2 * 10], 0.2f, 1e-4f);          // frame 10 reads clip frame 20
    EXPECT_FLOAT_EQ(out[2 * 10 + 1], out[2 * 10]);  // mono goes to both sides
    EXPECT_EQ(m.VoiceCount(), 1);
    m.Mix(out.data(), 20);
    EXPECT_EQ(m.VoiceCount(), 0);
    EXPECT_FLOAT_EQ(out[2 * 15], 0.0f);  // silent after the end

    // A clip at half the output rate at pitch 1 lasts twice as many output frames.
    m.Start(2, Ramp(100, 500), {}, 0.0f);
    m.Mix(out.data(), 60);
    EXPECT_NEAR(out[2 * 50], 0.25f, 1e-4f);
}

TEST(MixerTest, LoopsVolumeMasterPauseAndStop) {
    Mixer m(1000);
    auto clip = Ramp(10, 1000);
    m.Start(7, clip, {0.5f, 1.0f, true, false}, 0.0f);
    m.SetMasterVolume(0.5f);
    std::vector<float> out(2 * 25);
    m.Mix(out.data(), 25);
    EXPECT_NEAR(out[2 * 3], 0.3f * 0.25f, 1e-5f);
    EXPECT_NEAR(out[2 * 13], 0.3f * 0.25f, 1e-5f);  // round again
    EXPECT_EQ(m.VoiceCount(), 1);
    m.Change(7, {0.5f, 1.0f, true, true});
    m.Mix(out.data(), 5);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    m.Stop(7);
    m.Stop(99);  // unknown ids are ignored
    EXPECT_EQ(m.VoiceCount(), 0);
    // Clips known only by length have nothing to mix.
    m.Start(8, AudioClip::Create("silent", 1.0f), {}, 0.0f);
    EXPECT_EQ(m.VoiceCount(), 0);
}

TEST(MixerTest, LoudMixesAreClampedAndStartOffsetsSkipIn) {
    Mixer m(1000);
    std::vector<float> ones(100, 0.9f);
    auto loud = AudioClip::FromSamples("loud", ones, 1, 1000);
    m.Start(1, loud, {}, 0.0f);
    m.Start(2, loud, {}, 0.0f);
    std::vector<float> out(2 * 10);
    m.Mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    Mixer late(1000);
    late.Start(3, Ramp(100, 1000), {}, 0.05f);
    late.Mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);
}

// The whole way from a scene's audio source through the engine's audio system into the
// mixer: a one-shot at volume 0.7 comes out at 0.7 of the clip, and nothing at all once
// the listener's volume is 0.
class MixerThroughEngineTest : public test::EngineTest {
protected:
    void TearDown() override {
        AudioListener::volume = 1.0f;
        EngineTest::TearDown();
    }
};

TEST_F(MixerThroughEngineTest, OneShotAtVolumeAndListenerVolumeZero) {
    auto device = std::make_unique<Mixer>(1000);
    Mixer* mixer = device.get();
    engine_->GetOrAddSystem<AudioSystem>().SetDevice(std::move(device));
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    const auto clip = AudioClip::FromSamples("steady", std::vector<float>(2000, 0.5f), 1, 1000);
    Frames(1);
    source->PlayOneShot(clip, 0.7f);
    Frames(1);
    std::vector<float> out(2 * 10);
    mixer->Mix(out.data(), 10);
    EXPECT_NEAR(out[2 * 5], 0.35f, 1e-4f);
    EXPECT_NEAR(out[2 * 5 + 1], 0.35f, 1e-4f);

    AudioListener::volume = 0.0f;
    Frames(1);
    mixer->Mix(out.data(), 10);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(mixer->VoiceCount(), 1) << "muted, not stopped";
}

TEST(ProceduralClipsTest, ClipsHaveSoundAndLoopsJoinSmoothly) {
    for (auto clip : {ProceduralClips::EngineHum("hum"), ProceduralClips::Wind("wind"),
                      ProceduralClips::Beep("beep"), ProceduralClips::Click("click"),
                      ProceduralClips::Chime("chime"), ProceduralClips::Crash("crash")}) {
        ASSERT_TRUE(clip);
        ASSERT_TRUE(clip->HasSamples());
        float peak = 0.0f;
        for (float v : clip->Samples()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.05f) << clip->Name();
        EXPECT_LE(peak, 1.0f) << clip->Name();
    }
    // A loop's last sample leads into its first as closely as neighbours inside it do.
    for (auto clip :
         {ProceduralClips::EngineHum("hum", 90.0f, 2.0f), ProceduralClips::Wind("wind", 3.0f)}) {
        const auto& s = clip->Samples();
        float largestStep = 0.0f;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 1.01f) << clip->Name();
    }
    // The same clip every run.
    EXPECT_EQ(ProceduralClips::Wind("a")->Samples(), ProceduralClips::Wind("b")->Samples());
}

}  // namespace
}  // namespace bv::client
