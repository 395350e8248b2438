#pragma once
// Small helpers for laying out the game's screens in canvas units at the 1920x1080
// reference resolution: rectangles by anchor, panels, labels, buttons, bars, and the few
// procedural pictures (a soft round disc, a star, an arrow) the HUD is drawn with.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bv::scenes::ui {

inline constexpr Vector2 kReference{1920.0f, 1080.0f};
/// Corner radius of plain panels and buttons, in canvas units.
inline constexpr float kCornerRadius = 14.0f;

/// Where a rectangle hangs in its parent: anchor point (0..1 each way), which also serves as
/// its pivot, the offset from there and the size.
struct Place {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100.0f, 100.0f};
};

/// Anchor shorthands.
inline constexpr Vector2 kTopLeft{0.0f, 1.0f}, kTop{0.5f, 1.0f}, kTopRight{1.0f, 1.0f},
    kLeft{0.0f, 0.5f}, kCenter{0.5f, 0.5f}, kRight{1.0f, 0.5f}, kBottomLeft{0.0f, 0.0f},
    kBottom{0.5f, 0.0f}, kBottomRight{1.0f, 0.0f};

namespace palette {
inline constexpr Color kPanel = Color::Rgb8(16, 28, 48, 210);
inline constexpr Color kPanelLight = Color::Rgb8(32, 52, 84, 230);
inline constexpr Color kAccent = Color::Rgb8(255, 184, 28);
inline constexpr Color kGood = Color::Rgb8(70, 200, 90);
inline constexpr Color kBad = Color::Rgb8(220, 60, 50);
inline constexpr Color kSky = Color::Rgb8(60, 160, 240);
inline constexpr Color kText = Color::White();
inline constexpr Color kDim = Color::Rgb8(170, 186, 210);
inline constexpr Color kShade = Color::Rgb8(0, 0, 0, 150);
inline constexpr Color kCard = Color::Rgb8(20, 34, 60, 245);
/// A lit star of a rating or of a level's result.
inline constexpr Color kStarLit = Color::Rgb8(255, 200, 40);
}  // namespace palette

/// A screen-filling canvas root that scales from the reference resolution.
GameObject* MakeCanvas(std::string name, int sortingOrder, GameObject* parent = nullptr);
/// Scales a canvas the way the game's own are: laid out at the reference resolution, with a
/// screen of another shape only adding room (for canvases made elsewhere, as the minimap's).
void ScaleAsLaidOut(Canvas& canvas);
/// An empty rectangle.
GameObject* Rect(std::string name, GameObject* parent, Place place);
/// A rectangle that fills its parent.
GameObject* Fill(std::string name, GameObject* parent);
Image* Panel(std::string name, GameObject* parent, Place place, Color color,
             std::shared_ptr<Texture> texture = nullptr);
Text* Label(std::string name, GameObject* parent, Place place, std::string text, int fontSize,
            Color color = palette::kText, TextAnchor align = TextAnchor::MiddleCenter,
            bool bold = false);
/// A coloured button with a caption; the handler runs on each click.
Button* MakeButton(std::string name, GameObject* parent, Place place, std::string caption,
                   Color color, std::function<void()> onClick, int fontSize = 40);
/// A dimmed full-screen layer with a card in the middle under a coloured title band. The
/// layer starts hidden and is handed back in `layer`; returns the card.
GameObject* Card(GameObject* canvas, const std::string& name, Vector2 size,
                 const std::string& title, Color titleColor, GameObject** layer,
                 Color cardColor = palette::kCard);
/// An image drawn in part, filling from `origin` along `method` (fuel, altitude, speed).
Image* FillBar(std::string name, GameObject* parent, Place place, Color color, FillMethod method,
               int origin);

/// A white picture `side` pixels square whose alpha is `coverage(u, v)` (0 to 1; u runs -1
/// to 1 left to right, v -1 to 1 top to bottom), four samples a pixel.
std::shared_ptr<Texture> Picture(int side, const std::function<float(float u, float v)>& coverage);

/// Procedural pictures, made once and shared.
std::shared_ptr<Texture> Disc();
std::shared_ptr<Texture> Ring();
std::shared_ptr<Texture> Star();
std::shared_ptr<Texture> Arrow();
std::shared_ptr<Texture> ArrowLeft();
std::shared_ptr<Texture> ArrowUp();
std::shared_ptr<Texture> ArrowDown();

}  // namespace bv::scenes::ui
