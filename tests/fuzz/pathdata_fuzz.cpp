// A libFuzzer target for the path-data reader (the "d" attribute): any text
// either gives an error pointing into it, or subpaths whose written form
// reads back and writes the same text again. Text the check on reading
// finds plain reads without fault into the path that check foretold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/svg/path_data.hpp"

namespace {

using hostapp::svg::Subpath;

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "pathdata_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// What the document writer writes: finite values within the coordinate
// limit (anything else is refused before it reaches the path writer).
bool Writable(const std::vector<Subpath>& paths) {
    auto ok = [](VtgPoint p) {
        return std::fabs(p.x) <= hostapp::svg::kMaxCoordinate &&
               std::fabs(p.y) <= hostapp::svg::kMaxCoordinate;
    };
    for (const Subpath& sp : paths)
        for (const PathSegment& s : sp.segments)
            if (!ok(s.anchor) || !ok(s.in) || !ok(s.out))
                return false;
    return true;
}

std::string Write(const std::vector<Subpath>& paths) {
    std::string d;
    for (const Subpath& sp : paths) {
        if (!d.empty())
            d.push_back(' ');
        hostapp::svg::AppendPathData(d, sp.segments, sp.closed);
    }
    return d;
}

// What ScanPlainPathData foretold of `d` must be what ParsePathData makes.
void CheckPlain(const std::string& d, bool parsed, const std::vector<Subpath>& paths) {
    hostapp::svg::PlainPathData plain;
    if (!hostapp::svg::ScanPlainPathData(d, plain))
        return;
    if (!parsed)
        Fault("plain path data does not read", d);
    if (paths.size() != 1 || paths[0].segments.size() != plain.segments ||
        paths[0].closed != plain.closed)
        Fault("plain path data reads as another path than foretold", d);
    for (const PathSegment& s : paths[0].segments)
        for (VtgPoint p : {s.anchor, s.in, s.out})
            if (!(std::fabs(p.x) <= plain.bound && std::fabs(p.y) <= plain.bound))
                Fault("plain path data reads beyond its bound", d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string d(reinterpret_cast<const char*>(data), size);
    std::vector<Subpath> paths;
    hostapp::svg::PathDataError error;
    const bool parsed = hostapp::svg::ParsePathData(d, paths, error);
    CheckPlain(d, parsed, paths);
    if (!parsed) {
        if (error.offset > d.size() || error.reason.empty())
            Fault("a refused path gave no place or reason", error.reason);
        return 0;
    }
    for (const Subpath& sp : paths)
        if (sp.segments.empty())
            Fault("a subpath without segments", d);
    if (!Writable(paths))
        return 0;
    const std::string written = Write(paths);
    std::vector<Subpath> back;
    if (!hostapp::svg::ParsePathData(written, back, error))
        Fault("written path data does not read back", error.reason + "\n" + written);
    if (back.size() != paths.size())
        Fault("written path data reads back as another number of subpaths", written);
    const std::string again = Write(back);
    if (again != written)
        Fault("path data writes differently once read back", written + "\n----\n" + again);
    return 0;
}
