/*
 * Turns each path of the art into a fractal. The path is cut into pieces about 72/density points
 * long, and each piece marked for replacement is replaced by the chosen generator figure, scaled
 * and turned onto it; this repeats once per level. FractalizeArt prepares one FractalWork, holding
 * the generator's segments and the record arrays. It then runs FractalizePath on the paths that
 * ForEachEffectPath visits, which reads the host path, calls FractalizeSegments (DividePath, then
 * the level passes) and writes the result back. The passes alternate between two record arrays,
 * and an overflow either leaves the path as it was or ends with kTooManySegments.
 */
#include "effects/fractalize/fractalize_effect.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "core/error_codes.hpp"
#include "core/suite_set.hpp"
#include "geometry/effect_walk.hpp"

namespace vtg {
namespace {

// Flatness tolerance handed to the host's length and parameter-at-length calls.
constexpr double kFlatness = 0.001;
// Records of the working array, and the most a written path may hold.
constexpr std::size_t kRecordCapacity = 32000;
// Limit checked after division and against the estimate; 31999 also fits the int16_t segment count
// that FractalizePath writes back.
constexpr std::size_t kMaxRecords = 31999;

// The figures on a 100-point chord from (0, 0) to (100, 0), y up; an
// upper-case operator marks a corner anchor.
const char* const kGeneratorText[kGeneratorCount] = {
    "0 0 m\n50 50 L\n100 0 L\nS\n%EOF",
    "0 0 m\n75 43.3 L\n100 0 L\nS\n%EOF",
    "0 0 m\n100 50 L\n100 0 L\nS\n%EOF",
    "0 0 m\n50 86.6 L\n100 0 L\nS\n%EOF",
    "0 0 m\n25 43.3 L\n50 0 L\n100 0 L\nS\n%EOF",
    "0 0 m\n33.33 0 L\n50 28.87 L\n66.67 0 L\n100 0 L\nS\n%EOF",
    "0 0 m\n25 43.3 L\n75 43.3 L\n100 0 L\nS\n%EOF",
    "0 0 m\n16.67 28.87 L\n50 28.87 L\n66.67 0 L\n100 0 L\nS\n%EOF",
    "0 0 m\n25 0 L\n37.5 21.65 L\n62.5 21.65 L\n75 0 L\n100 0 L\nS\n%EOF",
    "0 0 m\n0 100 L\n100 100 L\n100 0 L\nS\n%EOF",
    "0 0 m\n0 50 L\n50 50 L\n50 0 L\n100 0 L\nS\n%EOF",
    "0 0 m\n33.33 0 L\n33.33 33.33 L\n66.67 33.33 L\n66.67 0 L\n100 0 L\nS\n%EOF",
    "0 0 m\n50 0 L\n25 43.3 L\n75 43.3 L\n50 0 L\n100 0 L\nS\n%EOF",
    "0 0 m\n0 27.61 22.39 50 50 50 c\n77.61 50 100 27.61 100 0 c\nS\n%EOF",
};

// One entry per kGeneratorText figure, marking those that reverseV mirrors; the figures marked
// false are left-right symmetric, so mirroring them would give the same shape.
const bool kAsymmetric[kGeneratorCount] = {false, true,  true,  false, true,  false, false,
                                           true,  false, false, true,  false, false, false};

// A segment whose handles both sit on its anchor, that is, a straight-line point; `corner` carries
// the corner flag that upper-case operators ask for.
PathSegment Corner(VtgPoint p, bool corner) {
    PathSegment s{};
    s.anchor = s.in = s.out = p;
    s.corner = corner ? 1 : 0;
    return s;
}

// A fresh random number in [0, 1) from the host's seeded generator.
double Random() {
    double r = 0;
    // Gives 0.5 when the math suite is missing or fails, which makes Jitter's offset zero.
    if (sMath == nullptr || sMath->RandomUniform(&r) != kNoErr)
        return 0.5;
    return r;
}

// Moves the anchor and both handles by one random offset, each axis within ±u/2, so the handles
// keep their place relative to the anchor; with u 3.6 the anchor moves at most 1.8 points in x and
// in y.
void Jitter(PathSegment& s, double u) {
    const double dx = (Random() - 0.5) * u;
    const double dy = (Random() - 0.5) * u;
    for (VtgPoint* p : {&s.anchor, &s.in, &s.out}) {
        p->x += dx;
        p->y += dy;
    }
}

// The cubic from a's anchor to b's anchor through a's out handle and b's in handle.
VtgBezier Piece(const PathSegment& a, const PathSegment& b) {
    return {a.anchor, a.out, b.in, b.anchor};
}

// The control polygon's length, an upper bound on the curve's length, used to skip measuring
// exactly.
double PolygonLength(const VtgBezier& b) {
    return std::hypot(b.p1.x - b.p0.x, b.p1.y - b.p0.y) +
           std::hypot(b.p2.x - b.p1.x, b.p2.y - b.p1.y) +
           std::hypot(b.p3.x - b.p2.x, b.p3.y - b.p2.y);
}

// HostLength, HostParameter and HostDivide adapt the host Bezier suite to BezierOps, through which
// DividePath and FractalizeSegments reach it.
ErrorCode HostLength(const VtgBezier* b, double f, double* l) {
    return sBezier->Length(b, f, l);
}
ErrorCode HostParameter(const VtgBezier* b, double l, double f, double* t) {
    return sBezier->ParameterAtLength(b, l, f, t);
}
ErrorCode HostDivide(const VtgBezier* b, double t, VtgBezier* l, VtgBezier* r) {
    return sBezier->Divide(b, t, l, r);
}

// Records written into a fixed array; the caller checks the room first.
struct Records {
    PieceRecord* items;
    // Points at the caller's count, so every push_back and clear keeps DividePath's recordCount
    // current.
    std::size_t* count;

