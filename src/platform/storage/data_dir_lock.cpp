#include "platform/storage/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bv {
namespace {

constexpr const char* kLockFileName = ".lock";

}  // namespace

DataDirLock::~DataDirLock() { Release(); }

DataDirLock::Outcome DataDirLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    Release();
    const std::filesystem::path file = folder / kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A folder we may read but not write can still be locked against other readers.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        error = file.string() + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    // flock, not fcntl locks: those belong to the process and would let go whenever any
    // other descriptor of the same file is closed.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        error = file.string() + ": " + std::strerror(e);
        return e == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Held;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace bv
