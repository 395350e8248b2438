// The game's own music: asked for without waiting, each track is made on its own thread
// and comes, with sound in it, a little after the first ask.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "scenes/music_tracks.h"

namespace bv::test {
namespace {

TEST(MusicTracksTest, EveryTrackComesWithSoundSoonAfterTheFirstAsk) {
    const scenes::MusicTracks& music = scenes::Music();
    for (const ComingClip* track :
         {&music.menu, &music.calm, &music.tense, &music.success, &music.failure}) {
        ASSERT_TRUE(track->valid());
        ASSERT_EQ(track->wait_for(std::chrono::seconds(60)), std::future_status::ready);
        const std::shared_ptr<AudioClip> clip = track->get();
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->HasSamples()) << clip->Name();
        EXPECT_GT(clip->Length(), 1.0f) << clip->Name();
    }
}

}  // namespace
}  // namespace bv::test
