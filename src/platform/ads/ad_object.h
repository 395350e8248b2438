#pragma once
// What every ad object of the network shares: its unit, its format and where it is in its
// one life (fresh, loading, loaded or failed, showing, shown, destroyed). The network hands
// each object its events on the main thread; the formats turn them into their own events.

#include <memory>
#include <string>

#include "platform/ads/ad_types.h"

namespace bv {

class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    enum class State { Fresh, Loading, Loaded, Failed, Showing, Shown };

    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdFormat Format() const { return format_; }
    const std::string& UnitId() const { return unitId_; }
    State GetState() const { return state_; }
    bool Destroyed() const { return destroyed_; }
    /// Loaded and not shown yet.
    bool IsLoaded() const { return state_ == State::Loaded && !destroyed_; }

protected:
    AdObject(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

    // The network's events, on the main thread.
    virtual void Loaded() {}
    virtual void FailedToLoad(const AdError& /*error*/) {}
    virtual void Opened() {}
    virtual void FailedToShow(const AdError& /*error*/) {}
    virtual void Earned(const Reward& /*reward*/) {}
    virtual void Closed() {}
    virtual void Paid(const AdValue& /*value*/) {}

    /// Answers to earlier loads are dropped once this is set.
    void MarkDestroyed() { destroyed_ = true; }

private:
    friend class AdNetwork;
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Fresh;
    bool destroyed_ = false;
    /// The load whose answer counts; an earlier one answering late is dropped.
    uint64_t loadTicket_ = 0;
    /// The creative the last fill chose.
    int creative_ = 0;
};

}  // namespace bv
