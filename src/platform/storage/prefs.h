#pragma once
// Saved settings: integers and floats under exact key strings, kept in one file in the
// data folder. Every read names its own default. Writes are held in memory and reach the
// disk at the end of the frame they were made in, by atomic replace, so a crash at any
// moment leaves either the old or the new file.
//
// A key holds one type: a read of the other type yields the read's default, and a write
// of the other type replaces the value and its type (as the store the game was written
// against behaves).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/storage/durable_file.h"
#include "platform/storage/prefs_format.h"

namespace bv {

class PrefsStore {
public:
    /// A store kept only in memory (nothing is written).
    PrefsStore();
    /// A store backed by `<dir>/prefs.dat`, whose first line starts with `tag`; loads it now.
    /// Temporary files an interrupted save left are removed first. Anything but a regular
    /// file of at most kMaxPrefsFileBytes that decodes (a link, a FIFO, a folder, a huge or
    /// corrupt file) is moved aside, or left alone when it cannot be moved, with one error
    /// in the log, and the store starts empty. `fault` lets tests fail single file steps.
    explicit PrefsStore(std::filesystem::path dir, std::string tag = std::string(kDefaultPrefsTag),
                        FileFault fault = {});
    /// Writes what is still pending; stops being the current store.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Cheap enough for every frame: no allocation, one hash lookup.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    /// Writing the value a key already holds changes nothing and costs no disk write.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    /// Writes pending changes to disk (no-op when nothing changed). Returns false and logs
    /// an error when the file cannot be written (each kind of failure once until a write
    /// succeeds again); the values stay in memory and the next Flush tries again.
    bool Flush();
    bool Dirty() const { return dirty_; }

    /// Told of every write as it is made, changed or not (a scripted journey prints them);
    /// an empty function stops it.
    using WriteObserver = std::function<void(std::string_view key, const PrefsValue& value)>;
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }
    /// `<dir>/prefs.dat`; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return file_; }

    /// The store the static `Prefs` facade uses (the engine sets it; nullptr clears it).
    static void SetCurrent(PrefsStore* store);
    /// The store set last, or a process-wide in-memory store when none is set.
    static PrefsStore& Current();

private:
    void Load();
    FileResult MoveRefusedFileAside();
    void ReportFailure(const FileResult& failure);
    void Store(std::string_view key, const PrefsValue& value);

    PrefsMap values_;
    std::filesystem::path file_;
    std::string tag_;
    FileFault fault_;
    /// Step and errno of the failure logged last; empty while saving works.
    std::string loggedFailure_;
    /// Why prefs.dat was refused at load, while it still waits to be moved aside: it must
    /// never be replaced before it is.
    std::string refusedWhy_;
    bool dirty_ = false;
    WriteObserver observer_;
};

/// The game's view of the settings store, on the engine's current store.
class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue) {
        return PrefsStore::Current().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue) {
        return PrefsStore::Current().GetFloat(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) {
        PrefsStore::Current().SetInt(key, value);
    }
    static void SetFloat(std::string_view key, float value) {
        PrefsStore::Current().SetFloat(key, value);
    }
};

}  // namespace bv
