#include "platform/audio/music_cue.h"

namespace bv {

void MusicCue::Start() {
    if (track) {
        MusicPlayer::Get().CrossFadeTo(track, fadeSeconds);
    } else if (MusicPlayer* player = MusicPlayer::Existing()) {
        player->FadeOut(fadeSeconds);
    }
}

}  // namespace bv
