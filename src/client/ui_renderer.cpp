/*
 * Turns the laid-out UI nodes into one vertex array and draws it over the window in batches that
 * follow the painting order. CoversWindow lays out the frame, finds what hides the 3D picture and
 * leaves nodes_, drawFrom_ and cover_ for Draw, which builds its own layout if that call was
 * skipped. Between Begin and Flush the drawing methods pick a texture through Use and append to
 * vertices_; no draw call is made until Flush. Init must run first with a GL context current, and
 * it joins the worker thread that may have baked the font.
 */
#include "client/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "client/image_fill.h"
#include "client/shaders.h"
#include "client/vertex_array.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace bv::client {
namespace {

constexpr const char* kNoFont = "UI text is not drawn: ";
// What a plain fill's vertices carry for the shader's round-corner term to leave it whole.
constexpr float kPlainEdge = 1.0f;
constexpr float kGlyphEdge = 0.5f;
// The shadow is a fattened copy of the glyphs, a little below them.
constexpr float kShadowEdge = 0.3f;

// Rounds to nearest rather than down: 0.5 gives 127.5 + 0.5 = 128. Values outside 0..1 are clamped
// first, since the cast would not hold them.
uint8_t Byte(float v) { return static_cast<uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f); }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The keyboard / controller selection: its button drawn a third of the way to white, inside
// a light frame with a dark rim, so it reads on bright and dark panels alike.
constexpr float kSelectedLift = 0.35f;
constexpr Color kSelectionFrame = Color::Rgb8(255, 244, 200);
constexpr Color kSelectionRim = Color::Rgb8(0, 0, 0, 170);

Color Brighten(Color c) {
    return {c.r + (1.0f - c.r) * kSelectedLift, c.g + (1.0f - c.g) * kSelectedLift,
            c.b + (1.0f - c.b) * kSelectedLift, c.a};
}

/// The plain, solid, square-cornered, unturned image of `n`, or null: nothing drawn before
/// it shows through it. Controls are left out, as their tint changes with their state.
const Image* SolidImage(const UiNode& n) {
    if (n.object->GetComponent<Selectable>()) return nullptr;
    const Quaternion turn = n.object->GetTransform().LocalRotation();
    // w is the cosine of half the angle, so this lets through turns below about 1.6 degrees around
    // whatever axis. The absolute value is needed because q and -q are the same rotation.
    if (std::abs(turn.w) < 0.9999f) return nullptr;
    for (const Image* image : n.object->GetComponents<Image>()) {
        if (image->IsActiveAndEnabled() && !image->GetTexture() && image->GetColor().a >= 1.0f &&
            image->CornerRadius() <= 0.0f && image->FrameWidth() <= 0.0f &&
            (image->Type() == ImageType::Simple || image->FillAmount() >= 1.0f))
            return image;
    }
    return nullptr;
}

// Pixels by which an edge may miss the window's edge and still count as touching it, so float
// rounding in the layout does not spoil a full-width bar. In a window 1280 wide, a right edge at
// 1279.5 still reaches.
constexpr float kSlack = 0.5f;

/// The solid image of `n` that covers the whole window, or null.
const Image* WholeWindowImage(const UiNode& n, int width, int height) {
    const UiRect& r = n.screenRect;
    if (r.x > kSlack || r.y > kSlack || r.x + r.width < static_cast<float>(width) - kSlack ||
        r.y + r.height < static_cast<float>(height) - kSlack)
        return nullptr;
    return SolidImage(n);
}

}  // namespace

UiRenderer::~UiRenderer() {
    // The worker writes into this object, so it must end before the members go; destroying a
    // thread that is still joinable would also terminate the program.
    if (fontBaker_.joinable()) fontBaker_.join();
    // The entry points are pointers, null when GL was never loaded; then there is nothing to
    // delete either. white_ is not deleted below because it belongs to the texture cache.
    if (!gl::DeleteBuffers) return;
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (atlas_) gl::DeleteTextures(1, &atlas_);
    if (pictureSamplers_[0]) gl::DeleteSamplers(2, pictureSamplers_);
}

void UiRenderer::StartFontBake(const std::filesystem::path& cache) {
    // joinable() is tested first, so fontBaked_ is not read while the worker may be writing it.
    // The flags are plain bools: font_, fontOk_ and fontError_ may be read only after the join in
    // Init.
    if (fontBaker_.joinable() || fontBaked_) return;
    fontCache_ = cache;
    fontBaker_ = std::thread([this] {
        fontOk_ = font_.Load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, fontError_, fontCache_);
        fontBaked_ = true;
    });
}

