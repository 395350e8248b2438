/*
 * A request goes one way, from built to sent to done. The setters act only before Send, Send
 * passes the request to a queue, and Publish stores the answer when the queue pumps or is
 * destroyed. queue_ is set by the queue's Submit and cleared by Publish, so the destructor and
 * Abort reach the queue only between those two calls.
 */
#include "platform/web/web_request.h"

#include "platform/render/texture.h"
#include "platform/web/web_request_queue.h"

namespace bv {

WebRequest::WebRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}

WebRequest::~WebRequest() {
    // Nobody can read the answer any more: stop the transfer instead of finishing it.
    if (queue_) queue_->Forget(id_);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), Kind::Data));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), Kind::Texture));
}

void WebRequest::SetOptions(const WebRequestOptions& options) {
    if (sent_) return;
    options_ = options;
    hasOptions_ = true;
}

void WebRequest::OnComplete(Callback callback) {
    if (sent_) return;
    callback_ = std::move(callback);
}

void WebRequest::Send() { Send(WebRequestQueue::Current()); }

void WebRequest::Send(WebRequestQueue& queue) {
    if (sent_) return;
    sent_ = true;
    // The queue keeps the request alive until its answer is published, so a caller that
    // drops its handle still gets its callback.
    queue.Submit(shared_from_this());
}

void WebRequest::Abort() {
    if (!sent_ || done_ || abortAsked_) return;
    // The flag settles the outcome: the pump checks it and puts the abort error in place of an
    // answer that was already waiting.
    abortAsked_ = true;
    if (queue_) queue_->Cancel(id_);
}

std::string WebRequest::Text() const {
    return std::string(reinterpret_cast<const char*>(result_.bytes.data()), result_.bytes.size());
}

void WebRequest::Publish(WebResult result) {
    result_ = std::move(result);
    Bitmap image = std::move(result_.image);
    result_.image = Bitmap{};
    if (result_.error.empty() && !image.Empty()) {
        texture_ = bv::Texture::FromPixels(image.width, image.height, std::move(image.pixels));
    }
    done_ = true;
    // Lets a request outlive its queue: its destructor no longer calls Forget.
    queue_ = nullptr;
}

size_t WebRequest::PumpCompleted() { return WebRequestQueue::Current().Pump(); }

WaitUntil WaitForAnswer(std::shared_ptr<WebRequest> request) {
    if (request && !request->IsSent()) request->Send();
    // The predicate owns a handle, so the request and its transfer last as long as the wait does.
    return WaitUntil([request = std::move(request)] { return !request || request->IsDone(); });
}

}  // namespace bv
