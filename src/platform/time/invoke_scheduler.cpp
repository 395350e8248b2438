/*
 * Keeps delayed calls in reusable slots and orders them by due time in a heap. Schedule fills a
 * slot, lists its index with the owner and pushes a heap entry carrying the slot's generation.
 * Cancel frees slots but leaves their heap entries behind, and FireDue drops an entry whose
 * generation no longer matches. Slots are named by index because slots_ may move when it grows.
 */
#include "platform/time/invoke_scheduler.h"

#include <algorithm>

namespace bv {
namespace {
// Min-heap order: earliest due first, then first scheduled.
bool Later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
}  // namespace

void InvokeScheduler::Schedule(Behaviour& owner, const InvokeKey& key, Behaviour::InvokeThunk thunk,
                               double due, float rate) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.owner = &owner;
    s.key = key;
    s.thunk = thunk;
    s.due = due;
    s.rate = rate;
    s.live = true;
    // Raised here and in Release: a first use gets 1, its release makes it 2 and reuse 3, so an
    // old entry holding 1 is skipped.
    ++s.generation;
    s.ownerPos = static_cast<uint32_t>(owner.invokeSlots_.size());
    owner.invokeSlots_.push_back(index);
    Push(index);
}

void InvokeScheduler::Push(uint32_t slot) {
    heap_.push_back({slots_[slot].due, seq_++, slot, slots_[slot].generation});
    std::push_heap(heap_.begin(), heap_.end(),
                   [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); });
}

void InvokeScheduler::Release(uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.live) return;
    // The last index fills the gap: releasing 4 from [4, 7, 9] gives [9, 7], and slot 9 gets
    // position 0.
    auto& owned = s.owner->invokeSlots_;
    uint32_t moved = owned.back();
    owned[s.ownerPos] = moved;
    slots_[moved].ownerPos = s.ownerPos;
    owned.pop_back();
    s.live = false;
    s.owner = nullptr;
    ++s.generation;
    free_.push_back(slot);
}

void InvokeScheduler::Cancel(Behaviour& owner, const InvokeKey& key, bool matchKey) {
    // Copy: Release edits the owner's list.
    std::vector<uint32_t> owned = owner.invokeSlots_;
    for (uint32_t slot : owned) {
        if (!matchKey || slots_[slot].key == key) Release(slot);
    }
}

bool InvokeScheduler::Has(const Behaviour& owner, const InvokeKey& key, bool matchKey) const {
    if (!matchKey) return !owner.invokeSlots_.empty();
    for (uint32_t slot : owner.invokeSlots_) {
        if (slots_[slot].key == key) return true;
    }
    return false;
}

void InvokeScheduler::FireDue(double now) {
    auto later = [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); };
    // Calls scheduled while firing with a due time already past wait for the next frame,
    // so a zero-delay call that reschedules itself cannot spin.
    const uint64_t seqLimit = seq_;
    while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < seqLimit) {
        HeapEntry e = heap_.front();
        std::pop_heap(heap_.begin(), heap_.end(), later);
        heap_.pop_back();
        Slot& s = slots_[e.slot];
        if (!s.live || s.generation != e.generation) continue;
        // Copied first: Release clears s.owner, and the called function may schedule, which can
        // move slots_ and leave s dangling.
        Behaviour* owner = s.owner;
        InvokeKey key = s.key;
        Behaviour::InvokeThunk thunk = s.thunk;
        if (s.rate > 0.0f) {
            // Counted from the old due time, so lateness does not add up. The new entry's seq is
            // not below seqLimit, so one pass fires it once: due 1.0, rate 0.5, now 3.0 fires once
            // and leaves 1.5.
            s.due += s.rate;
            Push(e.slot);
        } else {
            Release(e.slot);
        }
        // Called last, so a repeating call is already queued again and can cancel itself from
        // inside.
        thunk(owner, key);
    }
}

}  // namespace bv
