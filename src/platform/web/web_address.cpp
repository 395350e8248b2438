/*
 * Sorts addresses into http, https and file, maps file addresses to disk paths and back, and joins
 * relative references to a base. ParseWebAddress checks the scheme and the "//" after it, then
 * leaves file addresses to ParseFile. A refusal comes back as text in the result's error, with the
 * scheme still Unsupported. ResolveWebAddress only joins text and validates nothing, so its result
 * needs ParseWebAddress before it is opened.
 */
#include "platform/web/web_address.h"

#include <cctype>

namespace bv {
namespace {

constexpr std::string_view kFilePrefix = "file://";
constexpr std::string_view kLocalHost = "localhost";

constexpr const char* kErrorEmpty = "Empty web address";
constexpr const char* kErrorNoScheme = "Web address has no scheme: ";
constexpr const char* kErrorScheme = "Unsupported web address scheme: ";
constexpr const char* kErrorMalformed = "Malformed web address: ";
constexpr const char* kErrorFileHost = "File address names another host: ";
constexpr const char* kErrorFileRelative = "File address has no absolute path: ";
constexpr const char* kErrorFileNul = "File address holds a NUL byte";

// Long enough to show what was asked for, short enough that a hostile address cannot
// flood the log.
constexpr size_t kQuotedMax = 80;

// Control bytes become '?', so a line break inside an address cannot start a new line in the log.
// Bytes from 0x80 up pass unchanged.
std::string Quoted(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kQuotedMax)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (text.size() > kQuotedMax) out += "...";
    return out;
}

// The -1 for a non-digit is how ParseFile tells a real escape from a literal '%'.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The casts matter: tolower is undefined for negative values, which a plain char above 0x7f may
// hold.
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

WebAddress ParseFile(std::string_view url) {
    WebAddress address;
    std::string_view rest = url.substr(kFilePrefix.size());
    const size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !IEquals(host, kLocalHost)) {
        address.error = std::string(kErrorFileHost) + Quoted(url);
        return address;
    }
    if (slash == std::string_view::npos) {
        address.error = std::string(kErrorFileRelative) + Quoted(url);
        return address;
    }
    rest = rest.substr(slash);

    std::string decoded;
    decoded.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        // "%20" gives 2 * 16 + 0 = 32, a space, while the '%' ending "100%" stays. Decoding runs
        // once: "%2541" becomes "%41", not "A".
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
            HexValue(rest[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            decoded += rest[i];
        }
    }
    // This has to follow decoding, since "%00" turns into a NUL only there, and C file calls would
    // end the path at it.
    if (decoded.find('\0') != std::string::npos) {
        address.error = kErrorFileNul;
        return address;
    }
    address.scheme = WebScheme::File;
    address.path = decoded;
    return address;
}

}  // namespace

WebAddress ParseWebAddress(std::string_view url) {
    WebAddress address;
    if (url.empty()) {
        address.error = kErrorEmpty;
        return address;
    }
    const size_t colon = url.find(':');
    const std::string_view scheme = url.substr(0, colon);
    // Testing colon > 0 first keeps scheme[0] from being read when the scheme is empty, as in
    // ":x".
    bool wellFormed = colon != std::string_view::npos && colon > 0 &&
                      std::isalpha(static_cast<unsigned char>(scheme[0]));
    for (char c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        wellFormed = wellFormed && (std::isalnum(u) || c == '+' || c == '-' || c == '.');
    }
    if (!wellFormed) {
        address.error = std::string(kErrorNoScheme) + Quoted(url);
        return address;
    }

    WebScheme kind = WebScheme::Unsupported;
    if (IEquals(scheme, "http")) kind = WebScheme::Http;
    if (IEquals(scheme, "https")) kind = WebScheme::Https;
    if (IEquals(scheme, "file")) kind = WebScheme::File;
    if (kind == WebScheme::Unsupported) {
        address.error = std::string(kErrorScheme) + Quoted(scheme);
    } else if (url.substr(colon + 1, 2) != "//") {
        address.error = std::string(kErrorMalformed) + Quoted(url);
    } else if (kind == WebScheme::File) {
        return ParseFile(url);
    } else {
        address.scheme = kind;
    }
    return address;
}

std::string FileUrl(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(kFilePrefix);
    const std::string text = path.string();
    if (text.empty() || text[0] != '/') url += '/';
    for (char c : text) {
        // Unsigned, so that u >> 4 stays within 0 to 15 as an index into kHex.
        const auto u = static_cast<unsigned char>(c);
        const bool plain =
            std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += c;
        } else {
            // A space (0x20) becomes "%20". '%' is escaped as well, otherwise a file named "a%41"
            // would be read back as "aA".
            url += '%';
            url += kHex[u >> 4];
            url += kHex[u & 15];
        }
    }
    return url;
}

namespace {

/// Length of the "scheme:" at the start of `url`, or 0 when it has none.
size_t SchemeLength(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return 0;
    for (size_t i = 1; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        // The length includes the colon, so "http:" gives 5.
        if (c == ':') return i + 1;
        // A '/' before the first colon ends the search, which makes "a/b:c" a relative reference.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

}  // namespace

std::string ResolveWebAddress(std::string_view base, std::string_view reference) {
    if (reference.empty() || SchemeLength(reference) > 0) return std::string(reference);
    const size_t scheme = SchemeLength(base);
    if (scheme == 0) return std::string(reference);
    if (reference.starts_with("//"))
        return std::string(base.substr(0, scheme)) + std::string(reference);
    // The base without its query or fragment.
    std::string_view path = base.substr(0, base.find_first_of("?#"));
    // Where the path starts: after "scheme://authority", or right after "scheme:".
    size_t pathStart = scheme;
    // Cutting the query cannot make the path shorter than the scheme, because a scheme holds
    // neither '?' nor '#', so this substr stays in range.
    if (path.substr(scheme).starts_with("//")) {
        pathStart = path.find('/', scheme + 2);
        if (pathStart == std::string_view::npos) pathStart = path.size();
    }
    if (reference.front() == '/')
        return std::string(path.substr(0, pathStart)) + std::string(reference);
    const size_t lastSlash = path.rfind('/');
    std::string folder = lastSlash == std::string_view::npos || lastSlash < pathStart
                             ? std::string(path) + "/"
                             : std::string(path.substr(0, lastSlash + 1));
    return folder + std::string(reference);
}

}  // namespace bv
