/*
 * Turns one WebJob into a WebResult. For the network, the constructor prepares a curl easy handle,
 * OnBody and OnHeader collect data while the worker drives the transfer, and Answer or
 * StalledAnswer builds the result. File jobs bypass curl: ReadFileAnswer checks the folder and
 * reads the file in one go. Both routes pass a successful body to DecodeAnswer.
 */
#include "platform/web/web_transfer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"
#include "platform/render/image_decode.h"
#include "platform/storage/durable_file.h"
#include "platform/web/web_address.h"

namespace bv {
namespace {

// Redirects may only lead to the network: a server must never be able to send us to a
// file on this machine. From https they may only lead to https: a redirect must not strip
// the encryption off what the address promised.
constexpr const char* kNetworkProtocols = "http,https";
constexpr const char* kSecureProtocols = "https";

constexpr const char* kErrorTooLarge = "Response body larger than the limit of ";
constexpr const char* kErrorHeadersTooLarge = "Response headers larger than the limit of ";
constexpr const char* kErrorFileTooLarge = "File larger than the limit of ";
constexpr const char* kErrorBytes = " bytes";
constexpr const char* kErrorStalled = "Transfer stalled: no data for ";
constexpr const char* kErrorMilliseconds = " ms";
constexpr const char* kErrorHttp = "HTTP ";
constexpr const char* kErrorSetup = "Cannot set up the transfer";
constexpr const char* kErrorFileMissing = "Cannot open file: ";
constexpr const char* kErrorFileNotRegular = "Not a regular file: ";
constexpr const char* kErrorFileRead = "Cannot read file: ";
constexpr const char* kErrorFileOutside = "File address outside the folder of this request: ";
constexpr const char* kErrorFileNotAllowed = "File addresses are not allowed for this request";

// `path` with every link resolved lies inside `root`; neither needs to exist yet.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& root) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    // A path that cannot be resolved counts as outside, so a failed lookup refuses the read.
    if (ec) return false;
    const std::filesystem::path top = std::filesystem::weakly_canonical(root, ec);
    if (ec) return false;
    // Compared part by part, not as text: with root /data/web, /data/web/a.png is inside, but
    // /data/website/a.png is not, because "website" differs from "web". The root itself does not
    // count as inside.
    auto [end, at] = std::mismatch(top.begin(), top.end(), real.begin(), real.end());
    // "root/" canonicalises with an empty last part.
    return (end == top.end() || (std::next(end) == top.end() && end->empty())) && real != top;
}

}  // namespace

// curl is given `this` as a raw pointer for its callbacks and private data, so the object must
// stay at one address while the handle lives. The worker's map therefore holds transfers by
// unique_ptr.
WebTransfer::WebTransfer(WebJob job)
    : job_(std::move(job)),
      headers_(job_.options.maxHeaderBytes),
      lastActivity_(Clock::now()),
      errorBuffer_(CURL_ERROR_SIZE, '\0') {
    easy_ = curl_easy_init();
    if (!easy_) {
        setupError_ = kErrorSetup;
        return;
    }
    // The stall time is rounded up to whole seconds for curl, so 1500 ms becomes 2 s and 400 ms
    // becomes 1 s instead of 0.
    const WebRequestOptions& o = job_.options;
    bool ok = true;
    // curl_easy_setopt is variadic and converts nothing, so each value must already have the type
    // curl reads, hence the casts to long and curl_off_t. After the first failure ok stays false
    // and the remaining options are skipped.
    const auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, job_.url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer_.data());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, kNetworkProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, ParseWebAddress(job_.url).scheme == WebScheme::Https
                                         ? kSecureProtocols
                                         : kNetworkProtocols);
    // curl's defaults, said out loud: a banner feed must come from the server it names.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.caFile.empty()) set(CURLOPT_CAINFO, o.caFile.c_str());
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
    // Our own stall check sees silence to the millisecond; curl's speed check catches the
    // server that keeps the line barely alive.
    set(CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME,
        static_cast<long>(std::chrono::ceil<std::chrono::seconds>(o.stallTimeout).count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    set(CURLOPT_ACCEPT_ENCODING, "");
    if (!job_.userAgent.empty()) set(CURLOPT_USERAGENT, job_.userAgent.c_str());
    set(CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    // One refused option fails the whole setup, because a transfer must not run without, say, its
    // protocol or size limits. Answer reports setupError_ before it touches the handle, so a null
    // easy_ is fine there.
    if (!ok) {
        setupError_ = kErrorSetup;
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }
}

WebTransfer::~WebTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
}

size_t WebTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    const size_t n = size * count;
    t->lastActivity_ = Clock::now();
    // Counted here as well as by curl's own limit, which only sees a declared length:
    // a chunked or compressed answer can grow without one.
    if (t->body_.size() + n > t->job_.options.maxBodyBytes) {
        // Returning 0 makes curl end the transfer with a general write error; the flag lets Answer
        // name the size limit instead. With a limit of 100 and 90 bytes held, a piece of 10 still
        // fits, while a piece of 20 is refused whole.
        t->tooLarge_ = true;
        return 0;
    }
    t->body_.insert(t->body_.end(), data, data + n);
    return n;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    const size_t n = size * count;
    t->lastActivity_ = Clock::now();
    // Fewer bytes than handed over make curl stop the transfer.
    return t->headers_.Add(std::string_view(data, n)) ? n : 0;
}

