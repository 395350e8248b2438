#pragma once
// Components and behaviours. A behaviour is a component with an enabled switch and the
// lifecycle steps the engine calls (see docs/architecture.md for the frame order).

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"

namespace bv {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;
class Engine;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* GetGameObject() const { return owner_; }
    Transform& GetTransform() const;
    bool CompareTag(std::string_view tag) const;

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

/// Identifies a delayed call: the member function it runs. Two calls with the same member
/// function on the same behaviour are "the same name".
struct InvokeKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    bool operator==(const InvokeKey&) const = default;

    template <class T>
    static InvokeKey Of(void (T::*m)()) {
        static_assert(sizeof(m) <= sizeof(bytes));
        InvokeKey k;
        std::memcpy(k.bytes.data(), &m, sizeof(m));
        return k;
    }
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, in a scene that is in play
    /// (not one held by a background load).
    bool IsActiveAndEnabled() const;

    // Lifecycle steps, in the order a new behaviour meets them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks; `other` is the collider of the other object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Delayed calls by name, counted in game time (held while the time scale is 0) and
    // cancelled with their owner.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        ScheduleInvoke(InvokeKey::Of(method), &Thunk<T>, delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        ScheduleInvoke(InvokeKey::Of(method), &Thunk<T>, delay, rate);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeKey(InvokeKey::Of(method), true);
    }
    void CancelInvoke() { CancelInvokeKey({}, false); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return HasInvokeKey(InvokeKey::Of(method), true);
    }
    bool IsInvoking() const { return HasInvokeKey({}, false); }

    /// Runs the routine at once up to its first wait; it then resumes on the engine's
    /// schedule until it ends, its owner is destroyed or deactivated, or it is stopped.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    using InvokeThunk = void (*)(Behaviour*, const InvokeKey&);

private:
    friend class Engine;
    friend class GameObject;
    friend class InvokeScheduler;

    template <class T>
    static void Thunk(Behaviour* self, const InvokeKey& key) {
        void (T::*m)();
        std::memcpy(&m, key.bytes.data(), sizeof(m));
        (static_cast<T*>(self)->*m)();
    }
    void ScheduleInvoke(const InvokeKey& key, InvokeThunk thunk, float delay, float rate);
    void CancelInvokeKey(const InvokeKey& key, bool matchKey);
    bool HasInvokeKey(const InvokeKey& key, bool matchKey) const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    uint8_t steps_ = 0;  // which per-frame steps the concrete type overrides
    int listIndex_[3] = {-1, -1, -1};
    std::vector<uint32_t> invokeSlots_;
};

namespace detail {
enum StepBits : uint8_t { kStepFixed = 1, kStepUpdate = 2, kStepLate = 4 };

/// Which per-frame steps T overrides: only those are called each frame, so idle behaviours
/// cost nothing per frame.
template <class T>
constexpr uint8_t StepsOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            m |= kStepFixed;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>)
            m |= kStepUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            m |= kStepLate;
        return m;
    }
}
}  // namespace detail

}  // namespace bv
