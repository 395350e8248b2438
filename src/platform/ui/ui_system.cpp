/*
 * Lays out the shown canvases as a flat list of screen rectangles and routes presses over it.
 * Canvases come in sorting order and parents before their children, so later entries lie on top.
 * At the start of a frame the selection is brought up to date first, then each touch becomes a
 * down, move or up. A press stays bound to the object it went down on until it ends. The layout
 * buffer scratch_ is shared, so each rebuild replaces what an earlier query left there.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer.h"

namespace bv {
namespace {

constexpr std::string_view kPressPrefix = "PressButton: '";

/// Canvas units of one object to screen pixels with y up: p -> offset + p * scale.
struct UnitMap {
    Vector2 offset;
    Vector2 scale{1.0f, 1.0f};
    Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

void CollectCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    if (Canvas* c = o.GetComponent<Canvas>()) {
        // The outermost canvas owns the whole tree below it.
        if (c->Enabled()) out.push_back(c);
        // Stops even when the canvas is disabled, so canvases nested in a disabled one are not
        // collected either.
        return;
    }
    for (int i = 0; i < o.ChildCount(); ++i) CollectCanvases(*o.Child(i), out);
}

// Walk does not enter a child that fails this, so a disabled nested canvas hides everything below
// it.
bool Shown(const GameObject& o) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return false;
    const Canvas* c = o.GetComponent<Canvas>();
    return !c || c->Enabled();
}

// Walks one canvas depth first. Rectangles are worked out in unscaled units, while the scales met
// on the way down gather in the map alone.
struct Walker {
    std::vector<UiNode>& out;
    const Canvas* canvas;
    float screenHeight;

    void Walk(GameObject& go, const UiRect& local, const UnitMap& map, int depth) {
        Vector2 a = map.Apply(local.Min());
        Vector2 b = map.Apply(local.Max());
        // A negative scale swaps the corners, so the lower and upper edges are sorted out again.
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        UiNode node;
        node.object = &go;
        node.canvas = canvas;
        node.sortingOrder = canvas->SortingOrder();
        // Turns y around to count from the top: on a screen 1000 pixels high, a span from 100 to
        // 300 above the bottom gets y 700 and height 200.
        node.screenRect = {x0, screenHeight - y1, x1 - x0, y1 - y0};
        node.scale = std::abs(map.scale.y);
        node.depth = depth;
        out.push_back(node);

        for (int i = 0; i < go.ChildCount(); ++i) {
            GameObject& child = *go.Child(i);
            if (!Shown(child)) continue;
            const RectTransform* rt = child.GetComponent<RectTransform>();
            UiRect childLocal = RectTransform::RectIn(rt, local);
            Vector3 s3 = child.GetTransform().LocalScale();
            Vector2 s{s3.x, s3.y};
            // The object and its children scale about its pivot.
            Vector2 pivot = rt ? Vector2{childLocal.x + childLocal.width * rt->Pivot().x,
                                         childLocal.y + childLocal.height * rt->Pivot().y}
                               : childLocal.Center();
            UnitMap childMap;
            // The offset is chosen so that the pivot lands where the parent's map puts it. With an
            // identity parent map, pivot x 100 and scale 2, the offset is -100, and 100 maps to
            // -100 + 2 * 100 = 100.
            childMap.offset = map.Apply({pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y});
            childMap.scale = {map.scale.x * s.x, map.scale.y * s.y};
            Walk(child, childLocal, childMap, depth + 1);
        }
    }
};

/// True when `o` is named by `path`: its own name, or "a/b" naming it and its parent.
bool MatchesPath(const GameObject& o, std::string_view path) {
    // The path is used up from its end, one ancestor for each part, so "a/b/c" works too. Running
    // out of parents before parts is no match; ancestors above the first part are not looked at.
    const GameObject* cur = &o;
    while (cur) {
        size_t slash = path.rfind('/');
        std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (cur->Name() != part) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        cur = cur->Parent();
    }
    return false;
}

}  // namespace

UiSystem::UiSystem() {
    // Touches must be applied before they are routed, so input comes first in the frame.
    if (Engine* e = Engine::CurrentOrNull()) e->GetOrAddSystem<InputSystem>();
}

void UiSystem::BuildLayout(std::vector<UiNode>& out) const {
    out.clear();
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    std::vector<Canvas*> canvases;
    engine->ForEachLiveRoot([&](GameObject& root) {
        CollectCanvases(root, canvases);
        return true;
    });
    // The sort must be stable: canvases of equal order keep the order they were collected in, and
    // the later one counts as the upper.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (Canvas* c : canvases) {
        float s = c->ScaleFor(screen);
        UnitMap map;
        map.scale = {s, s};
        Walker walker{out, c, screen.y};
        walker.Walk(*c->GetGameObject(), c->RectFor(screen), map, 0);
    }
}

const Canvas* UiSystem::ScreenCover() const {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    std::vector<Canvas*> canvases;
    engine->ForEachLiveRoot([&](GameObject& root) {
        CollectCanvases(root, canvases);
        return true;
    });
    const Canvas* top = nullptr;
    for (const Canvas* c : canvases) {
        // On equal orders the later canvas wins, which agrees with the stable sort in BuildLayout.
        if (c->CoversScreen() && (!top || c->SortingOrder() >= top->SortingOrder())) top = c;
    }
    return top;
}

bool UiSystem::ScreenRectOf(const GameObject& object, UiNode& out) const {
    BuildLayout(scratch_);
    for (const UiNode& n : scratch_) {
        if (n.object == &object) {
            // The node is copied out because the next layout build refills scratch_.
            out = n;
            return true;
        }
    }
    return false;
}

GameObject* UiSystem::RaycastTop(Vector2 p) const {
    BuildLayout(scratch_);
    return hit_test::TopTarget(scratch_, p);
}

GameObject* UiSystem::PressTargetAt(Vector2 p) const {
    BuildLayout(scratch_);
    return hit_test::PressTarget(scratch_, p);
}

void UiSystem::OnFrameBegin() {
    auto* input = Engine::Current().GetSystem<InputSystem>();
    // Set before the touches are routed, so a finger going down on the same frame takes charge
    // back in PointerDown.
    if (input && input->AnyKeyDown()) keysInCharge_ = true;
    // Must run before a stale selection is dropped below: when a new panel covers the selected
    // button, that button is remembered here as the one to return to.
    FollowPanels();
    RepeatHeldMove();
    // A selection that was hidden, covered or switched off since is let go for good, so it
    // does not come back when its panel is shown again (unless its panel gives it back).
    if (selected_ && !Selected()) selected_ = {};
    if (!input) return;
    for (int i = 0; i < input->TouchCount(); ++i) {
        Touch t = input->GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                PointerUp(t.fingerId, t.position, true);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

// Undoes the pressed look without sending up or click events. The panel history goes too, so
// FollowPanels starts afresh in the next scene.
void UiSystem::OnSceneEnding() {
    for (Press& p : presses_) {
        if (GameObject* target = p.target.Get()) SetPressedLook(*target, false);
    }
    presses_.clear();
    selected_ = {};
    focusPanel_ = {};
    following_ = false;
    opened_.clear();
}

// The result points into presses_ and goes stale when that vector changes, so PointerMove and
// PointerUp copy the press before they run any handler.
UiSystem::Press* UiSystem::FindPress(int pointerId) {
    for (Press& p : presses_) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

void UiSystem::SetPressedLook(GameObject& target, bool pressed) {
    for (Selectable* s : target.GetComponents<Selectable>()) s->SetPressed(pressed);
}

// Builds the event once and hands the same one to each handler. If the target has left the layout
// since the press began, the rectangle stays empty and the scale 1; a scrollbar then finds no
// travel and ignores the drag.
template <class F>
void UiSystem::Deliver(GameObject& target, const Press& press, Vector2 position, Vector2 delta,
                       F&& call) {
    PointerEventData e;
    e.pointerId = press.pointerId;
    e.position = position;
    e.delta = delta;
    e.pressPosition = press.pressPosition;
    UiNode node;
    if (ScreenRectOf(target, node)) {
        e.targetRect = node.screenRect;
        e.scale = node.scale;
    }
    // A handler may hide or destroy what the others sit on: each is checked before its call.
    std::vector<Ref<PointerHandler>> handlers;
    for (PointerHandler* h : target.GetComponents<PointerHandler>()) handlers.emplace_back(h);
    for (auto& ref : handlers) {
        PointerHandler* h = ref.Get();
        if (h && h->IsActiveAndEnabled()) call(*h, e);
    }
}

void UiSystem::PointerDown(int pointerId, Vector2 p) {
    // Any pointer but the selection's own takes over from the keys. The selection's press is
    // exempt, or pressing the selected button would deselect it.
    if (pointerId != kSelectionPointer) {
        selected_ = {};
        keysInCharge_ = false;
    }
    // A second down without an up cancels the earlier press first, since FindPress looks presses
    // up by id and returns the first match.
    if (FindPress(pointerId)) PointerUp(pointerId, p, true);
    GameObject* target = PressTargetAt(p);
    if (!target) return;
    Press press{pointerId, Ref<GameObject>(target), p, p};
    // Recorded before the handlers run; they are served from the local copy, as presses_ may
    // change during the calls.
    presses_.push_back(press);
    SetPressedLook(*target, true);
    Deliver(*target, press, p, {},
            [](PointerHandler& h, const PointerEventData& e) { h.OnPointerDown(e); });
}

void UiSystem::PointerMove(int pointerId, Vector2 p) {
    Press* found = FindPress(pointerId);
    if (!found) return;
    Vector2 delta = p - found->lastPosition;
    found->lastPosition = p;
    Press press = *found;
    GameObject* target = press.target.Get();
    if (!target) return;
    // Only the look depends on the finger still being over the target; drags go on reaching it
    // from outside.
    SetPressedLook(*target, PressTargetAt(p) == target);
    Deliver(*target, press, p, delta,
            [](PointerHandler& h, const PointerEventData& e) { h.OnDrag(e); });
}

// Returns true only when the press got as far as its click. Whether it is a click is settled
// before the up handlers run, so a panel they open over the target does not undo it.
bool UiSystem::PointerUp(int pointerId, Vector2 p, bool canceled) {
    Press* found = FindPress(pointerId);
    if (!found) return false;
    Press press = *found;
    // Removed before any handler runs, so a handler that calls back in no longer finds this press.
    presses_.erase(presses_.begin() + (found - presses_.data()));
    GameObject* target = press.target.Get();
    if (!target) return false;
    // A click needs the finger lifted over the control it went down on.
    bool click = !canceled && PressTargetAt(p) == target;
    Vector2 delta = p - press.lastPosition;
    SetPressedLook(*target, false);
    Deliver(*target, press, p, delta,
            [](PointerHandler& h, const PointerEventData& e) { h.OnPointerUp(e); });
    // The up handlers may have destroyed the target.
    if (!click || !press.target) return false;
    Deliver(*target, press, p, {},
            [](PointerHandler& h, const PointerEventData& e) { h.OnPointerClick(e); });
    return true;
}

// Presses a button at its centre through the same down and up as a finger. Exactly one of the
// buttons matching the name must be pressable; otherwise the reason is logged and the result is
// false.
bool UiSystem::PressButton(std::string_view name) {
    auto fail = [&](std::string_view why) {
        Log::Error(std::string(kPressPrefix) + std::string(name) + "' " + std::string(why));
        return false;
    };
    std::vector<GameObject*> named;
    Engine::Current().ForEachLiveRoot([&](GameObject& root) {
        root.ForEachInTree([&](GameObject& o) {
            if (!o.IsDestroying() && MatchesPath(o, name)) named.push_back(&o);
        });
        return true;
    });
    std::vector<GameObject*> buttons;
    for (GameObject* o : named) {
        if (o->GetComponent<Button>()) buttons.push_back(o);
    }
    if (named.empty()) return fail("does not exist");
    if (buttons.empty()) return fail("has no button");

    // Why each candidate cannot be pressed; empty when it can.
    std::string why;
    std::vector<std::pair<GameObject*, Vector2>> pressable;
    BuildLayout(scratch_);
    for (GameObject* o : buttons) {
        const UiNode* node = hit_test::Find(scratch_, *o);
        // Overwritten for each button. It is reported only when none could be pressed, and then
        // holds the reason for the last one.
        why = hit_test::WhyUnpressable(*o, node, scratch_);
        // Reading the node here relies on WhyUnpressable giving a reason whenever Find returned
        // null.
        if (why.empty()) pressable.emplace_back(o, node->screenRect.Center());
    }
    if (pressable.empty()) return fail(why);
    if (pressable.size() > 1)
        return fail("names " + std::to_string(pressable.size()) + " shown buttons");

    // The centre was stored by value because PointerDown rebuilds scratch_, which the nodes found
    // above point into.
    Vector2 centre = pressable.front().second;
    PointerDown(kScriptedPointer, centre);
    PointerUp(kScriptedPointer, centre);
    return true;
}

}  // namespace bv
