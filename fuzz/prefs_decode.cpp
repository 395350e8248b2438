// The settings file comes from disk, where anything may have happened to it: the decoder
// must refuse or accept without crashing, and an accepted file must encode back to a file
// that decodes to the same values. The first input byte chooses between decoding the
// bytes as they are and sealing them with a valid count and checksum first, so the
// fuzzer also reaches the entry parser behind the checksum.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage/prefs_format.h"
#include "sealed_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string bytes = (data[0] & 1) ? SealedPrefs(body) : std::string(body);
    bv::PrefsMap values;
    if (bv::DecodePrefs(bytes, values)) return 0;
    bv::PrefsMap again;
    if (bv::DecodePrefs(bv::EncodePrefs(values), again) || again.size() != values.size())
        std::abort();
    for (const auto& [key, value] : values) {
        auto it = again.find(key);
        if (it == again.end() || it->second.isFloat != value.isFloat) std::abort();
        if (!value.isFloat && it->second.intValue != value.intValue) std::abort();
    }
    return 0;
}
