/*
 * Checks an event's name and parameters against the limits and describes the first breach it
 * meets. Names are judged byte by byte as ASCII, while values are measured in UTF-8 code points. A
 * parameter's name passes through the log-line escaper before it joins a message. No state is kept
 * between calls.
 */
#include "platform/analytics/event_rules.h"

#include <cstdio>

namespace bv::event_rules {
namespace {

constexpr std::string_view kBadName =
    "the name must be 1 to 40 letters, digits or underscores, starting with a letter";
constexpr std::string_view kTooMany = "it has more than 25 parameters";
constexpr std::string_view kBadParameterName =
    "a parameter name must be 1 to 40 letters, digits or underscores, starting with a letter: ";
constexpr std::string_view kLongValue = "the value of a parameter is over 100 characters: ";
constexpr std::string_view kCut = "...";

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

bool GoodName(std::string_view name) {
    // The size in bytes equals the size in characters for an accepted name, since the loop refuses
    // non-ASCII bytes. The empty test must precede the read of name[0].
    if (name.empty() || name.size() > kMaxNameLength || !Letter(name[0])) return false;
    for (char c : name) {
        if (!Letter(c) && !Digit(c) && c != '_') return false;
    }
    return true;
}

}  // namespace

size_t Length(std::string_view text) {
    size_t n = 0;
    for (char c : text) {
        // UTF-8 continuation bytes look like 10xxxxxx, so only a byte that begins a character
        // counts: C3 A9 adds 1, not 2.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string Printable(std::string_view text, size_t most) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool starts = (c & 0xC0) != 0x80;
        // The cut waits for the next character to begin, so the last one kept retains its
        // continuation bytes, and text of exactly `most` characters gets no dots.
        if (starts && chars == most) {
            out += kCut;
            break;
        }
        if (starts) ++chars;
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> Problem(std::string_view name,
                                   const std::vector<AnalyticsParameter>& parameters) {
    if (!GoodName(name)) return std::string(kBadName);
    if (parameters.size() > kMaxParameters) return std::string(kTooMany);
    for (const AnalyticsParameter& p : parameters) {
        if (!GoodName(p.name)) return std::string(kBadParameterName) + Printable(p.name);
        if (Length(p.value) > kMaxValueLength) return std::string(kLongValue) + Printable(p.name);
    }
    return std::nullopt;
}

}  // namespace bv::event_rules
