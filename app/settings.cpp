/*
 * Decides where the plug-in finds its settings by setting environment variables before it runs.
 * UseUserProfile points USERPROFILE at the user's profile folder, creating that folder and moving
 * an older settings folder from HOME into it once. PrivateProfile::open instead makes a fresh
 * temporary folder and points USERPROFILE and XDG_CONFIG_HOME at it, and the destructor deletes
 * that folder and everything in it. With a preset name, open copies the user's settings folder
 * into the private one and rewrites the feature's preset file so the named record replaces its
 * "Last Setting" record. FeaturePresetFile reads a listing to find the preset file name that open
 * expects as presetFile.
 */
#include "app/settings.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/file_write.hpp"
#include "platform/system.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

// The folder the plug-in keeps its preset files in, under a profile.
constexpr const char* kSettingsFolder = "VERTiGON6 User Settings";

// An unset variable reads as empty text, which callers treat as absent.
std::string Env(const char* name) {
    return platform::GetEnvironment(name).value_or("");
}

// A folder for the private profile: memory-backed when the system offers
// one (the first use's seeding flushes 37 files to the disk otherwise).
std::string TemporaryBase() {
    // Tries the candidates in order and returns the first that is an existing, writable directory;
    // empty variables are skipped. When none qualifies, "." is used.
    for (const std::string& base :
         {Env("XDG_RUNTIME_DIR"), std::string("/dev/shm"), Env("TMPDIR"), std::string("/tmp")}) {
        std::error_code ec;
        if (!base.empty() && fs::is_directory(base, ec) && ::access(base.c_str(), W_OK) == 0)
            return base;
    }
    return ".";
}

// Reads the whole file as bytes; a file that cannot be opened gives empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records of a preset file start at "$" TAB at a line's start; the
// second is "Last Setting".
std::vector<std::size_t> RecordStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    // A "$\t" counts only at the start of the text or right after a newline, and the search
    // resumes two past each hit. For example, "$\tA\n$\tLast Setting\n" gives the starts {0, 4}.
    for (std::size_t at = text.find("$\t"); at != std::string::npos; at = text.find("$\t", at + 2))
        if (at == 0 || text[at - 1] == '\n')
            starts.push_back(at);
    return starts;
}

std::string RecordName(const std::string& text, std::size_t start) {
    // The name runs from after "$\t" to the first CR or LF. For the text above, start 0 finds end
    // 3, so the name is text.substr(2, 1), which is "A".
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
}

// Makes the record named `preset` the file's "Last Setting"; false when the
// file holds no such record.
bool PromotePreset(std::string& text, const std::string& preset) {
    const std::vector<std::size_t> starts = RecordStarts(text);
    // end(i) is where record i stops: the start of the next record, or the end of the text for the
    // last record.
    auto end = [&](std::size_t i) { return i + 1 < starts.size() ? starts[i + 1] : text.size(); };
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (RecordName(text, starts[i]) != preset)
            continue;
        // The preset already is record 1, or there is no second record to replace; either way
        // nothing changes.
        if (i == 1 || starts.size() < 2)
            return true; // "Last Setting" itself
        // Copies the record and renames it in its header to "Last Setting", then puts the copy in
        // place of record 1. The original named record stays where it was. The copy is taken
        // first, so it works whether the record lies before or after record 1. For example, with
        // starts {0,4,20} and the match at index 2, text[20..end) is copied and replaces
        // text[4..20).
        std::string record = text.substr(starts[i], end(i) - starts[i]);
        record.replace(2, preset.size(), "Last Setting");
        text.replace(starts[1], end(1) - starts[1], record);
        return true;
    }
    return false;
}

} // namespace

std::string UseUserProfile(bool quiet) {
    // An existing USERPROFILE is left as it is, and the function reports success without doing
    // anything.
    if (!Env("USERPROFILE").empty())
        return {};
    // Without any folder to stand for the profile nothing is guessed: the
    // plug-in reports that it has none when it needs its settings.
    const std::optional<std::string> folder = platform::UserProfileFolder();
    if (!folder)
        return {};
    const fs::path profile = *folder;
    std::error_code ec;
    // create_directories also succeeds when the folder already exists; only a real failure sets
    // ec.
    fs::create_directories(profile, ec);
    if (ec)
        return profile.string() + ": cannot create the settings folder: " + ec.message();
    const std::string home = Env("HOME");
    const fs::path old = fs::path(home) / kSettingsFolder;
    const fs::path now = profile / kSettingsFolder;
    // The folder is moved only when HOME is set, the old folder exists and the new one does not,
    // so two settings folders are never merged. A failed rename leaves the settings where they
    // were and prints nothing.
    if (!home.empty() && fs::is_directory(old, ec) && !fs::exists(now, ec)) {
        fs::rename(old, now, ec);
        if (!ec && !quiet)
            std::fprintf(stderr, "vertigon: moved your settings from %s to %s\n", old.c_str(),
                         now.c_str());
    }
    ::setenv("USERPROFILE", profile.c_str(), 1);
    return {};
}

