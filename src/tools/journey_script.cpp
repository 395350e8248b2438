/*
 * Turns the text of a script into a checked list of steps. Each row goes through Tokenize, which
 * cuts it into words, and then Read, which looks the first word up in kSteps and fills one
 * JourneyStep from the rest. Both report a fault as a sentence without a position; ParseJourney
 * puts the source and line in front, goes on to the next row, and hands back steps only when no
 * row had a fault. LoadJourney guards the way in with a size limit.
 */
#include "tools/journey_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace bv::tools {
namespace {

/// Longest wait a step may ask for: a day and a half, far past any journey.
constexpr double kMaxWaitSeconds = 131072.0;
constexpr int kMaxFrames = 100000000;

// Words are matched exactly, so case counts here. A new step needs a StepKind, a row in this table
// and a case in Read.
struct StepName {
    std::string_view word;
    StepKind kind;
} constexpr kSteps[] = {
    {"wait", StepKind::Wait},
    {"wait-real", StepKind::WaitReal},
    {"frames", StepKind::Frames},
    {"set-key", StepKind::SetKey},
    {"press", StepKind::Press},
    {"press-if-shown", StepKind::PressIfShown},
    {"key", StepKind::Key},
    {"autopilot", StepKind::Autopilot},
    {"screenshot", StepKind::Screenshot},
    {"expect-scene", StepKind::ExpectScene},
    {"expect-key", StepKind::ExpectKey},
};

// KeyByName lowers its argument before comparing, so a name with a capital in this table would
// never match. Letters, digits and f1 to f12 are worked out there instead.
struct KeyName {
    std::string_view name;
    KeyCode key;
} constexpr kKeys[] = {
    {"escape", KeyCode::Escape},       {"back", KeyCode::Escape},
    {"enter", KeyCode::Return},        {"return", KeyCode::Return},
    {"space", KeyCode::Space},         {"tab", KeyCode::Tab},
    {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},
    {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},      {"right", KeyCode::RightArrow},
    {"pageup", KeyCode::PageUp},       {"pagedown", KeyCode::PageDown},
    {"shift", KeyCode::LeftShift},     {"control", KeyCode::LeftControl},
};

// The quotes are gone from the text, so the flag is what still tells "3" from 3. Read needs it to
// refuse a quoted step word and to tell a scene name from a build index.
struct Token {
    std::string text;
    bool quoted = false;
};

/// Splits a line into words; "double quotes" keep blanks, # outside them ends the line.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& why) {
    // ParseJourney passes the same vector for each row, so words of the row before must go.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as a blank because LoadJourney reads in binary; otherwise the
        // last word of a row ending in CR LF would carry it.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The next quote closes the word, as there is no escape. An empty pair gives an empty
            // token, so the steps that need a name have to test for that.
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                why = "a quote is not closed";
                return false;
            }
            out.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
            i = end + 1;
        } else {
            size_t end = i;
            // A quote or # ends a bare word even without a blank: wait 2#x gives the words wait
            // and 2.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' &&
                   line[end] != '\r' && line[end] != '"' && line[end] != '#')
                ++end;
            out.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

// The whole text must be used up: 12a, an empty text and a number too large for int all fail. For
// 12a, out already holds 12, so go by the result.
bool ParseWhole(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also reads inf and nan; the tests after it turn them away. Both ends of the range are
// allowed.
bool ParseSeconds(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= 0.0 &&
           out <= kMaxWaitSeconds;
}

// The spelling picks the type: 1 fills intValue, while 1.0 and 1e3 fill floatValue. 3000000000 is
// refused rather than made a float.
bool ParseValue(std::string_view s, ScriptValue& out) {
    // Without a point or an exponent it is a whole number, and must fit one.
    out.isFloat = s.find_first_of(".eE") != std::string_view::npos;
    if (!out.isFloat) return ParseWhole(s, out.intValue);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out.floatValue);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out.floatValue);
}

/// The rest of the line as one name: a quoted word, or the words joined by single blanks.
bool RestAsName(const std::vector<Token>& t, std::string& out) {
    if (t.size() < 2) return false;
    if (t[1].quoted) {
        out = t[1].text;
        return t.size() == 2 && !out.empty();
    }
    // Joining loses the original spacing, so a name with two blanks in a row must be quoted.
    // Mixing is refused: press Stars "4" fails.
    out.clear();
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i].quoted) return false;
        if (i > 1) out += ' ';
        out += t[i].text;
    }
    return true;
}

