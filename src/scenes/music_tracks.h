#pragma once
// The game's music, written as scores and rendered by the game itself (it ships no audio
// files): the menu's theme, a calm loop for flying, a tenser one for storms and chases,
// and the stings of success and failure. Rendered once per process, on first use.

#include <memory>

#include "platform/audio/audio_clip.h"

namespace bv::scenes {

struct MusicTracks {
    std::shared_ptr<AudioClip> menu;
    std::shared_ptr<AudioClip> calm;
    std::shared_ptr<AudioClip> tense;
    std::shared_ptr<AudioClip> success;
    std::shared_ptr<AudioClip> failure;
};

const MusicTracks& Music();

}  // namespace bv::scenes
