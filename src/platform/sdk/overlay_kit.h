#pragma once
// What the service SDKs draw their views with: a canvas that outlives scene loads and the
// few widgets an advert or a consent form is made of, on the engine's UI model, so the client
// draws them like any screen and their controls are ordinary buttons (hit testing, keyboard
// and controller selection, `PressButton` by name).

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

namespace bv::overlay {

/// Where a rectangle hangs in its parent: anchor point (0..1 each way, also its pivot), the
/// offset from there and the size, in canvas units.
struct Spot {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 offset;
    Vector2 size{100.0f, 100.0f};
};

/// A screen-filling canvas root that survives scene loads, drawn at `sortingOrder`.
GameObject* SurvivingCanvas(std::string name, int sortingOrder);
/// An empty rectangle at `spot`.
GameObject* Box(std::string name, GameObject* parent, Spot spot);
/// A rectangle that fills its parent.
GameObject* FillBox(std::string name, GameObject* parent);
/// A plain or textured rectangle; `shield` makes it take (and so stop) every touch on it.
Image* Picture(GameObject* box, Color color, std::shared_ptr<Texture> texture = nullptr,
               bool shield = false);
Text* Caption(std::string name, GameObject* parent, Spot spot, std::string text, int fontSize,
              Color color, TextAnchor align = TextAnchor::MiddleCenter, bool bold = false);
/// A plain coloured button with a caption filling it.
Button* PushButton(std::string name, GameObject* parent, Spot spot, std::string caption,
                   Color color, Color captionColor, int fontSize, std::function<void()> onClick);

}  // namespace bv::overlay
