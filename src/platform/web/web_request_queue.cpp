#include "platform/web/web_request_queue.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "platform/core/log.h"
#include "platform/web/web_address.h"
#include "platform/web/web_transfer.h"

namespace bv {
namespace {

constexpr const char* kErrorShutDown = "Web requests are shut down";
constexpr const char* kLogDownloadFailed = "Download failed: ";
constexpr const char* kErrorNoWorker = "Web worker is not running";
constexpr const char* kLogWorkerFailed = "Web worker could not start: ";
constexpr const char* kLogCallbackFailed = "Web request callback failed: ";
constexpr const char* kLogCallbackUnknown = "unknown error";

// Upper bound on one worker wait; curl's own timers and our stall check may ask for less.
constexpr std::chrono::milliseconds kPollCap{100};

WebRequestQueue* gCurrent = nullptr;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct WebRequestQueue::Worker {
    struct Answer {
        uint64_t id;
        WebResult result;
    };

    CURLM* multi = nullptr;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable answered;
    std::vector<WebJob> jobs;       // guarded by mutex
    std::vector<uint64_t> cancels;  // guarded by mutex
    std::vector<Answer> answers;    // guarded by mutex
    bool stopping = false;          // guarded by mutex

    // Worker thread only.
    std::unordered_map<uint64_t, std::unique_ptr<WebTransfer>> transfers;

    Worker() : multi(curl_multi_init()) {}
    ~Worker() {
        if (multi) curl_multi_cleanup(multi);
    }

    void Post(uint64_t id, WebResult result) {
        std::lock_guard lock(mutex);
        answers.push_back({id, std::move(result)});
        answered.notify_all();
    }

    void Wake() {
        if (multi) curl_multi_wakeup(multi);
    }

    void Start(WebJob job) {
        const WebAddress address = ParseWebAddress(job.url);
        if (!address.Ok()) {
            Post(job.id, ErrorResult(address.error));
            return;
        }
        if (address.scheme == WebScheme::File) {
            Post(job.id, ReadFileAnswer(address.path, job));
            return;
        }
        const uint64_t id = job.id;
        auto transfer = std::make_unique<WebTransfer>(std::move(job));
        if (!transfer->Handle() || curl_multi_add_handle(multi, transfer->Handle()) != CURLM_OK) {
            Post(id, transfer->Answer(CURLE_FAILED_INIT));
            return;
        }
        transfers.emplace(id, std::move(transfer));
    }

    void Stop(uint64_t id, WebResult result) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        curl_multi_remove_handle(multi, it->second->Handle());
        transfers.erase(it);
        Post(id, std::move(result));
    }

    void Run() {
        for (;;) {
            std::vector<WebJob> newJobs;
            std::vector<uint64_t> newCancels;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                newJobs.swap(jobs);
                newCancels.swap(cancels);
            }
            for (WebJob& job : newJobs) Start(std::move(job));
            for (uint64_t id : newCancels) Stop(id, ErrorResult(kWebErrorAborted));

            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
                if (msg->msg != CURLMSG_DONE) continue;
                void* self = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &self);
                auto* transfer = static_cast<WebTransfer*>(self);
                const uint64_t id = transfer->Job().id;
                WebResult result = transfer->Answer(msg->data.result);
                Stop(id, std::move(result));
            }

            const auto now = WebTransfer::Clock::now();
            auto wait = kPollCap;
            std::vector<uint64_t> stalled;
            for (const auto& [id, transfer] : transfers) {
                const auto deadline = transfer->StallDeadline();
                if (deadline <= now) {
                    stalled.push_back(id);
                } else {
                    wait = std::min(wait,
                                    std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
                }
            }
            for (uint64_t id : stalled) Stop(id, transfers.at(id)->StalledAnswer());

            curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
        }
        std::vector<uint64_t> left;
        for (const auto& entry : transfers) left.push_back(entry.first);
        for (uint64_t id : left) Stop(id, ErrorResult(kWebErrorAborted));
    }
};

WebRequestQueue::WebRequestQueue() = default;

void WebRequestQueue::ReportFailure(const WebRequest& request) {
    // A transfer the game gave up itself is nobody's problem.
    if (request.Ok() || request.abortAsked_ || request.Error() == kWebErrorAborted) return;
    // Once per address: a banner that keeps failing would otherwise fill the terminal.
    const std::string address = OutsideText(request.Url());
    Log::ProblemOnce(kLogDownloadFailed + address,
                     kLogDownloadFailed + address + " (" + request.Error() + ")");
}

