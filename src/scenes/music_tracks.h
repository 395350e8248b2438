#pragma once
// The game's music, written as scores and rendered by the game itself (it ships no audio
// files): the menu's theme, a calm loop for flying, a tenser one for storms and chases,
// and the stings of success and failure. Rendered once per process, one after another on a
// thread of their own below the frames' priority, starting a second after the first ask, so
// no frame waits for them; each plays once it is made (a game that ends first makes none).

#include "platform/audio/coming_clip.h"

namespace bv::scenes {

struct MusicTracks {
    ComingClip menu;
    ComingClip calm;
    ComingClip tense;
    ComingClip success;
    ComingClip failure;
};

const MusicTracks& Music();

}  // namespace bv::scenes
