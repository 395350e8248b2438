#pragma once
// A clip still being made on another thread (music takes a while to render): it is asked
// for without waiting, and whoever wants it plays it once it is there.

#include <chrono>
#include <future>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace bv {

using ComingClip = std::shared_future<std::shared_ptr<AudioClip>>;

/// A clip that is there already.
inline ComingClip ReadyClip(std::shared_ptr<AudioClip> clip) {
    std::promise<std::shared_ptr<AudioClip>> made;
    made.set_value(std::move(clip));
    return made.get_future().share();
}

/// The clip when it is made; null while it is not (or when nothing was asked for).
inline std::shared_ptr<AudioClip> IfReady(const ComingClip& clip) {
    if (!clip.valid() || clip.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return clip.get();
}

}  // namespace bv
