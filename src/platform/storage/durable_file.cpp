/*
 * Reads, replaces and renames whole files through POSIX calls. Each operation carries a FileResult
 * from step to step: it names the current step, takes an injected or real errno, and lets the next
 * step run only while the error is 0. The first failure thus skips the remaining work but still
 * reaches the closing of the descriptor. Replacing a file and creating folders also sync the
 * parent folder, because a new name is not on disk until its folder is.
 */
#include "platform/storage/durable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace bv {
namespace {

// Older builds wrote "<file>.tmp"; the cleanup takes those too.
constexpr std::string_view kTempSuffix = ".tmp";
// mkostemp() needs the name to end in six X's and overwrites them in place. The dash stays, and
// the cleanup knows the names by it.
constexpr std::string_view kTempPattern = "-XXXXXX";
constexpr int kMaxAsideAttempts = 1000;

// An empty `fault` injects nothing, and 0 reads as success.
int Injected(const FileFault& fault, std::string_view step) { return fault ? fault(step) : 0; }

// Retries on EINTR; a short write is continued, so only real errors come back.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Of 10000 bytes with 4096 taken, the next round offers the other 5904.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The errno is kept before close() can overwrite it.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// rename() that fails with EEXIST instead of replacing; link + unlink where the file system
// does not offer the flag.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // link() also fails with EEXIST when the target is there, so this way never overwrites either.
    // For a moment the file has both names.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::string FileResult::Describe() const {
    return std::string(step) + ": " + (reason.empty() ? std::strerror(err) : std::string(reason));
}

FileResult ReadWholeFile(const std::filesystem::path& file, std::string& out, size_t maxBytes,
                         const FileFault& fault) {
    out.clear();
    if (int e = Injected(fault, kStepOpen)) return {kStepOpen, e};
    // Non-blocking, so a FIFO put there cannot hold the start up; it is refused below.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // With O_NOFOLLOW a link as the last part of the path makes open() fail with ELOOP, whose
        // own text would not tell the reader that.
        return {kStepOpen, e, e == ELOOP ? kReasonSymlink : std::string_view()};
    }
    FileResult result{kStepCheck, Injected(fault, kStepCheck)};
    struct stat info {};
    // Measured through the open descriptor and not the path, so the file checked is the file read,
    // even if the name is given to another meanwhile.
    if (result && ::fstat(fd, &info) != 0) result.err = errno;
    if (result && !S_ISREG(info.st_mode)) result = {kStepCheck, EINVAL, kReasonNotRegular};
    if (result && static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result = {kStepCheck, EFBIG, kReasonTooLarge};
    }
    if (result) result = {kStepRead, Injected(fault, kStepRead)};
    char buffer[8192];
    while (result) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // EINTR leaves the error at 0 and the loop reads again; any other error ends it
            // through its condition.
            if (errno != EINTR) result.err = errno;
            continue;
        }
        // The file may have grown since it was measured.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            result = {kStepCheck, EFBIG, kReasonTooLarge};
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // The caller gets the whole file or nothing, never the part read before a failure.
    if (!result) out.clear();
    return result;
}

FileResult CreateFoldersDurably(const std::filesystem::path& folder, const FileFault& fault) {
    if (int e = Injected(fault, kStepCreateFolder)) return {kStepCreateFolder, e};
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    // Climbs from the deepest folder to the first that exists. For a/b/c with only a present it
    // collects a/b/c, then a/b, and the loop below creates them in reverse, parents first.
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec);
         p = p.parent_path()) {
        missing.push_back(p);
        // A root is its own parent, so the climb would not end there by itself.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is let through, as another program may have made the folder since the climb. If
        // something other than a folder has the name, the last check refuses it.
        if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) return {kStepCreateFolder, errno};
        const std::filesystem::path parent = it->parent_path().empty() ? "." : it->parent_path();
        FileResult synced{kStepSyncFolder, Injected(fault, kStepSyncFolder)};
        if (synced) synced.err = SyncFolder(parent);
        if (!synced) return synced;
    }
    if (!std::filesystem::is_directory(folder, ec)) return {kStepCreateFolder, ENOTDIR};
    return {};
}

FileResult ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes,
                              const FileFault& fault) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        if (FileResult created = CreateFoldersDurably(folder, fault); !created) return created;
    }

    // A fresh name each time, made exclusively: whatever somebody put in the way (a link to
    // another file, a folder, a second writer's file) is neither followed nor reused.
    std::string temp = file.string();
    // The temporary file lies beside the target because rename() cannot cross file systems.
    temp += kTempSuffix;
    temp += kTempPattern;
    if (int e = Injected(fault, kStepOpen)) return {kStepOpen, e};
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return {kStepOpen, errno};

    FileResult result{kStepWrite, Injected(fault, kStepWrite)};
    if (result) result.err = WriteAll(fd, bytes);
    if (result) {
        result = {kStepSync, Injected(fault, kStepSync)};
        // The bytes must be on disk before the rename; otherwise a power cut could leave the new
        // name on a file without its contents.
        if (result && ::fsync(fd) != 0) result.err = errno;
    }
    int closeErr = ::close(fd) == 0 ? 0 : errno;
    // The descriptor is closed whatever happened before, and an injected close error is asked for
    // only after the real close, so a test leaks nothing. An earlier failure keeps its own step
    // and errno.
    if (result && (closeErr || (closeErr = Injected(fault, kStepClose)))) {
        result = {kStepClose, closeErr};
    }
    if (result) {
        result = {kStepRename, Injected(fault, kStepRename)};
        if (result && ::rename(temp.c_str(), file.c_str()) != 0) result.err = errno;
    }
    if (!result) {
        ::unlink(temp.c_str());
        return result;
    }
    // The rename is only durable once the folder entry is on disk.
    result = {kStepSyncFolder, Injected(fault, kStepSyncFolder)};
    if (result) result.err = SyncFolder(folder);
    return result;
}

int RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const std::string stem = file.filename().string() + std::string(kTempSuffix);
    const size_t randomPart = kTempPattern.size();
    std::vector<std::filesystem::path> stale;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // For a.json this takes a.json.tmp and names such as a.json.tmp-Ab12Cd, 10 + 7 characters
        // long. The 14 characters of a.json.tmp-old do not match, so that file stays.
        const std::string name = it->path().filename().string();
        const bool ours = name == stem || (name.size() == stem.size() + randomPart &&
                                           name.starts_with(stem) && name[stem.size()] == '-');
        if (!ours) continue;
        // The status is that of the entry itself, so a link is judged as a link and unlink()
        // removes it, not what it points to.
        const auto type = it->symlink_status(ec).type();
        if (type == std::filesystem::file_type::regular ||
            type == std::filesystem::file_type::symlink) {
            stale.push_back(it->path());
        }
    }
    int removed = 0;
    // Removal waits until the scan is over, so the folder does not change under the iterator.
    for (const auto& path : stale) removed += ::unlink(path.c_str()) == 0;
    return removed;
}

std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                FileResult& result, const FileFault& fault) {
    result = {kStepRename, Injected(fault, kStepRename)};
    if (!result) return {};
    for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
        std::filesystem::path target = file;
        target += suffix;
        if (attempt > 1) {
            target += "-";
            target += std::to_string(attempt);
        }
        // The rename itself tests whether the name is free, which leaves no gap between looking
        // and moving. Only EEXIST leads to the next number; after the last attempt `result` still
        // holds it.
        result.err = RenameNoReplace(file, target);
        if (result) return target;
        if (result.err != EEXIST) return {};
    }
    return {};
}

}  // namespace bv