    std::size_t size() const { return *count; }
    PieceRecord& operator[](std::size_t i) const { return items[i]; }
    PieceRecord& back() const { return items[*count - 1]; }
    // No bound check here; each caller compares size() with kRecordCapacity before pushing.
    void push_back(const PieceRecord& r) const { items[(*count)++] = r; }
    void clear() const { *count = 0; }
};

} // namespace

// Display names in the order of kGeneratorText, generator value 1 being the first entry.
const char* const kGeneratorNames[kGeneratorCount] = {
    "直角二等辺三角形", "直角三角形１", "直角三角形２", "正三角形１", "正三角形２",
    "正三角形３",       "台形１",       "台形２",       "台形３",     "正方形１",
    "正方形２",         "正方形３",     "逆正三角形",   "半円",
};

// Generator values are 1-based; 0 or anything past kGeneratorCount counts as symmetric.
bool GeneratorAsymmetric(uint32_t value) {
    return value >= 1 && value <= kGeneratorCount && kAsymmetric[value - 1];
}

BezierOps HostBezierOps() {
    return {&HostLength, &HostParameter, &HostDivide};
}

// Numbers pile up until an operator word, which uses the last ones and clears the pile, known or
// not. m and l add a point; c sets the previous out handle and the new in handle, v only the new
// in handle, y only the previous out handle. c, v or y before any point only drop their numbers.
// Reading stops at "%EOF" or at the end of the text.
int ReadGeneratorText(const char* text, PathSegment* out) {
    // With no array the same reading only counts the segments.
    int count = 0;
    PathSegment scratch{};
    auto add = [&](const PathSegment& s) -> PathSegment& {
        // Without `out`, every segment lands in the one scratch slot, so writes through last()
        // touch nothing else.
        PathSegment& slot = out != nullptr ? out[count] : scratch;
        slot = s;
        ++count;
        return slot;
    };
    auto last = [&]() -> PathSegment& { return out != nullptr ? out[count - 1] : scratch; };
    std::vector<double> numbers;
    const char* p = text;
    while (*p != '\0') {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isspace(c)) {
            ++p;
            continue;
        }
        if (c == '(') { // text: skipped up to its closing parenthesis
            while (*p != '\0' && *p != ')')
                ++p;
            if (*p == ')')
                ++p;
            continue;
        }
        if (c == '%') {
            if (std::strncmp(p, "%EOF", 4) == 0)
                break;
            while (*p != '\0' && *p != '\n')
                ++p;
            continue;
        }
        if (std::isdigit(c) || c == '-' || c == '+' || c == '.') {
            char* end = nullptr;
            numbers.push_back(std::strtod(p, &end));
            // When strtod reads nothing, as for a lone sign or dot, the loop still moves on one
            // character and cannot stall.
            p = end != p ? end : p + 1;
            continue;
        }
        // An operator: a word of letters.
        std::string word;
        while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p)))
            word += *p++;
        // For "L", corner is true and op is 'l', so the point becomes a corner anchor.
        const bool corner = std::isupper(static_cast<unsigned char>(word[0])) != 0;
        const char op = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
        const std::size_t n = numbers.size();
        if (word.size() == 1 && (op == 'm' || op == 'l') && n >= 2) {
            add(Corner({numbers[n - 2], numbers[n - 1]}, corner));
        } else if (word.size() == 1 && op == 'c' && n >= 6 && count > 0) {
            last().out = {numbers[n - 6], numbers[n - 5]};
            add(Corner({numbers[n - 2], numbers[n - 1]}, corner)).in = {numbers[n - 4],
                                                                        numbers[n - 3]};
        } else if (word.size() == 1 && op == 'v' && n >= 4 && count > 0) {
            add(Corner({numbers[n - 2], numbers[n - 1]}, corner)).in = {numbers[n - 4],
                                                                        numbers[n - 3]};
        } else if (word.size() == 1 && op == 'y' && n >= 4 && count > 0) {
            last().out = {numbers[n - 4], numbers[n - 3]};
            add(Corner({numbers[n - 2], numbers[n - 1]}, corner));
        }
        numbers.clear();
    }
    return count;
}

