/*
 * Checks audio sources through a null device that plays nothing and records what it was asked to
 * do. Calls on a source start, change or stop voices in the audio system, which passes them to the
 * device; the tests compare the device's lists with the system's voice count. Time moves by frames
 * of a sixtieth of a second, so the moment a clip ends can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The engine fixture has to be up first, as the audio system is added to its engine. Both
        // pointers are borrowed and are fetched again for each test.
        audio_ = &engine_->AddSystem<AudioSystem>();
        rec_ = audio_->Recorder();
    }
    void TearDown() override {
        // The listener volume is static and outlives the engine, so a value left by one test would
        // carry into the next.
        AudioListener::volume = 1.0f;
        EngineTest::TearDown();
    }
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        // Switched off so that a test which counts started voices sees just the ones it asked for.
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        return s;
    }
    std::vector<std::string> StartedClips() const {
        std::vector<std::string> out;
        for (auto& s : rec_->started) out.push_back(s.clip);
        return out;
    }

    AudioSystem* audio_ = nullptr;
    NullAudioDevice* rec_ = nullptr;
    std::shared_ptr<AudioClip> click_ = AudioClip::Create("click", 0.1f);
};

TEST_F(AudioTest, OneShotsAreHeardAtTheSourceVolumeTimesTheirScale) {
    AudioSource* s = MakeSource();
    s->SetVolume(0.8f);
    s->PlayOneShot(click_, 0.7f);
    s->PlayOneShot(click_, 0.7f);  // the second overlaps the first
    ASSERT_EQ(rec_->started.size(), 2u);
    // 0.8 times 0.7 is 0.56: the scale of the one-shot multiplies the volume of the source.
    EXPECT_FLOAT_EQ(rec_->started[0].params.volume, 0.56f);
    EXPECT_FALSE(rec_->started[0].params.loop);
    EXPECT_EQ(audio_->VoiceCount(), 2);
    EXPECT_FALSE(s->IsPlaying());  // one-shots are not the main clip

    s->SetMute(true);
    // The changed volume is looked for after a frame, not straight after the call.
    Frames(1);
    ASSERT_FALSE(rec_->changes.empty());
    EXPECT_EQ(rec_->changes.back().second.volume, 0.0f);

    AudioListener::volume = 0.0f;  // the menu's sound switch
    Frames(1);
    EXPECT_EQ(rec_->masterVolume, 0.0f);
    AudioListener::volume = 7.0f;
    Frames(1);
    // Volumes above 1 are clamped, so 7 reaches the device as 1.
    EXPECT_EQ(rec_->masterVolume, 1.0f);

    Frames(5);  // 0.1 s: both clicks are over
    EXPECT_EQ(audio_->VoiceCount(), 0);
    EXPECT_EQ(rec_->live.size(), 0u);

    s->PlayOneShot(nullptr, 1.0f);
    EXPECT_TRUE(log_->Has("PlayOneShot was called with a null AudioClip."));
    // Still the two from the start of the test: a null clip is logged and reaches no voice.
    EXPECT_EQ(rec_->started.size(), 2u);
}

TEST_F(AudioTest, MainClipRunsOnRealTimeForItsLengthAtItsPitch) {
    AudioSource* s = MakeSource(AudioClip::Create("engine", 0.5f));
    engine_->SetTimeScale(0.0f);  // a paused game still plays its sounds
    s->Play();
    // 29 frames are 0.483 s, just short of the 0.5 s clip; the thirtieth frame completes it.
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 29.0 / 60.0, 1e-4);
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());

    s->SetPitch(2.0f);
    s->Play();
    // At pitch 2 the clip runs out in half the time: 0.25 s, or 15 frames.
    Frames(15);
    EXPECT_FALSE(s->IsPlaying());

    s->SetPitch(1.0f);
    s->SetLoop(true);
    s->Play();
    // About 1.67 s, more than three times the clip's length, so it can still be playing only by
    // looping.
    Frames(100);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(rec_->started.back().params.loop);
    // Saved before the next Play, which adds a new entry at the back of the list.
    VoiceId looping = rec_->started.back().id;
    s->Play();  // again from the start: the old voice stops
    EXPECT_EQ(rec_->stopped.back(), looping);
    EXPECT_EQ(audio_->VoiceCount(), 1);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    // A paused voice is kept and marked as paused in a change to the device, and UnPause carries
    // on with it.
    EXPECT_TRUE(rec_->changes.back().second.paused);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(rec_->live.size(), 0u);
}

TEST_F(AudioTest, SourcesFollowTheirObjects) {
    GameObject* panel = GameObject::Create("Panel");
    // Hidden before the source is added, so play on awake has nothing to trigger it until the
    // panel is shown.
    panel->SetActive(false);
    auto* music = panel->AddComponent<AudioSource>();
    music->SetClip(AudioClip::Create("music", 10.0f));
    music->SetLoop(true);
    EXPECT_TRUE(rec_->started.empty());
    panel->SetActive(true);  // play on awake: each time it is shown
    EXPECT_TRUE(music->IsPlaying());
    music->PlayOneShot(click_);
    panel->SetActive(false);  // hiding stops the clip and its one-shots
    EXPECT_EQ(rec_->live.size(), 0u);
    EXPECT_FALSE(music->IsPlaying());

    music->Play();
    EXPECT_TRUE(log_->Has("Can not play a disabled audio source: Panel"));
    panel->SetActive(true);
    GameObject::Destroy(panel);
    // The frames give the destruction time to take effect before the voices are counted.
    Frames(2);
    EXPECT_EQ(audio_->VoiceCount(), 0);
    // Three starts: the first showing, the one-shot and the second showing. The Play on the hidden
    // panel was refused and is not among them.
    EXPECT_EQ(rec_->started.size(), 3u);

    MakeSource()->Play();
    EXPECT_TRUE(log_->Has("AudioSource has no clip to play: Speaker"));
}

TEST_F(AudioTest, ReplacingTheDeviceCarriesPlayingVoicesOver) {
    AudioSource* s = MakeSource(AudioClip::Create("engine", 5.0f));
    s->Play();
    Frames(30);
    auto next = std::make_unique<NullAudioDevice>();
    // Taken before the move, as the unique pointer is empty afterwards. From here on the test
    // reads this device, because rec_ was fetched from the earlier one.
    NullAudioDevice* fresh = next.get();
    audio_->SetDevice(std::move(next));
    ASSERT_EQ(fresh->started.size(), 1u);
    EXPECT_EQ(fresh->started[0].clip, "engine");
    // 30 frames are 0.5 s, so the new device is asked to start the clip from there and not from
    // its beginning.
    EXPECT_NEAR(fresh->started[0].startSeconds, 0.5f, 1e-4);
}

TEST(AudioClipTest, LengthFollowsTheSamplesAndBadFormatsAreRefused) {
    LogCapture log;
    // 44101 samples in two channels are 22050 whole frames with one left over; at 22050 frames a
    // second that lasts 1 s. The value 2 lies outside the sample range, and the check below
    // expects it clamped to 1.
    auto stereo = AudioClip::FromSamples("s", std::vector<float>(44101, 2.0f), 2, 22050);
    ASSERT_TRUE(stereo);
    EXPECT_FLOAT_EQ(stereo->Length(), 1.0f);  // the odd sample is not a whole frame
    EXPECT_EQ(stereo->Samples().front(), 1.0f);
    // No channels here and a sample rate of zero next: both would leave a length that cannot be
    // worked out, so no clip is returned.
    EXPECT_EQ(AudioClip::FromSamples("bad", {0.0f}, 0, 22050), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("bad", {0.0f}, 1, 0), nullptr);
    EXPECT_EQ(log.CountContaining("AudioClip 'bad': refused"), 2);
    auto tone = AudioClip::Tone("beep", 880.0f, 0.25f);
    EXPECT_NEAR(tone->Length(), 0.25f, 1e-4);
    EXPECT_EQ(tone->Samples().front(), 0.0f);  // faded in
    // A negative length is taken as zero.
    EXPECT_EQ(AudioClip::Create("x", -3.0f)->Length(), 0.0f);
}

TEST_F(AudioTest, TheNullDeviceKeepsOnlyTheLatestRequestsOfALongRun) {
    // An engine hum whose pitch follows the throttle changes its voice nearly every frame for
    // as long as a headless run lasts.
    AudioSource* engineHum = MakeSource(AudioClip::Create("engine", 1.0f));
    engineHum->SetLoop(true);
    engineHum->Play();
    constexpr int kFrames = 5000;
    for (int i = 0; i < kFrames; ++i) {
        // The pitch climbs from 1.00 to 1.99 and then drops back, so it differs from the frame
        // before each time. The last i is 4999, which gives 1.99.
        engineHum->SetPitch(1.0f + static_cast<float>(i % 100) / 100.0f);
        Frames(1);
    }
    // The list stops at its fixed size while changeCount goes on counting every request, so memory
    // stays bounded in a long run.
    EXPECT_EQ(rec_->changes.size(), NullAudioDevice::kKeptRequests);
    // One less than the frames, because the first pass sets the pitch to 1, which need not count
    // as a change.
    EXPECT_GE(rec_->changeCount, uint64_t{kFrames - 1});
    // The latest change is still there for a test to read.
    EXPECT_FLOAT_EQ(rec_->changes.back().second.pitch, 1.99f);
    // One start for all 5000 frames shows that a change of pitch alters the running voice and does
    // not restart it.
    EXPECT_EQ(rec_->started.size(), 1u);
    EXPECT_EQ(rec_->live.size(), 1u);
}

}  // namespace
}  // namespace bv::test
