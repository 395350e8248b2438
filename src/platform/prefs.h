#pragma once
// Saved settings: integers and floats under exact key strings, kept in one file in the
// data folder. Every read names its own default. Writes are held in memory and reach the
// disk at the end of the frame they were made in, by atomic replace, so a crash at any
// moment leaves either the old or the new file.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bv {

class PrefsStore {
public:
    /// A store kept only in memory (nothing is written).
    PrefsStore();
    /// A store backed by `<dir>/prefs.dat`; loads it now. A corrupt or unreadable file is
    /// moved aside (error in the log) and the store starts empty.
    explicit PrefsStore(std::filesystem::path dir);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    /// Writes pending changes to disk (no-op when nothing changed). Returns false and logs
    /// an error when the file cannot be written; the values stay in memory.
    bool Flush();
    bool Dirty() const { return dirty_; }
    const std::filesystem::path& FilePath() const { return file_; }

    /// The store the static `Prefs` facade uses (the engine sets it).
    static void SetCurrent(PrefsStore* store);
    static PrefsStore& Current();

private:
    struct Value;
    struct Impl;
    Impl* impl_ = nullptr;
    std::filesystem::path file_;
    bool dirty_ = false;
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
    static void SetInt(std::string_view key, int value) { PrefsStore::Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) {
        PrefsStore::Current().SetFloat(key, value);
    }
};

}  // namespace bv
