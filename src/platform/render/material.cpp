/*
 * Holds a material's shader, colour, render queue and textures. The queue follows from the shader,
 * both at construction and on a later shader change. The main texture has a field of its own,
 * reached by its property name; other textures sit in a list searched by name.
 */
#include "platform/render/material.h"

namespace bv {
namespace {

constexpr std::string_view kMainTexProperty = "_MainTex";

int DefaultQueue(ShaderKind shader) {
    switch (shader) {
        case ShaderKind::Sky:
            return Material::kQueueBackground;
        case ShaderKind::Transparent:
        case ShaderKind::Water:
        case ShaderKind::Particle:
            return Material::kQueueTransparent;
        case ShaderKind::Lit:
        case ShaderKind::Unlit:
            break;
    }
    return Material::kQueueGeometry;
}

}  // namespace

Material::Material(ShaderKind shader, Color color)
    : shader_(shader), color_(color), renderQueue_(DefaultQueue(shader)) {}

std::shared_ptr<Material> Material::Create(ShaderKind shader, Color color) {
    return std::make_shared<Material>(shader, color);
}

void Material::SetShader(ShaderKind shader) {
    shader_ = shader;
    // Replaces whatever queue was in force, so a custom value does not survive a shader change.
    renderQueue_ = DefaultQueue(shader);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    if (name == kMainTexProperty) {
        mainTexture_ = std::move(t);
        return;
    }
    for (auto& [n, tex] : textures_) {
        if (n == name) {
            // Overwriting in place keeps one entry per name; a null texture empties the entry
            // without removing it.
            tex = std::move(t);
            return;
        }
    }
    textures_.emplace_back(std::string(name), std::move(t));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (name == kMainTexProperty) return mainTexture_;
    for (const auto& [n, tex] : textures_) {
        if (n == name) return tex;
    }
    return nullptr;
}

bool Material::HasTexture(std::string_view name) const {
    // True even while the main texture is null. Other names count once they have been set, even to
    // null.
    if (name == kMainTexProperty) return true;
    for (const auto& entry : textures_) {
        if (entry.first == name) return true;
    }
    return false;
}

}  // namespace bv
