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
#include "platform/ui/graphic.h"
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
        return;
    }
    for (int i = 0; i < o.ChildCount(); ++i) CollectCanvases(*o.Child(i), out);
}

bool Shown(const GameObject& o) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return false;
    const Canvas* c = o.GetComponent<Canvas>();
    return !c || c->Enabled();
}

struct Walker {
    std::vector<UiNode>& out;
    const Canvas* canvas;
    float screenHeight;

    void Walk(GameObject& go, const UiRect& local, const UnitMap& map, int depth) {
        Vector2 a = map.Apply(local.Min());
        Vector2 b = map.Apply(local.Max());
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        UiNode node;
        node.object = &go;
        node.canvas = canvas;
        node.sortingOrder = canvas->SortingOrder();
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
            childMap.offset = map.Apply({pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y});
            childMap.scale = {map.scale.x * s.x, map.scale.y * s.y};
            Walk(child, childLocal, childMap, depth + 1);
        }
    }
};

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

GameObject* RaycastTopIn(const std::vector<UiNode>& layout, Vector2 p) {
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        if (it->screenRect.Contains(p) && IsRaycastTarget(*it->object)) return it->object;
    }
    return nullptr;
}

GameObject* PressTargetIn(const std::vector<UiNode>& layout, Vector2 p) {
    for (GameObject* o = RaycastTopIn(layout, p); o; o = o->Parent()) {
        if (HasActiveHandler(*o)) return o;
    }
    return nullptr;
}

const UiNode* FindNode(const std::vector<UiNode>& layout, const GameObject& o) {
    for (const UiNode& n : layout) {
        if (n.object == &o) return &n;
    }
    return nullptr;
}

/// Why a finger could not press the button on `o` now; empty when it could. `node` is its
/// place in `layout`, null when it is not shown.
std::string Unpressable(const GameObject& o, const UiNode* node,
                        const std::vector<UiNode>& layout) {
    const Button* b = o.GetComponent<Button>();
    if (!b) return "has no button";
    if (!o.ActiveInHierarchy()) return "is inactive";
    if (!b->Enabled()) return "has its button switched off";
    if (!b->Interactable()) return "is not interactable";
    if (!node) return "is not on a shown canvas";
    Vector2 centre = node->screenRect.Center();
    if (PressTargetIn(layout, centre) == &o) return {};
    GameObject* top = RaycastTopIn(layout, centre);
    return top ? "is covered by '" + top->Name() + "'" : "has nothing to hit under its centre";
}

/// The panel an object is on: the child of its canvas it sits under (the HUD, a pop-up), or
/// the canvas itself for what sits on it directly. Canvases own their trees, so it names the
/// canvas too.
const GameObject* LayerOf(const UiNode& n) {
    const GameObject* canvas = n.canvas->GetGameObject();
    const GameObject* o = n.object;
    if (o == canvas || o->Parent() == canvas) return canvas;
    while (o->Parent() != canvas) o = o->Parent();
    return o;
}

Vector2 StepOf(UiMove move) {
    switch (move) {
        case UiMove::Up:
            return {0.0f, -1.0f};
        case UiMove::Down:
            return {0.0f, 1.0f};
        case UiMove::Left:
            return {-1.0f, 0.0f};
        case UiMove::Right:
            return {1.0f, 0.0f};
        default:
            return {};
    }
}

