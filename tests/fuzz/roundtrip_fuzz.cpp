// A libFuzzer target for a whole command: the first byte of the input
// chooses a feature, the rest is an SVG document. Read as `vertigon apply`
// reads it, the feature applied through the program's own path with a small
// parameter set, written, read again and written again: the apply either
// fails with one line, or the saved text reads back and saves the same (a
// save may be refused with one line when a result leaves the coordinate
// range a file holds). Reading again is what opening a file does: the
// plug-in is told and the live effects' results are made from their sources.
// A live object made again from its source as saved (numbers rounded to
// the written decimals) may differ in the last decimals, so the first
// reopening must succeed and the next one give exactly the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/effects_app.hpp"
#include "app/live_app.hpp"
#include "fuzz_host.hpp"
#include "host/effects/live_effects.hpp"
#include "host/svg/svg.hpp"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "roundtrip_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

struct Feature {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings; // few copies, steps, levels
};

const Feature kFeatures[] = {
    {"live-circle", {{"copies", "3"}}},
    {"live-border", {{"stepMode", "3"}, {"stepCount", "2"}}},
    {"live-galaxy", {{"arms", "2"}, {"elements", "2"}}},
    {"live-explosion", {{"pieces", "3"}}},
    {"live-cutout", {{"steps", "2"}}},
    {"live-shadow", {}},
    {"live-emboss", {{"steps", "2"}}},
    {"live-generation", {{"count", "2"}}},
    {"live-reflections", {{"axisStyle", "0"}}},
    {"live-3dpath", {}},
    {"live-neon", {{"trackCount", "2"}}},
    {"live-frame", {{"hCount", "1"}, {"vCount", "1"}}},
    {"live-tiling", {{"columns", "2"}, {"rows", "2"}}},
    {"live-trail", {{"steps", "2"}}},
    {"effect-multiwave", {}},
    {"effect-warp", {}},
    {"effect-lens", {}},
    {"effect-fractalize", {{"level", "1"}}},
    {"filter-fractalize", {{"level", "1"}}},
};

// Larger documents only make the run slower, not the search wider.
constexpr size_t kMaxInput = 16384;

hostapp::Host& SharedHost() {
    static hostapp::Host* host = [] {
        vtgfuzz::UsePrivateProfile();
        auto* h = new hostapp::Host;
        vtgfuzz::StartPlugin(*h);
        return h;
    }();
    return *host;
}

void Close(hostapp::Host& host, hostapp::doc::Document* d) {
    if (d == nullptr)
        return;
    host.docs().close(d);
    host.notify(kNotifyDocumentClosed, nullptr);
}

bool OneLine(const std::string& s) {
    return !s.empty() && s.find('\n') == std::string::npos;
}

// Opens a saved text as the program opens a file and saves it again.
std::string Reopen(hostapp::Host& host, const std::string& saved, const std::string& name) {
    hostapp::doc::Document* back = nullptr;
    hostapp::svg::SvgError error;
    if (!hostapp::svg::ReadSvgText(host.docs(), saved, "saved.svg", back, error))
        Fault("the document saved after the apply does not read back",
              name + ": " + error.message + "\n" + saved);
    if (ErrorCode err = host.notify(kNotifyDocumentOpened, nullptr))
        Fault("the plug-in failed on opening the saved document", std::to_string(err));
    if (ErrorCode err = hostapp::effects::RenderDocument(host, *back))
        Fault("the effects of the saved document fail once reopened",
              name + ": " + std::to_string(err) + "\n" + saved);
    std::string again;
    if (!hostapp::svg::WriteSvgText(*back, again, error))
        Fault("the reopened document cannot be saved", name + ": " + error.message);
    Close(host, back);
    return again;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInput)
        return 0;
    hostapp::Host& host = SharedHost();
    const Feature& feature = kFeatures[data[0] % std::size(kFeatures)];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    hostapp::doc::Document* d = nullptr;
    hostapp::svg::SvgError error;
    if (!hostapp::svg::ReadSvgText(host.docs(), text, "fuzz.svg", d, error)) {
        if (!OneLine(error.message))
            Fault("a failed read gave no one-line error", error.message);
        return 0;
    }
    app::CommandOptions options;
    options.settings = feature.settings;
    const std::string name = feature.name;
    const std::string why = name.starts_with("live-")
                                ? app::ApplyLiveToDocument(host, *d, name, options, "fuzz.svg")
                                : app::ApplyToDocument(host, *d, name, options, "fuzz.svg");
    if (!why.empty()) {
        if (!OneLine(why) || !why.starts_with("apply: "))
            Fault("a failed apply gave no one-line error", why);
        Close(host, d);
        return 0;
    }
    std::string saved;
    if (!hostapp::svg::WriteSvgText(*d, saved, error)) {
        if (!OneLine(error.message) || !error.message.starts_with("cannot save: "))
            Fault("a refused save gave no one-line error", error.message);
        Close(host, d);
        return 0;
    }
    Close(host, d);
    const std::string reopened = Reopen(host, saved, name);
    if (const std::string again = Reopen(host, reopened, name); again != reopened)
        Fault("the saved document saves differently once reopened twice",
              name + "\n" + reopened + "\n----\n" + again);
    return 0;
}
