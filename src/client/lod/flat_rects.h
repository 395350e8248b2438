#pragma once
// Flat faces up, lined up with the axes and of one colour, that a skyline keeps: found in
// halves, paired and joined into as few rectangles as cover them.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "client/lod/grid_key.h"
#include "client/lod/mesh_triangles.h"

namespace bv::client::lod {

struct Rect {
    float x0, x1, z0, z1, y;
    Color color;
};

/// Half of a Rect, when the triangle is one: flat, facing up, one colour, and its corners
/// three corners of its box on the ground. `missing` is the corner it lacks (0 to 3 round
/// the box), which its other half has.
bool HalfRect(const Triangles& mesh, uint32_t t, Rect& out, int& missing);

/// Joins rectangles of one colour and height that share a whole edge, until none do.
void MergeRects(std::vector<Rect>& rects);

/// Halves of rectangles waiting for their other halves.
class RectHalves {
public:
    /// Takes triangle `t`, half `r` lacking corner `missing`: with its other half already
    /// here the whole rectangle goes to `whole`, else it waits.
    void Offer(uint32_t t, int missing, const Rect& r, std::vector<Rect>& whole);
    /// The triangles whose other halves never came.
    template <class Visit>
    void ForEachUnpaired(const Visit& visit) const {
        for (const auto& [key, waiting] : halves_) {
            for (const Half& h : waiting) visit(h.t);
        }
    }

private:
    struct Half {
        uint32_t t;
        int missing;
        Rect rect;
    };
    std::unordered_map<GridKey, std::vector<Half>, GridKeyHash> halves_;
};

}  // namespace bv::client::lod