/// True when `o` is named by `path`: its own name, or "a/b" naming it and its parent.
bool MatchesPath(const GameObject& o, std::string_view path) {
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

bool UiSystem::ScreenRectOf(const GameObject& object, UiNode& out) const {
    BuildLayout(scratch_);
    for (const UiNode& n : scratch_) {
        if (n.object == &object) {
            out = n;
            return true;
        }
    }
    return false;
}

GameObject* UiSystem::RaycastTop(Vector2 p) const {
    BuildLayout(scratch_);
    return RaycastTopIn(scratch_, p);
}

GameObject* UiSystem::PressTargetAt(Vector2 p) const {
    BuildLayout(scratch_);
    return PressTargetIn(scratch_, p);
}

void UiSystem::OnFrameBegin() {
    // A selection that was hidden, covered or switched off since is let go for good, so it
    // does not come back when its panel is shown again.
    if (selected_ && !Selected()) selected_ = {};
    auto* input = Engine::Current().GetSystem<InputSystem>();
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

void UiSystem::OnSceneEnding() {
    for (Press& p : presses_) {
        if (GameObject* target = p.target.Get()) SetPressedLook(*target, false);
    }
    presses_.clear();
    selected_ = {};
}

UiSystem::Press* UiSystem::FindPress(int pointerId) {
    for (Press& p : presses_) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

void UiSystem::SetPressedLook(GameObject& target, bool pressed) {
    for (Selectable* s : target.GetComponents<Selectable>()) s->SetPressed(pressed);
}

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
    if (pointerId != kSelectionPointer) selected_ = {};
    if (FindPress(pointerId)) PointerUp(pointerId, p, true);
    GameObject* target = PressTargetAt(p);
    if (!target) return;
    Press press{pointerId, Ref<GameObject>(target), p, p};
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
    SetPressedLook(*target, PressTargetAt(p) == target);
    Deliver(*target, press, p, delta,
            [](PointerHandler& h, const PointerEventData& e) { h.OnDrag(e); });
}

bool UiSystem::PointerUp(int pointerId, Vector2 p, bool canceled) {
    Press* found = FindPress(pointerId);
    if (!found) return false;
    Press press = *found;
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
        const UiNode* node = FindNode(scratch_, *o);
        why = Unpressable(*o, node, scratch_);
        if (why.empty()) pressable.emplace_back(o, node->screenRect.Center());
    }
    if (pressable.empty()) return fail(why);
    if (pressable.size() > 1)
        return fail("names " + std::to_string(pressable.size()) + " shown buttons");

    Vector2 centre = pressable.front().second;
    PointerDown(kScriptedPointer, centre);
    PointerUp(kScriptedPointer, centre);
    return true;
}

void UiSystem::Candidates(std::vector<Candidate>& out) const {
    out.clear();
    BuildLayout(scratch_);
    for (const UiNode& n : scratch_) {
        if (n.object->GetComponent<Button>() && Unpressable(*n.object, &n, scratch_).empty())
            out.push_back({n.object, n.screenRect, LayerOf(n)});
    }
}

GameObject* UiSystem::Selected() const {
    GameObject* o = selected_.Get();
    if (!o) return nullptr;
    BuildLayout(scratch_);
    return Unpressable(*o, FindNode(scratch_, *o), scratch_).empty() ? o : nullptr;
}

bool UiSystem::Select(GameObject* button) {
    selected_ = Ref<GameObject>(button);
    if (button && !Selected()) selected_ = {};
    return Selected() != nullptr;
}

void UiSystem::ClearSelection() { selected_ = {}; }

GameObject* UiSystem::MoveSelection(UiMove move) {
    std::vector<Candidate> all;
    Candidates(all);
    if (all.empty()) {
        selected_ = {};
        return nullptr;
    }
    GameObject* current = Selected();
    auto at = std::find_if(all.begin(), all.end(),
                           [&](const Candidate& c) { return c.object == current; });
    if (at == all.end()) {
        // Navigation starts in the topmost panel: the one holding the button drawn last.
        // Its top row, leftmost button, is where a reader's eye starts.
        std::vector<const Candidate*> panel;
        for (const Candidate& c : all) {
            if (c.layer == all.back().layer) panel.push_back(&c);
        }
        // The first row: every button reaching the middle line of the one with the top edge.
        const Candidate* top = *std::min_element(
            panel.begin(), panel.end(), [](auto* a, auto* b) { return a->rect.y < b->rect.y; });
        const float rowLine = top->rect.Center().y;
        const Candidate* first = top;
        for (const Candidate* c : panel) {
            if (c->rect.y <= rowLine && c->rect.Center().x < first->rect.Center().x) first = c;
        }
        selected_ = Ref<GameObject>(first->object);
        return first->object;
    }

    const int count = static_cast<int>(all.size());
    const int index = static_cast<int>(at - all.begin());
    if (move == UiMove::Next || move == UiMove::Previous) {
        const int step = move == UiMove::Next ? 1 : count - 1;
        selected_ = Ref<GameObject>(all[static_cast<size_t>((index + step) % count)].object);
        return selected_.Get();
    }
    // The nearest button that way, measured between centres with sideways distance counted
    // double; buttons within 45 degrees of the way come before any outside it.
    const Vector2 step = StepOf(move);
    const Vector2 from = at->rect.Center();
    GameObject* best = nullptr;
    bool bestInCone = false;
    float bestScore = 0.0f;
    for (const Candidate& c : all) {
        const Vector2 d = c.rect.Center() - from;
        const float along = d.x * step.x + d.y * step.y;
        if (along < 0.5f) continue;
        const float across = std::abs(d.x * step.y - d.y * step.x);
        const bool inCone = across <= along;
        const float score = along + 2.0f * across;
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = c.object;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    if (best) selected_ = Ref<GameObject>(best);
    return selected_.Get();
}

bool UiSystem::PressSelection() {
    GameObject* o = Selected();
    if (!o) return false;
    UiNode node;
    if (!ScreenRectOf(*o, node)) return false;
    PointerDown(kSelectionPointer, node.screenRect.Center());
    return SelectionPressed();
}

bool UiSystem::ReleaseSelection(bool canceled) {
    Press* press = FindPress(kSelectionPointer);
    if (!press) return false;
    GameObject* target = press->target.Get();
    const Button* b = target ? target->GetComponent<Button>() : nullptr;
    const bool live = b && b->IsActiveAndEnabled() && b->Interactable();
    // Lifted where it went down: a click unless something covered the button meanwhile.
    return PointerUp(kSelectionPointer, press->pressPosition, canceled) && live;
}

bool UiSystem::SelectionPressed() const {
    for (const Press& p : presses_) {
        if (p.pointerId == kSelectionPointer) return true;
    }
    return false;
}

bool UiSystem::SubmitSelection() { return PressSelection() && ReleaseSelection(); }

}  // namespace bv
