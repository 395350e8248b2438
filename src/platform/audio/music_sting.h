#pragma once
// A short piece of music played when its object is shown (a panel that pops up): the
// track makes way for it. Meant for objects that start hidden.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace bv {

class MusicSting : public Behaviour {
public:
    std::shared_ptr<AudioClip> sting;

    void OnEnable() override;
};

}  // namespace bv
