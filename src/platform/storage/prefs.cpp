/*
 * Keeps named integers and floats in a map and mirrors that map to one file. The constructor loads
 * the file, the getters read only the map, and both setters go through Store, which marks the map
 * dirty; Flush encodes a dirty map and replaces the file. A file that could not be read or decoded
 * leaves its reason in refusedWhy_, and while that is set Flush moves the old file out of the way
 * before it writes. loggedFailure_ keeps a repeating save failure from filling the log.
 */
#include "platform/storage/prefs.h"

#include <bit>
#include <cerrno>
#include <ctime>
#include <initializer_list>
#include <utility>

#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kFileName = "prefs.dat";
constexpr std::string_view kAsideSuffix = ".corrupt-";
constexpr std::string_view kMovedAsideText =
    "Settings file {file} is unusable ({why}); moved it to {aside} and started from defaults";
constexpr std::string_view kNotMovedText =
    "Settings file {file} is unusable ({why}) and could not be moved aside ({err}); started "
    "from defaults, the file is kept until it can be moved";
constexpr std::string_view kSaveFailedText =
    "Could not save settings to {file} ({err}); they are kept in memory and saving is retried";
constexpr std::string_view kSaveRecoveredText = "Settings saved to {file} again";
constexpr std::string_view kStaleRemovedText =
    "Removed {n} temporary settings file(s) an interrupted save left in {folder}";

PrefsStore* currentStore = nullptr;

using Field = std::pair<std::string_view, std::string>;

// Fills the "{name}" fields of a log text.
std::string Format(std::string_view text, std::initializer_list<Field> fields) {
    std::string out(text);
    // Replaces the first match of a name and ignores names the text lacks: with file =
    // a/prefs.dat, "Settings saved to {file} again" becomes "Settings saved to a/prefs.dat again".
    for (const auto& [name, value] : fields) {
        std::string field(1, '{');
        field.append(name).push_back('}');
        if (size_t at = out.find(field); at != std::string::npos)
            out.replace(at, field.size(), value);
    }
    return out;
}

std::string ShownPath(const std::filesystem::path& path) {
    return OutsideText(path.string(), kOutsidePathMax);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    // Fixed-width fields from year down to second, so the names of files moved aside sort by time.
    // The 15 characters fit the buffer.
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::filesystem::path dir, std::string tag, FileFault fault)
    : file_(std::move(dir) / kFileName), tag_(std::move(tag)), fault_(std::move(fault)) {
    // Only one program writes in the data folder at a time (the app locks it), so a
    // temporary file there now is what a killed save left.
    if (int removed = RemoveStaleTemporaries(file_); removed > 0) {
        Log::Info(Format(kStaleRemovedText, {{"n", std::to_string(removed)},
                                             {"folder", ShownPath(file_.parent_path())}}));
    }
    Load();
}

PrefsStore::~PrefsStore() {
    Flush();
    // Another store may have been made current since, so the pointer is cleared only if it is
    // still this one.
    if (currentStore == this) currentStore = nullptr;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isFloat ? it->second.intValue : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isFloat ? it->second.floatValue : defaultValue;
}

// The member of the other type is set to zero because Store compares all three fields; a leftover
// there would make equal values look changed.
void PrefsStore::SetInt(std::string_view key, int value) { Store(key, {false, value, 0.0f}); }

void PrefsStore::SetFloat(std::string_view key, float value) { Store(key, {true, 0, value}); }

void PrefsStore::Store(std::string_view key, const PrefsValue& value) {
    // Runs before the lookup, so the iterator below is taken after whatever the callback does to
    // the map.
    if (observer_) observer_(key, value);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
        dirty_ = true;
        return;
    }
    PrefsValue& old = it->second;
    // Bitwise, so -0.0 and NaN payloads are kept as written.
    bool same = old.isFloat == value.isFloat && old.intValue == value.intValue &&
                std::bit_cast<std::uint32_t>(old.floatValue) ==
                    std::bit_cast<std::uint32_t>(value.floatValue);
    if (same) return;
    old = value;
    // Stays set even if a later write restores the saved value: with 5 on disk, setting 6 and then
    // 5 still costs a write.
    dirty_ = true;
}

