/*
 * Hands the track to the music player at most once: Start tries right away, and Update tries again
 * until the clip is ready.
 */
#include "platform/audio/music_cue.h"

namespace bv {

void MusicCue::Start() {
    if (!track.valid()) {
        cued_ = true;
        if (MusicPlayer* player = MusicPlayer::Existing()) player->FadeOut(fadeSeconds);
        return;
    }
    Update();
}

void MusicCue::Update() {
    if (cued_) return;
    std::shared_ptr<AudioClip> clip = IfReady(track);
    if (!clip) return;
    cued_ = true;
    MusicPlayer::Get().CrossFadeTo(std::move(clip), fadeSeconds);
}

}  // namespace bv
