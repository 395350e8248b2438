#pragma once
// A progress bar that fills at a steady rate and starts again once full.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Image;

class loadingbar : public Behaviour {
public:
    /// Fill a second.
    float speed = 0.0f;

    void Start() override;
    void Update() override;

protected:
    /// The fill went back to 0 this frame.
    virtual void Restarted() {}
    /// The fill grew this frame, to `fill`.
    virtual void Grew(float /*fill*/) {}

private:
    Ref<Image> image_;
};

}  // namespace bv
