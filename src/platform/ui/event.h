#pragma once
// A list of handlers a UI control calls when something happens to it (a click, a new
// value). Scene builders wire buttons to game operations with lambdas through AddListener.

#include <functional>
#include <utility>
#include <vector>

namespace bv {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    void RemoveAllListeners() { handlers_.clear(); }
    int ListenerCount() const { return static_cast<int>(handlers_.size()); }

    /// Calls every handler in the order they were added. A handler may add listeners or
    /// clear the list; the call in progress still reaches the handlers it started with.
    void Invoke(Args... args) const {
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace bv
