#pragma once
// The engine log: information and error lines, texts passed through exactly (colour markup
// such as "<color=red>...</color>" included), into three places:
//  - the log file in the data folder, once the program opens one: every line;
//  - the terminal (stderr): only what a player or a script needs, the lines written with
//    Notice and Problem (outcomes, a settings file that cannot be read, a failed download),
//    or every line once SetVerbose(true);
//  - the in-memory captures that tests read: every line.
// Text that came from outside (file contents, feed fields, server answers) goes through
// OutsideText before it is part of a line.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    /// Written with Notice or Problem: shown on the terminal.
    bool forPlayer = false;
};

/// Longest piece of outside text a log line carries by default.
inline constexpr size_t kOutsideTextMax = 200;
/// ... and of a file path, which the player chose but which still goes to a terminal.
inline constexpr size_t kOutsidePathMax = 1024;

/// `text` made safe for a log line and a terminal: cut to about `maxBytes` (noting how long
/// it was), valid UTF-8 kept, control characters (C0, DEL, C1), bytes that are not UTF-8
/// and backslashes written as \xHH, \n, \r, \t or \\.
std::string OutsideText(std::string_view text, size_t maxBytes = kOutsideTextMax);

class Log {
public:
    /// Diagnostics: the file and the captures; the terminal only when verbose.
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    /// Logs the first time `key` is seen in this process; later calls are silent.
    static void InfoOnce(std::string_view key, std::string_view text);
    static void ErrorOnce(std::string_view key, std::string_view text);
    /// For the player as well: shown on the terminal too. An outcome, a state the player
    /// should know of ("the game runs silent").
    static void Notice(std::string_view text);
    /// A real problem the player should hear of: an unreadable file, a failed download.
    static void Problem(std::string_view text);
    static void ProblemOnce(std::string_view key, std::string_view text);

    /// Silences the terminal altogether (file and captures still record). Benchmarks.
    static void SetQuiet(bool quiet);
    /// The terminal shows every line, not only the player's.
    static void SetVerbose(bool verbose);

    /// Writes every line from now on to `file` as well, at most `maxBytes` of it (a last
    /// line then says the log was cut). A file already there is kept once, renamed to
    /// `previous` (which it replaces). Returns an empty string, or why the file could not be
    /// opened (the log then goes on without one).
    static std::string OpenFile(const std::filesystem::path& file,
                                const std::filesystem::path& previous, size_t maxBytes);
    static void CloseFile();

private:
    static void Write(LogLevel level, bool forPlayer, std::string_view text);
};

/// Records every log line written while it exists (captures nest; each sees every line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Number of lines whose text equals `text` exactly.
    int Count(std::string_view text) const;
    /// Number of lines whose text contains `part`.
    int CountContaining(std::string_view part) const;
    bool Has(std::string_view text) const { return Count(text) > 0; }
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace bv
