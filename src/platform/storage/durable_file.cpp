#include "platform/storage/durable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bv {
namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr int kMaxAsideAttempts = 1000;

int Injected(const FileFault& fault, std::string_view step) { return fault ? fault(step) : 0; }

// Retries on EINTR; a short write is continued, so only real errors come back.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// rename() that fails with EEXIST instead of replacing; link + unlink where the file system
// does not offer the flag.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::string FileResult::Describe() const { return std::string(step) + ": " + std::strerror(err); }

FileResult ReadWholeFile(const std::filesystem::path& file, std::string& out,
                         const FileFault& fault) {
    out.clear();
    if (int e = Injected(fault, kStepOpen)) return {kStepOpen, e};
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {kStepOpen, errno};
    FileResult result{kStepRead, Injected(fault, kStepRead)};
    char buffer[8192];
    while (result) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) result.err = errno;
            continue;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return result;
}

FileResult ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes,
                              const FileFault& fault) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code ec;
    if (int e = Injected(fault, kStepCreateFolder)) return {kStepCreateFolder, e};
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) return {kStepCreateFolder, ec.value()};
    }

    std::filesystem::path temp = file;
    temp += kTempSuffix;
    if (int e = Injected(fault, kStepOpen)) return {kStepOpen, e};
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {kStepOpen, errno};

    FileResult result{kStepWrite, Injected(fault, kStepWrite)};
    if (result) result.err = WriteAll(fd, bytes);
    if (result) {
        result = {kStepSync, Injected(fault, kStepSync)};
        if (result && ::fsync(fd) != 0) result.err = errno;
    }
    int closeErr = ::close(fd) == 0 ? 0 : errno;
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
        result.err = RenameNoReplace(file, target);
        if (result) return target;
        if (result.err != EEXIST) return {};
    }
    return {};
}

}  // namespace bv
