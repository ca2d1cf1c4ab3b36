/*
 * Keeps the platform's process-wide services in function-local statics and file globals: an
 * optional debug sink, a replaceable tick source, the recorded locale, three modifier-key flags,
 * the browser lookup and the shell recorder. Each setter swaps the stored std::function, and each
 * query uses it when it is set, else falls back to the system (the steady clock, the desktop's
 * mimeapps.list files). ShellOpen records every request first, then either spawns the program or
 * asks the recorder. The status-line functions share a mutex and remember the text on screen, so
 * repeated or needless writes to standard error are skipped.
 */
#include "platform/system.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, passed to posix_spawnp so a launched program inherits the same
// variables.
extern char** environ;

namespace platform {
namespace {

// A function-local static is built on its first call, so a setter called during another file's
// static initialisation still finds it ready.
DebugSink& debugSink() {
    static DebugSink sink;
    return sink;
}

TickSource& tickSource() {
    static TickSource source;
    return source;
}

} // namespace

void DebugOutput(const char* text) {
    if (text != nullptr && debugSink())
        debugSink()(text);
}

void SetDebugSink(DebugSink sink) {
    debugSink() = std::move(sink);
}

// The installed source wins; otherwise steady_clock milliseconds are cut to 32 bits, so the count
// wraps after 2^32 ms, about 49.7 days.
std::uint32_t TickCount() {
    if (tickSource())
        return tickSource()();
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void SetTickSource(TickSource source) {
    tickSource() = std::move(source);
}

std::optional<std::string> GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

// set() treats an empty variable like an unset one. Example: USERPROFILE unset, XDG_DATA_HOME
// empty and HOME=/home/u give /home/u/.local/share/vertigon.
std::optional<std::string> UserProfileFolder() {
    auto set = [](const char* name) {
        std::optional<std::string> value = GetEnvironment(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    if (auto profile = set("USERPROFILE"))
        return profile;
    if (auto data = set("XDG_DATA_HOME"))
        return *data + "/vertigon";
    if (auto home = set("HOME"))
        return *home + "/.local/share/vertigon";
    return std::nullopt;
}

namespace {

std::string& localeText() {
    static std::string locale;
    return locale;
}

// Indexed by the Modifier value in the enum's order: Alt 0, Ctrl 1, Shift 2.
bool gKeys[3] = {false, false, false};

BrowserLookup& browserLookup() {
    static BrowserLookup lookup;
    return lookup;
}

ShellRecorder& shellRecorder() {
    static ShellRecorder recorder;
    return recorder;
}

std::vector<std::string>& shellRequests() {
    static std::vector<std::string> requests;
    return requests;
}

// Off until EnableShellLaunch(true), so by default ShellOpen spawns nothing.
bool gLaunch = false;

// Strips spaces, tabs and carriage returns at both ends; a line made only of them becomes empty.
// Removing the CR lets files with CRLF line ends parse too.
std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The value of `key` in section `section` of a desktop-style key file.
std::optional<std::string> KeyFileValue(const std::string& path, const std::string& section,
                                        const std::string& key) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::string line, current;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // A bracketed line starts a new section, and keys are compared only inside the wanted one.
        // The first match is returned, so a later duplicate of the key is ignored.
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        if (current != section)
            continue;
        std::size_t eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == key)
            return Trim(line.substr(eq + 1));
    }
    return std::nullopt;
}

// Splits a colon-separated list and skips empty parts, so "a::b:" gives {a, b}.
std::vector<std::string> SplitPaths(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    std::string part;
    while (std::getline(in, part, ':'))
        if (!part.empty())
            out.push_back(part);
    return out;
}

// The desktop's registered handler of https links: mimeapps.list names a
// desktop entry, whose Exec line is the command.
std::optional<std::string> DesktopBrowserCommand() {
    std::string home = GetEnvironment("HOME").value_or("");
    std::string config = GetEnvironment("XDG_CONFIG_HOME").value_or(home + "/.config");
    std::string data = GetEnvironment("XDG_DATA_HOME").value_or(home + "/.local/share");
    std::vector<std::string> dataDirs = {data};
    for (const std::string& d :
         SplitPaths(GetEnvironment("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share")))
        dataDirs.push_back(d);
    // The lists are searched in order: the user's config folder, /etc/xdg, then each data folder's
    // applications list. The first list whose https handler has a desktop entry with a non-empty
    // Exec line decides; otherwise the search moves on to the next list.
    std::vector<std::string> lists = {config + "/mimeapps.list", "/etc/xdg/mimeapps.list"};
    for (const std::string& d : dataDirs)
        lists.push_back(d + "/applications/mimeapps.list");
    for (const std::string& list : lists) {
        auto entry = KeyFileValue(list, "Default Applications", "x-scheme-handler/https");
        if (!entry || entry->empty())
            continue;
        // The value may name several entries separated by ';', and only the first is used:
        // "a.desktop;b.desktop" gives "a.desktop".
        std::string name = entry->substr(0, entry->find(';'));
        for (const std::string& d : dataDirs) {
            auto exec = KeyFileValue(d + "/applications/" + name, "Desktop Entry", "Exec");
            if (exec && !exec->empty())
                return exec;
        }
    }
    return std::nullopt;
}

int Launch(const std::string& program, const std::string& argument) {
    // argv points into the local copies p and a, which live until the spawn returns. The null
    // entry ends the argument list as posix_spawnp requires.
    std::vector<char*> argv;
    std::string p = program, a = argument;
    argv.push_back(p.data());
    argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A failed spawn, such as a program not found on PATH, is reported as 2.
    if (posix_spawnp(&pid, p.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return 2;
    // The opener returns at once; its exit status tells whether it worked.
    int status = 0;
    // Only xdg-open is waited for. Any other program is left running and reported as launched.
    if (program == "xdg-open") {
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 2;
    }
    return 42;
}

} // namespace

void SetProcessLocale(const std::string& locale) {
    localeText() = locale;
}
std::string ProcessLocale() {
    return localeText();
}

bool IsKeyDown(Modifier key) {
    return gKeys[static_cast<int>(key)];
}
void SetKeyDown(Modifier key, bool down) {
    gKeys[static_cast<int>(key)] = down;
}
void ReleaseAllKeys() {
    gKeys[0] = gKeys[1] = gKeys[2] = false;
}

// An installed lookup replaces the desktop search completely, even when it returns nullopt.
std::optional<std::string> DefaultBrowserCommand() {
    if (browserLookup())
        return browserLookup()();
    return DesktopBrowserCommand();
}

void SetBrowserLookup(BrowserLookup lookup) {
    browserLookup() = std::move(lookup);
}

// The request is recorded before anything else happens, so tests see it whether it was launched,
// handed to the recorder or failed. When launching is on, the recorder is not consulted.
int ShellOpen(const std::string& program, const std::string& argument) {
    shellRequests().push_back(program + " " + argument);
    if (gLaunch)
        return Launch(program, argument);
    if (shellRecorder())
        return shellRecorder()(program, argument);
    return 42;
}

void EnableShellLaunch(bool enable) {
    gLaunch = enable;
}
const std::vector<std::string>& ShellRequests() {
    return shellRequests();
}
void ClearShellRequests() {
    shellRequests().clear();
}
void SetShellRecorder(ShellRecorder recorder) {
    shellRecorder() = std::move(recorder);
}

namespace {
std::mutex gStatusMutex;
std::string gStatusShown; // empty: no line on the screen
} // namespace

// "\r" returns to the first column and ESC[K erases to the end of the line, so the new text
// overwrites the old in place. No newline is written, which keeps the line free for the next
// rewrite. The mutex stops writers on different threads from interleaving.
void ShowStatusLine(const std::string& text) {
    std::lock_guard<std::mutex> lock(gStatusMutex);
    if (text == gStatusShown)
        return;
    std::fprintf(stderr, "\r\033[K%s", text.c_str());
    std::fflush(stderr);
    gStatusShown = text;
}

// Writes only when a line is shown, so it can be called before every other standard-error write at
// no cost when no status line is up.
void ClearStatusLine() {
    std::lock_guard<std::mutex> lock(gStatusMutex);
    if (gStatusShown.empty())
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    gStatusShown.clear();
}

} // namespace platform
