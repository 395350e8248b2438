/*
 * Makes its queue current while it lives; the destructor restores the former one only if its own
 * is still current.
 */
#include "platform/web/web_request_system.h"

namespace bv {

WebRequestSystem::WebRequestSystem() : previous_(WebRequestQueue::CurrentOrNull()) {
    WebRequestQueue::SetCurrent(&queue_);
}

WebRequestSystem::~WebRequestSystem() {
    if (WebRequestQueue::CurrentOrNull() == &queue_) WebRequestQueue::SetCurrent(previous_);
}

}  // namespace bv