// Call this once per transfer, since it moves the body out. The checks run from the most specific
// cause to the least: setup, header limit, body limit, curl's code, HTTP status, decoding.
WebResult WebTransfer::Answer(int code) {
    WebResult result;
    if (!setupError_.empty()) {
        result.error = setupError_;
        return result;
    }
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    result.responseCode = status;

    const auto curlCode = static_cast<CURLcode>(code);
    // Must come before the check of curlCode: a refusal by either callback arrives there only as a
    // write error, which would hide the limit that was hit.
    if (headers_.TooLarge()) {
        result.error =
            kErrorHeadersTooLarge + std::to_string(job_.options.maxHeaderBytes) + kErrorBytes;
        return result;
    }
    if (tooLarge_ || curlCode == CURLE_FILESIZE_EXCEEDED) {
        result.error = kErrorTooLarge + std::to_string(job_.options.maxBodyBytes) + kErrorBytes;
        return result;
    }
    if (curlCode != CURLE_OK) {
        result.error = curl_easy_strerror(curlCode);
        // curl's words, but they may quote what the server sent.
        if (errorBuffer_[0] != '\0') result.error += ": " + OutsideText(errorBuffer_.data());
        return result;
    }
    // Moved before the status check so that an HTTP error keeps its body too.
    result.bytes = std::move(body_);
    // curl reports CURLE_OK for a 404, so the status needs its own check. The error is the
    // server's status line, or "HTTP 404" when there is none. Returning here also keeps an error
    // page from being decoded as a picture.
    if (status >= 400) {
        result.error = headers_.StatusLine().empty() ? kErrorHttp + std::to_string(status)
                                                     : headers_.StatusLine();
        return result;
    }
    DecodeAnswer(job_, result);
    return result;
}

// The worker calls this while the transfer is still running, so there is no curl result code to
// report. Any part of the body received so far is left out.
WebResult WebTransfer::StalledAnswer() const {
    WebResult result;
    long status = 0;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    result.responseCode = status;
    result.error =
        kErrorStalled + std::to_string(job_.options.stallTimeout.count()) + kErrorMilliseconds;
    return result;
}

WebResult ReadFileAnswer(const std::filesystem::path& path, const WebJob& job) {
    WebResult result;
    const std::filesystem::path& root = job.options.fileRoot;
    const std::string shown = OutsideText(path.string(), kOutsidePathMax);
    // Checked before anything touches the disk: without a root no path is acceptable.
    if (root.empty()) {
        result.error = kErrorFileNotAllowed;
        return result;
    }
    if (!Inside(path, root)) {
        result.error = kErrorFileOutside + shown;
        return result;
    }
    std::string bytes;
    const FileResult read = ReadWholeFile(path, bytes, job.options.maxBodyBytes);
    if (!read) {
        // An empty reason at the open step means the system refused, and err holds its error
        // number. The last branch gets failures without a reason at a later step.
        if (read.step == kStepOpen && read.reason.empty()) {
            result.error = kErrorFileMissing + shown + " (" + std::strerror(read.err) + ")";
        } else if (read.reason == kReasonTooLarge) {
            result.error =
                kErrorFileTooLarge + std::to_string(job.options.maxBodyBytes) + kErrorBytes;
        } else if (!read.reason.empty()) {
            result.error = kErrorFileNotRegular + shown;
        } else {
            result.error = kErrorFileRead + shown + " (" + read.Describe() + ")";
        }
        return result;
    }
    result.bytes.assign(bytes.begin(), bytes.end());
    DecodeAnswer(job, result);
    return result;
}

// Call this only after the transfer or read succeeded, as it overwrites result.error for textures.
// An empty text from DecodeImage means success; otherwise the request fails although its bytes
// arrived, and they stay in the result.
void DecodeAnswer(const WebJob& job, WebResult& result) {
    if (job.kind != WebRequest::Kind::Texture) return;
    result.error = DecodeImage(result.bytes, result.image);
}

}  // namespace bv
