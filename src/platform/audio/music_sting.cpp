#include "platform/audio/music_sting.h"

#include "platform/audio/music_player.h"

namespace bv {

void MusicSting::OnEnable() {
    if (sting) MusicPlayer::Get().PlaySting(sting);
}

}  // namespace bv