// An out-of-range generator falls back to the first figure. With `out` null only the count is
// returned; otherwise the figure is mirrored and scaled as the parameters ask.
int ReadGenerator(const FractalizeParams& p, PathSegment* out) {
    const uint32_t value = p.generator >= 1 && p.generator <= kGeneratorCount ? p.generator : 1;
    const int count = ReadGeneratorText(kGeneratorText[value - 1], out);
    if (out == nullptr || count == 0)
        return count;
    // Taken before reversing, so the mirror axis is the original first anchor's x.
    const VtgPoint first = out[0].anchor;
    if (p.reverseV != 0 && kAsymmetric[value - 1]) {
        // Mirrored about the first point, and run in the other direction.
        std::reverse(out, out + count);
        // Running the figure backwards swaps which handle leads, hence in and out trade places.
        // Generator 2's (0,0) (75,43.3) (100,0) becomes (-100,0) (-75,43.3) (0,0); the chord
        // moves, but FractalizeSegments maps relative to the first and last anchors, so only the
        // peak's place, now 25 from the start, matters.
        for (PathSegment& s : std::span(out, static_cast<std::size_t>(count))) {
            std::swap(s.in, s.out);
            for (VtgPoint* q : {&s.anchor, &s.in, &s.out})
                q->x = 2 * first.x - q->x;
        }
    }
    // Turned upside down first, so that reverseH flips a figure of any
    // height, the default 100 % too.
    const double height = std::isfinite(p.genHeight) ? p.genHeight : 100;
    // Scales y about the first anchor: height 50 with reverseH gives factor -0.5, and (50, 50) on
    // the (0,0) chord goes to (50, -25).
    const double factor = (p.reverseH != 0 ? -1 : 1) * height / 100;
    if (factor != 1) {
        const double y0 = out[0].anchor.y;
        for (PathSegment& s : std::span(out, static_cast<std::size_t>(count)))
            for (VtgPoint* q : {&s.anchor, &s.in, &s.out})
                q->y = y0 + (q->y - y0) * factor;
    }
    return count;
}

