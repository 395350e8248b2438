#include "platform/analytics/event_log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/storage/durable_file.h"

namespace bv {
namespace {

constexpr std::string_view kTooLong = "analytics: an event longer than the whole file was dropped";
constexpr std::string_view kNotWritten = "analytics: event not written: ";
constexpr std::string_view kUnreadable = "analytics: events file unreadable, starting a new one: ";
constexpr std::string_view kMovedTo = "; moved aside to ";
constexpr std::string_view kNotMoved = "; it could not be moved aside: ";
constexpr std::string_view kUnreadableSuffix = ".unreadable";
constexpr std::string_view kDamaged = "analytics: damaged lines dropped from the events file: ";

std::deque<std::string> SplitWholeLines(const std::string& text, size_t& damaged) {
    std::deque<std::string> lines;
    size_t start = 0;
    damaged = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A line without its newline was cut short by a power cut.
        if (end == std::string::npos) {
            ++damaged;
            break;
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (nlohmann::json::accept(line)) {
            lines.push_back(std::move(line));
        } else {
            ++damaged;
        }
    }
    return lines;
}

bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

EventLogFile::EventLogFile(std::filesystem::path file, size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

size_t EventLogFile::ReadLimit() const {
    // The file never grows past its cap; twice that leaves room for a cap made smaller.
    return std::max(maxBytes_, kPageBytes) * 2;
}

std::deque<std::string> EventLogFile::ReadLines() const {
    std::string text;
    if (!ReadWholeFile(file_, text, ReadLimit())) return {};
    size_t damaged = 0;
    return SplitWholeLines(text, damaged);
}

void EventLogFile::Open() {
    if (opened_) return;
    opened_ = true;
    std::string text;
    FileResult read = ReadWholeFile(file_, text, ReadLimit());
    if (!read) {
        if (read.err == ENOENT) return;
        // Whatever stands there (far too big, a link, not a file) is kept for a look, and
        // the events start a new file beside it.
        FileResult moved;
        std::filesystem::path aside = MoveAside(file_, kUnreadableSuffix, moved);
        Log::Error(std::string(kUnreadable) + read.Describe() +
                   (aside.empty() ? std::string(kNotMoved) + moved.Describe()
                                  : std::string(kMovedTo) + aside.filename().string()));
        return;
    }
    size_t damaged = 0;
    std::deque<std::string> lines = SplitWholeLines(text, damaged);
    if (damaged > 0) {
        Log::Error(std::string(kDamaged) + std::to_string(damaged));
        Rewrite(std::move(lines));
        return;
    }
    for (const std::string& l : lines) {
        sizes_.push_back(l.size() + 1);
        bytes_ += l.size() + 1;
    }
}

bool EventLogFile::Append(const std::string& line) {
    Open();
    size_t entry = line.size() + 1;
    if (entry > maxBytes_) {
        Log::Error(kTooLong);
        return false;
    }
    size_t room = kPageBytes - bytes_ % kPageBytes;
    if (bytes_ + entry <= maxBytes_ && entry <= room) return AppendInPlace(line + "\n");
    std::deque<std::string> lines = ReadLines();
    lines.push_back(line);
    return Rewrite(std::move(lines));
}

bool EventLogFile::AppendInPlace(const std::string& entry) {
    bool created = !std::filesystem::exists(file_);
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(std::string(kNotWritten) + std::strerror(errno));
        return false;
    }
    ssize_t n;
    do {
        n = ::write(fd, entry.data(), entry.size());
    } while (n < 0 && errno == EINTR);
    int err = n < 0 ? errno : 0;
    bool whole = n == static_cast<ssize_t>(entry.size());
    // A short write (the disk filled up) is taken back, so no line is ever left half there.
    if (!whole && n > 0 && ::ftruncate(fd, static_cast<off_t>(bytes_)) != 0) err = errno;
    bool synced = whole && ::fdatasync(fd) == 0;
    if (whole && !synced) err = errno;
    ::close(fd);
    if (!whole || !synced) {
        Log::Error(std::string(kNotWritten) + (err ? std::strerror(err) : "the disk is full"));
        if (!whole) return false;
    }
    if (created) SyncFolder(file_.parent_path());
    sizes_.push_back(entry.size());
    bytes_ += entry.size();
    return true;
}

bool EventLogFile::Rewrite(std::deque<std::string> lines) {
    size_t total = 0;
    for (const std::string& l : lines) total += l.size() + 1;
    // Over the cap the oldest go first, down to three quarters of it, so the next trim is a
    // while off. The newest line always stays: it fits the cap on its own.
    if (total > maxBytes_) {
        size_t keep = maxBytes_ - maxBytes_ / 4;
        while (lines.size() > 1 && total > keep) {
            total -= lines.front().size() + 1;
            lines.pop_front();
        }
    }
    std::string text;
    text.reserve(total);
    for (const std::string& l : lines) (text += l) += '\n';
    FileResult written = ReplaceFileDurably(file_, text);
    if (!written) {
        Log::Error(std::string(kNotWritten) + written.Describe());
        return false;
    }
    sizes_.clear();
    for (const std::string& l : lines) sizes_.push_back(l.size() + 1);
    bytes_ = total;
    return true;
}

}  // namespace bv
