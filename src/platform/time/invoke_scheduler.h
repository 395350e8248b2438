#pragma once
// Delayed calls by name: a min-heap on due game time, with slots that a cancel frees at
// once (stale heap entries are skipped by generation), so scheduling, firing and
// cancelling cost no allocation once warm.

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"

namespace bv {

class InvokeScheduler {
public:
    void Schedule(Behaviour& owner, const InvokeKey& key, Behaviour::InvokeThunk thunk, double due,
                  float rate);
    /// Cancels the owner's calls with `key` (or all of its calls when !matchKey).
    void Cancel(Behaviour& owner, const InvokeKey& key, bool matchKey);
    bool Has(const Behaviour& owner, const InvokeKey& key, bool matchKey) const;
    /// Fires every call due at or before `now`, in due order (then scheduling order).
    void FireDue(double now);
    size_t PendingCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        Behaviour* owner = nullptr;
        InvokeKey key;
        Behaviour::InvokeThunk thunk = nullptr;
        double due = 0.0;
        float rate = -1.0f;
        uint32_t generation = 0;
        uint32_t ownerPos = 0;  // index in the owner's list, for O(1) removal
        bool live = false;
    };
    struct HeapEntry {
        double due;
        uint64_t seq;
        uint32_t slot;
        uint32_t generation;
    };
    void Push(uint32_t slot);
    void Release(uint32_t slot);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<HeapEntry> heap_;
    uint64_t seq_ = 0;
};

}  // namespace bv
