#pragma once
// How a mesh looks: a shader kind, a colour with alpha, a main texture with offset and
// scale (scrolling water moves the offset), and further textures by property name (the sky
// reads "_Texture01"). Held by shared_ptr: renderers that share a material change together.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace bv {

enum class ShaderKind : uint8_t { Lit, Unlit, Transparent, Water, Sky, Particle };

class Material {
public:
    /// Drawing order buckets: opaque geometry first, then see-through surfaces back to front.
    static constexpr int kQueueBackground = 1000;
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueTransparent = 3000;

    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit,
                                            Color color = Color::White());

    ShaderKind Shader() const { return shader_; }
    /// Also moves the render queue to the kind's default.
    void SetShader(ShaderKind shader);

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
    Vector2 MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(Vector2 o) { mainTextureOffset_ = o; }
    Vector2 MainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(Vector2 s) { mainTextureScale_ = s; }

    /// Textures by property name; "_MainTex" is the main texture.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasTexture(std::string_view name) const;

    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int q) { renderQueue_ = q; }
    /// Drawn after the opaque geometry, blended and sorted back to front.
    bool IsTransparent() const { return renderQueue_ >= kQueueTransparent; }

    /// How much a lit surface shines (0 matte .. 1 glossy); water and glass use it.
    float Glossiness() const { return glossiness_; }
    void SetGlossiness(float g) { glossiness_ = g; }
    /// Particle materials: add light instead of covering (fire, sparks).
    bool Additive() const { return additive_; }
    void SetAdditive(bool a) { additive_ = a; }

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

private:
    ShaderKind shader_;
    Color color_;
    std::shared_ptr<Texture> mainTexture_;
    Vector2 mainTextureOffset_{0.0f, 0.0f};
    Vector2 mainTextureScale_{1.0f, 1.0f};
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
    int renderQueue_ = kQueueGeometry;
    float glossiness_ = 0.0f;
    bool additive_ = false;
    std::string name_;
};

}  // namespace bv