bool UiRenderer::Init(const GpuTextures& textures, std::string& error) {
    for (int mode = 0; mode < 3; ++mode) {
        Program& p = programs_[mode];
        // The #version line has to come before all else in a GLSL source, so MODE is defined right
        // after it and the shared fragment text follows.
        const std::string fragment =
            "#version 330 core\n#define MODE " + std::to_string(mode) + "\n" + shaders::kUiFragment;
        if (!p.program.Build("ui", shaders::kUiVertex, fragment.c_str(), error)) return false;
        p.uScreen = p.program.Uniform("uScreen");
        p.uTex = p.program.Uniform("uTex");
    }
    // These offsets mirror Vertex: two floats at 0, two more at 8, four colour bytes at 16 and the
    // edge float at 20, 24 bytes in all. A change to the struct has to be made here too.
    MakeVertexArray(vao_, vbo_, sizeof(Vertex),
                    {{0, 2, GL_FLOAT, false, 0},
                     {1, 2, GL_FLOAT, false, 8},
                     {2, 4, GL_UNSIGNED_BYTE, true, 16},
                     {3, 1, GL_FLOAT, false, 20}});

    white_ = textures.White();
    // The UI shows its pictures near their own size, where one mip level looks as smooth
    // as a blend of two and costs software GL half the lookups.
    gl::GenSamplers(2, pictureSamplers_);
    // Slot 0 repeats and slot 1 clamps; AddImage picks its sampler by the same numbers.
    for (int i = 0; i < 2; ++i) {
        const GLint wrap = i == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::SamplerParameteri(pictureSamplers_[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl::SamplerParameteri(pictureSamplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::SamplerParameteri(pictureSamplers_[i], GL_TEXTURE_WRAP_S, wrap);
        gl::SamplerParameteri(pictureSamplers_[i], GL_TEXTURE_WRAP_T, wrap);
    }

    // The join makes the worker's writes visible here. If no worker was started, fontBaked_ is
    // still false and the font is baked on this thread.
    if (fontBaker_.joinable()) fontBaker_.join();
    if (!fontBaked_) {
        fontOk_ = font_.Load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, fontError_, fontCache_);
        fontBaked_ = true;
    }
    // Still a success: atlas_ stays 0 and the text methods ask font_.Loaded() before they draw.
    if (!fontOk_) {
        Log::Error(kNoFont + fontError_);
        return true;
    }
    gl::GenTextures(1, &atlas_);
    gl::BindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte a pixel, while GL by default expects rows to start on multiples of
    // four bytes, which would skew an atlas whose side is not such a multiple.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.Side(), font_.Side(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   font_.Pixels().data());
    // Only level 0 is uploaded. The default minifying filter wants mip levels, and without this
    // line the texture would count as incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Sets the state the UI needs and drops what is left of the last batch list. Draw and DrawOverlay
// switch blending off and depth testing on again when done; culling and the scissor test stay off.
void UiRenderer::Begin(int width, int height) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that the window's alpha is not eaten away. Half-transparent
    // paint over alpha 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA for both would give 0.25 +
    // 0.5 = 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    screen_ = Vector2{static_cast<float>(width), static_cast<float>(height)};
    vertices_.clear();
    batches_.clear();
}

// Call this before appending vertices: what follows belongs to the state named here. Equal state
// carries on with the last batch, so neighbours that share a texture become one draw call. After a
// Rect of 6 vertices, a picture closes that batch at count 6 and opens one with first = 6.
void UiRenderer::Use(GLuint texture, int mode, GLuint sampler) {
    const auto at = static_cast<uint32_t>(vertices_.size());
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        last.count = at - last.first;
        if (last.texture == texture && last.mode == mode && last.sampler == sampler) return;
        // Nothing was drawn with the last state, so its batch is taken over instead of leaving an
        // empty one behind.
        if (last.count == 0) {
            last.texture = texture;
            last.mode = mode;
            last.sampler = sampler;
            return;
        }
    }
    batches_.push_back({texture, mode, at, 0, sampler});
}

void UiRenderer::Flush() {
    if (batches_.empty() || vertices_.empty()) return;
    // Use closes a batch only when the next call comes, so the final one gets its count here.
    batches_.back().count = static_cast<uint32_t>(vertices_.size()) - batches_.back().first;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // One upload a frame into storage that only grows: software drivers fault fresh pages in
    // for every new allocation, and each upload between draws is a stall of its own.
    if (vertices_.size() > vboCapacity_) {
        // At least doubling keeps reallocations rare: with room for 1000, a frame of 1200 vertices
        // makes room for 2000, and one of 5000 for exactly 5000.
        vboCapacity_ = std::max(vertices_.size(), vboCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_ * sizeof(Vertex)),
                       nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0,
                      static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    int boundProgram = -1;
    GLuint boundTexture = 0, boundSampler = 0;
    for (const Batch& b : batches_) {
        // An overlay whose text yields no glyphs ends with such a batch.
        if (b.count == 0) continue;
        // A batch's mode only tells text (1) from fills (0), while the index into programs_ splits
        // fills again: 0 for the white texture, 1 for a picture, 2 for text. Do not mix up the two
        // numberings.
        const int program = b.mode == 1 ? 2 : b.texture == white_ ? 0 : 1;
        if (program != boundProgram) {
            boundProgram = program;
            const Program& p = programs_[program];
            p.program.Use();
            // Uniforms are set after the program is made current, as GL writes them to the program
            // in use. They are repeated at each switch because each program holds its own copy.
            ShaderProgram::Set(p.uScreen, screen_);
            ShaderProgram::Set(p.uTex, 0);
        }
        if (b.texture != boundTexture) {
            boundTexture = b.texture;
            gl::BindTexture(GL_TEXTURE_2D, b.texture);
        }
        if (b.sampler != boundSampler) {
            boundSampler = b.sampler;
            gl::BindSampler(0, b.sampler);
        }
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // A sampler bound to a unit overrides the filter and wrap settings of whatever texture is
    // bound there, so leaving it would change later draws by other code.
    if (boundSampler) gl::BindSampler(0, 0);
    vertices_.clear();
    batches_.clear();
}

void UiRenderer::Rect(float x0, float y0, float x1, float y1, Color c) {
    Use(white_, 0);
    const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    const float e = kPlainEdge;
    vertices_.insert(vertices_.end(), {{x0, y0, 0, 0, r, g, b, a, e},
                                       {x1, y0, 0, 0, r, g, b, a, e},
                                       {x1, y1, 0, 0, r, g, b, a, e},
                                       {x0, y0, 0, 0, r, g, b, a, e},
                                       {x1, y1, 0, 0, r, g, b, a, e},
                                       {x0, y1, 0, 0, r, g, b, a, e}});
}

// The top and bottom bars take the full width and the side bars only the height between them, so a
// translucent colour is not blended twice in the corners. With gap 3 and width 6 the outer edge
// lies 9 pixels out; a gap of -width puts the frame just inside r.
void UiRenderer::Frame(const UiRect& r, float gap, float width, Color c) {
    const float x0 = r.x - gap - width, y0 = r.y - gap - width;
    const float x1 = r.x + r.width + gap + width, y1 = r.y + r.height + gap + width;
    Rect(x0, y0, x1, y0 + width, c);
    Rect(x0, y1 - width, x1, y1, c);
    Rect(x0, y0 + width, x0 + width, y1 - width, c);
    Rect(x1 - width, y0 + width, x1, y1 - width, c);
}

// The caller must keep radius within half of both sides, as AddImage does; beyond that the
// rectangles would turn inside out. At exactly half the width, the middle band has no width and
// the corners meet. The pieces of the filled form touch without overlapping, which matters for
// translucent colours.
void UiRenderer::RoundedRect(const UiRect& r, float radius, Color c, float frame) {
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (frame > 0.0f && frame < std::min(r.width, r.height) * 0.5f) {
        // The edges between the corners, `frame` deep; the corners whole.
        Rect(x0 + radius, y0, x1 - radius, y0 + frame, c);
        Rect(x0 + radius, y1 - frame, x1 - radius, y1, c);
        Rect(x0, y0 + radius, x0 + frame, y1 - radius, c);
        Rect(x1 - frame, y0 + radius, x1, y1 - radius, c);
    } else {
        // The middle band full height, the sides between the corners.
        Rect(x0 + radius, y0, x1 - radius, y1, c);
        Rect(x0, y0 + radius, x0 + radius, y1 - radius, c);
        Rect(x1 - radius, y0 + radius, x1, y1 - radius, c);
    }
    // Each corner one quad from the corner's centre out to half a pixel beyond the rim: the
    // shader fades it out from half a pixel inside the rim to half a pixel beyond it.
    const uint8_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b), ca = Byte(c.a);
    // For radius 8 the quads reach 8.5 pixels out: the fill is whole up to 7.5 from the centre and
    // gone at 8.5.
    const float reach = radius + 0.5f;
    const struct {
        float cx, cy, sx, sy;
    } corners[4] = {{x0 + radius, y0 + radius, -1.0f, -1.0f},
                    {x1 - radius, y0 + radius, 1.0f, -1.0f},
                    {x1 - radius, y1 - radius, 1.0f, 1.0f},
                    {x0 + radius, y1 - radius, -1.0f, 1.0f}};
    for (const auto& k : corners) {
        const float dx = k.sx * reach, dy = k.sy * reach;
        // The texture coordinates carry the offset from the corner's centre in pixels, so after
        // interpolation their length is the distance from that centre. No Use is needed here,
        // since the Rect calls above have already opened the white batch.
        const Vertex centre{k.cx, k.cy, 0, 0, cr, cg, cb, ca, reach};
        const Vertex across{k.cx + dx, k.cy, dx, 0, cr, cg, cb, ca, reach};
        const Vertex out{k.cx + dx, k.cy + dy, dx, dy, cr, cg, cb, ca, reach};
        const Vertex down{k.cx, k.cy + dy, 0, dy, cr, cg, cb, ca, reach};
        vertices_.insert(vertices_.end(), {centre, across, out, centre, out, down});
    }
}

// Tries three ways in turn: a rounded rectangle, a square frame, then the general fill, which also
// handles partly filled and textured images. The first two need an untextured image that is filled
// whole.
void UiRenderer::AddImage(const UiNode& node, const Image& image, Color color,
                          GpuTextures& textures) {
    if (color.a <= 0.0f) return;
    const bool whole = image.Type() == ImageType::Simple || image.FillAmount() >= 1.0f;
    if (image.CornerRadius() > 0.0f && !image.GetTexture() && whole) {
        const UiRect& r = node.screenRect;
        const float radius =
            std::min({image.CornerRadius() * node.scale, r.width * 0.5f, r.height * 0.5f});
        if (radius >= 1.0f) {
            RoundedRect(r, radius, color, image.FrameWidth() * node.scale);
            return;
        }
    }
    if (const float frame = image.FrameWidth() * node.scale;
        frame > 0.0f && !image.GetTexture() && whole &&
        frame < std::min(node.screenRect.width, node.screenRect.height) * 0.5f) {
        Frame(node.screenRect, -frame, frame, color);  // inside its edges
        return;
    }
    fill_.clear();
    FillTriangles(image, fill_);
    if (fill_.empty()) return;
    const std::shared_ptr<Texture>& picture = image.GetTexture();
    const GLuint texture = picture ? textures.Get(picture) : white_;
    // An image without a picture uses the white texture, so being not plain also proves picture
    // non-null for the tests below.
    const bool plain = texture == white_;
    // Render targets and point-filtered pictures have no mip levels to pick from.
    const bool smooth =
        !plain && !picture->IsRenderTexture() && picture->Filter() != FilterMode::Point;
    // Sampler 0 leaves the texture's own filter and wrap settings in force.
    Use(texture, 0, smooth ? pictureSamplers_[picture->Wrap() == WrapMode::Clamp ? 1 : 0] : 0);
    const Quaternion turn = node.object->GetTransform().LocalRotation();
    const uint8_t cr = Byte(color.r), cg = Byte(color.g), cb = Byte(color.b), ca = Byte(color.a);
    for (const Vector2& p : fill_) {
        // Textures are uploaded so that v = 1 is the picture's top row.
        const Vector2 at = OnScreen(p, node.screenRect, turn);
        if (plain) {
            vertices_.push_back({at.x, at.y, 0, 0, cr, cg, cb, ca, kPlainEdge});
        } else {
            vertices_.push_back({at.x, at.y, p.x, p.y, cr, cg, cb, ca, 0});
        }
    }
}

// The caller must have called Use(atlas_, 1). White as multiply keeps the glyphs' own colours; the
// shadow's black keeps only their alpha, so text at alpha 0.5 casts a shadow at 0.5 * 0.45 =
// 0.225.
void UiRenderer::AddGlyphs(const std::vector<GlyphQuad>& quads, float dx, float dy, Color multiply,
                           float edge) {
    for (const GlyphQuad& q : quads) {
        const Color c = Multiply(q.color, multiply);
        const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
        const float x0 = q.x0 + dx, y0 = q.y0 + dy, x1 = q.x1 + dx, y1 = q.y1 + dy;
        vertices_.insert(vertices_.end(), {{x0, y0, q.u0, q.v0, r, g, b, a, edge},
                                           {x1, y0, q.u1, q.v0, r, g, b, a, edge},
                                           {x1, y1, q.u1, q.v1, r, g, b, a, edge},
                                           {x0, y0, q.u0, q.v0, r, g, b, a, edge},
                                           {x1, y1, q.u1, q.v1, r, g, b, a, edge},
                                           {x0, y1, q.u0, q.v1, r, g, b, a, edge}});
    }
}

const UiRenderer::LaidOutText* UiRenderer::LayOut(const Text& text, const TextStyle& style,
                                                  const TextBox& box, float scale) {
    // Laying a text out (best fit above all) costs far more than drawing it, and most texts
    // stay as they are from one frame to the next.
    LaidOutText& t = laidOut_[&text];
    const bool bestFit = text.BestFit();
    const bool same = t.usedInFrame != 0 && t.text == text.GetText() && t.style == style &&
                      t.box == box && t.bestFit == bestFit && t.scale == scale &&
                      (!bestFit || (t.bestFitMin == text.BestFitMinSize() &&
                                    t.bestFitMax == text.BestFitMaxSize()));
    // Set after the test above, which reads the old value, and before the return, so that a reused
    // entry is not swept. An empty result is remembered as well and costs no second layout.
    t.usedInFrame = frame_;
    if (same) return t.glyphs.empty() ? nullptr : &t;
    t.text = text.GetText();
    t.style = style;
    t.box = box;
    t.bestFit = bestFit;
    t.bestFitMin = text.BestFitMinSize();
    t.bestFitMax = text.BestFitMaxSize();
    t.scale = scale;
    TextStyle laid = style;
    if (bestFit) {
        laid.pixelSize =
            TextLayout::BestFitSize(font_, t.text, style, box, t.bestFitMin, t.bestFitMax, scale);
    }
    // The size really used, which best fit may have changed; AddText derives the shadow's offset
    // from it.
    t.pixelSize = laid.pixelSize;
    t.glyphs.clear();
    if (TextLayout::Layout(font_, t.text, laid, box, t.glyphs) == 0) t.glyphs.clear();
    return t.glyphs.empty() ? nullptr : &t;
}

void UiRenderer::AddText(const UiNode& node, const Text& text, Color color) {
    if (!font_.Loaded() || text.GetText().empty() || color.a <= 0.0f) return;
    const UiRect& r = node.screenRect;
    const TextBox box{r.x, r.y, r.width, r.height};
    TextStyle style;
    style.pixelSize = static_cast<float>(text.FontSize()) * node.scale;
    style.alignment = text.Alignment();
    style.bold = text.Bold();
    style.lineSpacing = text.LineSpacing();
    style.horizontal = text.HorizontalOverflow();
    style.vertical = text.VerticalOverflow();
    style.color = color;
    const LaidOutText* laid = LayOut(text, style, box, node.scale);
    if (!laid) return;
    Use(atlas_, 1);
    // A soft dark shadow keeps light text readable over a bright sky; dark text needs none.
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    // Green counts most and blue least: pure green (0.59) gets a shadow, pure red (0.3) does not.
    if (luminance > 0.45f) {
        // A text of 40 pixels has its shadow 2.4 pixels down and 1.2 to the right; small text gets
        // at least 1 and 0.5. The shadow goes in first, so that the glyphs paint over it.
        const float drop = std::max(1.0f, laid->pixelSize * 0.06f);
        AddGlyphs(laid->glyphs, drop * 0.5f, drop, Color(0.0f, 0.0f, 0.0f, 0.45f), kShadowEdge);
    }
    AddGlyphs(laid->glyphs, 0.0f, 0.0f, Color::White(), kGlyphEdge);
}

bool UiRenderer::CoversWindow(int width, int height) {
    const Engine* engine = Engine::CurrentOrNull();
    const UiSystem* ui = engine ? engine->GetSystem<UiSystem>() : nullptr;
    // Cleared before the early return, so that nothing found in an earlier frame lives on.
    drawFrom_ = 0;
    cover_ = nullptr;
    bands_ = {};
    if (!ui) return false;
    ui->BuildLayout(nodes_);
    laidOutFor_ = engine->Clock().frameCount;
    // A canvas that says it covers the screen (a full-screen advert's picture) hides all
    // that comes before it; a plain solid image above it may hide even more.
    size_t coveredFrom = 0;
    bool covered = false;
    if (const Canvas* canvas = ui->ScreenCover()) {
        auto first = std::find_if(nodes_.begin(), nodes_.end(),
                                  [canvas](const UiNode& n) { return n.canvas == canvas; });
        covered = first != nodes_.end();
        coveredFrom = static_cast<size_t>(first - nodes_.begin());
    }
    // Walks from the topmost node down, so the first hit hides the most. If the covering canvas
    // starts at node 10 and a solid image fills the window at node 25, drawing starts at 25.
    // Without such an image it starts at 10, with cover_ null and no clear.
    for (size_t i = nodes_.size(); i-- > coveredFrom;) {
        if ((cover_ = WholeWindowImage(nodes_[i], width, height))) {
            drawFrom_ = i;
            return true;
        }
    }
    drawFrom_ = covered ? coveredFrom : 0;
    if (!covered) FindBands(width, height);
    return covered;
}

void UiRenderer::FindBands(int width, int height) {
    // Solid bars across the whole width at the top and the bottom (an intro's letterbox):
    // the cameras need not draw the rows they wholly cover.
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (size_t i = drawFrom_; i < nodes_.size(); ++i) {
        const UiRect& r = nodes_[i].screenRect;
        if (r.x > kSlack || r.x + r.width < w - kSlack || r.height < 1.0f) continue;
        const bool top = r.y <= kSlack, bottom = r.y + r.height >= h - kSlack;
        if ((!top && !bottom) || !SolidImage(nodes_[i])) continue;
        // Rounded inward, so that only wholly hidden rows count: a bar ending at 90.6 hides 90
        // rows. In a window 720 high, a bottom bar from 629.4 starts at row 630 and also hides 90.
        if (top) bands_.top = std::max(bands_.top, static_cast<int>(std::floor(r.y + r.height)));
        if (bottom)
            bands_.bottom = std::max(bands_.bottom, height - static_cast<int>(std::ceil(r.y)));
    }
    bands_.top = std::clamp(bands_.top, 0, height);
    // Clamped to what the top band leaves, so the two never add up to more than the height: with
    // 500 of 720 rows hidden at the top, at most 220 count at the bottom.
    bands_.bottom = std::clamp(bands_.bottom, 0, height - bands_.top);
}

void UiRenderer::Draw(GpuTextures& textures, int width, int height) {
    const Engine* engine = Engine::CurrentOrNull();
    const UiSystem* ui = engine ? engine->GetSystem<UiSystem>() : nullptr;
    if (!ui) return;
    // CoversWindow was not called this frame, so its layout and its cover are out of date;
    // everything is then drawn from the first node.
    if (laidOutFor_ != engine->Clock().frameCount) {
        ui->BuildLayout(nodes_);
        drawFrom_ = 0;
        cover_ = nullptr;
    }
    laidOutFor_ = 0;
    ++frame_;
    // Texts not drawn for a few seconds (their panel closed, or gone) are forgotten.
    if (frame_ % 256 == 0)
        std::erase_if(laidOut_,
                      [&](const auto& kv) { return frame_ - kv.second.usedInFrame > 256; });
    if (nodes_.empty()) return;
    // A control tints its target graphic by its state (normal, pressed, switched off).
    const GameObject* selected = ui->Selected();
    const Graphic* selectedGraphic = nullptr;
    const UiNode* selectedNode = nullptr;
    tints_.clear();
    // A pass of its own, because a control may tint a graphic on another node, which could be
    // painted before the control's node is reached.
    for (const UiNode& n : nodes_) {
        for (const Selectable* s : n.object->GetComponents<Selectable>()) {
            if (!s->IsActiveAndEnabled()) continue;
            const Graphic* g = s->TargetGraphic();
            if (!g) continue;
            tints_.emplace_back(g, s->CurrentTint());
            if (n.object == selected) selectedGraphic = g;
        }
        if (n.object == selected) selectedNode = &n;
    }
    // The first control found for a graphic decides its tint. White is the neutral answer, as
    // multiplying by it changes nothing.
    auto tintOf = [&](const Graphic* g) {
        for (const auto& [graphic, tint] : tints_) {
            if (graphic == g) return tint;
        }
        return Color::White();
    };
    // Must come before the clear below, which works on the bound framebuffer and would be cut down
    // by an active scissor test.
    Begin(width, height);
    if (cover_) {
        // Clearing to the cover's colour costs software GL far less than drawing it.
        const Color c = cover_->GetColor();
        gl::ClearColor(c.r, c.g, c.b, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    for (size_t i = drawFrom_; i < nodes_.size(); ++i) {
        const UiNode& n = nodes_[i];
        for (const auto& c : n.object->Components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            // The cover is skipped because the clear has already painted it; other graphics on its
            // node are still drawn.
            if (!g || !g->IsActiveAndEnabled() || g == cover_) continue;
            Color color = Multiply(g->GetColor(), tintOf(g));
            if (g == selectedGraphic) color = Brighten(color);
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                AddImage(n, *image, color, textures);
            } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                AddText(n, *text, color);
            }
        }
    }
    // Over everything, so an edge under a neighbour's shadow still shows.
    if (selectedNode) {
        // The minimums keep the frame visible on small canvases: at scale 0.4 the width would be
        // 2.4 and becomes 3. At scale 1 the frame runs from 3 to 9 pixels outside the button and
        // the rim from 9 to 10.8.
        const float width = std::max(3.0f, 6.0f * selectedNode->scale);
        const float gap = std::max(1.0f, 3.0f * selectedNode->scale);
        Frame(selectedNode->screenRect, gap, width, kSelectionFrame);
        Frame(selectedNode->screenRect, gap + width, std::max(1.0f, width * 0.3f), kSelectionRim);
    }
    Flush();
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
}

// Lays the text out near the top left, measures it, then shifts glyphs and panel together. It runs
// its own Begin and Flush, so it has to come after Draw to lie on top of the UI.
void UiRenderer::DrawOverlay(const std::string& text, int width, int height) {
    if (!font_.Loaded()) return;
    Begin(width, height);
    TextStyle style;
    style.pixelSize = 15.0f;
    style.horizontal = HorizontalWrapMode::Overflow;
    style.vertical = VerticalWrapMode::Overflow;
    style.color = Color::Rgb8(230, 255, 230);
    glyphs_.clear();
    const int lines = TextLayout::Layout(font_, text, style, {14, 12, 600, 400}, glyphs_);
    float right = 0.0f;
    // The layout reports only a line count, so the width is taken from the glyph that reaches
    // farthest right.
    for (const GlyphQuad& q : glyphs_) right = std::max(right, q.x1);
    // The font's heights are measured at the bake size, hence the scaling to the size used here.
    const float bottom = 12.0f + static_cast<float>(lines) * (font_.Ascent() - font_.Descent()) *
                                     style.pixelSize / FontAtlas::kBakeSize;
    // Bottom middle of the screen, where no control of the game sits (at the top left it
    // covered the fuel gauge).
    const float dx =
        std::max(0.0f, std::floor((static_cast<float>(width) - (right + 4.0f)) * 0.5f));
    // Leaves 10 pixels under the panel: with height 720 and bottom 66, dy is 720 - 74 - 10 = 636
    // and the panel ends at 66 + 8 + 636 = 710. In a window too small for it, dx and dy stop at 0,
    // so the start of the text stays in view.
    const float dy = std::max(0.0f, static_cast<float>(height) - (bottom + 8.0f) - 10.0f);
    for (GlyphQuad& q : glyphs_) {
        q.x0 += dx, q.x1 += dx;
        q.y0 += dy, q.y1 += dy;
    }
    Rect(6 + dx, 6 + dy, right + 10 + dx, bottom + 8 + dy, Color(0.0f, 0.0f, 0.0f, 0.55f));
    // Rect has switched to the white texture, so the atlas must be chosen again before the glyphs
    // go in.
    Use(atlas_, 1);
    AddGlyphs(glyphs_, 0.0f, 0.0f, Color::White(), kGlyphEdge);
    Flush();
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
}

}  // namespace bv::client
