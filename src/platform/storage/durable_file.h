#pragma once
// Whole-file reads and crash-safe whole-file replacement. A replaced file is either the
// old one or the new one after a crash or power cut at any instant, never a mix: the new
// bytes go to a fresh temporary file beside the target, reach the disk, and are renamed
// over it.
//
// Whatever stands in the folder is treated as possibly hostile or broken: a read follows no
// symbolic link, takes only a regular file and only up to a size limit; a temporary file is
// created under a fresh name, exclusively, so a link or a folder put in its place is never
// written through.

#include <cstddef>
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
    FileResult() = default;
    FileResult(std::string_view failedStep, int errorNumber, std::string_view why = {})
        : step(failedStep), err(errorNumber), reason(why) {}

    std::string_view step;
    int err = 0;
    /// Said instead of the errno's text when set (for refusals that are not system errors).
    std::string_view reason;
    explicit operator bool() const { return err == 0; }
    /// "step: reason", for log lines.
    std::string Describe() const;
};

inline constexpr std::string_view kStepCreateFolder = "create folder";
inline constexpr std::string_view kStepOpen = "open";
inline constexpr std::string_view kStepCheck = "check";
inline constexpr std::string_view kStepRead = "read";
inline constexpr std::string_view kStepWrite = "write";
inline constexpr std::string_view kStepSync = "sync";
inline constexpr std::string_view kStepClose = "close";
inline constexpr std::string_view kStepRename = "rename";
inline constexpr std::string_view kStepSyncFolder = "sync folder";

inline constexpr std::string_view kReasonSymlink = "it is a symbolic link";
inline constexpr std::string_view kReasonNotRegular = "it is not a regular file";
inline constexpr std::string_view kReasonTooLarge = "it is larger than the limit";

/// Reads the whole file into `out`. A missing file fails at kStepOpen with ENOENT; a
/// symbolic link at kStepOpen (kReasonSymlink); a FIFO, device, folder or socket at
/// kStepCheck (kReasonNotRegular), without blocking; a file over `maxBytes` at kStepCheck
/// (kReasonTooLarge), before anything is read.
FileResult ReadWholeFile(const std::filesystem::path& file, std::string& out, size_t maxBytes,
                         const FileFault& fault = {});

/// Creates `folder` and any missing parents; each new folder's entry is synced in its
/// parent, so the folder is still there after a power cut.
FileResult CreateFoldersDurably(const std::filesystem::path& folder, const FileFault& fault = {});

/// Replaces `file` with `bytes` durably: creates the folder if it is missing, writes a new
/// `<file>.tmp-XXXXXX`, syncs it, renames it over `file` and syncs the folder. On failure
/// the old file is untouched and the temporary file is removed.
FileResult ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes,
                              const FileFault& fault = {});

/// Removes temporary files an interrupted ReplaceFileDurably of `file` left behind (files
/// and links only; the caller must be the folder's only writer). Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& file);

/// Renames `file` to `<file><suffix>`, or `<file><suffix>-2`, `-3`, ... when that name is
/// taken, so an earlier file is never overwritten. Returns the new path, or empty with
/// `result` set on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                FileResult& result, const FileFault& fault = {});

}  // namespace bv
