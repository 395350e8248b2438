#include "client/blob_shadows.h"

#include <cmath>

#include "client/shaders.h"
#include "client/vertex_array.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bv::client {
namespace {

// Past this height above the ground an object throws no blob; below it the blob fades in.
constexpr float kFadeHeight = 60.0f;
constexpr float kDarkest = 0.55f;
// The oval reaches a little past the footprint, more so the higher the caster.
constexpr float kSpread = 1.15f;
constexpr float kSpreadPerMetre = 0.01f;
// Lifted off the ground so it does not flicker into it, and clears the paint of runways
// and roads laid a little above the ground they stand on.
constexpr float kLift = 0.15f;
// Rays start this far above the footprint's middle (below the caster's own colliders
// when they start inside them) and look this far down.
constexpr float kRayReach = kFadeHeight + 10.0f;

Vector3 OnPlane(Vector3 v, Vector3 n) { return v - n * Vector3::Dot(v, n); }

}  // namespace

Blob BlobFor(const VisibleRenderer& caster, Vector3 groundPoint, Vector3 groundNormal,
             float height) {
    Blob b;
    const float fade = 1.0f - height / kFadeHeight;
    if (fade <= 0.0f) return b;
    const Bounds local = caster.renderer->GetMesh()->GetBounds();
    const Vector3 e = local.Extents();
    const Vector3 n =
        groundNormal.SqrMagnitude() > 0.0f ? groundNormal.Normalized() : Vector3::Up();
    const float spread = kSpread + std::max(height, 0.0f) * kSpreadPerMetre;
    // The footprint: the caster's own sideways and lengthways half sizes, laid on the ground.
    b.axisA = OnPlane(caster.localToWorld.MultiplyVector({e.x, 0.0f, 0.0f}), n) * spread;
    b.axisB = OnPlane(caster.localToWorld.MultiplyVector({0.0f, 0.0f, e.z}), n) * spread;
    b.center = groundPoint + n * kLift;
    b.darkness = kDarkest * fade;
    return b;
}

BlobShadows::~BlobShadows() {
    if (!gl::DeleteBuffers) return;
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool BlobShadows::Init(std::string& error) {
    if (!program_.Build("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment, error))
        return false;
    uViewProj_ = program_.Uniform("uViewProj");
    uTint_ = program_.Uniform("uTint");
    MakeVertexArray(
        vao_, vbo_, sizeof(Vertex),
        {{0, 3, GL_FLOAT, false, 0}, {1, 2, GL_FLOAT, false, 12}, {2, 1, GL_FLOAT, false, 20}});
    return true;
}

void BlobShadows::Collect(const std::vector<VisibleRenderer>& candidates, Vector3 eye,
                          float distance) {
    blobs_.clear();
    bodies_.clear();
    const float reach2 = distance * distance;
    for (const VisibleRenderer& v : candidates) {
        const MeshRenderer& r = *v.renderer;
        if (!r.CastShadows()) continue;
        const Material* m = r.MaterialFor(0);
        if (m && (m->IsTransparent() || m->Shader() == ShaderKind::Sky)) continue;
        // Only what moves: still scenery is grounded by its own shading.
        const Rigidbody* body = r.GetGameObject()->GetComponentInParent<Rigidbody>();
        if (!body) continue;
        const Vector3 middle = v.localToWorld.MultiplyPoint3x4(r.GetMesh()->GetBounds().Center());
        if ((middle - eye).SqrMagnitude() > reach2) continue;
        for (const RaycastHit& hit : Physics::RaycastAll(middle, Vector3::Down(), kRayReach)) {
            if (hit.rigidbody == body) continue;
            const Blob b = BlobFor(v, hit.point, hit.normal, hit.distance);
            if (b.darkness > 0.0f) Keep(body, b);
            break;
        }
    }
}

void BlobShadows::Keep(const Rigidbody* body, const Blob& blob) {
    // One blob a body, from its widest part (a wing rather than a wheel).
    const auto area = [](const Blob& b) { return Vector3::Cross(b.axisA, b.axisB).SqrMagnitude(); };
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i] != body) continue;
        if (area(blob) > area(blobs_[i])) blobs_[i] = blob;
        return;
    }
    bodies_.push_back(body);
    blobs_.push_back(blob);
}

int BlobShadows::Draw(const CameraView& view) {
    if (blobs_.empty()) return 0;
    vertices_.clear();
    for (const Blob& b : blobs_) {
        const Vector3 corners[4] = {b.center - b.axisA - b.axisB, b.center + b.axisA - b.axisB,
                                    b.center + b.axisA + b.axisB, b.center - b.axisA + b.axisB};
        static constexpr float kUv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            vertices_.push_back(
                {corners[i].x, corners[i].y, corners[i].z, kUv[i][0], kUv[i][1], b.darkness});
        }
    }
    program_.Use();
    ShaderProgram::Set(uViewProj_, view.viewProjection);
    ShaderProgram::Set(uTint_, Vector3{0.08f, 0.1f, 0.16f});
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                   vertices_.data(), GL_STREAM_DRAW);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -2.0f);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
    return 1;
}

}  // namespace bv::client
