// fractalize_effect.hpp - the Fractalize geometry: the generator figures,
// the cutting of a path into pieces and the substitution of a generator for
// every piece, level after level. Shared by the effect and the filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/host_array.hpp"
#include "host/api/vtg_base.h"
#include "host/api/vtg_bezier_suite.h"
#include "host/api/vtg_path_suite.h"
#include "params/effect_params.hpp"

namespace vtg {

inline constexpr int kGeneratorCount = 14;
// The generators' names, in list order (value = position + 1).
extern const char* const kGeneratorNames[kGeneratorCount];
// Whether mirroring left to right changes generator `value` (1 .. 14).
bool GeneratorAsymmetric(uint32_t value);

// The generator of the record: its figure read from its text form, mirrored
// (reverseV, asymmetric figures only) and scaled vertically by
// +-genHeight/100 about its first point, written into `out` (null: only
// counted). Returns the segment count. Values outside 1 .. 14 read as 1.
int ReadGenerator(const FractalizeParams& p, PathSegment* out);
// The reader of one figure in the host's text artwork form ("m", "l"/"L",
// "c"/"C", "v"/"V", "y"/"Y", text in parentheses skipped, "%EOF" ends it),
// into `out` or, when it is null, only counting.
int ReadGeneratorText(const char* text, PathSegment* out);

// One piece record: its start segment and whether the generator is applied
// to the piece that starts here.
struct PieceRecord {
    PathSegment segment;
    int32_t generator;
};

// The cubic operations the cutting uses; the host's Bezier suite by default.
struct BezierOps {
    ErrorCode (*length)(const VtgBezier*, double flatness, double* length);
    ErrorCode (*parameterAtLength)(const VtgBezier*, double length, double flatness, double* t);
    ErrorCode (*divide)(const VtgBezier*, double t, VtgBezier* left, VtgBezier* right);
};
BezierOps HostBezierOps();

// The piece size in points: 72/density, at least 0.5; 7200 when the density
// is below 0.01 or not a number.
double FractalizeStep(const FractalizeParams& p);
// The unevenness amplitude: step * uneven/100 when uneven_f is set, else 0.
double FractalizeUnevenness(const FractalizeParams& p);

// The working arrays of one run, named host blocks kept from path to path:
// "genSegs" the generator, "fracSegs" the 32 000 piece records a path is cut
// into, "newSegs" the records of a pass.
class FractalWork {
public:
    FractalWork();
    // Reads the record's generator into "genSegs" and takes "fracSegs".
    ErrorCode Prepare(const FractalizeParams& p);

private:
    friend ErrorCode FractalizeSegments(const FractalizeParams&, const BezierOps&, FractalWork&,
                                        const PathSegment*, int, bool,
                                        std::span<const PathSegment>*);
    friend ErrorCode FractalizePath(const FractalizeParams&, FractalWork&, ArtHandle);

    HostArray<PathSegment> genSegs_;
    int generatorCount_ = 0;
    HostArray<PieceRecord> fracSegs_;
    HostArray<PieceRecord> newSegs_;
    std::vector<PathSegment> source_; // the path read
    std::vector<PathSegment> result_; // the path to write
};

// Cuts a path into piece records (record 0 is its first anchor) in
// `records`, which holds 32 000. None for fewer than 2 segments or when the
// records would not fit. With a non-zero unevenness every record moves by a
// random amount.
ErrorCode DividePath(const FractalizeParams& p, const BezierOps& ops, const PathSegment* segments,
                     int count, bool closed, PieceRecord* records, std::size_t* recordCount);

// The fractal form of one path's segments: kNoErr with `result` set (empty:
// leave the path unchanged; it lives in `work` until the next path), or
// kTooManySegments when the result would exceed 31 999 segments.
ErrorCode FractalizeSegments(const FractalizeParams& p, const BezierOps& ops, FractalWork& work,
                             const PathSegment* segments, int count, bool closed,
                             std::span<const PathSegment>* result);

// Reads, fractalizes and writes one path.
ErrorCode FractalizePath(const FractalizeParams& p, FractalWork& work, ArtHandle path);
// Every path below `art`, with working arrays of its own; any error (also
// "SEGM") ends the walk.
ErrorCode FractalizeArt(const FractalizeParams& p, ArtHandle art);

} // namespace vtg