FractalWork::FractalWork() : genSegs_("genSegs"), fracSegs_("fracSegs"), newSegs_("newSegs") {}

// The first ReadGenerator call only counts, so genSegs is reserved to that size before the second
// call fills it. fracSegs gets the full record capacity, which the division and the later passes
// use.
ErrorCode FractalWork::Prepare(const FractalizeParams& p) {
    const int count = ReadGenerator(p, nullptr);
    if (ErrorCode err = genSegs_.Reserve(static_cast<std::size_t>(count)))
        return err;
    generatorCount_ = ReadGenerator(p, genSegs_.data());
    return fracSegs_.Reserve(kRecordCapacity);
}

// The piece length in points: density 2 gives 36, density 200 gives 0.36, raised to 0.5; a density
// below 0.01, or NaN, gives 7200.
double FractalizeStep(const FractalizeParams& p) {
    if (!(p.density >= 0.01))
        return 7200;
    return std::max(72 / p.density, 0.5);
}

// The jitter span as a share of the step: density 2 and uneven 10 give 3.6. It is zero when the
// flag is off or uneven is not finite.
double FractalizeUnevenness(const FractalizeParams& p) {
    if (p.uneven_f == 0 || !std::isfinite(p.uneven))
        return 0;
    return FractalizeStep(p) * p.uneven / 100;
}

