#pragma once
// Marks the part of a screen where the game itself is played with the direction keys (a
// flight HUD over the world). While a play area is shown and no other UI covers its middle,
// the arrow keys belong to the game (they fly); anywhere else - menus, and any panel that
// comes up over the play area - they move the UI's selection. Tab and the controller's
// D-pad move the selection everywhere.
//
// The selection never picks a button on its own in a play area: there, with nothing
// selected, the controller's A button is the game's.

#include "platform/core/behaviour.h"

namespace bv {

class PlayArea : public Behaviour {};

}  // namespace bv
