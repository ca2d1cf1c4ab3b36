// path_data.hpp - the SVG path grammar: parsing the "d" attribute into
// subpaths of PathSegments (quadratics and arcs become cubics), and writing
// a path back as absolute M, L, C and Z commands, one L or C per piece.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/vtg_path_suite.h"

namespace hostapp::svg {

struct Subpath {
    std::vector<PathSegment> segments;
    bool closed = false;
};

struct PathDataError {
    size_t offset = 0; // character of "d" where the fault lies
    std::string reason;
};

// Numbers whose magnitude exceeds this are refused as absurd.
constexpr double kMaxCoordinate = 1e9;

// The most segments one "d" may make (all its subpaths together): more is
// refused while parsing, before it takes the memory.
constexpr size_t kMaxPathDataSegments = 4000000;

// Parses `d` (in SVG user space, no transform applied). Corner flags follow
// SmoothCorner. Returns false with `error` filled on a broken string.
bool ParsePathData(std::string_view d, std::vector<Subpath>& out, PathDataError& error);

// What checking plain path data tells without reading its numbers.
struct PlainPathData {
    size_t segments = 0; // as many as ParsePathData makes
    bool closed = false;
    // No point ParsePathData makes (the handles S reflects included)
    // lies further than this from the origin on either axis.
    double bound = 0;
};

// Whether `d` is plain path data: a single subpath of M, L, H, V, C, S and
// Q commands that Z ends, if anything does, of at most kVtgMaxSegments
// segments; numbers of at most 19 characters, fewer than ten before the
// point and no exponent, apart by blanks, a comma between them or a
// command. ParsePathData reads plain data without fault. False tells
// nothing: much that is not plain is still good path data, which only
// ParsePathData decides.
bool ScanPlainPathData(std::string_view d, PlainPathData& out);

// The corner flag a reader gives a segment: 0 when both handles are out and
// point in opposite directions (a smooth point), else 1.
int32_t SmoothCorner(const PathSegment& s);

// Appends a number with at most 6 decimals and no trailing zeros ("-0"
// becomes "0"). A value that is not finite is written as 0: the document
// writer refuses such values before they get here.
void AppendNumber(std::string& out, double v, int decimals = 6);
std::string FormatNumber(double v, int decimals = 6);

// As many decimals as reading the number back to the same double takes.
constexpr int kShortest = -1;
// Appends a number in its shortest form that reads back to the same double
// ("-0" becomes "0", not finite becomes 0).
inline void AppendShortest(std::string& out, double v) {
    AppendNumber(out, v, kShortest);
}
inline std::string FormatShortest(double v) {
    return FormatNumber(v, kShortest);
}

// Where long path data goes while it is written: `take` gets the text made
// so far whenever it has grown past `at` bytes, and empties it.
struct PathDataSpill {
    size_t at = 0;
    std::function<void(std::string& text)> take;
};

// Appends one subpath as "M x y C ... L ... [Z]" (coordinates already in SVG
// space), a straight piece as L, numbers with at most `decimals` decimals
// (kShortest: exact).
void AppendPathData(std::string& out, const std::vector<PathSegment>& segments, bool closed,
                    int decimals = 6, const PathDataSpill* spill = nullptr);

} // namespace hostapp::svg
