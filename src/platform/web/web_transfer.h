#pragma once
// One network transfer of the web worker: a curl easy handle set up with our limits, the
// body it collects and the answer it turns into. Worker thread only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "platform/web/response_headers.h"
#include "platform/web/web_request.h"

namespace bv {

/// What the worker needs to run one request (a copy, so the worker never reads the request).
struct WebJob {
    uint64_t id = 0;
    std::string url;
    WebRequest::Kind kind = WebRequest::Kind::Data;
    WebRequestOptions options;
    /// Sent as the User-Agent header; none when empty.
    std::string userAgent;
};

inline constexpr const char* kWebErrorAborted = "Request aborted";

inline WebResult ErrorResult(std::string error) {
    WebResult result;
    result.error = std::move(error);
    return result;
}

class WebTransfer {
public:
    using Clock = std::chrono::steady_clock;

    /// Sets up the handle; Handle() is null when curl refused (Answer() then says why).
    explicit WebTransfer(WebJob job);
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    CURL* Handle() const { return easy_; }
    const WebJob& Job() const { return job_; }
    /// The moment the stall limit runs out unless more bytes arrive.
    Clock::time_point StallDeadline() const { return lastActivity_ + job_.options.stallTimeout; }

    /// The answer once curl reports the transfer done with `code` (a CURLcode).
    WebResult Answer(int code);
    /// The answer of a transfer we stopped for stalling.
    WebResult StalledAnswer() const;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    WebJob job_;
    CURL* easy_ = nullptr;
    std::vector<uint8_t> body_;
    ResponseHeaders headers_;
    std::string setupError_;
    bool tooLarge_ = false;
    Clock::time_point lastActivity_;
    std::vector<char> errorBuffer_;
};

/// The answer to a "file:///" job: the file's bytes, read now on the calling thread, when
/// `path` lies inside the job's file root (see WebRequestOptions::fileRoot).
WebResult ReadFileAnswer(const std::filesystem::path& path, const WebJob& job);

/// For texture jobs: decodes `result.bytes` into `result.image`, or sets the error.
void DecodeAnswer(const WebJob& job, WebResult& result);

}  // namespace bv
