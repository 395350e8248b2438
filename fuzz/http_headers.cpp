// Response headers come from any server a feed names: however many lines of whatever bytes
// arrive, the total stays within its cap and the status line kept for error texts is short
// and free of control bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/web/response_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr size_t kCap = 4096;
    bv::ResponseHeaders headers(kCap);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    bool stopped = false;
    while (!rest.empty()) {
        // curl hands over one line at a time, its line end included.
        size_t end = rest.find('\n');
        end = end == std::string_view::npos ? rest.size() : end + 1;
        const bool accepted = headers.Add(rest.substr(0, end));
        if (stopped && accepted) std::abort();
        stopped = stopped || !accepted;
        rest.remove_prefix(end);
    }
    if (headers.Bytes() > kCap || stopped != headers.TooLarge()) std::abort();
    const std::string& status = headers.StatusLine();
    if (status.size() > 140) std::abort();
    for (char c : status) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) std::abort();
    }
    return 0;
}
