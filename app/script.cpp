/*
 * Runs script lines against the host, either from a whole stream read up front (run) or one at a
 * time from a caller's source (serve). Both install step as the platform input source, so a modal
 * dialog opened by a command reads its following lines through step too. execute tries send and
 * quit first, then each command group in turn.
 */
#include "app/script.hpp"
#include "platform/resources.hpp"

#include <cstdio>

#include "host/code_text.hpp"
#include "host/live_updates.hpp"
#include "platform/file_write.hpp"
#include "platform/input.hpp"
#include "platform/window.hpp"

namespace app {

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // Scripts and resource files share one word syntax.
    return platform::SplitLine(line, words, error);
}

bool ScriptRunner::run(std::istream& in) {
    lines_.clear();
    std::string line;
    while (std::getline(in, line))
        lines_.push_back(line);
    next_ = 0;
    failed_ = false;
    platform::ClearModalError();
    // A modal dialog opened by a command reads the following lines.
    platform::SetInputSource([this] { return step(); });
    while (step()) {
    }
    platform::SetInputSource(nullptr);
    // A modal error that no failing line reported is charged to the last line: a 12-line script
    // gives "NAME:12: ...".
    if (!failed_ && !platform::ModalError().empty()) {
        error_ = name_ + ":" + std::to_string(lines_.size()) + ": " + platform::ModalError();
        failed_ = true;
    }
    return !failed_;
}

void ScriptRunner::serve(LineSource source, LineDone done) {
    source_ = std::move(source);
    done_ = std::move(done);
    quit_ = false;
    platform::ClearModalError();
    platform::SetInputSource([this] { return step(); });
    while (step()) {
    }
    platform::SetInputSource(nullptr);
    source_ = nullptr;
    done_ = nullptr;
}

// Backslash and double quote get a backslash before them, and a newline becomes a backslash
// followed by n.
std::string ScriptRunner::Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

bool ScriptRunner::step() {
    // In serving mode every line, failing or not, is reported to done_ and the session goes on;
    // only the end of the source or a quit ends it.
    if (source_) {
        if (quit_)
            return false;
        std::optional<std::string> line = source_();
        if (!line)
            return false;
        std::vector<std::string> words;
        std::string reason;
        const bool ok =
            SplitWords(*line, words, reason) && (words.empty() || execute(words, reason));
        done_(ok, reason);
        return true;
    }
    if (failed_ || quit_ || next_ >= lines_.size())
        return false;
    // next_ advances before the command runs, so a modal dialog that calls step from inside
    // execute reads the following line, while number keeps this line's 1-based number for errors.
    std::size_t number = ++next_;
    std::vector<std::string> words;
    std::string reason;
    const std::size_t writeFailures = platform::UnreportedWriteFailureCount();
    bool ok =
        SplitWords(lines_[number - 1], words, reason) && (words.empty() || execute(words, reason));
    // A file the command was to store (a preset added from a panel) that
    // could not be written fails the command, with the system's reason.
    if (ok && !failed_ && !words.empty() && words[0] != "quit" &&
        platform::UnreportedWriteFailureCount() > writeFailures) {
        // Only the newest failure becomes the reason; the earlier ones are noted again so they
        // stay unreported.
        std::vector<std::string> failures = platform::TakeUnreportedWriteFailures();
        reason = failures.back();
        failures.pop_back();
        for (const std::string& earlier : failures)
            platform::NoteUnreportedWriteFailure(earlier);
        ok = false;
    }
    if (!ok) {
        error_ = name_ + ":" + std::to_string(number) + ": " + reason;
        failed_ = true;
        return false;
    }
    return true;
}

bool ScriptRunner::execute(const std::vector<std::string>& words, std::string& reason) {
    const std::string& command = words[0];
    if (command == "send") {
        if (words.size() != 3) {
            reason = "usage: send CALLER SELECTOR";
            return false;
        }
        ErrorCode result = host_.sendBare(words[1].c_str(), words[2].c_str());
        std::printf("result: %s\n", hostapp::FormatCode(result).c_str());
        std::fflush(stdout);
        return true;
    }
    if (command == "quit") {
        if (words.size() != 1) {
            reason = "usage: quit";
            return false;
        }
        host_.shutdown();
        quit_ = true;
        return true;
    }
    // Each group returns true when it owns the command, with its outcome in ok; false passes the
    // command on to the next group.
    if (bool ok = false; executeUi(words, reason, ok))
        return ok;
    if (bool ok = false; executeHost(words, reason, ok))
        return ok;
    if (bool ok = false; executeDoc(words, reason, ok))
        return ok;
    if (bool ok = false; executeEffects(words, reason, ok))
        return ok;
    if (bool ok = false; executeActions(words, reason, ok))
        return ok;
    reason = "unknown command \"" + command + "\"";
    return false;
}

} // namespace app
