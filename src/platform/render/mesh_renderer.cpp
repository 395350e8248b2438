/*
 * Ties a mesh and its materials to a game object and keeps the renderer listed in a registry from
 * construction to destruction. Both constructors draw a serial from one shared counter, and the
 * world bounds are worked out afresh on each call.
 */
#include "platform/render/mesh_renderer.h"

#include <atomic>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bv {
namespace {

uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough, since the numbers only have to differ and guard no other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

MeshRenderer::MeshRenderer() : serial_(NextSerial()) { Registry<MeshRenderer>::Add(this); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), serial_(NextSerial()) {
    if (material) materials_.push_back(std::move(material));
    Registry<MeshRenderer>::Add(this);
}

MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this); }

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() const {
    // The method returns a reference, so the null case needs an object that outlives the call.
    static const std::shared_ptr<Material> kNone;
    return materials_.empty() ? kNone : materials_.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        // Only the first entry is replaced; materials of further sub-meshes stay.
        materials_.front() = std::move(material);
    }
}

const Material* MeshRenderer::MaterialFor(size_t i) const {
    if (materials_.empty()) return nullptr;
    // With two materials, i = 5 gives entry 1. The empty list has to be handled first, because
    // size() - 1 would wrap round.
    return materials_[std::min(i, materials_.size() - 1)].get();
}

Bounds MeshRenderer::WorldBounds() const {
    const GameObject* go = GetGameObject();
    Matrix4x4 m = go ? LocalToWorldMatrix(go->GetTransform()) : Matrix4x4::Identity();
    if (!mesh_) return {m.GetPosition(), m.GetPosition()};
    return mesh_->GetBounds().Transformed(m);
}

}  // namespace bv
