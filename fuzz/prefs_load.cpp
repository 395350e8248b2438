// The settings loader as a whole, as a start-up meets it: whatever bytes lie in prefs.dat
// are read, validated, and either loaded or moved aside, and saving works afterwards. The
// first input byte picks what stands there: the bytes as a file, the bytes sealed with a
// valid count and checksum (to reach the entry parser), or a file over the size cap.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "sealed_prefs.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "bv_fuzz_prefs_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        bv::Log::SetQuiet(true);
        return fs::path(pattern);
    }();
    return folder;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path& dir = Folder();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string bytes;
    switch (data[0] % 3) {
        case 0:
            bytes = body;
            break;
        case 1:
            bytes = SealedPrefs("Prefs 1\n" + std::string(body));
            break;
        default:
            bytes = SealedPrefs("Prefs 1\n" + std::string(body)) +
                    std::string(bv::kMaxPrefsFileBytes, '\n');
            break;
    }
    const fs::path file = dir / "prefs.dat";
    std::ofstream(file, std::ios::binary) << bytes;

    bool loaded = false;
    {
        bv::PrefsStore store(dir);
        loaded = fs::exists(file);
        if (loaded) {
            // Kept only when it decodes; then it is untouched.
            bv::PrefsMap values;
            if (bv::DecodePrefs(bytes, values) || ReadAll(file) != bytes) std::abort();
        } else {
            // Moved aside whole, never lost.
            int aside = 0;
            for (const auto& entry : fs::directory_iterator(dir)) {
                aside += entry.path().filename().string().starts_with("prefs.dat.corrupt-");
                if (ReadAll(entry.path()) != bytes) std::abort();
            }
            if (aside != 1) std::abort();
        }
        store.SetInt("fuzz", 7);
        if (!store.Flush()) std::abort();
    }
    if (bv::PrefsStore(dir).GetInt("fuzz", 0) != 7) std::abort();
    return 0;
}
