// The keyboard and controller selection of UiSystem: moving it, pressing it, repeating held
// directions and following panels as they come and go.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/play_area.h"
#include "platform/ui/ui_system.h"

namespace bv {
namespace {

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

bool IsPlayArea(const GameObject* panel) {
    const PlayArea* area = panel ? panel->GetComponentInParent<PlayArea>() : nullptr;
    return area && area->Enabled();
}

}  // namespace

void UiSystem::Candidates(std::vector<Candidate>& out) const {
    out.clear();
    BuildLayout(scratch_);
    for (const UiNode& n : scratch_) {
        if (hit_test::Pressable(*n.object, &n, scratch_))
            out.push_back({n.object, n.screenRect, hit_test::PanelOf(n)});
    }
}

GameObject* UiSystem::FirstIn(const std::vector<Candidate>& all, const GameObject* panel) {
    const Candidate* top = nullptr;
    for (const Candidate& c : all) {
        if (c.panel != panel) continue;
        if (c.object->GetComponent<Button>()->FirstSelected()) return c.object;
        if (!top || c.rect.y < top->rect.y) top = &c;
    }
    if (!top) return nullptr;
    // Otherwise where a reader's eye starts: the first row (every button reaching the middle
    // line of the one with the top edge), its leftmost button.
    const float rowLine = top->rect.Center().y;
    const Candidate* first = top;
    for (const Candidate& c : all) {
        if (c.panel == panel && c.rect.y <= rowLine && c.rect.Center().x < first->rect.Center().x)
            first = &c;
    }
    return first->object;
}

void UiSystem::NoteFocus(const std::vector<Candidate>& all) {
    following_ = true;
    const GameObject* selected = selected_.Get();
    for (const Candidate& c : all) {
        if (c.object == selected) {
            focusPanel_ = Ref<GameObject>(c.panel);
            return;
        }
    }
    focusPanel_ = all.empty() ? Ref<GameObject>() : Ref<GameObject>(all.back().panel);
}

void UiSystem::FollowPanels() {
    if (!keysInCharge_) {
        following_ = false;
        return;
    }
    Candidates(candidates_);
    const std::vector<Candidate>& all = candidates_;
    auto live = [&](const GameObject* panel) {
        return panel && std::any_of(all.begin(), all.end(),
                                    [&](const Candidate& c) { return c.panel == panel; });
    };
    auto pressable = [&](const GameObject* o) {
        return o && std::any_of(all.begin(), all.end(),
                                [&](const Candidate& c) { return c.object == o; });
    };
    if (!following_) {
        // Keys just took over: panels that closed meanwhile have nothing to give back.
        std::erase_if(opened_, [&](const Opened& o) { return !live(o.panel.Get()); });
        NoteFocus(all);
        return;
    }
    if (!live(focusPanel_.Get()) && !pressable(selected_.Get())) {
        GameObject* top = all.empty() ? nullptr : all.back().panel;
        Ref<GameObject> opener = selected_;
        bool closed = false;
        while (!opened_.empty() && !live(opened_.back().panel.Get())) {
            opener = opened_.back().opener;
            opened_.pop_back();
            closed = true;
        }
        if (closed && pressable(opener.Get())) {
            selected_ = opener;
        } else if (top && !IsPlayArea(top)) {
            // A panel came up over the one the player was on, or in its place: its first
            // choice is selected, and what opened it gets the selection back when it goes.
            if (opener) {
                if (opened_.size() == kMaxOpened) opened_.erase(opened_.begin());
                opened_.push_back({Ref<GameObject>(top), opener});
            }
            selected_ = Ref<GameObject>(FirstIn(all, top));
        }
    }
    NoteFocus(all);
}

GameObject* UiSystem::Selected() const {
    GameObject* o = selected_.Get();
    if (!o) return nullptr;
    BuildLayout(scratch_);
    return hit_test::Pressable(*o, hit_test::Find(scratch_, *o), scratch_) ? o : nullptr;
}

bool UiSystem::Select(GameObject* button) {
    selected_ = Ref<GameObject>(button);
    if (button && !Selected()) selected_ = {};
    if (!selected_) return false;
    keysInCharge_ = true;
    Candidates(candidates_);
    NoteFocus(candidates_);
    return true;
}

void UiSystem::ClearSelection() { selected_ = {}; }

GameObject* UiSystem::MoveSelection(UiMove move) {
    keysInCharge_ = true;
    // A panel that came or went since the last frame is taken in first. Where that puts the
    // selection, this move only shows it: the player has not seen it there yet.
    const GameObject* before = selected_.Get();
    FollowPanels();
    if (selected_ && selected_.Get() != before) return selected_.Get();
    const std::vector<Candidate>& all = candidates_;
    if (all.empty()) {
        selected_ = {};
        NoteFocus(all);
        return nullptr;
    }
    GameObject* current = selected_.Get();
    auto at = std::find_if(all.begin(), all.end(),
                           [&](const Candidate& c) { return c.object == current; });
    if (at == all.end()) {
        // Navigation starts in the topmost panel: the one holding the button drawn last.
        selected_ = Ref<GameObject>(FirstIn(all, all.back().panel));
    } else if (move == UiMove::Next || move == UiMove::Previous) {
        const int count = static_cast<int>(all.size());
        const int index = static_cast<int>(at - all.begin());
        const int step = move == UiMove::Next ? 1 : count - 1;
        selected_ = Ref<GameObject>(all[static_cast<size_t>((index + step) % count)].object);
    } else {
        // The nearest button that way, measured between centres with sideways distance
        // counted double; buttons within 45 degrees of the way come before any outside it.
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
    }
    NoteFocus(all);
    return selected_.Get();
}

void UiSystem::HoldMove(UiMove move, bool down) {
    int& count = held_[static_cast<size_t>(move)];
    if (!down) {
        if (count > 0) --count;
        return;
    }
    ++count;
    repeating_ = move;
    repeatIn_ = kRepeatDelay;
    MoveSelection(move);
}

void UiSystem::ReleaseMoves() { held_.fill(0); }

void UiSystem::RepeatHeldMove() {
    if (held_[static_cast<size_t>(repeating_)] <= 0) return;
    repeatIn_ -= Time::UnscaledDeltaTime();
    if (repeatIn_ > 0.0f) return;
    // One step a frame at most: after a long frame the selection must not skip buttons
    // the player never saw it on.
    repeatIn_ = std::max(repeatIn_ + kRepeatInterval, 0.0f);
    MoveSelection(repeating_);
}

bool UiSystem::ArrowKeysNavigate() const {
    BuildLayout(scratch_);
    bool anyButton = false;
    for (const UiNode& n : scratch_) {
        const PlayArea* area = n.object->GetComponent<PlayArea>();
        if (area && area->Enabled()) {
            const GameObject* over = hit_test::TopTarget(scratch_, n.screenRect.Center());
            if (!over || hit_test::IsUnder(over, n.object)) return false;
        }
        anyButton = anyButton || hit_test::Pressable(*n.object, &n, scratch_);
    }
    return anyButton;
}

bool UiSystem::PressSelection() {
    GameObject* o = Selected();
    if (!o) return false;
    keysInCharge_ = true;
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
