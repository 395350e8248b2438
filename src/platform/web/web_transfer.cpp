#include "platform/web/web_transfer.h"

#include <chrono>
#include <fstream>
#include <string_view>
#include <system_error>

namespace bv {
namespace {

// Redirects may only lead to the network: a server must never be able to send us to a
// file on this machine.
constexpr const char* kNetworkProtocols = "http,https";

constexpr const char* kErrorTooLarge = "Response body larger than the limit of ";
constexpr const char* kErrorFileTooLarge = "File larger than the limit of ";
constexpr const char* kErrorBytes = " bytes";
constexpr const char* kErrorStalled = "Transfer stalled: no data for ";
constexpr const char* kErrorMilliseconds = " ms";
constexpr const char* kErrorHttp = "HTTP ";
constexpr const char* kErrorSetup = "Cannot set up the transfer";
constexpr const char* kErrorFileMissing = "Cannot open file: ";
constexpr const char* kErrorFileNotRegular = "Not a regular file: ";
constexpr const char* kErrorFileRead = "Cannot read file: ";

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace

WebTransfer::WebTransfer(WebJob job)
    : job_(std::move(job)), lastActivity_(Clock::now()), errorBuffer_(CURL_ERROR_SIZE, '\0') {
    easy_ = curl_easy_init();
    if (!easy_) {
        setupError_ = kErrorSetup;
        return;
    }
    const WebRequestOptions& o = job_.options;
    bool ok = true;
    const auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, job_.url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer_.data());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, kNetworkProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kNetworkProtocols);
    // curl's defaults, said out loud: a banner feed must come from the server it names.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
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
    const std::string_view line(data, n);
    // Each response of a redirect chain starts with its status line; the last one counts.
    if (line.starts_with("HTTP/")) t->statusLine_ = Trimmed(line);
    return n;
}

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
    if (tooLarge_ || curlCode == CURLE_FILESIZE_EXCEEDED) {
        result.error = kErrorTooLarge + std::to_string(job_.options.maxBodyBytes) + kErrorBytes;
        return result;
    }
    if (curlCode != CURLE_OK) {
        result.error = curl_easy_strerror(curlCode);
        if (errorBuffer_[0] != '\0') result.error += std::string(": ") + errorBuffer_.data();
        return result;
    }
    result.bytes = std::move(body_);
    if (status >= 400) {
        result.error = statusLine_.empty() ? kErrorHttp + std::to_string(status) : statusLine_;
        return result;
    }
    DecodeAnswer(job_, result);
    return result;
}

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
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        const std::string reason =
            ec ? ec.message()
               : std::make_error_code(std::errc::no_such_file_or_directory).message();
        result.error = kErrorFileMissing + path.string() + " (" + reason + ")";
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.error = kErrorFileNotRegular + path.string();
        return result;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = kErrorFileRead + path.string() + " (" + ec.message() + ")";
        return result;
    }
    if (size > job.options.maxBodyBytes) {
        result.error = kErrorFileTooLarge + std::to_string(job.options.maxBodyBytes) + kErrorBytes;
        return result;
    }
    std::ifstream file(path, std::ios::binary);
    result.bytes.resize(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(size));
    if (!file || file.gcount() != static_cast<std::streamsize>(size)) {
        result.bytes.clear();
        result.error = kErrorFileRead + path.string();
        return result;
    }
    DecodeAnswer(job, result);
    return result;
}

void DecodeAnswer(const WebJob& job, WebResult& result) {
    if (job.kind != WebRequest::Kind::Texture) return;
    result.error = DecodeImage(result.bytes, result.image);
}

}  // namespace bv
