/*
 * Checks at each enable whether the clip is ready, without waiting for it.
 */
#include "platform/audio/music_sting.h"

#include "platform/audio/music_player.h"

namespace bv {

void MusicSting::OnEnable() {
    if (std::shared_ptr<AudioClip> clip = IfReady(sting)) MusicPlayer::Get().PlaySting(clip);
}

}  // namespace bv
