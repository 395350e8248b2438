/*
 * Turns banner picture addresses into cache file names, writes pictures to disk and clears out old
 * ones. SplitImageAddress gives the key and version from which CacheNameFor builds a name, while
 * WriteCacheFile and RemoveOldCacheFiles work on whatever paths they are handed. Nothing is
 * remembered between calls. File system errors come back as text from a write, and the cleanup
 * passes over them.
 */
#include "crosspromo/banner_cache.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/core/hash.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// Long enough for any real banner's name, short enough for every file system.
constexpr size_t kMaxStem = 64;
// Counts the dot, so at most 15 characters follow it.
constexpr size_t kMaxExtension = 16;
// Cache names never start with a dot, so a temporary file can never be taken for one.
constexpr std::string_view kTemporaryPrefix = ".";
constexpr std::string_view kTemporarySuffix = ".part";

// Plain ranges do not depend on the locale. Path separators and the bytes of non-ASCII characters
// fall outside them and are dropped.
bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string Keep(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (Allowed(c)) out += c;
    }
    return out;
}

/// Eight hex digits of the key's FNV-1a hash.
std::string ShortHash(std::string_view key) {
    const uint64_t h = Fnv1a(key);
    char buffer[9];
    // The xor folds the upper 32 bits into the lower, and the cast keeps only those: eight digits
    // and the terminator fill the buffer.
    std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(h ^ (h >> 32)));
    return buffer;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// A 32-bit decimal number with optional blanks around it and an optional sign.
bool ParseInt32(std::string_view text, int& out) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text and a lone sign end here.
    if (text.empty()) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checked at each digit, so the next multiplication cannot overflow 64 bits. The extra 1
        // lets 2147483648 through for the sake of -2147483648; without a minus sign it is refused
        // after the loop.
        if (value > int64_t{std::numeric_limits<int>::max()} + 1) return false;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// For example, "pics/racer.png?42?x" gives the key "pics/racer.png" and version 42.
BannerImageAddress SplitImageAddress(std::string_view address) {
    BannerImageAddress parts;
    const size_t first = address.find('?');
    parts.key = std::string(address.substr(0, first));
    if (first != std::string_view::npos) {
        std::string_view version = address.substr(first + 1);
        version = version.substr(0, version.find('?'));
        if (!ParseInt32(version, parts.timestamp)) parts.timestamp = 0;
    }
    return parts;
}

BannerCacheName CacheNameFor(std::string_view key, int timestamp) {
    const size_t slash = key.rfind('/');
    const std::string_view segment = slash == std::string_view::npos ? key : key.substr(slash + 1);
    // A dot at the very end starts no extension.
    size_t dot = segment.rfind('.');
    std::string_view stem = segment, extension;
    if (dot != std::string_view::npos) {
        stem = segment.substr(0, dot);
        if (dot + 1 < segment.size()) extension = segment.substr(dot);
    }
    BannerCacheName name;
    name.stem = Keep(stem);
    const size_t leadingDots = name.stem.find_first_not_of('.');
    // A stem of nothing but dots is emptied, and the hash then stands in for it.
    name.stem.erase(0, leadingDots == std::string::npos ? name.stem.size() : leadingDots);
    if (name.stem.size() > kMaxStem) name.stem.resize(kMaxStem);
    if (!extension.empty()) {
        name.extension.assign(1, '.');
        name.extension += Keep(extension.substr(1));
        if (name.extension.size() > kMaxExtension) name.extension.resize(kMaxExtension);
        if (name.extension == ".") name.extension.clear();
    }
    // Compares with the uncut parts, so a dropped character or a shortened name both bring in the
    // hash: "my game.png" becomes "mygame-", eight digits, then "_42.png" for version 42. The hash
    // covers the whole key and is added after the cut, so a stem can reach 64 + 9 = 73 characters.
    if (name.stem.empty() || name.stem != stem || name.extension != extension) {
        name.stem = name.stem.empty() ? ShortHash(key) : name.stem + "-" + ShortHash(key);
    }
    name.file = name.stem + "_" + std::to_string(timestamp) + name.extension;
    return name;
}

int RemoveOldCacheFiles(const fs::path& folder, fs::file_time_type now,
                        std::chrono::nanoseconds maxAge) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code fileError;
        // symlink_status does not follow links, so a link stays even when it points to a plain
        // file. A failed query reports no regular file and is skipped too.
        if (!fs::is_regular_file(it->symlink_status(fileError))) continue;
        const fs::file_time_type written = fs::last_write_time(it->path(), fileError);
        if (fileError) continue;
        // Only age counts, not the name, so temporary files left by an interrupted write go as
        // well.
        if (written + std::chrono::duration_cast<fs::file_time_type::duration>(maxAge) <= now &&
            fs::remove(it->path(), fileError)) {
            ++removed;
        }
    }
    return removed;
}

std::string WriteCacheFile(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return "cannot make " + file.parent_path().string() + ": " + ec.message();
    // "racer_42.png" is written as ".racer_42.png.part". It sits in the same folder because a
    // rename cannot replace a file across file systems.
    const fs::path temporary =
        file.parent_path() /
        (std::string(kTemporaryPrefix) + file.filename().string() + std::string(kTemporarySuffix));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a full disk may show only now; the stream is
        // tested after it.
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return "cannot write " + temporary.string();
        }
    }
    // No sync: a picture lost to a power cut is only fetched again, and a torn one fails to
    // decode and is replaced the same way.
    fs::rename(temporary, file, ec);
    if (ec) {
        // A separate code keeps the reason for the failed rename in `ec` for the message.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "cannot rename to " + file.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace bv
