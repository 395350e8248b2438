/*
 * Formats log lines and sends them to the terminal, the log file and the in-memory captures, and
 * escapes outside text for use in such lines. The public logging calls end in Log::Write, which
 * holds one mutex while it serves the three places in turn; the once-only variants first pass
 * their key through FirstTime. File, switches, captures and seen keys share a single LogState
 * guarded by that mutex. The mutex is not recursive, so code that holds it must not log.
 */
#include "platform/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace bv {
namespace {

constexpr std::string_view kErrorPrefix = "[error] ";
constexpr std::string_view kCutText = "[log cut: it reached its limit of {n} bytes]";
constexpr char kHex[] = "0123456789abcdef";

// The mutex guards the other fields. fileFd is -1 while no file is open, and start is the zero
// point of the file's time stamps, taken when the state is first used.
struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::set<std::string, std::less<>> onceKeys;
    bool quiet = false;
    bool verbose = false;
    int fileFd = -1;
    size_t fileBytes = 0;
    size_t fileLimit = 0;
    bool fileCut = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// A function-local static, so logging already works while other static objects are being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

// write may take only part of the bytes, so the loop goes on with the rest, and it retries when a
// signal interrupts. Other errors drop the remainder silently, since the log has nowhere to report
// them.
void WriteFd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// The caller must hold the state's mutex.
void WriteToFile(LogState& s, LogLevel level, std::string_view text) {
    if (s.fileFd < 0 || s.fileCut) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    char stamp[32];
    const int n = std::snprintf(stamp, sizeof stamp, "%10.3f ", seconds);
    std::string line(stamp, static_cast<size_t>(std::max(n, 0)));
    if (level == LogLevel::Error) line += kErrorPrefix;
    line += text;
    line += '\n';
    // A line is written whole or not at all. With a limit of 100 and 80 bytes used, a 30-byte line
    // would reach 110, so the note goes out instead and fileCut stops later lines, even shorter
    // ones. The note itself is not counted and may take the file past the limit.
    if (s.fileBytes + line.size() > s.fileLimit) {
        std::string cut(kCutText);
        cut.replace(cut.find("{n}"), 3, std::to_string(s.fileLimit));
        WriteFd(s.fileFd, cut + "\n");
        s.fileCut = true;
        return;
    }
    WriteFd(s.fileFd, line);
    s.fileBytes += line.size();
}

void AppendEscapedByte(std::string& out, unsigned char c) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        // Doubling the backslash keeps a real newline, shown as \n, distinct from a backslash and
        // an n in the input.
        case '\\':
            out += "\\\\";
            return;
        default:
            // The high four bits pick the first digit and the low four the second: 0x1b becomes
            // \x1b.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
    }
}

// Length of the valid UTF-8 sequence at the start of `s` that encodes a printable
// character (no C1 control), or 0.
size_t PrintableUtf8(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t length = 0;
    uint32_t cp = 0;
    // Leads c0 and c1 could only start overlong forms, and those above f4 only values past the
    // Unicode range, so they fall through to 0.
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        length = 2;
        cp = b0 & 0x1f;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        length = 3;
        cp = b0 & 0x0f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    // Overlong forms, surrogates, beyond U+10FFFF and the C1 controls are refused.
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff || cp < 0xa0) return 0;
    return length;
}

}  // namespace

// The limit applies to the escaped output and is checked before each character, so the last one
// may overshoot by up to three bytes but is not split. With a limit of 4, "abcdef" gives "abcd...
// (6 bytes)", the number being the input's full length.
std::string OutsideText(std::string_view text, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    size_t i = 0;
    while (i < text.size() && out.size() < maxBytes) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
            ++i;
        } else if (const size_t n = c >= 0x80 ? PrintableUtf8(text.substr(i)) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Only one byte is escaped before scanning resumes, so a broken sequence does not
            // swallow the valid text behind it.
            AppendEscapedByte(out, c);
            ++i;
        }
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void Log::Write(LogLevel level, bool forPlayer, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Quiet wins over verbose and over player lines, but it affects the terminal alone.
    if (!s.quiet && (forPlayer || s.verbose)) {
        // A string_view need not end in a null byte, so the length is passed explicitly.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? kErrorPrefix.data() : "",
                     static_cast<int>(text.size()), text.data());
    }
    WriteToFile(s, level, text);
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text), forPlayer});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, false, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, false, text); }
void Log::Notice(std::string_view text) { Write(LogLevel::Info, true, text); }
void Log::Problem(std::string_view text) { Write(LogLevel::Error, true, text); }

namespace {
// emplace reports true only for a new key. Keys are shared by the three once-only calls, so one
// used by InfoOnce also silences ErrorOnce. The lock is released on return, before the caller goes
// on to Write, which takes it again.
bool FirstTime(std::string_view key) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.onceKeys.emplace(key).second;
}
}  // namespace

void Log::InfoOnce(std::string_view key, std::string_view text) {
    if (FirstTime(key)) Write(LogLevel::Info, false, text);
}

void Log::ErrorOnce(std::string_view key, std::string_view text) {
    if (FirstTime(key)) Write(LogLevel::Error, false, text);
}

void Log::ProblemOnce(std::string_view key, std::string_view text) {
    if (FirstTime(key)) Write(LogLevel::Error, true, text);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

void Log::SetVerbose(bool verbose) {
    std::lock_guard lock(State().mutex);
    State().verbose = verbose;
}

std::string Log::OpenFile(const std::filesystem::path& file, const std::filesystem::path& previous,
                          size_t maxBytes) {
    // Must come before the lock below, because CloseFile takes the same mutex. It also means that
    // a failure further down leaves no file open.
    CloseFile();
    // The last run's log is kept once; an older one goes.
    if (::rename(file.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
        return "could not keep " + file.string() + " as " + previous.string() + " (" +
               std::strerror(errno) + ")";
    }
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return "could not open " + file.string() + " (" + std::strerror(errno) + ")";
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.fileFd = fd;
    s.fileBytes = 0;
    s.fileLimit = maxBytes;
    s.fileCut = false;
    return {};
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fileFd >= 0) ::close(s.fileFd);
    // Makes a second call harmless and tells WriteToFile that there is no file.
    s.fileFd = -1;
}

// The state stores this object's address, which is why captures cannot be copied and the
// destructor has to take the address out again.
LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

// Captured text has neither time stamp nor error prefix, so compare with the text as it was passed
// to the log call.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::CountContaining(std::string_view part) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(part) != std::string::npos;
    }));
}

}  // namespace bv