// Cuts each piece of the path at the step and sets each record's generator flag: 1 when the piece
// starting there will be replaced, 0 when it stays. Any overflow empties the records and still
// returns kNoErr, so the caller sees fewer than two and leaves the path; host errors from length
// and divide are returned.
ErrorCode DividePath(const FractalizeParams& p, const BezierOps& ops, const PathSegment* segments,
                     int count, bool closed, PieceRecord* records, std::size_t* recordCount) {
    *recordCount = 0;
    Records out{records, recordCount};
    if (count < 2 || segments == nullptr)
        return kNoErr;
    const double s = FractalizeStep(p);
    // g is the share of each step given to gaps; f is how far a leading gap shifts the pattern,
    // and it is zero without gaps.
    const double g =
        std::isfinite(p.gapSpaceRatio) ? std::clamp(p.gapSpaceRatio / 100, 0.0, 1.0) : 0;
    const double f =
        g > 0 && std::isfinite(p.shiftGapRatio) ? std::clamp(p.shiftGapRatio / 100, 0.0, 1.0) : 0;
    const bool constant = p.constantSize != 0;
    out.push_back({segments[0], 0});
    // A closed path has one more piece, from the last segment back to the first.
    const int pieces = closed ? count : count - 1;
    struct Part {
        double length;
        int32_t flag;
    };
    std::vector<Part> parts;
    for (int i = 0; i < pieces; ++i) {
        const int j = (i + 1) % count;
        std::size_t cur = out.size() - 1;
        if (cur >= kRecordCapacity - 2) {
            out.clear();
            return kNoErr;
        }
        VtgBezier rest = Piece(out[cur].segment, segments[j]);
        rest.p1 = segments[i].out;
        // A curve is never longer than its control polygon: without gaps,
        // a piece whose polygon is shorter than the step gets no cut, and
        // its exact length is not needed.
        double length = 0;
        if (g > 0 || !(PolygonLength(rest) < s))
            if (ErrorCode err = ops.length(&rest, kFlatness, &length))
                return err;
        const double whole = std::floor(length / s);
        // The cap keeps a huge length from overflowing the long.
        const long n = whole < 1e9 ? static_cast<long>(whole) : 1000000000L;
        parts.clear();
        int32_t restFlag = 0;
        // With constant size there are n cuts a step apart, and the remainder stays unreplaced:
        // length 100 and step 36 give cuts at 36 and 72, with the last 28 flagged 0. Otherwise
        // there are n − 1 equal cuts and every part is replaced: length 100 gives one cut at 50. A
        // piece shorter than a step stays whole, unreplaced with constant size and replaced
        // without it.
        if (!(constant && n == 0)) {
            const long cuts = constant ? n : (n > 0 ? n - 1 : 0);
            const double h = constant ? s : length / static_cast<double>(cuts + 1);
            if (static_cast<std::size_t>(cuts) * (g > 0 ? 2 : 1) > kRecordCapacity) {
                out.clear();
                return kNoErr;
            }
            if (g > 0) {
                // Each step h splits into a gap (flag 0) and a part (flag 1) adding up to h; with
                // g 0.5 and h 50 the gap is 12.5 and the part 37.5. The leftover rest keeps flag
                // 0.
                const double gap = h * g / 2, part = (1 - g / 2) * h;
                if (f > 0)
                    parts.push_back({gap * f, 0});
                parts.push_back({part, 1});
                for (long k = 0; k < cuts; ++k) {
                    parts.push_back({gap, 0});
                    parts.push_back({part, 1});
                }
            } else {
                for (long k = 0; k < cuts; ++k)
                    parts.push_back({h, 1});
                restFlag = constant ? 0 : 1;
            }
        }
        double left = length;
        for (const Part& part : parts) {
            double len = part.length;
            // Without constant size the last part is clipped to what is left; with it, a part that
            // does not fit ends the cutting and the rest stays unflagged.
            if (len > left) {
                if (constant)
                    break;
                len = left;
            }
            double t = 0;
            // If the host cannot find the parameter, the rest stays as one piece.
            if (ops.parameterAtLength(&rest, len, kFlatness, &t) != kNoErr)
                break;
            VtgBezier a{}, b{};
            if (ErrorCode err = ops.divide(&rest, t, &a, &b))
                return err;
            if (out.size() >= kRecordCapacity) {
                out.clear();
                return kNoErr;
            }
            // The current record takes the left half's out handle and this part's flag; the new
            // record takes the left half's end and in handle and the right half's out handle.
            out[cur].segment.out = a.p1;
            out[cur].generator = part.flag;
            PathSegment cut{};
            cut.anchor = a.p3;
            cut.in = a.p2;
            cut.out = b.p1;
            out.push_back({cut, 0});
            cur = out.size() - 1;
            rest = b;
            left -= len;
        }
        out[cur].segment.out = rest.p1;
        out[cur].generator = restFlag;
        // On a closed path the last piece ends at record 0, so its in handle is set instead of
        // adding a duplicate record.
        if (closed && j == 0) {
            out[0].segment.in = rest.p2;
        } else {
            if (out.size() >= kRecordCapacity) {
                out.clear();
                return kNoErr;
            }
            PathSegment end = segments[j];
            end.in = rest.p2;
            out.push_back({end, 0});
        }
    }
    // After the final size check, the jitter moves every record, cut points and original anchors
    // alike.
    if (out.size() >= kMaxRecords) {
        out.clear();
        return kNoErr;
    }
    if (const double u = FractalizeUnevenness(p); u != 0)
        for (PieceRecord& r : std::span(records, out.size()))
            Jitter(r.segment, u);
    return kNoErr;
}

