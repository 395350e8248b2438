#pragma once
// How much of the ground under a skyline box its pieces cover, and the box's footprint.

#include <vector>

#include "client/lod/skyline_groups.h"

namespace bv::client::lod {

/// How much ground the pieces of a group cover and where its middle is.
struct Cover {
    float share = 1.0f;  // of the ground of the group's bounds
    float x = 0.0f, z = 0.0f;
};

Cover CoverOf(const Group& g, const std::vector<Piece>& pieces);

/// The group's ground shrunk about the middle of what its pieces cover to the share they
/// cover, so a few small things spread over wide ground make a small box rather than a
/// wall round that ground.
Bounds Footprint(const Group& g, const Cover& cover);

}  // namespace bv::client::lod
