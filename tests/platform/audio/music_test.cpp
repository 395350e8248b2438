// Music made from scores, and the player that cross-fades it across scenes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/music_cue.h"
#include "platform/audio/music_player.h"
#include "platform/audio/music_sting.h"
#include "platform/audio/procedural_music.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

MusicScore Score(bool loop) {
    MusicScore s;
    s.beatsPerMinute = 120.0f;
    s.lengthBeats = 8.0f;
    s.loop = loop;
    for (int b = 0; b < 8; ++b)
        s.notes.push_back({static_cast<float>(b), 2.0f, 60 + b, 0.9f, Instrument::Pad});
    s.notes.push_back({7.0f, 1.0f, 36, 1.0f, Instrument::Bass});
    return s;
}

TEST(ProceduralMusicTest, ALoopIsItsLengthAndJoinsItsEndToItsStart) {
    auto loop = ProceduralMusic::Render("loop", Score(true));
    ASSERT_NE(loop, nullptr);
    EXPECT_NEAR(loop->Length(), 4.0f, 1e-3f);  // 8 beats at 120 a minute
    const auto& s = loop->Samples();
    // The last beat's notes ring on past the end: folded back, they sound at the start.
    EXPECT_GT(std::fabs(s.front()) + std::fabs(s[100]), 1e-3f);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v >= -1.0f && v <= 1.0f; }));
    auto again = ProceduralMusic::Render("loop", Score(true));
    EXPECT_EQ(again->Samples(), s);
    auto once = ProceduralMusic::Render("once", Score(false));
    EXPECT_GT(once->Length(), 4.0f) << "a sting keeps its last notes ringing";
    EXPECT_NEAR(ProceduralMusic::Hertz(69), 440.0f, 1e-3f);
    MusicScore none;
    none.beatsPerMinute = 0.0f;
    EXPECT_FLOAT_EQ(ProceduralMusic::Render("none", none)->Length(), 0.0f);
}

class MusicPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        a_ = AudioClip::FromSamples("A", std::vector<float>(22050, 0.1f), 1, 22050);
        b_ = AudioClip::FromSamples("B", std::vector<float>(22050, 0.1f), 1, 22050);
        sting_ = AudioClip::FromSamples("Sting", std::vector<float>(11025, 0.2f), 1, 22050);
    }
    /// Scenes 0 and 1, each asking for its track when it starts.
    void ScenesWith(std::shared_ptr<AudioClip> first, std::shared_ptr<AudioClip> second) {
        engine_->SetBuildList({
            {0, "one",
             [first](Scene&) {
                 GameObject::Create("Cue")->AddComponent<MusicCue>()->track = ReadyClip(first);
             }},
            {1, "two",
             [second](Scene&) {
                 GameObject::Create("Cue")->AddComponent<MusicCue>()->track = ReadyClip(second);
             }},
        });
    }
    NullAudioDevice& Device() { return *engine_->GetOrAddSystem<AudioSystem>().Recorder(); }
    int Started(const std::string& clip) {
        return static_cast<int>(std::count_if(Device().started.begin(), Device().started.end(),
                                              [&](const auto& s) { return s.clip == clip; }));
    }
    /// The music's sources by what they play, and how loud.
    float VolumeOf(const std::shared_ptr<AudioClip>& clip) {
        GameObject* music = GameObject::Find(MusicPlayer::kObjectName);
        if (!music) return -1.0f;
        for (AudioSource* s : music->GetComponents<AudioSource>()) {
            if (s->Clip() == clip && s->IsPlaying()) return s->Volume();
        }
        return 0.0f;
    }

    std::shared_ptr<AudioClip> a_, b_, sting_;
};

// A scene change fades the old track out and the new one in over 1.5 s of real time, paused
// or not; asking again for the track that plays changes nothing.
TEST_F(MusicPlayerTest, ScenesCrossFadeTheirTracksAndKeepOneThatGoesOn) {
    ScenesWith(a_, b_);
    engine_->LoadScene(0);
    Frames(1);
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(VolumeOf(a_), MusicPlayer::kDefaultVolume);
    engine_->LoadScene(1);
    Time::SetTimeScale(0.0f);
    Frames(46);  // half of the fade
    EXPECT_NEAR(VolumeOf(a_), MusicPlayer::kDefaultVolume * 0.5f, 0.02f);
    EXPECT_NEAR(VolumeOf(b_), MusicPlayer::kDefaultVolume * 0.5f, 0.02f);
    Frames(60);
    EXPECT_EQ(VolumeOf(a_), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(b_), MusicPlayer::kDefaultVolume);
    EXPECT_EQ(Started("A"), 1);
    EXPECT_EQ(Started("B"), 1);
    engine_->LoadScene(1);  // the same scene again, as a restart does
    Frames(30);
    EXPECT_EQ(Started("B"), 1);
    EXPECT_FLOAT_EQ(VolumeOf(b_), MusicPlayer::kDefaultVolume);
}

// A sting shown with its panel: the track makes way and stays out until the next cue.
TEST_F(MusicPlayerTest, AStingTakesOverUntilTheNextTrack) {
    ScenesWith(a_, a_);
    engine_->LoadScene(0);
    Frames(1);
    RunSeconds(2.0);
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    panel->AddComponent<MusicSting>()->sting = ReadyClip(sting_);
    panel->SetActive(true);
    RunSeconds(1.0);
    EXPECT_EQ(Started("Sting"), 1);
    EXPECT_EQ(VolumeOf(a_), 0.0f);
    EXPECT_EQ(MusicPlayer::Get().CurrentTrack(), nullptr);
    engine_->LoadScene(1);
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(VolumeOf(a_), MusicPlayer::kDefaultVolume);
    EXPECT_EQ(Started("A"), 2);
}

// A track still being made (rendered on a thread of its own) is cued once it is there; the
// scene does not wait for it.
TEST_F(MusicPlayerTest, ATrackStillBeingMadePlaysWhenItIsReady) {
    std::promise<std::shared_ptr<AudioClip>> making;
    GameObject::Create("Cue")->AddComponent<MusicCue>()->track = making.get_future().share();
    Frames(10);
    EXPECT_EQ(Started("A"), 0);
    making.set_value(a_);
    Frames(2);
    EXPECT_EQ(Started("A"), 1);
    EXPECT_EQ(MusicPlayer::Get().CurrentTrack(), a_);
}

// Music plays under the effects and, like them, under the listener's volume; a full-screen
// advert silences it and gives it back where it was, still playing.
TEST_F(MusicPlayerTest, MusicSitsUnderTheEffectsAndFollowsTheListener) {
    ScenesWith(a_, b_);
    engine_->LoadScene(0);
    Frames(1);
    RunSeconds(2.0);
    EXPECT_LT(VolumeOf(a_), 0.5f);
    AudioListener::volume = 0.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(Device().masterVolume, 0.0f);
    AudioListener::volume = 1.0f;
    AudioListener::interruptionGain = 0.0f;
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Device().masterVolume, 0.0f);
    AudioListener::interruptionGain = 1.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(Device().masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf(a_), MusicPlayer::kDefaultVolume);
    EXPECT_EQ(Started("A"), 1);
}

}  // namespace
}  // namespace bv::test
