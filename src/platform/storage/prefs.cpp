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

PrefsStore* currentStore = nullptr;

using Field = std::pair<std::string_view, std::string>;

// Fills the "{name}" fields of a log text.
std::string Format(std::string_view text, std::initializer_list<Field> fields) {
    std::string out(text);
    for (const auto& [name, value] : fields) {
        std::string field(1, '{');
        field.append(name).push_back('}');
        if (size_t at = out.find(field); at != std::string::npos)
            out.replace(at, field.size(), value);
    }
    return out;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::filesystem::path dir, std::string tag, FileFault fault)
    : file_(std::move(dir) / kFileName), tag_(std::move(tag)), fault_(std::move(fault)) {
    Load();
}

PrefsStore::~PrefsStore() {
    Flush();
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

void PrefsStore::SetInt(std::string_view key, int value) { Store(key, {false, value, 0.0f}); }

void PrefsStore::SetFloat(std::string_view key, float value) { Store(key, {true, 0, value}); }

void PrefsStore::Store(std::string_view key, const PrefsValue& value) {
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
    dirty_ = true;
}

bool PrefsStore::Flush() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!refusedWhy_.empty()) {
        if (FileResult moved = MoveRefusedFileAside(); !moved) {
            ReportFailure(moved);
            return false;
        }
    }
    if (FileResult written = ReplaceFileDurably(file_, EncodePrefs(values_, tag_), fault_);
        !written) {
        ReportFailure(written);
        return false;
    }
    dirty_ = false;
    if (!loggedFailure_.empty()) {
        loggedFailure_.clear();
        Log::Info(Format(kSaveRecoveredText, {{"file", file_.string()}}));
    }
    return true;
}

void PrefsStore::ReportFailure(const FileResult& failure) {
    // Flush runs every frame while the folder stays unwritable; one line per kind of failure.
    std::string kind = failure.Describe();
    if (kind == loggedFailure_) return;
    loggedFailure_ = kind;
    Log::Error(Format(kSaveFailedText, {{"file", file_.string()}, {"err", kind}}));
}

void PrefsStore::Load() {
    std::string bytes;
    FileResult read = ReadWholeFile(file_, bytes, fault_);
    if (!read) {
        // A first launch has no file (nor, perhaps, a folder); anything else is a file we
        // cannot use.
        if (read.step == kStepOpen && (read.err == ENOENT || read.err == ENOTDIR)) return;
        refusedWhy_ = read.Describe();
    } else if (std::optional<std::string> why = DecodePrefs(bytes, values_, tag_)) {
        refusedWhy_ = *why;
    } else {
        return;
    }
    if (FileResult moved = MoveRefusedFileAside(); !moved) {
        Log::Error(
            Format(kNotMovedText,
                   {{"file", file_.string()}, {"why", refusedWhy_}, {"err", moved.Describe()}}));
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
            Log::Error(Format(
                kMovedAsideText,
                {{"file", file_.string()}, {"why", refusedWhy_}, {"aside", aside.string()}}));
        }
        refusedWhy_.clear();
    }
    return moved;
}

void PrefsStore::SetCurrent(PrefsStore* store) { currentStore = store; }

PrefsStore& PrefsStore::Current() {
    static PrefsStore memoryStore;
    return currentStore ? *currentStore : memoryStore;
}

}  // namespace bv
