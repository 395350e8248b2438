#pragma once
// An intro's aircraft: it flies along the world's +z at 40 units a second whatever way it
// points, and 9 s after it starts the intro hands over to "Level 1". A body that meets
// its trigger is thrown: the aircraft's first two effects start, the other body falls
// under gravity with an upward blast, and 0.7 s later `heli` loses its box collider.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class GameObject;
class Rigidbody;

class move_plane : public Behaviour {
public:
    static constexpr float kSpeed = 40.0f;
    static constexpr float kLoadDelay = 9.0f;
    static constexpr float kHeliDelay = 0.7f;
    static constexpr float kBlastStrength = 100.0f;
    static constexpr float kBlastRadius = 3.0f;
    static constexpr float kBlastUpwards = 5.0f;

    /// The object whose box collider goes after a hit.
    Ref<GameObject> heli;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void load_Gameplay();
    void heli_f();

private:
    /// Bodies already thrown: one with several colliders is thrown once.
    std::vector<Ref<Rigidbody>> thrown_;
};

}  // namespace bv
