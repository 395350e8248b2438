#pragma once
// Turns the overlaps found in each physics step into enter / stay / exit and collision-enter
// callbacks. Pairs are kept per collider pair from one step to the next; removing a collider
// ends its trigger pairs with an exit. Every callback goes through one queue, delivered after
// the step (or at once when a collider leaves outside a step), so a handler that destroys or
// deactivates objects never pulls the ground from under the loop.

#include <vector>

#include "platform/core/ref.h"
#include "platform/physics/collider.h"

namespace bv {

class ContactTracker {
public:
    /// One touching point between two colliders, seen from `a`: `normal` points from b to a,
    /// `relativeVelocity` is b's velocity minus a's.
    struct Contact {
        Collider* a = nullptr;
        Collider* b = nullptr;
        float distance = 0.0f;
        Vector3 point;
        Vector3 normal;
        Vector3 relativeVelocity;
    };

    void BeginStep() { current_.clear(); }
    void Add(const Contact& contact);
    /// Compares this step's pairs with the last step's and delivers the callbacks.
    void EndStep();
    /// Ends every pair of `c`: trigger pairs are queued as exits unless `silent`.
    void Forget(Collider& c, bool silent);
    /// Delivers what is queued, unless a delivery is already running (it picks them up).
    void Deliver();
    void Clear();
    size_t PairCount() const { return previous_.size(); }

private:
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Pair {
        Contact contact;  // a < b by address
        bool trigger = false;
    };
    struct Delivery {
        Kind kind;
        Ref<GameObject> target;
        Ref<Collider> other;
        Ref<Rigidbody> otherBody;
        Vector3 point;
        Vector3 normal;
        Vector3 relativeVelocity;
    };

    void Queue(Kind kind, const Pair& pair);
    void QueueSide(Kind kind, Collider& self, Collider& other, const Pair& pair, bool flip);
    static void DeliverOne(const Delivery& d);

    std::vector<Pair> previous_;  // sorted by (a, b)
    std::vector<Pair> current_;
    std::vector<Pair> next_;  // spare buffer, so a step allocates nothing once warm
    std::vector<Delivery> queue_;
    bool delivering_ = false;
};

}  // namespace bv
