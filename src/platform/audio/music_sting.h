#pragma once
// A short piece of music played when its object is shown (a panel that pops up): the
// track makes way for it. Meant for objects that start hidden.

#include "platform/audio/coming_clip.h"
#include "platform/core/behaviour.h"

namespace bv {

class MusicSting : public Behaviour {
public:
    /// Skipped if it is still being made.
    ComingClip sting;

    void OnEnable() override;
};

}  // namespace bv