/// Fills `step` from the words of its line; returns why it is wrong, empty when it is not.
std::string Read(const std::vector<Token>& t, bool windowed, JourneyStep& step) {
    // The caller must pass at least one token; ParseJourney skips empty rows first. A step may be
    // half filled when a fault is returned, and is then dropped.
    const std::string& word = t[0].text;
    auto found = std::find_if(std::begin(kSteps), std::end(kSteps),
                              [&](const StepName& s) { return s.word == word; });
    if (t[0].quoted || found == std::end(kSteps)) return "unknown step '" + word + "'";
    step.kind = found->kind;
    const size_t args = t.size() - 1;
    switch (step.kind) {
        case StepKind::Wait:
        case StepKind::WaitReal:
            // The count is tested first, so t[1] is touched only when it exists. The other cases
            // rely on the same order.
            if (args != 1 || !ParseSeconds(t[1].text, step.seconds))
                return word + " takes seconds from 0 to " +
                       std::to_string(static_cast<int>(kMaxWaitSeconds)) + ", for example '" +
                       word + " 2.5'";
            return {};
        case StepKind::Frames:
            if (args != 1 || !ParseWhole(t[1].text, step.frames) || step.frames < 0 ||
                step.frames > kMaxFrames)
                return "frames takes a whole number of frames, for example 'frames 10'";
            return {};
        case StepKind::SetKey:
        case StepKind::ExpectKey:
            // A key with blanks must be quoted, since exactly two words may follow the step.
            if (args != 2 || t[1].text.empty() || !ParseValue(t[2].text, step.value))
                return word + " takes a key and a number, for example '" + word +
                       " \"Player No\" 1'";
            step.name = t[1].text;
            return {};
        case StepKind::Press:
        case StepKind::PressIfShown:
            if (!RestAsName(t, step.name))
                return word + " takes a button name, for example '" + word + " Stars 4'";
            return {};
        case StepKind::Key:
            // KeyCode::None serves as the answer for an unknown name, so no key name may map to
            // it.
            if (args != 1 || (step.key = KeyByName(t[1].text)) == KeyCode::None)
                return "key takes a key name such as escape, enter, space, tab, up, a or f1";
            step.name = t[1].text;
            return {};
        case StepKind::Autopilot:
            if (args != 1 || (t[1].text != "on" && t[1].text != "off"))
                return "autopilot takes on or off";
            step.on = t[1].text == "on";
            return {};
        case StepKind::Screenshot:
            if (!RestAsName(t, step.name))
                return "screenshot takes a file name, for example 'screenshot splash.png'";
            // Tested while parsing, so a headless run is refused before its first step instead of
            // failing halfway.
            if (!windowed) return "screenshot needs a window: run the script without --headless";
            return {};
        case StepKind::ExpectScene:
            if (!RestAsName(t, step.name))
                return "expect-scene takes a scene name or build index, for example "
                       "'expect-scene \"Level 1\"'";
            // A bare 1 is a build index, while "1" in quotes stays a name. The name is filled in
            // either case.
            if (int index = 0; !t[1].quoted && args == 1 && ParseWhole(step.name, index))
                step.sceneIndex = index;
            return {};
    }
    // Reached only if a kind has a row in kSteps but no case above.
    return "unknown step '" + word + "'";
}

}  // namespace

std::string ScriptValue::Describe() const {
    if (!isFloat) return std::to_string(intValue);
    std::ostringstream s;
    // The stream's default of six significant digits applies: 2.0 prints as 2 and 1234567.0 as
    // 1.23457e+06.
    s << floatValue;
    return s.str();
}

std::string Journey::Where(const JourneyStep& step) const {
    return source + ":" + std::to_string(step.line);
}

KeyCode KeyByName(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values, which bytes outside ASCII can be where char
    // is signed, hence the unsigned parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const KeyName& k : kKeys) {
        if (k.name == lower) return k.key;
    }
    // Relies on the letters being consecutive in KeyCode: c becomes A + 2. The digits and function
    // keys below need the same.
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (lower[0] - 'a'));
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (lower[0] - '0'));
    // A lone f was already taken as a letter. f5 gives F1 + 4, while f0 and f13 fall through to
    // None.
    if (int f = 0;
        lower.size() >= 2 && lower[0] == 'f' && ParseWhole(lower.substr(1), f) && f >= 1 && f <= 12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    return KeyCode::None;
}

std::optional<Journey> ParseJourney(std::string_view text, std::string source, bool windowed,
                                    std::string& error) {
    Journey journey;
    journey.source = std::move(source);
    error.clear();
    std::vector<Token> tokens;
    int line = 0;
    size_t at = 0;
    // The last row leaves at one past the size, which ends the loop. Text ending in a newline
    // yields one more, empty row, which is skipped.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(at, end - at);
        at = end + 1;
        // Counted before anything is skipped, so blank and comment rows keep the numbers in step
        // with an editor.
        ++line;
        std::string why;
        JourneyStep step;
        step.line = line;
        if (!Tokenize(row, tokens, why)) {
            // Reported below with the line.
        } else if (tokens.empty()) {
            continue;
        } else {
            why = Read(tokens, windowed, step);
        }
        if (!why.empty()) {
            error += journey.source + ":" + std::to_string(line) + ": " + why + "\n";
            continue;
        }
        journey.steps.push_back(std::move(step));
    }
    if (!error.empty()) {
        // Drops the newline after the last message.
        error.pop_back();
        return std::nullopt;
    }
    return journey;
}

std::optional<Journey> LoadJourney(const std::filesystem::path& file, bool windowed,
                                   std::string& error) {
    // With an error code, a missing file becomes a message instead of an exception.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read the script (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxScriptBytes) {
        error = file.string() + ": the script is larger than " +
                std::to_string(kMaxScriptBytes / 1024) + " KiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves the stream failed without end of file, and is reported here rather than
    // parsed as an empty script.
    if (!in && !in.eof()) {
        error = file.string() + ": cannot read the script";
        return std::nullopt;
    }
    return ParseJourney(text, file.string(), windowed, error);
}

}  // namespace bv::tools
