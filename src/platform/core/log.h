#pragma once
// The engine log: information and error lines to stderr, texts passed through exactly
// (colour markup such as "<color=red>...</color>" included), and an in-memory capture
// that tests read.

#include <string>
#include <string_view>
#include <vector>

namespace bv {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    /// Logs an error the first time `key` is seen in this process; later calls are silent.
    static void ErrorOnce(std::string_view key, std::string_view text);
    /// Silences stderr output (the capture still records). Headless benchmarks use it.
    static void SetQuiet(bool quiet);

private:
    static void Write(LogLevel level, std::string_view text);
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
