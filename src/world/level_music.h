#pragma once
// The gameplay scene's music: a calm loop for most levels, a tenser one for the storms and
// the chases, chosen from the level table when the mission starts and cross-faded in over
// whatever played before (the menu's theme, an intro's track).

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace bv {

class LevelMusic : public Behaviour {
public:
    std::shared_ptr<AudioClip> calm;
    std::shared_ptr<AudioClip> tense;

    void Start() override;

    /// Whether `level` flies to the tenser loop.
    static bool IsTense(int level);
};

}  // namespace bv
