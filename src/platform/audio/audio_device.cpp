#include "platform/audio/audio_device.h"

#include <algorithm>

namespace bv {

void NullAudioDevice::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip,
                            const VoiceParams& params, float startSeconds) {
    started.push_back({id, clip ? clip->Name() : std::string(), params, startSeconds});
    live.push_back(id);
}

void NullAudioDevice::Change(VoiceId id, const VoiceParams& params) {
    changes.emplace_back(id, params);
}

void NullAudioDevice::Stop(VoiceId id) {
    auto it = std::find(live.begin(), live.end(), id);
    if (it == live.end()) return;
    live.erase(it);
    stopped.push_back(id);
}

}  // namespace bv
