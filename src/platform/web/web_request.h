#pragma once
// Web requests as game code sees them: ask for an address, go on with the frame, and read
// the answer once the engine has handed it over. Transfers run on the web worker thread
// (WebRequestQueue); their answers become visible only at WebRequest::PumpCompleted(), which
// the engine calls on the main thread at the start of each frame. Between two pumps nothing
// a game object can read changes, so game code needs no locks.
//
// A request lives only as long as somebody holds it: when the last handle goes (a member of
// a destroyed behaviour, a local of a stopped routine) the transfer is aborted and its
// callback never runs, so a callback never reaches an object that is gone.
//
//   feed_ = WebRequest::Get(url);
//   feed_->OnComplete([this](WebRequest& r) { if (r.Ok()) Parse(r.Text()); });
//   feed_->Send();
//   ...                      // later frames: feed_->IsDone(), feed_->Error(), feed_->Bytes()
//
//   Routine Fetch() {        // or in a routine, which resumes in the frame of the hand-over
//       auto banner = WebRequest::GetTexture(url);
//       co_await banner;     // sends it if it was not sent yet
//       if (banner->Ok()) image->SetTexture(banner->Texture());
//   }

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/time/routine.h"

namespace bv {

class Texture;
class WebRequestQueue;

/// How long and how much a request may take. A call site names only what differs.
struct WebRequestOptions {
    /// Time to open the connection (DNS and TLS included).
    std::chrono::milliseconds connectTimeout{10'000};
    /// Abort when no byte has arrived for this long (counted from the start, so a server
    /// that accepts and then says nothing is caught too), or when fewer than
    /// `lowSpeedBytesPerSecond` arrive on average over this long (whole seconds, rounded up:
    /// a server that trickles a byte now and then).
    std::chrono::milliseconds stallTimeout{15'000};
    long lowSpeedBytesPerSecond = 1;
    /// Whole transfer, redirects included.
    std::chrono::milliseconds totalTimeout{60'000};
    /// Largest answer body (after content decoding) or file; larger ones fail.
    size_t maxBodyBytes = size_t{16} << 20;
    /// Largest total of response header bytes (every response of a redirect chain).
    size_t maxHeaderBytes = size_t{64} << 10;
    /// Redirects are followed up to this many times, from https only to https.
    int maxRedirects = 5;
    /// The folder this caller owns (the banner cache): "file:///" addresses are read only
    /// for a caller that names one, and only for regular files inside it, reached without
    /// a symbolic link. Empty: file addresses fail, so an address from outside (a feed)
    /// can only reach http and https.
    std::filesystem::path fileRoot;
    /// Certificates to trust in place of the system's (a PEM file); empty for the system's.
    /// For a private server or a test's own.
    std::filesystem::path caFile;
};

/// What the worker produced for one request; moved into the request at the pump.
struct WebResult {
    std::string error;
    long responseCode = 0;
    std::vector<uint8_t> bytes;
    /// Texture requests: the decoded picture, made into a Texture at the pump.
    Bitmap image;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Kind { Data, Texture };
    using Callback = std::function<void(WebRequest&)>;

    /// A request for the bytes at `url` (http, https or file). Not sent yet.
    static std::shared_ptr<WebRequest> Get(std::string url);
    /// Like Get, and the answer is also decoded (PNG or JPEG) into Texture(); bytes that do
    /// not decode make the request fail with an error text.
    static std::shared_ptr<WebRequest> GetTexture(std::string url);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    /// Before Send; later calls are ignored. Unset options come from the queue's defaults.
    void SetOptions(const WebRequestOptions& options);
    /// Runs on the main thread at the pump that publishes the answer, after IsDone() turns
    /// true. Set before Send.
    void OnComplete(Callback callback);

    /// Starts the transfer on the current queue (the running engine's). A second Send does
    /// nothing.
    void Send();
    void Send(WebRequestQueue& queue);
    /// Gives up: the request completes at the next pump with the error "Request aborted",
    /// even if its answer had already arrived. Does nothing once IsDone().
    void Abort();

    const std::string& Url() const { return url_; }
    Kind GetKind() const { return kind_; }
    bool IsSent() const { return sent_; }
    /// True from the pump that published the answer on. A plain main-thread read.
    bool IsDone() const { return done_; }
    /// Empty when the request succeeded, else what went wrong ("HTTP/1.1 404 Not Found",
    /// "Couldn't connect to server: ...", "Request aborted", ...).
    const std::string& Error() const { return result_.error; }
    bool Ok() const { return done_ && result_.error.empty(); }
    /// The HTTP status of the last response (0 for files and failed connections).
    long ResponseCode() const { return result_.responseCode; }
    /// The answer body (also kept for an HTTP error status). Empty until done.
    const std::vector<uint8_t>& Bytes() const { return result_.bytes; }
    std::string Text() const;
    /// The picture of a texture request, decoded on the worker and made into a texture at
    /// the pump; null for data requests, before done, and on failure.
    const std::shared_ptr<bv::Texture>& Texture() const { return texture_; }

    /// Hands finished answers to their requests and runs their callbacks, on the current
    /// queue. The engine calls it once at the start of every frame. Returns how many
    /// requests completed.
    static size_t PumpCompleted();

private:
    friend class WebRequestQueue;
    WebRequest(std::string url, Kind kind);
    /// Takes the worker's answer (main thread, at the pump).
    void Publish(WebResult result);

    std::string url_;
    Kind kind_;
    WebRequestOptions options_;
    bool hasOptions_ = false;
    Callback callback_;
    bool sent_ = false;
    bool done_ = false;
    bool abortAsked_ = false;
    WebRequestQueue* queue_ = nullptr;
    uint64_t id_ = 0;
    WebResult result_;
    std::shared_ptr<bv::Texture> texture_;
};

/// A routine wait that ends in the frame whose hand-over publishes `request` (at once if it
/// is done already). An unsent request is sent on the current queue first; a null one does
/// not wait.
WaitUntil WaitForAnswer(std::shared_ptr<WebRequest> request);

/// `co_await request;` in a routine: WaitForAnswer(request).
inline WaitUntil operator co_await(std::shared_ptr<WebRequest> request) {
    return WaitForAnswer(std::move(request));
}

}  // namespace bv
