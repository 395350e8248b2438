#pragma once
// A settings file body sealed with a valid count and checksum, so a fuzz input reaches the
// entry parser behind the checksum.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/storage/prefs_format.h"

/// `file` (its header line and entries) with the trailer the decoder checks.
inline std::string SealedPrefs(std::string_view file) {
    size_t lines = 0;
    for (char c : file) lines += c == '\n';
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "end\t%zu\t%08x\n", lines > 0 ? lines - 1 : 0,
                  static_cast<unsigned>(bv::Crc32(file)));
    return std::string(file) + trailer;
}
