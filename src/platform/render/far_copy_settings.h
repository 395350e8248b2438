#pragma once
// What the far-away copies of a scene's big meshes may take for granted about what those
// meshes hold. Far out, a big mesh is drawn as boxes over what stands on it, and some of
// its pieces are left out as too small to see; which pieces those are depends on what the
// meshes show, so the scene says it. The defaults assume nothing: every piece is kept and
// only what has no height at all counts as flat.

#include <cmath>

namespace bv {

struct FarCopySettings {
    /// Pieces lower than this (metres) are flat: lying on a piece that stands at least this
    /// much lower they colour its box's top, elsewhere they stay as they are (unless too
    /// narrow, below).
    float flatHeight = 1e-3f;
    /// Flat pieces narrower than this that lie on no box are left out.
    float leaveOutFlatNarrowerThan = 0.0f;
    /// Upright faces lower than this, of the pieces kept as they are, are left out.
    float leaveOutWallsLowerThan = 0.0f;
    /// Pieces wider than this are kept as they are, however coarse the copy's cells (with
    /// no limit only the cells decide).
    float keepWiderThan = INFINITY;
    /// Pieces standing side by side in one cell go into one box when their feet are no
    /// more than this apart in height.
    float sameLevelWithin = 0.0f;
    /// Pieces that cover less than this share of the ground of their box are scattered,
    /// and are seen only when `scatteredSizeFactor` times the size of what would be seen.
    float scatteredCover = 0.0f;
    float scatteredSizeFactor = 1.0f;

    bool operator==(const FarCopySettings&) const = default;
};

}  // namespace bv
