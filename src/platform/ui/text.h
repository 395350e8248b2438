#pragma once
// A line or block of text on a canvas. The client lays it out and draws it.

#include <string>

#include "platform/ui/graphic.h"

namespace bv {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
/// Text wider than its rectangle wraps onto new lines, or runs on past the edge.
enum class HorizontalWrapMode { Wrap, Overflow };
/// Lines below the rectangle are cut off, or run on past the edge.
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    // Labels do not take touches by default, so a caption laid over a button never
    // swallows its press; a label inside a button passes the touch on to the button anyway.
    Text() : Graphic(false) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// In canvas units; the client multiplies by the canvas scale.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    bool Bold() const {
        return fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    }
    /// Multiplies the distance between lines.
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s > 0.0f ? s : 1.0f; }

    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }

    /// Best fit: the client picks the largest size from min to max at which the text fits
    /// its rectangle, instead of the font size.
    bool BestFit() const { return bestFit_; }
    int BestFitMinSize() const { return bestFitMin_; }
    int BestFitMaxSize() const { return bestFitMax_; }
    /// Sizes below 1 read as 1; a max below the min is raised to it.
    void SetBestFit(bool on, int minSize = 10, int maxSize = 40) {
        bestFit_ = on;
        bestFitMin_ = minSize > 0 ? minSize : 1;
        bestFitMax_ = maxSize > bestFitMin_ ? maxSize : bestFitMin_;
    }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
};

}  // namespace bv
