/*
 * Searches the layout from the last drawn node back for the topmost raycast target, then climbs
 * its parents to the first one with an active handler. The button checks run that same search at
 * the button's centre, so they follow what a real press there would reach.
 */
#include "platform/ui/hit_test.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace bv::hit_test {
namespace {

bool IsRaycastTarget(const GameObject& o) {
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->RaycastTarget() && g->IsActiveAndEnabled()) return true;
    }
    return false;
}

bool HasActiveHandler(const GameObject& o) {
    for (const auto& c : o.Components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && h->IsActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

GameObject* TopTarget(const std::vector<UiNode>& layout, Vector2 p) {
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        // The first hit ends the search even if no control takes it, so a plain panel blocks a
        // button drawn beneath it.
        if (it->screenRect.Contains(p) && IsRaycastTarget(*it->object)) return it->object;
    }
    return nullptr;
}

GameObject* PressTarget(const std::vector<UiNode>& layout, Vector2 p) {
    for (GameObject* o = TopTarget(layout, p); o; o = o->Parent()) {
        // Any active handler stops the climb, so one on a child takes the press from a button on
        // its parent.
        if (HasActiveHandler(*o)) return o;
    }
    return nullptr;
}

const UiNode* Find(const std::vector<UiNode>& layout, const GameObject& o) {
    for (const UiNode& n : layout) {
        if (n.object == &o) return &n;
    }
    return nullptr;
}

bool Pressable(const GameObject& o, const UiNode* node, const std::vector<UiNode>& layout) {
    const Button* b = o.GetComponent<Button>();
    // A hit on the button's caption still counts, since the climb leads to the button. Only the
    // centre is tried: a button covered just at its edge passes.
    return b && node && o.ActiveInHierarchy() && b->Enabled() && b->Interactable() &&
           PressTarget(layout, node->screenRect.Center()) == &o;
}

std::string WhyUnpressable(const GameObject& o, const UiNode* node,
                           const std::vector<UiNode>& layout) {
    // Reports the first cause found. The conditions mirror those in Pressable and must change
    // together with them.
    const Button* b = o.GetComponent<Button>();
    if (!b) return "has no button";
    if (!o.ActiveInHierarchy()) return "is inactive";
    if (!b->Enabled()) return "has its button switched off";
    if (!b->Interactable()) return "is not interactable";
    if (!node) return "is not on a shown canvas";
    Vector2 centre = node->screenRect.Center();
    if (PressTarget(layout, centre) == &o) return {};
    GameObject* top = TopTarget(layout, centre);
    return top ? "is covered by '" + top->Name() + "'" : "has nothing to hit under its centre";
}

GameObject* PanelOf(const UiNode& n) {
    // Canvases own their trees, so the panel names the canvas too.
    const GameObject* canvas = n.canvas->GetGameObject();
    GameObject* o = n.object;
    if (o == canvas) return o;
    // With a canvas holding HUD and HUD holding Icon, Icon gives HUD but HUD itself gives the
    // canvas. The object must be the canvas's own or lie below it, as the climb ends only there.
    if (o->Parent() == canvas) return o->Parent();
    while (o->Parent() != canvas) o = o->Parent();
    return o;
}

// A null object or ancestor gives false.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

}  // namespace bv::hit_test
