/*
 * Records requests in capped queues, beside running totals and a list of the voices still live,
 * without producing sound.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>

namespace bv {
namespace {

template <typename T>
void Keep(std::deque<T>& kept, T entry) {
    // Dropping the oldest first makes room, so request 1025 pushes out request 1.
    if (kept.size() == NullAudioDevice::kKeptRequests) kept.pop_front();
    kept.push_back(std::move(entry));
}

}  // namespace

void NullAudioDevice::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip,
                            const VoiceParams& params, float startSeconds) {
    Keep(started, Started{id, clip ? clip->Name() : std::string(), params, startSeconds});
    ++startCount;
    live.push_back(id);
}

void NullAudioDevice::Change(VoiceId id, const VoiceParams& params) {
    Keep(changes, std::pair{id, params});
    ++changeCount;
}

void NullAudioDevice::Stop(VoiceId id) {
    auto it = std::find(live.begin(), live.end(), id);
    // An unknown or already stopped id changes nothing, so stopCount covers only voices that were
    // live.
    if (it == live.end()) return;
    live.erase(it);
    Keep(stopped, id);
    ++stopCount;
}

}  // namespace bv
