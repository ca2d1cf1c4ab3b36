// A libFuzzer target for the script reader of `vertigon run`: the input is a
// script run against a fresh host with the plug-in started. It either runs
// or stops at a line with one "fuzz:LINE: reason" error, never a crash.
// Commands naming files (open, save, picture, actions save|load) are kept
// only for plain names, which are files of the target's private folder
// (two sample drawings, a.svg and b.svg, and what a script saved: removed
// before each script); "answer folder" is left out for the same reason,
// quit and send (the host's life, raw messages) too, since a shut-down
// plug-in leaves nothing further to explore.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.hpp"
#include "fuzz_host.hpp"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "script_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Larger scripts only make the run slower, not the search wider.
constexpr size_t kMaxInput = 4096;
constexpr size_t kMaxLines = 64;

const char* const kSamples[][2] = {
    {"a.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:vtg="urn:vertigon:host" viewBox="0 0 360 360">
<g vtg:layer="Layer 1"><path id="star" d="M180 68 L150 147 L66 151 L132 203 L109 285 L180 238 L251 285 L228 203 L294 151 L209 147 Z" fill="#ff9e2e" stroke="#8c330d" stroke-width="3"/>
<circle id="ball" cx="60" cy="60" r="30" fill="#3a86ff"/></g></svg>
)"},
    {"b.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:vtg="urn:vertigon:host" viewBox="0 0 200 100">
<g vtg:layer="Layer 1"><g id="pair"><rect id="r1" x="10" y="10" width="60" height="40" fill="red"/>
<rect id="r2" x="90" y="30" width="50" height="50" fill="none" stroke="black"/></g>
<text id="t" x="20" y="90" font-size="20">Ab</text></g></svg>
)"},
};

// A file name that stays in the private folder: no folder part, not
// standard input or output.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "-" && name != "." && name != ".." &&
           name.find('/') == std::string::npos;
}

bool LeftOut(const std::vector<std::string>& w) {
    if (w.empty())
        return false;
    const std::string& c = w[0];
    if (c == "open" || c == "save")
        return w.size() == 2 && !PlainName(w[1]);
    if (c == "picture")
        return w.size() == 3 && !PlainName(w[2]);
    if (c == "actions" && w.size() == 3 && (w[1] == "save" || w[1] == "load"))
        return !PlainName(w[2]);
    return c == "quit" || c == "send" || (c == "answer" && w.size() > 1 && w[1] == "folder");
}

// The private folder as every script finds it: the samples, no other file.
void ResetFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::current_path(), ec))
        if (entry.is_regular_file(ec))
            fs::remove(entry.path(), ec);
    for (const auto& [name, text] : kSamples)
        std::ofstream(name, std::ios::binary) << text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput)
        return 0;
    vtgfuzz::UsePrivateProfile();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Every line is read here as the runner reads it; a left-out command
    // becomes an empty line, so that line numbers stay.
    std::istringstream in(text);
    std::string line, script;
    size_t lines = 0;
    while (std::getline(in, line)) {
        if (++lines > kMaxLines)
            return 0;
        std::vector<std::string> words;
        std::string reason;
        if (!app::SplitWords(line, words, reason)) {
            if (reason.empty())
                Fault("a line that does not split gave no reason", line);
        } else if (LeftOut(words)) {
            line.clear();
        }
        script += line + "\n";
    }
    ResetFolder();
    hostapp::Host host;
    vtgfuzz::StartPlugin(host);
    app::ScriptRunner runner(host, "fuzz");
    std::istringstream run(script);
    if (!runner.run(run)) {
        const std::string& error = runner.error();
        if (!error.starts_with("fuzz:") || error.find('\n') != std::string::npos)
            Fault("a failed script gave no one-line error", error);
    }
    if (host.started())
        host.shutdown();
    return 0;
}
