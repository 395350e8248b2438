#pragma once
// Where banner pictures are kept between launches: one file per picture address and
// version, in a folder of their own inside the data folder (the settings and the other
// files of the data folder are never touched by the cache). Names come from the feed, so
// they are cut down to a safe set of characters before they become file names.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bv {

/// A picture address split at its "?": the part before the first is the cache key, and the
/// text up to the next "?" (or the end) is its version, 0 when it is missing or no 32-bit
/// decimal number.
struct BannerImageAddress {
    std::string key;
    int timestamp = 0;
};
BannerImageAddress SplitImageAddress(std::string_view address);

/// The cache file of a key and version: the key's last path segment without its extension,
/// "_", the version, then the extension with its dot ("racer_42.png"). Only letters,
/// digits, ".", "_" and "-" are kept, with no leading dot and a bounded length; when the
/// name had to change, or comes out empty, a short hash of the key is added
/// ("racer-1a2b3c4d_42.png"), so two keys that were cut down alike never share a file.
struct BannerCacheName {
    /// The name without the extension ("racer"), as cut down.
    std::string stem;
    /// ".png", or empty.
    std::string extension;
    /// The whole file name.
    std::string file;
};
BannerCacheName CacheNameFor(std::string_view key, int timestamp);

/// Name of the cache folder inside the data folder.
inline constexpr std::string_view kBannerCacheFolder = "banner-cache";
/// Files not written or read for this long go at the cleanup.
inline constexpr std::chrono::hours kBannerCacheMaxAge{24 * 30};

/// Deletes the files directly in `folder` whose last write was `maxAge` or longer before
/// `now` (exactly that long counts). Subfolders and anything that is not a plain file are
/// left alone. Returns how many files went.
int RemoveOldCacheFiles(const std::filesystem::path& folder, std::filesystem::file_time_type now,
                        std::chrono::nanoseconds maxAge = kBannerCacheMaxAge);

/// Replaces the cache file at `file` with `bytes` (a temporary file renamed over it, so a
/// reader never sees half a picture), making the folder if needed. Returns an empty string,
/// or why it failed.
std::string WriteCacheFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace bv
