/*
 * Keeps the GPU side of textures in one map keyed by address, holding both ordinary pictures and
 * render targets. Get returns a name to sample: the white texture for null, the result of Target
 * for render textures, otherwise a picture that Upload refreshes when its version differs. Target
 * builds a colour texture, depth buffer and framebuffer, and rebuilds them when the size changes.
 * Init must run after the GL functions are loaded and before null textures are drawn; Sweep drops
 * entries whose texture has died.
 */
#include "client/gpu_textures.h"

#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace bv::client {
namespace {
constexpr const char* kTargetIncomplete = "Renderer: render target cannot be drawn into";
}

void StoreLevels(const uint8_t* pixels, int width, int height, const std::vector<MipLevel>& below,
                 bool replace) {
    const auto store = [replace](int index, int w, int h, const uint8_t* data) {
        if (replace) {
            // Writes into existing storage, so the level must already have been made at this size.
            gl::TexSubImage2D(GL_TEXTURE_2D, index, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data);
        } else {
            gl::TexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           data);
        }
    };
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    store(0, width, height, pixels);
    for (size_t i = 0; i < below.size(); ++i) {
        // Level 0 is the picture itself, so below[0] is stored as level 1.
        store(static_cast<int>(i) + 1, below[i].width, below[i].height, below[i].pixels.data());
    }
}

GpuTextures::~GpuTextures() {
    for (auto& [key, gpu] : textures_) Free(gpu);
    // The white texture has no entry in the map, so the loop above does not free it.
    if (white_ && gl::DeleteTextures) gl::DeleteTextures(1, &white_);
}

void GpuTextures::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GpuTextures::Free(GpuTexture& gpu) {
    if (!gl::DeleteTextures) return;
    if (gpu.id) gl::DeleteTextures(1, &gpu.id);
    if (gpu.framebuffer) gl::DeleteFramebuffers(1, &gpu.framebuffer);
    if (gpu.depthBuffer) gl::DeleteRenderbuffers(1, &gpu.depthBuffer);
    gpu = {};
}

// Finds or creates the entry for an address. If the address now belongs to a different texture,
// the old GL objects are freed first, leaving id 0, which makes both Get and Target build afresh.
GpuTexture& GpuTextures::Entry(const std::shared_ptr<Texture>& texture) {
    GpuTexture& gpu = textures_[texture.get()];
    if (gpu.id && (gpu.source.expired() || gpu.source.lock() != texture)) Free(gpu);
    gpu.source = texture;
    return gpu;
}

GLuint GpuTextures::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white_;
    if (texture->IsRenderTexture()) return Target(texture).id;
    GpuTexture& gpu = Entry(texture);
    if (!gpu.id || gpu.version != texture->Version()) Upload(*texture, gpu);
    return gpu.id;
}

void GpuTextures::Upload(const Texture& texture, GpuTexture& gpu) {
    if (!gpu.id) gl::GenTextures(1, &gpu.id);
    gl::BindTexture(GL_TEXTURE_2D, gpu.id);
    // Our pictures run top row first; GL's first row is the bottom. Flipping here keeps
    // uv (0, 0) at the picture's bottom left, as for render targets.
    const int w = texture.Width(), h = texture.Height();
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> flipped(texture.Pixels().size());
    for (int y = 0; y < h; ++y) {
        // With h = 3, source row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::memcpy(flipped.data() + static_cast<size_t>(h - 1 - y) * row,
                    texture.Pixels().data() + static_cast<size_t>(y) * row, row);
    }
    // Point-filtered pictures are never minified through mips. The rest get their levels
    // from the CPU: see mip_chain.h for why not glGenerateMipmap.
    const bool point = texture.Filter() == FilterMode::Point;
    const std::vector<MipLevel> below =
        point ? std::vector<MipLevel>{} : MipChainBelow(flipped.data(), w, h);
    const int levels = 1 + static_cast<int>(below.size());
    // A fresh entry has width 0 and so gets new storage. The level count is compared too, because
    // a change of filter at the same size adds or removes the mip levels.
    StoreLevels(flipped.data(), w, h, below,
                gpu.width == w && gpu.height == h && gpu.levels == levels);
    // Limits sampling to the levels stored: two below the picture make levels 3 and the last index
    // 2. With GL's default limit, a mipmapped texture whose chain stops early would count as
    // incomplete, and leftover levels from a longer chain could be used.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.width = w;
    gpu.height = h;
    gpu.levels = levels;
    gpu.version = texture.Version();
}

const GpuTexture& GpuTextures::Target(const std::shared_ptr<Texture>& texture) {
    GpuTexture& gpu = Entry(texture);
    // A target of unchanged size is kept along with what was drawn into it, and the framebuffer
    // binding is left alone.
    if (gpu.id && gpu.width == texture->Width() && gpu.height == texture->Height()) return gpu;
    Free(gpu);
    // Free has just cleared the whole entry, including the source set by Entry. Left empty, it
    // would look expired and the next Sweep would delete a live target.
    gpu.source = texture;
    gpu.width = texture->Width();
    gpu.height = texture->Height();
    gl::GenTextures(1, &gpu.id);
    gl::BindTexture(GL_TEXTURE_2D, gpu.id);
    // Null data reserves storage without filling it, so the contents are undefined until something
    // is drawn or cleared.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    // A target shown pixel for pixel is point-filtered: the same picture, fewer lookups.
    const GLint filter = texture->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenRenderbuffers(1, &gpu.depthBuffer);
    gl::BindRenderbuffer(GL_RENDERBUFFER, gpu.depthBuffer);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
    gl::GenFramebuffers(1, &gpu.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.id, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                gpu.depthBuffer);
    // An incomplete framebuffer is reported in the log, not to the caller, who gets the entry
    // either way.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::ErrorOnce(kTargetIncomplete, kTargetIncomplete);
    }
    // Building leaves the default framebuffer bound, whatever was bound before, so a caller has to
    // bind the target itself before drawing into it.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return gpu;
}

void GpuTextures::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            // erase returns the next entry, so the iterator advances by itself only when nothing
            // was removed.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bv::client
