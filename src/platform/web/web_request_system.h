#pragma once
// Web requests inside the engine: every engine owns one of these from its first frame. It
// owns the web worker for the engine's lifetime, makes it the queue that WebRequest::Send()
// uses, and hands answers over at step 2 of every frame, just before the routines waiting
// on them are checked. When the engine ends, transfers still running are aborted and the
// worker is joined; no callback runs after that.

#include "platform/core/engine.h"
#include "platform/web/web_request_queue.h"

namespace bv {

class WebRequestSystem : public EngineSystem {
public:
    WebRequestSystem();
    /// The queue that was current before becomes current again.
    ~WebRequestSystem() override;
    WebRequestSystem(const WebRequestSystem&) = delete;
    WebRequestSystem& operator=(const WebRequestSystem&) = delete;

    WebRequestQueue& Queue() { return queue_; }
    void OnFrameBegin() override { queue_.Pump(); }

private:
    WebRequestQueue queue_;
    WebRequestQueue* previous_ = nullptr;
};

}  // namespace bv
