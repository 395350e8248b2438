/*
 * Places two markers for the opponent late in each frame, one on the flight display and one on the
 * minimap. The world position goes through the main camera to a viewport point, which
 * PlaceOnScreen keeps inside the margins, and separately through the map camera's own axes to a
 * point on the map picture. Each half works only if its camera and marker exist, and Show then
 * hides whichever half was not placed.
 */
#include "mission/opponent_marker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mission/game_manager.h"
#include "mission/mission_format.h"
#include "platform/app/screen.h"
#include "platform/render/camera.h"
#include "platform/rigs/minimap.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bv {
namespace {

constexpr float kMapEdge = 0.07f;
constexpr std::string_view kMetres = " m";

// With both anchors on one fraction of the parent and no offset, the marker stays on that point
// whatever the parent's size.
void PlaceAt(RectTransform& rt, Vector2 at) {
    rt.SetAnchors(at, at);
    rt.SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace

Vector2 OpponentMarker::PlaceOnScreen(Vector3 v, float margin, float aspect, int& edge) {
    Vector2 p{v.x, v.y};
    // A point exactly in the camera's plane counts as behind too.
    const bool behind = v.z <= 0.0f;
    // Behind the camera the projection turns through the centre: the point lies the other way.
    if (behind) p = {1.0f - p.x, 1.0f - p.y};
    const bool inside =
        !behind && p.x >= margin && p.x <= 1.0f - margin && p.y >= margin && p.y <= 1.0f - margin;
    edge = -1;
    if (inside) return p;
    // Out along the line from the middle, in screen proportions, to the first edge it meets.
    Vector2 d{(p.x - 0.5f) * aspect, p.y - 0.5f};
    // A point straight behind has no direction of its own, so it is sent to the bottom edge.
    if (behind && std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) d = {0.0f, -1.0f};
    const float halfW = (0.5f - margin) * aspect, halfH = 0.5f - margin;
    // The scale that takes d to the side edges; a direction with almost no sideways part gets a
    // huge value instead of a division by zero, so the other axis decides.
    const float sx = std::fabs(d.x) > 1e-6f ? halfW / std::fabs(d.x) : 1e9f;
    const float sy = std::fabs(d.y) > 1e-6f ? halfH / std::fabs(d.y) : 1e9f;
    // The smaller scale is the edge met first. For a point in front at (1.5, 0.5), margin 0.08 and
    // aspect 2, d is (2, 0) and halfW 0.84, so s is 0.42 and the marker lands at (0.92, 0.5) on
    // the right edge. For a point behind, s may exceed 1 and push it outward.
    const float s = std::min(sx, sy);
    edge = sx <= sy ? (d.x > 0.0f ? 0 : 1) : (d.y > 0.0f ? 2 : 3);
    return {0.5f + d.x * s / aspect, 0.5f + d.y * s};
}

void OpponentMarker::LateUpdate() {
    GameManager* gm = GameManager::Instance.Get();
    GameObject* opponent = gm ? gm->Opponent.Get() : nullptr;
    GameObject* plane = gm ? gm->CurrentPlane.Get() : nullptr;
    // Both markers disappear as soon as the mission ends or the opponent is inactive, not just
    // when it is missing.
    if (!opponent || !plane || !gm->GetMissionContinue() || !opponent->ActiveInHierarchy()) {
        Show(false, false);
        return;
    }
    const Vector3 target = opponent->GetTransform().Position();
    bool onScreen = false;
    if (Camera* cam = Camera::Main(); cam && screenMarker) {
        const float aspect = cam->Aspect(Screen::Width(), Screen::Height());
        int edge = -1;
        const Vector2 at =
            PlaceOnScreen(cam->WorldToViewportPoint(target, aspect), edgeMargin, aspect, edge);
        PlaceAt(*screenMarker, at);
        if (Image* arrow = edgeArrow.Get()) {
            arrow->SetEnabled(edge >= 0);
            if (edge >= 0) {
                // Outside the ring, on the side the aircraft lies.
                constexpr Vector2 kOut[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                // An empty slot leaves the arrow's previous picture in place.
                if (arrows[static_cast<size_t>(edge)]) {
                    arrow->SetTexture(arrows[static_cast<size_t>(edge)]);
                }
                arrow->GetTransform().SetLocalPosition(
                    {kOut[edge].x * arrowOffset, kOut[edge].y * arrowOffset, 0.0f});
            }
        }
        if (Text* label = distanceLabel.Get()) {
            const float metres = Vector3::Distance(plane->GetTransform().Position(), target);
            label->SetText(mission::FormatWhole(metres) + std::string(kMetres));
        }
        onScreen = true;
    }
    bool onMap = false;
    GameObject* mapRoot = gm->MiniMap.Get();
    Minimap* map =
        mapRoot && mapRoot->Child(0) ? mapRoot->Child(0)->GetComponent<Minimap>() : nullptr;
    if (map && mapMarker && map->MapCamera()) {
        // The map looks straight down with the aircraft's nose up; half its side is the
        // camera's orthographic size.
        const Transform& cam = map->GetTransform();
        // Undoing the camera's rotation gives offsets along the map's right and up; the part along
        // the view, which is height, is not used.
        const Vector3 local = cam.Rotation().Inverse() * (target - cam.Position());
        // The floor of 1 avoids dividing by zero. With half at 100, an offset of 50 lands at 0.75,
        // while 300 would give 2.0 and is held at 0.93 by the clamp.
        const float half = std::max(1.0f, map->MapCamera()->OrthographicSize());
        Vector2 uv{0.5f + local.x / (2.0f * half), 0.5f + local.y / (2.0f * half)};
        uv.x = std::clamp(uv.x, kMapEdge, 1.0f - kMapEdge);
        uv.y = std::clamp(uv.y, kMapEdge, 1.0f - kMapEdge);
        PlaceAt(*mapMarker, uv);
        onMap = true;
    }
    Show(onScreen, onMap);
}

// Switches an object only when its own active flag differs, so unchanged frames cause no
// activation calls.
void OpponentMarker::Show(bool screen, bool map) {
    if (RectTransform* s = screenMarker.Get(); s && s->GetGameObject()->ActiveSelf() != screen) {
        s->GetGameObject()->SetActive(screen);
    }
    if (RectTransform* m = mapMarker.Get(); m && m->GetGameObject()->ActiveSelf() != map) {
        m->GetGameObject()->SetActive(map);
    }
}

}  // namespace bv
