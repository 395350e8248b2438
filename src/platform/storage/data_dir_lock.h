#pragma once
// One program at a time per data folder. Two copies of the game on one folder would each
// save their own settings over the other's (a mission's reward lost), so the first one holds
// an exclusive lock on "<folder>/.lock" for as long as it runs. The kernel lets go of it
// when the process ends in any way, a crash or a kill included, so a stale lock never
// keeps the game out.

#include <filesystem>
#include <string>

namespace bv {

class DataDirLock {
public:
    enum class Outcome {
        /// This process now holds the folder.
        Held,
        /// Another process holds it.
        Busy,
        /// The lock file could not be opened (a read-only folder, say); nothing is held.
        Failed,
    };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    /// Tries once, without waiting. On Busy or Failed, `error` says why.
    Outcome Acquire(const std::filesystem::path& folder, std::string& error);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace bv
