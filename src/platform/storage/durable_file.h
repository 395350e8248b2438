#pragma once
// Whole-file reads and crash-safe whole-file replacement. A replaced file is either the
// old one or the new one after a crash or power cut at any instant, never a mix: the new
// bytes go to a temporary file beside the target, reach the disk, and are renamed over it.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace bv {

/// Lets a test make one step of a file operation fail: called with the step's name before
/// the step runs; a non-zero return is taken as that step's errno and the step is skipped.
using FileFault = std::function<int(std::string_view step)>;

/// The step that failed (one of the kStep names) and its errno; `err == 0` means success.
struct FileResult {
    std::string_view step;
    int err = 0;
    explicit operator bool() const { return err == 0; }
    /// "step: reason", for log lines.
    std::string Describe() const;
};

inline constexpr std::string_view kStepCreateFolder = "create folder";
inline constexpr std::string_view kStepOpen = "open";
inline constexpr std::string_view kStepRead = "read";
inline constexpr std::string_view kStepWrite = "write";
inline constexpr std::string_view kStepSync = "sync";
inline constexpr std::string_view kStepClose = "close";
inline constexpr std::string_view kStepRename = "rename";
inline constexpr std::string_view kStepSyncFolder = "sync folder";

/// Reads the whole file into `out`. A missing file fails at kStepOpen with ENOENT.
FileResult ReadWholeFile(const std::filesystem::path& file, std::string& out,
                         const FileFault& fault = {});

/// Replaces `file` with `bytes` durably: creates the folder if it is missing, writes
/// `<file>.tmp`, syncs it, renames it over `file` and syncs the folder. On failure the old
/// file is untouched and the temporary file is removed.
FileResult ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes,
                              const FileFault& fault = {});

/// Renames `file` to `<file><suffix>`, or `<file><suffix>-2`, `-3`, ... when that name is
/// taken, so an earlier file is never overwritten. Returns the new path, or empty with
/// `result` set on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                FileResult& result, const FileFault& fault = {});

}  // namespace bv
