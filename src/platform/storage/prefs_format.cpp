/*
 * Turns a settings map into text and back. EncodePrefs writes a header, the sorted entries and a
 * trailer with the entry count and the checksum of the bytes before it. DecodePrefs works from the
 * outside in: header and version, then trailer and checksum, and only then the entries, which go
 * to a local map that replaces the caller's once nothing is left to refuse. The helpers come in
 * pairs that must stay inverse: AppendEscaped with Unescape, AppendNumber with ParseWhole.
 */
#include "platform/storage/prefs_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kVersion = "1";
constexpr std::string_view kEndTag = "end";
constexpr char kIntTag = 'i';
constexpr char kFloatTag = 'f';
constexpr char kHexDigits[] = "0123456789abcdef";
// Enough to tell a newer file from a damaged one.
constexpr size_t kQuotedVersionMax = 40;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Works low bit first, so bits leave at the right. For i = 128 seven steps only shift,
        // giving 1, and the eighth yields 0xEDB88320, which is table[128].
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 text, are not seen as negative
// and thus below 0x20.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

void AppendEscaped(std::string& out, std::string_view key) {
    for (char ch : key) {
        auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (IsControl(c)) {
                    out += "\\x";
                    out += kHexDigits[c >> 4];
                    out += kHexDigits[c & 0xf];
                } else {
                    out += ch;
                }
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns nothing for a raw control byte, an unknown escape or one cut off at the end of the text.
std::optional<std::string> Unescape(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (IsControl(c)) return std::nullopt;
        if (c != '\\') {
            key += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                key += '\\';
                break;
            case 't':
                key += '\t';
                break;
            case 'n':
                key += '\n';
                break;
            case 'r':
                key += '\r';
                break;
            case 'x': {
                // i stands on the x, and both digits must lie inside the text: \x1f has size 4 and
                // i + 2 = 3 passes, while \x1 has size 3 and is refused.
                if (i + 2 >= text.size()) return std::nullopt;
                int hi = HexValue(text[i + 1]);
                int lo = HexValue(text[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                key += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return key;
}

template <typename T>
bool ParseWhole(std::string_view text, T& value, [[maybe_unused]] int base = 10) {
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(text.data(), end, value);
    } else {
        r = std::from_chars(text.data(), end, value, base);
    }
    // The number must fill the field: 12x stops early and 2147483648 overflows a 32-bit integer,
    // so both are refused.
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

template <typename T>
void AppendNumber(std::string& out, T value, [[maybe_unused]] int base = 10) {
    char buffer[64];
    std::to_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        // Without a precision to_chars gives the shortest text that from_chars reads back to the
        // same float, whatever the locale.
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    }
    out.append(buffer, r.ptr);
}

std::string AtLine(std::string_view what, size_t line) {
    return std::string(what) + " on line " + std::to_string(line);
}

// Splits "a\tb\tc" into exactly three fields.
bool SplitEntry(std::string_view line, std::string_view (&fields)[3]) {
    // After two cuts the rest is the third field, so one more tab in it means too many. Empty
    // fields pass, which lets an empty key round-trip.
    for (int f = 0; f < 2; ++f) {
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return false;
        fields[f] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    fields[2] = line;
    return line.find('\t') == std::string_view::npos;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    // The low byte picks a table entry that stands for eight single-bit steps. Empty input skips
    // the loop and gives 0.
    for (char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xffu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string EncodePrefs(const PrefsMap& values, std::string_view tag) {
    std::vector<const PrefsMap::value_type*> sorted;
    sorted.reserve(values.size());
    for (const auto& entry : values) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });

    std::string out;
    out.reserve(32 + values.size() * 32);
    out += tag;
    out += ' ';
    out += kVersion;
    out += '\n';
    for (const auto* entry : sorted) {
        const PrefsValue& v = entry->second;
        out += v.isFloat ? kFloatTag : kIntTag;
        out += '\t';
        AppendEscaped(out, entry->first);
        out += '\t';
        if (v.isFloat) {
            AppendNumber(out, v.floatValue);
        } else {
            AppendNumber(out, v.intValue);
        }
        out += '\n';
    }
    char crc[9];
    // Summed before the trailer is added; DecodePrefs sums the same range, up to trailerStart.
    std::uint32_t sum = Crc32(out);
    // Filled from the last digit back, keeping leading zeros: 0x1a becomes 0000001a. DecodePrefs
    // insists on eight digits.
    for (int i = 7; i >= 0; --i, sum >>= 4) crc[i] = kHexDigits[sum & 0xf];
    crc[8] = '\0';
    out += kEndTag;
    out += '\t';
    AppendNumber(out, values.size());
    out += '\t';
    out += crc;
    out += '\n';
    return out;
}

std::optional<std::string> DecodePrefs(std::string_view bytes, PrefsMap& out,
                                       std::string_view tag) {
    out.clear();
    if (bytes.empty()) return "the file is empty";
    size_t headerEnd = bytes.find('\n');
    const size_t tagEnd = tag.size() + 1;
    // The size test must precede the index into bytes. With tag Prefs tagEnd is 6, and for the
    // header "Prefs 1" headerEnd is 7, leaving the version "1".
    if (bytes.substr(0, tag.size()) != tag || bytes.size() <= tagEnd || bytes[tag.size()] != ' ' ||
        headerEnd == std::string_view::npos || headerEnd < tagEnd) {
        return "no settings header";
    }
    std::string_view version = bytes.substr(tagEnd, headerEnd - tagEnd);
    // Tested before trailer and checksum, so a version with another layout is named as such and
    // not called damaged.
    if (version != kVersion) {
        return "unsupported version \"" + OutsideText(version, kQuotedVersionMax) + "\"";
    }
    if (bytes.back() != '\n') return "the file is cut short";

    // Starting at size - 2 steps over the final line break. If the file holds only "Prefs 1" and
    // its line break, rfind finds nothing, npos + 1 wraps to 0 and the next test refuses it.
    size_t trailerStart = bytes.rfind('\n', bytes.size() - 2) + 1;
    if (trailerStart <= headerEnd) return "the file is cut short";
    std::string_view trailer[3];
    std::string_view trailerLine = bytes.substr(trailerStart, bytes.size() - 1 - trailerStart);
    size_t count = 0;
    std::uint32_t crc = 0;
    if (!SplitEntry(trailerLine, trailer) || trailer[0] != kEndTag ||
        !ParseWhole(trailer[1], count) || trailer[2].size() != 8 ||
        !ParseWhole(trailer[2], crc, 16)) {
        return "the file is cut short";
    }
    if (Crc32(bytes.substr(0, trailerStart)) != crc) return "checksum mismatch";

    PrefsMap values;
    std::string_view body = bytes.substr(headerEnd + 1, trailerStart - headerEnd - 1);
    size_t lineNo = 1;
    while (!body.empty()) {
        ++lineNo;
        // Always found: the body ends right before the trailer, thus on a line break, and is empty
        // when there are no entries.
        size_t eol = body.find('\n');
        std::string_view line = body.substr(0, eol);
        body.remove_prefix(eol + 1);

        std::string_view fields[3];
        if (!SplitEntry(line, fields) || fields[0].size() != 1) return AtLine("bad entry", lineNo);
        std::optional<std::string> key = Unescape(fields[1]);
        if (!key) return AtLine("bad key", lineNo);
        // The member not parsed keeps its zero, as SetInt and SetFloat leave it, so writing a
        // loaded value again compares equal in Store.
        PrefsValue value;
        if (fields[0][0] == kIntTag) {
            if (!ParseWhole(fields[2], value.intValue)) return AtLine("bad integer", lineNo);
        } else if (fields[0][0] == kFloatTag) {
            value.isFloat = true;
            if (!ParseWhole(fields[2], value.floatValue)) return AtLine("bad float", lineNo);
        } else {
            return AtLine("unknown value type", lineNo);
        }
        // Compared after unescaping, so A and \x41 are the same key.
        if (!values.emplace(std::move(*key), value).second) return AtLine("duplicate key", lineNo);
    }
    if (values.size() != count) return "entry count does not match";
    out = std::move(values);
    return std::nullopt;
}

}  // namespace bv
