#include "platform/web/response_headers.h"

#include "platform/core/log.h"

namespace bv {
namespace {

// A status line says "HTTP/1.1 503 Service Unavailable"; anything much longer is not one.
constexpr size_t kStatusLineMax = 100;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

bool ResponseHeaders::Add(std::string_view line) {
    if (tooLarge_) return false;
    if (line.size() > maxBytes_ - bytes_) {
        tooLarge_ = true;
        return false;
    }
    bytes_ += line.size();
    // Each response of a redirect chain starts with its status line; the last one counts.
    if (line.starts_with("HTTP/")) statusLine_ = OutsideText(Trimmed(line), kStatusLineMax);
    return true;
}

}  // namespace bv
