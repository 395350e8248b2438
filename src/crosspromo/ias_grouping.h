#pragma once
// One screen of the main banner list while a selection runs: its number and the slots of it
// that may be shown.

#include <string>
#include <vector>

namespace bv {

class IAS_Grouping {
public:
    int ScreenID() const { return screenId_; }
    void SetScreenID(int id) { screenId_ = id; }
    /// The last character of each eligible slot's "slotid", in the order the selection met
    /// them; only their number counts afterwards.
    std::vector<std::string>& SlotIDs() { return _SlotIDs; }
    const std::vector<std::string>& SlotIDs() const { return _SlotIDs; }

private:
    int screenId_ = 0;
    std::vector<std::string> _SlotIDs;
};

}  // namespace bv
