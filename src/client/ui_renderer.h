#pragma once
// Draws the shown canvases over the 3D picture, from the same layout the UI system hit
// tests with: images (tint, fills, textures including the minimap's target), buttons in
// their state's tint, the keyboard / controller selection lit and framed, and texts with a
// soft shadow for readability over the sky and city.

#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "client/font_atlas.h"
#include "client/gpu_textures.h"
#include "client/shader_program.h"
#include "client/text_layout.h"
#include "platform/ui/ui_system.h"

namespace bv {
class Image;
class Text;
}  // namespace bv

namespace bv::client {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// A missing font is logged and only turns text off; a shader failure is fatal.
    /// Plain rectangles use the white texture of `textures` (initialised first).
    bool Init(const GpuTextures& textures, std::string& error);
    /// Starts baking the font on a worker thread, so it is ready by the time the window
    /// and its context are; Init waits for it. Without this, Init bakes it itself. A
    /// `cache` file keeps the baked atlas for the next start.
    void StartFontBake(const std::filesystem::path& cache = {});
    /// Lays out this frame's UI and tells whether a shown plain, solid image paints the whole
    /// window (a loading screen): the cameras are then hidden under it and need not draw,
    /// nor does whatever UI lies beneath it. Call before Draw in the same frame.
    bool CoversWindow(int width, int height);
    /// Rows of pixels at the top and at the bottom of the window that shown solid bars
    /// across its whole width hide, as CoversWindow found them this frame.
    struct Bands {
        int top = 0;
        int bottom = 0;
    };
    const Bands& CoveredBands() const { return bands_; }
    /// Every shown canvas of the running engine, on a window of this many pixels.
    void Draw(GpuTextures& textures, int width, int height);
    /// A small panel of lines at the top left (the frame-time overlay).
    void DrawOverlay(const std::string& text, int width, int height);
    const FontAtlas& Font() const { return font_; }

private:
    void FindBands(int width, int height);

    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float edge;  // a glyph's edge level; a plain fill's round-corner radius (pixels)
    };
    /// A run of vertices drawn with one program, texture and sampler (0: the texture's own).
    struct Batch {
        GLuint texture;
        int mode;
        uint32_t first, count;
        GLuint sampler = 0;
    };
    /// A text's glyphs as last laid out, reused while nothing that shapes them changes.
    struct LaidOutText {
        std::string text;
        TextStyle style;
        TextBox box;
        bool bestFit = false;
        int bestFitMin = 0, bestFitMax = 0;
        float scale = 0.0f;
        float pixelSize = 0.0f;
        std::vector<GlyphQuad> glyphs;
        uint64_t usedInFrame = 0;
    };
    void Begin(int width, int height);
    void Use(GLuint texture, int mode, GLuint sampler = 0);
    /// Sends the frame's vertices in one upload and draws the batches.
    void Flush();
    void Rect(float x0, float y0, float x1, float y1, Color c);
    /// A frame `width` thick around `r`, `gap` pixels out from its edges.
    void Frame(const UiRect& r, float gap, float width, Color c);
    void AddImage(const UiNode& node, const Image& image, Color color, GpuTextures& textures);
    /// A plain rectangle with round corners of `radius` pixels, their rims softened over a
    /// pixel; with a `frame` width, only that much of it along its edges.
    void RoundedRect(const UiRect& r, float radius, Color c, float frame = 0.0f);
    void AddText(const UiNode& node, const Text& text, Color color);
    void AddGlyphs(const std::vector<GlyphQuad>& quads, float dx, float dy, Color multiply,
                   float edge);
    const LaidOutText* LayOut(const Text& text, const TextStyle& style, const TextBox& box,
                              float scale);

    /// Plain colour, picture and text, each its own program so none pays for the others.
    struct Program {
        ShaderProgram program;
        GLint uScreen = -1, uTex = -1;
    };
    Program programs_[3];
    Vector2 screen_;
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    /// Smooth pictures are looked up in their nearest mip level, by wrap mode (repeat,
    /// clamp).
    GLuint pictureSamplers_[2] = {0, 0};
    GLuint white_ = 0;        // the texture cache's
    size_t vboCapacity_ = 0;  // vertices the buffer's storage holds
    std::vector<Batch> batches_;
    std::unordered_map<const Text*, LaidOutText> laidOut_;
    uint64_t frame_ = 0;
    FontAtlas font_;
    std::thread fontBaker_;
    bool fontBaked_ = false;
    bool fontOk_ = false;
    std::string fontError_;
    std::filesystem::path fontCache_;
    std::vector<Vertex> vertices_;
    std::vector<UiNode> nodes_;
    /// The frame nodes_ was laid out for by CoversWindow, and the first node drawn (the
    /// last that paints the whole window; 0 when none does).
    uint64_t laidOutFor_ = 0;
    size_t drawFrom_ = 0;
    /// The image that covers the window this frame; drawn as a clear.
    const Image* cover_ = nullptr;
    /// What solid bars hide of the cameras' picture this frame.
    Bands bands_;
    std::vector<std::pair<const Graphic*, Color>> tints_;
    std::vector<Vector2> fill_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace bv::client
