#pragma once
// Keeps the building, bridge and hill colliders of the four blocks nearest the main camera
// (which rides with the aircraft) in the physics world and takes the others out: every
// static collider costs the world a little on every step, and nothing flies far from the
// camera. The ground, the water and the airfields stay in everywhere. Without a camera
// every block stays in.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace bv {

class SolidsStreaming : public Behaviour {
public:
    /// Holders by block, row by row (null where a block has no solids).
    std::vector<Ref<GameObject>> blocks;
    int blocksPerSide = 0;
    /// Side of one block and half the world's width, metres: block (0, 0) starts at
    /// (-worldHalfExtent, -worldHalfExtent).
    float blockSize = 800.0f;
    float worldHalfExtent = 0.0f;
    void Start() override;
    void LateUpdate() override;

private:
    /// Shows blocks (i, j) to (i + 1, j + 1); below -1 shows them all.
    void Show(int lowI, int lowJ);
    int shownI_ = -100;
    int shownJ_ = -100;
};

}  // namespace bv
