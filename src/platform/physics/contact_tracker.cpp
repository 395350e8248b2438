/*
 * Reduces the contact points of a physics step to one entry per collider pair and compares them
 * with the pairs kept from the step before to find what began, lasted or ended. A step runs as
 * BeginStep, Add for each point, then EndStep, which queues the callbacks and delivers them.
 * Forget drops a collider's pairs between those comparisons. Everything for game code passes
 * through queue_, whose entries hold references that are checked again at delivery, because an
 * earlier handler may have removed the objects.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <functional>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace bv {
namespace {

// A pair starts touching only once the volumes really meet; it then stays touching while
// Bullet keeps a contact point (within its small breaking distance). Without this margin a
// body resting on the ground would hover around zero distance and enter again and again.
constexpr float kEnterDistance = 0.0f;

// std::less gives a total order even for pointers to unrelated objects, which the plain operator
// does not promise.
bool KeyLess(const Collider* a1, const Collider* b1, const Collider* a2, const Collider* b2) {
    std::less<const Collider*> less;
    if (a1 != a2) return less(a1, a2);
    return less(b1, b2);
}

}  // namespace

void ContactTracker::Add(const Contact& contact) {
    Pair p;
    p.contact = contact;
    // Storing the lower address first gives a pair the same key whichever way round it was
    // reported. Normal and relative velocity depend on the viewpoint and are negated with the
    // swap; point and distance do not.
    if (std::less<const Collider*>()(contact.b, contact.a)) {
        std::swap(p.contact.a, p.contact.b);
        p.contact.normal = -contact.normal;
        p.contact.relativeVelocity = -contact.relativeVelocity;
    }
    p.trigger = contact.a->IsTrigger() || contact.b->IsTrigger();
    current_.push_back(p);
}

void ContactTracker::EndStep() {
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        if (x.contact.a != y.contact.a || x.contact.b != y.contact.b) {
            return KeyLess(x.contact.a, x.contact.b, y.contact.a, y.contact.b);
        }
        return x.contact.distance < y.contact.distance;  // deepest point first
    });
    // The deepest point stands for the pair.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) {
                                   return x.contact.a == y.contact.a && x.contact.b == y.contact.b;
                               }),
                   current_.end());

    std::vector<Pair> kept;
    kept.swap(next_);
    kept.clear();
    size_t i = 0;
    size_t j = 0;
    // Both lists are sorted by the same key, so one walk pairs them up. With AB, CD now and AB, BC
    // before: AB stays, BC has ended, CD is new.
    while (i < current_.size() || j < previous_.size()) {
        const Pair* cur = i < current_.size() ? &current_[i] : nullptr;
        const Pair* prev = j < previous_.size() ? &previous_[j] : nullptr;
        bool curFirst = cur && (!prev || KeyLess(cur->contact.a, cur->contact.b, prev->contact.a,
                                                 prev->contact.b));
        bool same =
            cur && prev && cur->contact.a == prev->contact.a && cur->contact.b == prev->contact.b;
        if (same) {
            // Solid pairs are carried over without a callback; only triggers report a stay.
            if (cur->trigger) Queue(Kind::TriggerStay, *cur);
            kept.push_back(*cur);
            ++i;
            ++j;
        } else if (curFirst) {
            // A new pair still apart, say at 0.01, is not kept and so is tested again next step. A
            // pair already kept passes through the branch above at that same distance.
            if (cur->contact.distance <= kEnterDistance) {
                Queue(cur->trigger ? Kind::TriggerEnter : Kind::CollisionEnter, *cur);
                kept.push_back(*cur);
            }
            ++i;
        } else {
            if (prev->trigger) Queue(Kind::TriggerExit, *prev);
            ++j;
        }
    }
    // The new pairs must be in place before Deliver, since a handler can cause a Forget that edits
    // previous_. The old buffer goes back to next_ for reuse.
    previous_.swap(kept);
    next_.swap(kept);
    Deliver();
}

void ContactTracker::Forget(Collider& c, bool silent) {
    auto gone = [&](const Pair& p) { return p.contact.a == &c || p.contact.b == &c; };
    if (!silent) {
        for (const Pair& p : previous_) {
            if (gone(p) && p.trigger) Queue(Kind::TriggerExit, p);
        }
    }
    // With the pairs erased, neither a second Forget nor the next EndStep can report the same exit
    // again.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
}

void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
    queue_.clear();
}

void ContactTracker::Queue(Kind kind, const Pair& pair) {
    // Both sides are told. The stored normal points toward a, so the call for b flips it to point
    // toward b.
    QueueSide(kind, *pair.contact.a, *pair.contact.b, pair, false);
    QueueSide(kind, *pair.contact.b, *pair.contact.a, pair, true);
}

void ContactTracker::QueueSide(Kind kind, Collider& self, Collider& other, const Pair& pair,
                               bool flip) {
    Delivery d{kind,
               Ref<GameObject>(self.GetGameObject()),
               Ref<Collider>(&other),
               Ref<Rigidbody>(other.AttachedRigidbody()),
               pair.contact.point,
               flip ? -pair.contact.normal : pair.contact.normal,
               flip ? -pair.contact.relativeVelocity : pair.contact.relativeVelocity};
    queue_.push_back(d);
    // A body's object hears what its child colliders touch.
    if (Rigidbody* body = self.AttachedRigidbody()) {
        // When the body sits on the collider's own object, a second entry would make it hear the
        // contact twice.
        if (body->GetGameObject() != self.GetGameObject()) {
            d.target = Ref<GameObject>(body->GetGameObject());
            queue_.push_back(std::move(d));
        }
    }
}

void ContactTracker::Deliver() {
    // A nested call leaves its entries to the loop already running, which rereads the queue size
    // on every pass.
    if (delivering_) return;
    delivering_ = true;
    // Handlers may queue more (an exit when they disable a collider); the loop reaches them.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Moved out first: a handler that queues more can make the vector reallocate, which would
        // invalidate a reference into it.
        Delivery d = std::move(queue_[i]);
        DeliverOne(d);
    }
    queue_.clear();
    delivering_ = false;
}

void ContactTracker::DeliverOne(const Delivery& d) {
    GameObject* target = d.target.Get();
    if (!target) return;
    // Disabled behaviours hear contacts too, so a handler can switch one on in response.
    for (size_t i = 0; i < target->Components().size(); ++i) {
        // Checked before every component, because the previous handler may have destroyed or
        // deactivated the target, or destroyed the other collider.
        if (!d.target || !target->ActiveInHierarchy() || target->IsDestroying()) return;
        Collider* other = d.other.Get();
        if (!other) return;
        auto* b = dynamic_cast<Behaviour*>(target->Components()[i].get());
        if (!b) continue;
        switch (d.kind) {
            case Kind::TriggerEnter:
                b->OnTriggerEnter(*other);
                break;
            case Kind::TriggerStay:
                b->OnTriggerStay(*other);
                break;
            case Kind::TriggerExit:
                b->OnTriggerExit(*other);
                break;
            case Kind::CollisionEnter: {
                Collision c{
                    other,   other->GetGameObject(), d.otherBody.Get(), d.relativeVelocity, d.point,
                    d.normal};
                b->OnCollisionEnter(c);
                break;
            }
        }
    }
}

}  // namespace bv
