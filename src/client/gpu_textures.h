#pragma once
// Textures uploaded to the GPU (re-uploaded when their version moves on, freed when the
// texture is gone) and the framebuffers of render-target textures.

#include <memory>
#include <unordered_map>

#include "client/gl.h"
#include "client/mip_chain.h"
#include "platform/render/texture.h"

namespace bv::client {

struct GpuTexture {
    GLuint id = 0;
    GLuint framebuffer = 0;  // render targets only
    GLuint depthBuffer = 0;  // render targets only
    int width = 0;
    int height = 0;
    int levels = 0;  // mip levels stored, the picture itself included
    uint64_t version = 0;
    std::weak_ptr<Texture> source;
};

/// Stores an RGBA8 picture (rows packed, bottom row first) and the mip levels `below` it in
/// the bound 2D texture. `replace` writes into levels already stored at these sizes instead
/// of making them anew.
void StoreLevels(const uint8_t* pixels, int width, int height, const std::vector<MipLevel>& below,
                 bool replace);

class GpuTextures {
public:
    GpuTextures() = default;
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    /// Creates the 1x1 white texture that stands in for "no texture".
    void Init();
    /// The texture to sample; the white one for null.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    /// The framebuffer of a render-target texture, made on first use.
    const GpuTexture& Target(const std::shared_ptr<Texture>& texture);
    GLuint White() const { return white_; }
    void Sweep();

private:
    GpuTexture& Entry(const std::shared_ptr<Texture>& texture);
    void Upload(const Texture& texture, GpuTexture& gpu);
    static void Free(GpuTexture& gpu);
    std::unordered_map<const Texture*, GpuTexture> textures_;
    GLuint white_ = 0;
};

}  // namespace bv::client
