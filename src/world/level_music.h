#pragma once
// The gameplay scene's music: a calm loop for most levels, a tenser one for the storms and
// the chases, chosen from the level table when the mission starts and cross-faded in over
// whatever played before (the menu's theme, an intro's track) once it is made.

#include "platform/audio/coming_clip.h"
#include "platform/audio/music_cue.h"

namespace bv {

class LevelMusic : public MusicCue {
public:
    ComingClip calm;
    ComingClip tense;

    void Start() override;

    /// Whether `level` flies to the tenser loop.
    static bool IsTense(int level);
};

}  // namespace bv
