#pragma once
// The web worker: one thread that runs every network transfer side by side (curl multi)
// and reads "file:///" addresses, and the main-thread hand-over of finished answers.
// The engine owns one queue and makes it current; a process-wide default exists for code
// that runs without an engine (tools, tests).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/web/web_request.h"

namespace bv {

class WebRequestQueue {
public:
    WebRequestQueue();
    /// Shuts down (in-flight transfers are aborted, the worker is joined); every request
    /// not yet published ends done with "Request aborted", without its callback.
    ~WebRequestQueue();
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    /// Main thread: publishes every answer that has arrived since the last pump, then runs
    /// the callbacks of those requests in arrival order. Requests sent from a callback are
    /// answered at a later pump. Returns the number of requests published.
    size_t Pump();

    /// Aborts in-flight transfers and joins the worker. Their requests complete with
    /// "Request aborted" at the next Pump; requests sent afterwards fail the same way.
    void Shutdown();
    bool IsShutDown() const { return shutDown_; }

    /// Requests sent and not yet published.
    size_t Pending() const { return requests_.size(); }

    /// Blocks until at least `count` answers wait for the pump, or `timeout` passes.
    /// Returns whether they do. For tests and tools that have no frame loop.
    bool WaitForAnswers(size_t count, std::chrono::milliseconds timeout) const;

    /// The User-Agent every transfer of this queue sends (none while empty).
    void SetUserAgent(std::string agent) { userAgent_ = std::move(agent); }

    /// Options of requests that were sent without their own.
    void SetDefaultOptions(const WebRequestOptions& options) { defaults_ = options; }
    const WebRequestOptions& DefaultOptions() const { return defaults_; }

    /// The queue WebRequest::Send() and PumpCompleted() use: the one set, else the default.
    static WebRequestQueue& Current();
    /// The queue set with SetCurrent, or null.
    static WebRequestQueue* CurrentOrNull();
    static void SetCurrent(WebRequestQueue* queue);

private:
    friend class WebRequest;
    struct Worker;

    void Submit(const std::shared_ptr<WebRequest>& request);
    /// A failed answer is a problem the player hears of (the log's terminal lines).
    static void ReportFailure(const WebRequest& request);
    void Cancel(uint64_t id);
    /// The request is going away: drop it and abort its transfer.
    void Forget(uint64_t id);

    std::unique_ptr<Worker> worker_;
    // Not owning: a request that nobody holds any more is forgotten and its transfer aborted.
    std::unordered_map<uint64_t, WebRequest*> requests_;
    WebRequestOptions defaults_;
    std::string userAgent_;
    uint64_t nextId_ = 1;
    bool shutDown_ = false;
};

}  // namespace bv
