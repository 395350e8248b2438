#pragma once
// The ordered chain of checkpoints of a mission. Only the next member is shown; the aircraft
// hides each ring it passes and asks the chain for the following one, which may warn the
// player of what comes next by its name.

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace bv {

class CheckPoint : public Behaviour {
public:
    /// Member names that carry a warning.
    static constexpr std::string_view kSharpRightMessage = "Be careful! Sharp turn to the right.";
    static constexpr std::string_view kSharpLeftMessage = "Be careful! Sharp turn to the left.";
    static constexpr std::string_view kLandingMessage =
        "Please slow down your speed for safe landing.";

    /// The members in flying order; the final one is named "Last".
    std::vector<Ref<GameObject>> checkPointObjects;
    /// Index of the member revealed last. One mission runs at a time, so all chains share it.
    static inline int CheckPointCounter = 0;

    void Start() override;
    /// Shows the member at `CheckPointCounter` and gives its warning; nothing once the
    /// member named "Last" has been shown.
    void Active_Next();

    bool Finished() const { return lastone; }

private:
    bool lastone = false;
};

}  // namespace bv