WebRequestQueue::~WebRequestQueue() {
    Shutdown();
    // Whoever still holds one of these sees it over, not waiting for ever.
    for (auto& entry : requests_) {
        WebRequest::Callback dropped = std::move(entry.second->callback_);
        entry.second->callback_ = nullptr;
        entry.second->Publish(ErrorResult(kWebErrorAborted));
        // `dropped` may hold the last handle of its own request; it goes last.
    }
    requests_.clear();
}

WebRequestQueue& WebRequestQueue::Current() {
    if (gCurrent) return *gCurrent;
    static WebRequestQueue fallback;
    return fallback;
}

WebRequestQueue* WebRequestQueue::CurrentOrNull() { return gCurrent; }

void WebRequestQueue::SetCurrent(WebRequestQueue* queue) { gCurrent = queue; }

void WebRequestQueue::Submit(const std::shared_ptr<WebRequest>& request) {
    const uint64_t id = nextId_++;
    request->queue_ = this;
    request->id_ = id;
    requests_.emplace(id, request.get());

    WebJob job{id, request->url_, request->kind_,
               request->hasOptions_ ? request->options_ : defaults_, userAgent_};
    if (!worker_) {
        InitCurlOnce();
        worker_ = std::make_unique<Worker>();
        if (!shutDown_ && worker_->multi) {
            try {
                worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
            } catch (const std::exception& e) {
                Log::Error(std::string(kLogWorkerFailed) + e.what());
            }
        }
    }
    if (!worker_->thread.joinable()) {
        // Answered without a worker; still published at the next pump like any answer.
        worker_->Post(id, ErrorResult(shutDown_ ? kErrorShutDown : kErrorNoWorker));
        return;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->jobs.push_back(std::move(job));
    }
    worker_->Wake();
}

void WebRequestQueue::Cancel(uint64_t id) {
    if (!worker_ || !worker_->thread.joinable()) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->cancels.push_back(id);
    }
    worker_->Wake();
}

void WebRequestQueue::Forget(uint64_t id) {
    if (requests_.erase(id) == 0) return;
    // The worker's answer to the abort finds no request at the pump and is dropped there.
    Cancel(id);
}

void WebRequestQueue::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (!worker_) return;
    if (worker_->thread.joinable()) {
        {
            std::lock_guard lock(worker_->mutex);
            worker_->stopping = true;
        }
        worker_->Wake();
        worker_->thread.join();
    }
    // Jobs the worker never picked up are aborted like the transfers it was running.
    std::lock_guard lock(worker_->mutex);
    for (const WebJob& job : worker_->jobs) {
        worker_->answers.push_back({job.id, ErrorResult(kWebErrorAborted)});
    }
    worker_->jobs.clear();
    worker_->answered.notify_all();
}

bool WebRequestQueue::WaitForAnswers(size_t count, std::chrono::milliseconds timeout) const {
    if (!worker_) return count == 0;
    std::unique_lock lock(worker_->mutex);
    return worker_->answered.wait_for(lock, timeout,
                                      [&] { return worker_->answers.size() >= count; });
}

size_t WebRequestQueue::Pump() {
    if (!worker_) return 0;
    std::vector<Worker::Answer> arrived;
    {
        std::lock_guard lock(worker_->mutex);
        arrived.swap(worker_->answers);
    }
    // Publish the whole batch before any callback runs, so a callback sees every request
    // of this frame in its final state. The batch holds its requests until the callbacks
    // are over, so one callback dropping another request cannot pull it from under us.
    std::vector<std::shared_ptr<WebRequest>> published;
    published.reserve(arrived.size());
    for (Worker::Answer& answer : arrived) {
        auto it = requests_.find(answer.id);
        if (it == requests_.end()) continue;
        std::shared_ptr<WebRequest> request = it->second->shared_from_this();
        requests_.erase(it);
        request->Publish(request->abortAsked_ ? ErrorResult(kWebErrorAborted)
                                              : std::move(answer.result));
        ReportFailure(*request);
        published.push_back(std::move(request));
    }
    for (const auto& request : published) {
        if (!request->callback_) continue;
        // Moved out first: a callback that holds its own request would otherwise keep it
        // alive for ever.
        WebRequest::Callback callback = std::move(request->callback_);
        request->callback_ = nullptr;
        // Game code runs here; nothing it throws may cross the frame loop.
        try {
            callback(*request);
        } catch (const std::exception& e) {
            Log::Error(std::string(kLogCallbackFailed) + e.what());
        } catch (...) {
            Log::Error(std::string(kLogCallbackFailed) + kLogCallbackUnknown);
        }
    }
    return published.size();
}

}  // namespace bv
