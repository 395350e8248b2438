#pragma once
// A textured or plain rectangle on a canvas, optionally drawn only in part (fuel gauges,
// progress bars, radial timers).

#include <memory>

#include "platform/ui/graphic.h"

namespace bv {

// The render model's texture; the client uploads and draws it.
class Texture;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Fill origins of the straight fills...
    static constexpr int kOriginLeft = 0;
    static constexpr int kOriginRight = 1;
    static constexpr int kOriginBottom = 0;
    static constexpr int kOriginTop = 1;
    // ...and of the radial one: the angle its sweep starts from.
    static constexpr int kRadialBottom = 0;
    static constexpr int kRadialRight = 1;
    static constexpr int kRadialTop = 2;
    static constexpr int kRadialLeft = 3;

    Image() : Graphic(true) {}

    /// None draws a plain rectangle in the image's colour.
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    /// Where the fill starts: one of the kOrigin constants of its method.
    int GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }

    /// 0 (empty) to 1 (full); values outside are clamped, and NaN reads as empty.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    /// Rounds the corners of a plain, whole rectangle by this many canvas units (at most half
    /// its shorter side); 0 keeps them square. Pictures and part fills stay square.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius > 0.0f ? radius : 0.0f; }
    /// Draws only a frame this many canvas units wide along the edges of a plain, whole
    /// rectangle, leaving its middle empty (a frame round a picture that covers the rest);
    /// 0 fills it all. It still takes clicks over the whole of it.
    float FrameWidth() const { return frameWidth_; }
    void SetFrameWidth(float width) { frameWidth_ = width > 0.0f ? width : 0.0f; }

private:
    std::shared_ptr<Texture> texture_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    float cornerRadius_ = 0.0f;
    float frameWidth_ = 0.0f;
};

}  // namespace bv
