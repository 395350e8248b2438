#pragma once
// A loading ring that spins and breathes: its image's fill swells to 0.3 and shrinks back
// while the rectangle turns.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Image;

class Loading : public Behaviour {
public:
    /// Swelling (true) or shrinking; true after start.
    bool up = true;
    /// Degrees a second, anticlockwise.
    float rotateSpeed = 200.0f;
    /// Fill added a frame while swelling.
    float openSpeed = 0.005f;
    /// Fill taken a frame while shrinking.
    float closeSpeed = 0.01f;

    /// The fill the swelling stops at, and the one the shrinking stops below.
    static constexpr float kOpenTo = 0.3f;
    static constexpr float kCloseTo = 0.02f;

    void Start() override;
    void Update() override;

private:
    Ref<Image> image_;
};

}  // namespace bv
