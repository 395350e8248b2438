#pragma once
// Shows the player where the other aircraft of an escort or chase level is: a marker on the
// flight display over the aircraft, held at the screen's edge with an arrow while it is off
// screen or behind, with its distance; and a dot on the minimap, at the map's edge when it
// lies beyond. It follows `GameManager::Opponent` whenever the mission has one, in range or
// not, so the player always has a way back to it.

#include <array>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bv {

class Image;
class RectTransform;
class Text;
class Texture;

class OpponentMarker : public Behaviour {
public:
    /// The marker on the flight display; its parent fills the screen.
    Ref<RectTransform> screenMarker;
    /// Distance readout of the marker, metres.
    Ref<Text> distanceLabel;
    /// Shown only at the screen's edge, pointing the way.
    Ref<Image> edgeArrow;
    /// Arrow pictures pointing right, left, up and down.
    std::array<std::shared_ptr<Texture>, 4> arrows;
    /// The dot on the minimap; its parent is the map's picture.
    Ref<RectTransform> mapMarker;
    /// Keeps the edge marker this share of the screen inside its edges.
    float edgeMargin = 0.08f;
    /// How far from the marker's middle the edge arrow stands, canvas units.
    float arrowOffset = 64.0f;

    void LateUpdate() override;

    /// Where a point the camera sees at viewport `v` (0..1 from the bottom left, z in front)
    /// is marked: on screen where it is, else on the edge toward it. `edge` says which edge
    /// (0 right, 1 left, 2 top, 3 bottom) or -1 on screen.
    static Vector2 PlaceOnScreen(Vector3 v, float margin, float aspect, int& edge);

private:
    void Show(bool screen, bool map);
};

}  // namespace bv
