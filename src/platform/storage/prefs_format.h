#pragma once
// The text form of the saved settings file, version 1:
//
//   <tag> 1
//   i<TAB>Coins<TAB>6000
//   f<TAB>MinimapCameraHeight<TAB>52.5
//   end<TAB>2<TAB>1c291ca3
//
// The tag is the program's own word (ProductConfig::settingsTag), so a file of another program
// is never read as ours. One entry per line: a type letter ('i' 32-bit integer, 'f' float), the key
// and the value. Keys may hold any byte; backslash and control bytes are written as \\, \t, \n, \r
// or \xHH so a key can never break a line. Floats are written in the shortest form that reads back
// to the same bits. The last line gives the entry count and the CRC-32 of every byte before it, so
// a truncated, spliced or damaged file is told apart from a good one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bv {

/// One saved value; a key holds one type at a time.
struct PrefsValue {
    bool isFloat = false;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
};

/// std::string keys found by std::string_view without building a string.
struct PrefsKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

using PrefsMap = std::unordered_map<std::string, PrefsValue, PrefsKeyHash, std::equal_to<>>;

/// The largest settings file read or written: a real one is a few hundred bytes, so anything
/// near this is not ours and is refused before it is read.
inline constexpr size_t kMaxPrefsFileBytes = size_t{1} << 20;

/// Tag of a store made without one.
inline constexpr std::string_view kDefaultPrefsTag = "Prefs";

/// The file's bytes for `values`, entries in key order so equal stores give equal files.
std::string EncodePrefs(const PrefsMap& values, std::string_view tag = kDefaultPrefsTag);

/// Parses a whole file. On success fills `out` and returns nothing; otherwise returns why
/// the file was refused (a short phrase for the log) and leaves `out` empty.
std::optional<std::string> DecodePrefs(std::string_view bytes, PrefsMap& out,
                                       std::string_view tag = kDefaultPrefsTag);

/// CRC-32 (IEEE 802.3, as zlib computes it).
std::uint32_t Crc32(std::string_view bytes);

}  // namespace bv
