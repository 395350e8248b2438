#pragma once
// The header lines of an HTTP answer as they arrive, one by one (a redirect chain brings
// several responses). The server is outside input: it may send headers without end or a
// status line of any length and bytes, so their total is capped and the status line kept
// only cut and escaped, ready for an error text.

#include <cstddef>
#include <string>
#include <string_view>

namespace bv {

class ResponseHeaders {
public:
    /// Largest total of header bytes accepted over the whole exchange.
    explicit ResponseHeaders(size_t maxBytes) : maxBytes_(maxBytes) {}

    /// Takes one header line as curl hands it over (with its line end). Returns false once
    /// the headers have gone past the limit; the transfer must then stop.
    bool Add(std::string_view line);
    bool TooLarge() const { return tooLarge_; }
    size_t Bytes() const { return bytes_; }
    /// The last response's status line ("HTTP/1.1 404 Not Found"), safe for the log; empty
    /// before one arrived.
    const std::string& StatusLine() const { return statusLine_; }

private:
    size_t maxBytes_;
    size_t bytes_ = 0;
    bool tooLarge_ = false;
    std::string statusLine_;
};

}  // namespace bv
