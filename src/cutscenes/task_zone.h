#pragma once
// What the gameplay scene's trigger zones share: they count the player's aircraft in and
// out (the colliders tagged "Player" that entered and have not left) and show their
// button and camera exactly while it is inside. One aircraft with several such colliders
// enters and leaves once, so nothing flickers; one destroyed in flight, without an exit,
// is let go at the next frame, and a zone taken away with the aircraft inside hides what
// it showed.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"

namespace bv {

class GameObject;

class TaskZone : public Behaviour {
public:
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

    /// The aircraft is inside.
    bool Inside() const { return !inside_.empty(); }

protected:
    /// Shows (or hides) the zone's button and camera.
    virtual void Reveal(bool on) = 0;
    /// Shows or hides a task button by switching its image and button components, so the
    /// object stays findable by its tag while hidden.
    static void SwitchButton(GameObject* button, bool on);

private:
    std::vector<Ref<Collider>> inside_;
};

}  // namespace bv
