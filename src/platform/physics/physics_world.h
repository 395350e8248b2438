#pragma once
// The physics world: a Bullet dynamics world behind the engine's colliders and bodies. It is
// an engine system, made on demand by the first collider or body, and steps in step 4 of the
// frame after the behaviours' FixedUpdate: moved bodies are pushed to Bullet, the world
// steps, dynamic bodies write their pose back, and the contact callbacks go out.

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace bv {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's world, made if there is none yet.
    static PhysicsWorld& Get();
    /// The running engine's world, or null when nothing physical was ever made.
    static PhysicsWorld* Find();
    /// The enabled body a collider belongs to: the nearest one on its object or above.
    static Rigidbody* BodyFor(const Collider& c);
    /// False, with an error naming `who`'s object, when a value handed to a body or
    /// collider is not finite: a NaN in Bullet spreads to everything the body touches.
    static bool AcceptFinite(const char* kind, const Behaviour& who, bool finite, const char* what);

    void OnFixedStep(float dt) override;
    void OnSceneEnding() override { tearingDown_ = true; }
    void OnSceneStarted() override { tearingDown_ = false; }

    // Registration, called by colliders and bodies as they are enabled and disabled.
    void Add(Collider& c);
    /// Takes the collider out; its trigger pairs end with exits unless `silent`.
    void Remove(Collider& c, bool silent = false);
    void MarkDirty(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void MarkDirty(Rigidbody& rb);
    void MovedStatic(Collider& c);

    /// Settles pending attachments and shapes.
    void Resolve();
    /// Resolve, then push moved bodies to Bullet so a query sees them where the game put them.
    void Sync();

    // For queries.
    btDiscreteDynamicsWorld& BulletWorld();
    Collider* ColliderOf(const btCollisionObject* o, int child) const;

    int ColliderCount() const { return static_cast<int>(colliders_.size()); }
    int BodyCount() const { return static_cast<int>(bodies_.size()); }
    size_t TouchingPairCount() const { return contacts_.PairCount(); }

private:
    struct Bullet;

    /// Takes a collider or body out of its list in O(1) and clears its link to the world.
    template <class T>
    static void Unlist(std::vector<T*>& list, T& item);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void Rebuild(Rigidbody& rb);
    void PlaceOwnObject(Collider& c);
    void RemoveDestroying();
    void PushPoses(float dt, bool refreshAabbs);
    void PullPoses();
    void CollectContacts();

    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Ref<Collider>> dirtyColliders_;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<Ref<Collider>> doomedColliders_;
    std::vector<Ref<Rigidbody>> doomedBodies_;
    ContactTracker contacts_;
    Vector3 gravity_;
    bool tearingDown_ = false;
};

}  // namespace bv
