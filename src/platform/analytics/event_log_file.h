#pragma once
// The analytics events on disk: one JSON object per line, oldest first, in a file that never
// grows past its cap (the oldest lines go first) and that a crash or a kill at any instant
// leaves whole: every line in it is a complete event.
//
// How: a line that fits in what is left of the file's last 4 KiB page is appended with one
// write and synced; the kernel copies a buffered write a page at a time and stops for a kill
// only between pages, so such a write lands whole or not at all. A line that would straddle
// a page boundary, and every trim to the cap, replaces the whole file atomically (temporary
// file, sync, rename). Opening the file drops a damaged or unfinished line left by a power
// cut, with an error in the log; a file that cannot be read at all (far over the cap, a
// link, not a file) is moved aside and a new one begun.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

namespace bv {

class EventLogFile {
public:
    static constexpr size_t kPageBytes = 4096;

    EventLogFile(std::filesystem::path file, size_t maxBytes);

    /// Appends one line (without its newline). False, with an error in the log, when the
    /// line cannot be kept: longer than the cap, or the disk refused it; the file is then
    /// as it was.
    bool Append(const std::string& line);

    const std::filesystem::path& Path() const { return file_; }
    size_t Bytes() const { return bytes_; }
    size_t Lines() const { return sizes_.size(); }
    /// Every line now in the file, oldest first (reads it back).
    std::deque<std::string> ReadLines() const;

private:
    size_t ReadLimit() const;
    void Open();
    bool Rewrite(std::deque<std::string> lines);
    bool AppendInPlace(const std::string& entry);

    std::filesystem::path file_;
    size_t maxBytes_;
    bool opened_ = false;
    /// Bytes of each line in the file, newline included, oldest first.
    std::deque<size_t> sizes_;
    size_t bytes_ = 0;
};

}  // namespace bv
