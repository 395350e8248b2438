#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bv {

MeshRenderer::MeshRenderer() { Registry<MeshRenderer>::Add(this); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    if (material) materials_.push_back(std::move(material));
    Registry<MeshRenderer>::Add(this);
}

MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this); }

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() const {
    static const std::shared_ptr<Material> kNone;
    return materials_.empty() ? kNone : materials_.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
}

const Material* MeshRenderer::MaterialFor(size_t i) const {
    if (materials_.empty()) return nullptr;
    return materials_[std::min(i, materials_.size() - 1)].get();
}

Bounds MeshRenderer::WorldBounds() const {
    const GameObject* go = GetGameObject();
    Matrix4x4 m = go ? LocalToWorldMatrix(go->GetTransform()) : Matrix4x4::Identity();
    if (!mesh_) return {m.GetPosition(), m.GetPosition()};
    return mesh_->GetBounds().Transformed(m);
}

}  // namespace bv