std::string PrivateProfile::open(const std::string& feature, const std::string& presetFile,
                                 const std::string& preset) {
    // The user's folder is read before open changes USERPROFILE further down.
    const std::string user = platform::UserProfileFolder().value_or("");
    std::string pattern = TemporaryBase() + "/vertigon-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a mutable, NUL-terminated buffer, not the
    // string's const data.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        return "cannot make a private settings folder in " + TemporaryBase();
    // folder_ is set as soon as the folder exists, so the destructor removes it even when a later
    // step of open fails.
    folder_ = name.data();

    if (!preset.empty()) {
        if (user.empty())
            return "--preset: there are no saved settings: none of USERPROFILE, XDG_DATA_HOME "
                   "and HOME names a folder";
        const fs::path from = fs::path(user) / kSettingsFolder;
        const fs::path to = fs::path(folder_) / kSettingsFolder;
        std::error_code ec;
        if (!fs::is_directory(from, ec))
            return "--preset: there are no saved settings in " + from.string();
        // Copies the user's whole settings folder, so presets of every feature are present, not
        // only those of this feature.
        fs::copy(from, to, fs::copy_options::recursive, ec);
        if (ec)
            return "--preset: cannot copy the settings of " + from.string() + ": " + ec.message();
        // The file of the feature; a pattern (one file per variant) is
        // looked up in every file that matches it.
        std::vector<fs::path> candidates;
        // "<variant>" is 9 characters long, which is where the 9s come from. A file matches when
        // it is longer than the pattern without the hole, begins with the text before the hole and
        // ends with the text after it. For example, "A_<variant>.txt" matches "A_Circle.txt" but
        // not "A_.txt" (6 is not more than 15 − 9).
        const std::size_t hole = presetFile.find("<variant>");
        for (const auto& entry : fs::directory_iterator(to, ec)) {
            const std::string file = entry.path().filename().string();
            const bool matches = hole == std::string::npos
                                     ? file == presetFile
                                     : file.size() > presetFile.size() - 9 &&
                                           file.starts_with(presetFile.substr(0, hole)) &&
                                           file.ends_with(presetFile.substr(hole + 9));
            if (matches)
                candidates.push_back(entry.path());
        }
        bool found = false;
        // The first candidate, in directory order, that holds the preset is rewritten; no other
        // file is touched.
        for (const fs::path& file : candidates) {
            std::string text = ReadFile(file);
            if (!PromotePreset(text, preset))
                continue;
            if (std::string why = platform::WriteWholeFile(file.string(), text); !why.empty())
                return why;
            found = true;
            break;
        }
        if (!found)
            return "--preset: " + feature + " has no preset \"" + preset + "\" in " + from.string();
    }
    ::setenv("USERPROFILE", folder_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    return {};
}

PrivateProfile::~PrivateProfile() {
    // A profile that was never opened, or failed before mkdtemp, has no folder to remove. Errors
    // while removing are dropped through ec.
    if (folder_.empty())
        return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

std::string FeaturePresetFile(const std::string& listing, const std::string& feature) {
    const std::string text = ReadFile(listing);
    const std::string head = feature + "  ";
    // The feature's line is one that begins with the feature followed by two spaces, either at the
    // very start of the text (rfind at 0) or after a newline.
    std::size_t at = text.rfind(head, 0) == 0 ? 0 : text.find("\n" + head);
    if (at == std::string::npos)
        return {};
    // at + 1 skips the newline the match may start with, so the search finds the end of the
    // feature's own line.
    const std::size_t line = text.find('\n', at + 1);
    const std::string first = text.substr(at, line == std::string::npos ? line : line - at);
    const std::size_t key = first.find("preset file \"");
    if (key == std::string::npos)
        return {};
    // 13 is the length of `preset file "`. The name runs to the next quote; for example, `Circle
    // preset file "X.txt"` gives X.txt.
    const std::size_t start = key + 13;
    return first.substr(start, first.find('"', start) - start);
}

} // namespace app
