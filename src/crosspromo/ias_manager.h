#pragma once
// The cross-promotion manager as the rest of the game sees it: the handle set by the manager
// of the running scene and the operation other components call. The feed, cache and banner
// rotation come with the manager's own component; until one is created the handle reads
// empty and callers skip the call.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class IAS_Manager : public Behaviour {
public:
    /// The manager created last; empty while none exists.
    static inline Ref<IAS_Manager> Instance;

    /// Moves the main banners on to their next slots.
    virtual void ResetMainBanners() = 0;
};

}  // namespace bv
