#pragma once
// The sound of an aircraft: an engine loop whose pitch and volume rise with the throttle
// (and a little with speed), and a wind loop that swells with forward speed. Both play
// from children of the aircraft ("EngineSound", "WindSound") made in Awake, starting at
// Start when their clips are set. StopEngineSound silences both for good, e.g. after a
// crash, while the aircraft itself may go on moving.

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class AudioClip;
class AudioSource;
class FlightController;

class FlightAudio : public Behaviour {
public:
    std::shared_ptr<AudioClip> engineClip;
    std::shared_ptr<AudioClip> windClip;
    /// Engine pitch at idle and at full throttle; speed adds up to speedPitchBoost on top.
    float engineMinPitch = 0.6f;
    float engineMaxPitch = 1.6f;
    float speedPitchBoost = 0.3f;
    /// Engine volume at idle and at full throttle.
    float engineMinVolume = 0.35f;
    float engineMaxVolume = 1.0f;
    /// Forward speed (m/s) at which the wind is loudest, and its loudest volume.
    float windFullSpeed = 150.0f;
    float windMaxVolume = 0.8f;
    /// Set by StopEngineSound: from then on pitch and volume are no longer updated and the
    /// loops stay stopped.
    bool stopsound = false;

    /// Stops the engine and the wind for good.
    void StopEngineSound();

    AudioSource* EngineSource() const;
    AudioSource* WindSource() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<FlightController> controller_;
    Ref<AudioSource> engine_;
    Ref<AudioSource> wind_;
};

}  // namespace bv
