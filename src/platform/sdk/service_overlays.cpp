#include "platform/sdk/service_overlays.h"

#include <algorithm>

#include "platform/input/input.h"

namespace bv {

ServiceOverlays::ServiceOverlays() {
    // The back key is read after the input system has applied this frame's keys.
    if (Engine* e = Engine::CurrentOrNull()) e->GetOrAddSystem<InputSystem>();
}

ServiceOverlays::~ServiceOverlays() {
    if (!open_.empty() || releaseNextFrame_) HoldInput(false);
}

ServiceOverlays& ServiceOverlays::Current() {
    return Engine::Current().GetOrAddSystem<ServiceOverlays>();
}

int ServiceOverlays::Open(std::function<void()> onBack) {
    int id = nextId_++;
    open_.push_back({id, std::move(onBack)});
    releaseNextFrame_ = false;
    HoldInput(true);
    return id;
}

void ServiceOverlays::Close(int id) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const View& v) { return v.id == id; });
    if (it == open_.end()) return;
    open_.erase(it);
    // The game gets its input back from the next frame on: a back key that closed the view
    // this frame must not reach the game's frame step too.
    if (open_.empty()) releaseNextFrame_ = true;
}

void ServiceOverlays::OnFrameBegin() {
    if (releaseNextFrame_) {
        releaseNextFrame_ = false;
        HoldInput(false);
    }
    if (open_.empty()) return;
    auto* input = Engine::Current().GetSystem<InputSystem>();
    if (!input || !input->GetKeyDown(KeyCode::Escape)) return;
    // The handler may close this view or open another.
    std::function<void()> onBack = open_.back().onBack;
    if (onBack) onBack();
}

void ServiceOverlays::HoldInput(bool held) {
    if (Engine* e = Engine::CurrentOrNull()) {
        if (auto* input = e->GetSystem<InputSystem>()) input->HoldGameInput(held);
    }
}

}  // namespace bv
