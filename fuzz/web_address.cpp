// Feed links and image addresses are outside input; only http, https and local file
// addresses may come out, and a file path must be absolute and free of NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/web/web_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const bv::WebAddress address = bv::ParseWebAddress(url);
    if (address.Ok() == (address.scheme == bv::WebScheme::Unsupported)) std::abort();
    if (address.scheme == bv::WebScheme::File) {
        const std::string path = address.path.string();
        if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) std::abort();
        // What FileUrl writes, ParseWebAddress reads back unchanged.
        if (bv::ParseWebAddress(bv::FileUrl(address.path)).path != address.path) std::abort();
    }
    if (address.error.size() > 200) std::abort();
    return 0;
}