// Divides the path, then runs one pass per level, replacing each flagged piece by the generator
// mapped onto its two anchors. An empty result leaves the path as it was; kTooManySegments means
// the estimate or a pass went past the limit. The result span points into work.result_.
ErrorCode FractalizeSegments(const FractalizeParams& p, const BezierOps& ops, FractalWork& work,
                             const PathSegment* segments, int count, bool closed,
                             std::span<const PathSegment>* result) {
    *result = {};
    // fracSegs first holds the division and then alternates with newSegs, pass after pass.
    PieceRecord* pieces = work.fracSegs_.data();
    std::size_t n = 0;
    if (pieces == nullptr)
        return kOutOfMemoryErr;
    if (ErrorCode err = DividePath(p, ops, segments, count, closed, pieces, &n))
        return err;
    const std::span<const PathSegment> gen(work.genSegs_.data(),
                                           static_cast<std::size_t>(work.generatorCount_));
    // Too few records, or a generator with fewer than two anchors, leaves the path as it was.
    if (n < 2 || n > kMaxRecords || gen.size() < 2)
        return kNoErr;
    // The estimated size: every piece replaced by the generator, level
    // after level.
    const double gcount = static_cast<double>(gen.size());
    // Level 0 runs as 1.
    const uint32_t levels = p.level >= 1 ? p.level : 1;
    double e = 1;
    // Stops early once e passes the limit; the estimate then fails the check below.
    for (uint32_t r = 0; r < levels && e <= static_cast<double>(kMaxRecords); ++r)
        e *= gcount - 1;
    // Each pass turns a flagged piece into one record fewer than the generator's anchors, plus the
    // start record on an open path. A 3-anchor generator at level 2 on an open path of 5 records
    // gives e = 4 and an estimate of 4·4+1 = 17, where pass 1 writes 9 and pass 2 writes 17.
    // Unflagged pieces add no more than that, so the estimate is an upper bound.
    const double estimate =
        closed ? e * static_cast<double>(n) : e * static_cast<double>(n - 1) + 1;
    if (!(estimate >= 1 && estimate <= static_cast<double>(kMaxRecords)))
        return kTooManySegments;
    const auto size = static_cast<std::size_t>(estimate);
    if (ErrorCode err = work.newSegs_.Reserve(size))
        return err;
    // The passes write "fracSegs" and "newSegs" in turn: no pass is larger
    // than the last, which both arrays hold.
    PieceRecord* next = work.newSegs_.data();
    const PathSegment& first = gen.front();
    const PathSegment& final = gen.back();
    const VtgPoint g0 = first.anchor, g1 = final.anchor;
    const double c = std::hypot(g1.x - g0.x, g1.y - g0.y);
    // A generator whose ends coincide cannot be fitted onto a piece, so the path is left as it
    // was.
    if (!(c > 0))
        return kNoErr;
    const double g_angle = std::atan2(g1.y - g0.y, g1.x - g0.x);
    const double u = FractalizeUnevenness(p);
    for (uint32_t pass = 1; pass <= levels; ++pass) {
        const bool last = pass == levels;
        const std::size_t m = n;
        const std::size_t pieceCount = closed ? m : m - 1;
        std::size_t w = 0;
        auto add = [&](const PieceRecord& r) {
            if (w >= size)
                return false;
            next[w++] = r;
            return true;
        };
        add(pieces[0]);
        for (std::size_t j = 0; j < pieceCount; ++j) {
            const PieceRecord& a = pieces[j];
            const PieceRecord& b = pieces[(j + 1) % m];
            const bool closing = closed && j + 1 == m;
            // The record written last is the one for a's anchor; each piece sets its flag, out
            // handle and corner, over the flag the previous piece gave it.
            PieceRecord& start = next[w - 1];
            if (a.generator != 0) {
                const double dx = b.segment.anchor.x - a.segment.anchor.x;
                const double dy = b.segment.anchor.y - a.segment.anchor.y;
                // A similarity that takes the generator's first anchor to a and its last to b,
                // with scale k and the rotation angle. Chord (0,0)-(100,0) onto a piece from
                // (10,10) to (10,60) gives k 0.5 and 90°, and the peak (50,50) lands on (-15,35).
                const double k = std::hypot(dx, dy) / c;
                const double angle = std::atan2(dy, dx) - g_angle;
                const double cs = std::cos(angle) * k, sn = std::sin(angle) * k;
                const VtgPoint o = a.segment.anchor;
                auto map = [&](VtgPoint q) {
                    const double x = q.x - g0.x, y = q.y - g0.y;
                    return VtgPoint{o.x + x * cs - y * sn, o.y + x * sn + y * cs};
                };
                // The first and last generator anchors are corners.
                start.generator = 1;
                // Intermediate passes drop all handles, since the next pass reads only anchors;
                // only the last pass maps the generator's handles and corner flags.
                start.segment.out = last ? map(first.out) : start.segment.anchor;
                start.segment.corner = last ? 1 : start.segment.corner;
                // On the closing piece the generator's last anchor would repeat record 0, so it is
                // skipped and only record 0's in handle is set.
                const std::size_t stop = closing ? gen.size() - 1 : gen.size();
                for (std::size_t q = 1; q < stop; ++q) {
                    PathSegment s{};
                    s.anchor = map(gen[q].anchor);
                    s.in = last ? map(gen[q].in) : s.anchor;
                    s.out = last ? map(gen[q].out) : s.anchor;
                    s.corner = last ? (q + 1 < gen.size() ? gen[q].corner : 1) : 0;
                    // Inner anchors are flagged for the next pass; the last anchor gets 0, which
                    // the following piece overwrites as its start.
                    if (!add({s, q + 1 < gen.size() ? 1 : 0}))
                        return kTooManySegments;
                }
                if (closing)
                    next[0].segment.in = last ? map(final.in) : next[0].segment.anchor;
            } else {
                // An unflagged piece keeps its own handles and becomes a corner at both ends.
                start.generator = 0;
                start.segment.out = a.segment.out;
                start.segment.corner = 1;
                if (closing) {
                    next[0].segment.in = b.segment.in;
                    next[0].segment.corner = 1;
                } else {
                    PathSegment s = b.segment;
                    s.corner = 1;
                    if (!add({s, 0}))
                        return kTooManySegments;
                }
            }
        }
        const std::span<PieceRecord> written(next, w);
        // With unevenGen_f, each pass jitters every record it wrote, so earlier points move again
        // at each level.
        if (p.unevenGen_f != 0 && u != 0)
            for (PieceRecord& r : written)
                Jitter(r.segment, u);
        // An open path keeps no handles past its ends.
        if (!closed) {
            written.front().segment.in = written.front().segment.anchor;
            written.back().segment.out = written.back().segment.anchor;
        }
        // This pass's output becomes the next input, and the old input array takes the next
        // output.
        std::swap(pieces, next);
        n = w;
    }
    work.result_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        work.result_[i] = pieces[i].segment;
    *result = work.result_;
    return kNoErr;
}