bool PrefsStore::Flush() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    // Must come before the replace, which would overwrite the refused file. A successful move
    // clears refusedWhy_, so later flushes skip this; a failed one leaves dirty_ set and the next
    // Flush tries again.
    if (!refusedWhy_.empty()) {
        if (FileResult moved = MoveRefusedFileAside(); !moved) {
            ReportFailure(moved);
            return false;
        }
    }
    const std::string bytes = EncodePrefs(values_, tag_);
    // A file the next start would refuse is not written at all.
    if (bytes.size() > kMaxPrefsFileBytes) {
        ReportFailure({kStepWrite, EFBIG, kReasonTooLarge});
        return false;
    }
    if (FileResult written = ReplaceFileDurably(file_, bytes, fault_); !written) {
        ReportFailure(written);
        return false;
    }
    // Cleared only after the replace succeeded, so the failure returns above leave the changes
    // pending.
    dirty_ = false;
    if (!loggedFailure_.empty()) {
        loggedFailure_.clear();
        Log::Notice(Format(kSaveRecoveredText, {{"file", ShownPath(file_)}}));
    }
    return true;
}

void PrefsStore::ReportFailure(const FileResult& failure) {
    // Flush runs every frame while the folder stays unwritable; one line per kind of failure.
    std::string kind = failure.Describe();
    if (kind == loggedFailure_) return;
    loggedFailure_ = kind;
    Log::Problem(Format(kSaveFailedText, {{"file", ShownPath(file_)}, {"err", kind}}));
}

// Leaves the map empty unless the file decodes. dirty_ is not touched, so loading alone never
// causes a write.
void PrefsStore::Load() {
    std::string bytes;
    FileResult read = ReadWholeFile(file_, bytes, kMaxPrefsFileBytes, fault_);
    if (!read) {
        // A first launch has no file (nor, perhaps, a folder); anything else is a file we
        // cannot use.
        if (read.step == kStepOpen && (read.err == ENOENT || read.err == ENOTDIR)) return;
        refusedWhy_ = read.Describe();
    } else if (std::optional<std::string> why = DecodePrefs(bytes, values_, tag_)) {
        // What the reason quotes of the file comes cut and escaped.
        refusedWhy_ = *why;
    } else {
        return;
    }
    if (FileResult moved = MoveRefusedFileAside(); !moved) {
        Log::Problem(
            Format(kNotMovedText,
                   {{"file", ShownPath(file_)}, {"why", refusedWhy_}, {"err", moved.Describe()}}));
    }
}

FileResult PrefsStore::MoveRefusedFileAside() {
    FileResult moved;
    std::filesystem::path aside =
        MoveAside(file_, std::string(kAsideSuffix) + UtcStamp(), moved, fault_);
    // Gone in the meantime: nothing is left to protect.
    if (!moved && moved.err == ENOENT) moved.err = 0;
    if (moved) {
        if (!aside.empty()) {
            Log::Problem(Format(
                kMovedAsideText,
                {{"file", ShownPath(file_)}, {"why", refusedWhy_}, {"aside", ShownPath(aside)}}));
        }
        // Cleared after the log line that quotes it; from here on Flush may write the file.
        refusedWhy_.clear();
    }
    return moved;
}

void PrefsStore::SetCurrent(PrefsStore* store) { currentStore = store; }

PrefsStore& PrefsStore::Current() {
    // Lives until the process ends and has no path, so its Flush only clears dirty_. What is
    // written here is not carried over to a store set later.
    static PrefsStore memoryStore;
    return currentStore ? *currentStore : memoryStore;
}

}  // namespace bv
