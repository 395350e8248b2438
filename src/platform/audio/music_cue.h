#pragma once
// A scene's music: when the scene starts, the music player cross-fades to `track` (or
// fades out when there is none), so the music changes with the scene and never stops dead
// at a load. A track still being made is cued the frame it is ready.

#include "platform/audio/coming_clip.h"
#include "platform/audio/music_player.h"
#include "platform/core/behaviour.h"

namespace bv {

class MusicCue : public Behaviour {
public:
    ComingClip track;
    float fadeSeconds = MusicPlayer::kDefaultFade;

    void Start() override;
    void Update() override;

private:
    bool cued_ = false;
};

}  // namespace bv