// Reads the host path, fractalizes it and writes the segments back; fewer than two segments or an
// empty result leave it untouched. The result never exceeds kMaxRecords, so the int16_t cast keeps
// its value.
ErrorCode FractalizePath(const FractalizeParams& p, FractalWork& work, ArtHandle path) {
    int16_t count = 0;
    int32_t closed = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path, &count))
        return err;
    if (ErrorCode err = sPath->GetPathClosed(path, &closed))
        return err;
    if (count < 2)
        return kNoErr;
    // The host's segments are copied into work, whose vector is reused from path to path.
    work.source_.resize(static_cast<std::size_t>(count));
    if (ErrorCode err = sPath->GetPathSegments(path, 0, count, work.source_.data()))
        return err;
    std::span<const PathSegment> out;
    if (ErrorCode err = FractalizeSegments(p, HostBezierOps(), work, work.source_.data(), count,
                                           closed != 0, &out))
        return err;
    if (out.empty())
        return kNoErr;
    const auto n = static_cast<int16_t>(out.size());
    if (ErrorCode err = sPath->SetPathSegmentCount(path, n))
        return err;
    return sPath->SetPathSegments(path, 0, n, out.data());
}

namespace {

// The context passed through ForEachEffectPath to FractalizeAction: the parameters and the one
// FractalWork shared by all the paths.
struct FractalizeWalk {
    const FractalizeParams& p;
    FractalWork& work;
};

ErrorCode FractalizeAction(ArtHandle path, void* context) {
    const auto& walk = *static_cast<const FractalizeWalk*>(context);
    return FractalizePath(walk.p, walk.work, path);
}

} // namespace

ErrorCode FractalizeArt(const FractalizeParams& p, ArtHandle art) {
    // The shared walk, except that "SEGM" ends the render; the working
    // arrays are Fractalize's own, taken once for all the paths.
    FractalWork work;
    if (ErrorCode err = work.Prepare(p))
        return err;
    FractalizeWalk walk{p, work};
    return ForEachEffectPath(art, &FractalizeAction, &walk,
                             {.stopOnTooMany = true, .segmentBuffer = false});
}

} // namespace vtg
