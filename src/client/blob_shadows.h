#pragma once
// Soft dark ovals on the ground under moving objects: the shadows of quality levels without
// a shadow map. Each object with a body throws one, found by a ray straight down, shaped by
// its footprint and fading as it climbs.

#include <string>
#include <vector>

#include "client/mesh_pass.h"
#include "client/shader_program.h"
#include "platform/render/renderables.h"

namespace bv {
class Rigidbody;
}

namespace bv::client {

/// One blob: the ground point under the caster, the two half axes of its oval along the
/// ground, and how dark its middle is.
struct Blob {
    Vector3 center;
    Vector3 axisA;
    Vector3 axisB;
    float darkness = 0.0f;
};

/// The blob `caster` throws when its footprint's middle is `height` metres above ground
/// with normal `groundNormal` at `groundPoint`; darkness 0 when it is too high to throw one.
Blob BlobFor(const VisibleRenderer& caster, Vector3 groundPoint, Vector3 groundNormal,
             float height);

class BlobShadows {
public:
    BlobShadows() = default;
    ~BlobShadows();
    BlobShadows(const BlobShadows&) = delete;
    BlobShadows& operator=(const BlobShadows&) = delete;

    bool Init(std::string& error);
    /// Finds the blobs of the casters among `candidates` within `distance` of `eye`.
    void Collect(const std::vector<VisibleRenderer>& candidates, Vector3 eye, float distance);
    /// Draws them over what is already in the depth buffer; returns the draw calls made.
    int Draw(const CameraView& view);
    const std::vector<Blob>& Blobs() const { return blobs_; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        float darkness;
    };
    void Keep(const Rigidbody* body, const Blob& blob);

    ShaderProgram program_;
    GLint uViewProj_ = -1, uTint_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Blob> blobs_;
    std::vector<const Rigidbody*> bodies_;  // whose blob each one is
    std::vector<Vertex> vertices_;
};

}  // namespace bv::client
