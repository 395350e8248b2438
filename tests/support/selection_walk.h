#pragma once
// Walks the UI's selection as a controller player would, to see what a screen lets them
// reach without a mouse.

#include <set>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"

namespace bv::test {

/// Names of every button the D-pad (or the arrows) reaches from `from`, `from` included.
inline std::set<std::string> ReachedByDirections(UiSystem& ui, GameObject* from) {
    std::set<std::string> reached{from->Name()};
    std::vector<GameObject*> todo{from};
    while (!todo.empty()) {
        GameObject* at = todo.back();
        todo.pop_back();
        for (UiMove m : {UiMove::Up, UiMove::Down, UiMove::Left, UiMove::Right}) {
            if (!ui.Select(at)) continue;
            GameObject* to = ui.MoveSelection(m);
            if (to && reached.insert(to->Name()).second) todo.push_back(to);
        }
    }
    return reached;
}

}  // namespace bv::test
