#pragma once
// The storm: a darker, foggier sky while shown, and lightning with thunder now and then.

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class AudioClip;
class AudioSource;
class Light;

class ThunderStorm : public Behaviour {
public:
    Ref<Light> sun;
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> thunder;
    void OnEnable() override;
    void OnDisable() override;
    void Flash();
    void FlashOff();

private:
    float normalIntensity_ = 1.0f;
    bool saved_ = false;
    struct Look;
};

}  // namespace bv
