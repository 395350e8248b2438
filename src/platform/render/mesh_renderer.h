#pragma once
// Draws a mesh with materials (one per sub-mesh; the last one covers any extra runs).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bv {

class MeshRenderer : public Behaviour {
public:
    MeshRenderer();
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    /// The first material, or null.
    const std::shared_ptr<Material>& GetMaterial() const;
    void SetMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& Materials() const { return materials_; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
    }
    /// Material for sub-mesh `i`: the last one when there are fewer materials than runs.
    const Material* MaterialFor(size_t i) const;

    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool c) { castShadows_ = c; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool r) { receiveShadows_ = r; }

    /// Scenery that stays where it was built, as it was built (the city, the ground, the
    /// sea): a map may show it from a picture kept over many frames, made again when such a
    /// renderer comes, goes, moves or changes its mesh or materials. A material's own
    /// properties changing (a water texture swaying) does not remake that picture.
    bool IsStatic() const { return static_; }
    void SetStatic(bool s) { static_ = s; }
    /// Unique to this renderer for the whole run (an address may be taken again by a
    /// renderer of a later scene; this never is).
    uint64_t Serial() const { return serial_; }

    /// The mesh's box in world space (empty box at the object when there is no mesh).
    Bounds WorldBounds() const;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool static_ = false;
    uint64_t serial_;
};

}  // namespace bv
