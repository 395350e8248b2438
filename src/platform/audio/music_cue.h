#pragma once
// A scene's music: when the scene starts, the music player cross-fades to `track` (or
// fades out when there is none), so the music changes with the scene and never stops dead
// at a load.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/music_player.h"
#include "platform/core/behaviour.h"

namespace bv {

class MusicCue : public Behaviour {
public:
    std::shared_ptr<AudioClip> track;
    float fadeSeconds = MusicPlayer::kDefaultFade;

    void Start() override;
};

}  // namespace bv
