// Live Symbol Path: measuring and placing symbol instances along paths.
#include "live/symbolpath/symbolpath_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_bezier_suite.h"
#include "host/api/vtg_dictionary_suite.h"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_paint_style_suite.h"
#include "host/api/vtg_path_suite.h"
#include "host/api/vtg_plugin_group_suite.h"
#include "host/api/vtg_symbol_suite.h"
#include "host/api/vtg_user_suite.h"
#include "live/live_copies.hpp"
#include "live/paint_normalize.hpp"
#include "params/live_storage.hpp"

namespace vtg {

namespace {

// Random state for the smoothing in Smoothed. Slots 0 to 6 serve the size, angle, spacing and
// shear rows, 7 to 14 the eight colour components, 15 the symbol choice, and 16 and 17 the
// per-segment distortion draws.
constexpr int kSlots = 18;
// Used as the bound in InstanceVariations: a shear whose magnitude reaches this value counts as
// unusable and becomes 0.
constexpr double kHugeShear = 1.7976931348623158e307;
constexpr int32_t kExpandOptions = 67;

// Set by ArmPatternWarning and cleared by GenerateSymbolPath when it shows the pattern alert, so
// each arming gives at most one alert.
bool gPatternWarning = false;

// The symbols of one generation, prepared in the work group.
struct SymbolMetrics {
    // The prepared copy inside the work group; PlaceInstance duplicates it once for each instance.
    ArtHandle art = nullptr;
    int32_t kind = 0;
    // Taken from the bounds only for groups, paths, compound paths and symbol instances; other
    // kinds keep 0 here and a centre at the origin.
    double width = 0, height = 0;
    VtgPoint centre{0, 0};
};

// A symbol index from a real number: NaN and values beyond the list are
// brought into 0 .. count - 1 before they become an integer.
int IndexOf(double v, int count) {
    if (!(v >= 0))
        return 0;
    // With count 4, v = 2.9 gives 2, and any v of 3 or more gives 3.
    return v >= count - 1 ? count - 1 : static_cast<int>(v);
}

// Keeps the sign but lifts the magnitude to at least 0.0001, so a scale is never exactly 0. A
// value of 0 becomes +0.0001.
double AwayFromZero(double v) {
    if (v >= 0 && v < 0.0001)
        return 0.0001;
    if (v < 0 && v > -0.0001)
        return -0.0001;
    return v;
}

// Composes two affine matrices so that f acts first and s second, matching Map, where x' = a·x +
// c·y + tx.
VtgMatrix Then(const VtgMatrix& f, const VtgMatrix& s) {
    return {f.a * s.a + f.b * s.c, f.a * s.b + f.b * s.d,          f.c * s.a + f.d * s.c,
            f.c * s.b + f.d * s.d, f.tx * s.a + f.ty * s.c + s.tx, f.tx * s.b + f.ty * s.d + s.ty};
}

VtgPoint Map(const VtgMatrix& m, VtgPoint p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

// The walk along one path: the current curve, the parameter on it, the
// length up to it and the distance carried over from the curve before.
class PathWalk {
public:
    // seg must hold n segments and stay valid for as long as the walk is used; the walk keeps only
    // the pointer.
    PathWalk(const PathSegment* seg, int32_t n, bool closed) : seg_(seg), n_(n), closed_(closed) {}

    ErrorCode Start() {
        curve_ = 0;
        carried_ = 0;
        return Load();
    }
    // True while on the closing curve of a closed path.
    bool OnClosing() const { return closed_ && n_ >= 2 && curve_ == n_ - 1; }
    // The curve that ends at the last anchor (or the closing one) is done.
    bool AtLastCurve() const { return curve_ >= Pieces() - 1; }
    // A closed path of n anchors has n curves, counting the closing one; an open path has n − 1. A
    // lone anchor still counts as one degenerate curve so that the walk has something to load.
    int32_t Pieces() const {
        if (n_ < 2)
            return 1;
        return closed_ ? n_ : n_ - 1;
    }
    // Loads the next curve; false when there is none.
    ErrorCode Next(bool& loaded) {
        // Loading the next curve resets t and the length reached on it, but not carried_. That
        // carry is what Advance applies first on the new curve.
        loaded = curve_ + 1 < Pieces();
        if (!loaded)
            return kNoErr;
        ++curve_;
        return Load();
    }
    // Advances by s on the current curve; false in `done` when the curve
    // ended first (the rest is carried).
    ErrorCode Advance(double s, bool& done) {
        // A carry left by the previous curve replaces s, so one step can straddle a join. For
        // example, on a curve of length 10 at length 8, s = 5 wants 13. The curve ends first, so 3
        // is carried. After Next, Advance wants 0 + 3 and stops 3 into the new curve.
        const double wanted = lengthAtT_ + (carried_ != 0 ? carried_ : s);
        done = false;
        if (curveLength_ < wanted) {
            t_ = 1;
            carried_ = wanted - curveLength_;
            lengthAtT_ = curveLength_;
            return kNoErr;
        }
        carried_ = 0;
        lengthAtT_ = wanted;
        done = true;
        // The parameter is found for the wanted arc length with a tolerance of 0.1. It is the same
        // tolerance Load uses for curveLength_, so both measure alike.
        return sBezier->ParameterAtLength(&bz_, wanted, 0.1, &t_);
    }
    ErrorCode Position(VtgPoint& p, double& theta) const {
        VtgPoint tangent{0, 0};
        if (ErrorCode err = sBezier->PointAt(&bz_, std::clamp(t_, 0.0, 1.0), &p, &tangent))
            return err;
        // A zero derivative has no direction. The fallback takes the difference to the first
        // control point that differs from the end nearer to t, so a retracted handle still gives a
        // heading.
        if (tangent.x == 0 && tangent.y == 0) {
            // A handle that stands on its anchor: the curve leaves towards
            // the next distinct control point.
            const VtgPoint& from = t_ < 0.5 ? bz_.p0 : bz_.p3;
            for (const VtgPoint& q : {bz_.p1, bz_.p2, bz_.p3, bz_.p0}) {
                const VtgPoint d = t_ < 0.5 ? VtgPoint{q.x - from.x, q.y - from.y}
                                            : VtgPoint{from.x - q.x, from.y - q.y};
                if (d.x != 0 || d.y != 0) {
                    tangent = d;
                    break;
                }
            }
            if (t_ >= 0.5 && tangent.x == 0 && tangent.y == 0)
                for (const VtgPoint& q : {bz_.p2, bz_.p1, bz_.p0}) {
                    const VtgPoint d{bz_.p3.x - q.x, bz_.p3.y - q.y};
                    if (d.x != 0 || d.y != 0) {
                        tangent = d;
                        break;
                    }
                }
        }
        // The angle runs from −π to π and is measured from the x axis.
        theta = std::atan2(tangent.y, tangent.x);
        return kNoErr;
    }
    int16_t Curve() const { return static_cast<int16_t>(curve_); }
    // The clamp matters because t_ is set to exactly 1 at a curve's end, and the host's width
    // query is given this value.
    double T() const { return std::clamp(t_, 0.0, 1.0); }
    // Moves to the end of the current curve (the last anchor).
    void ToEnd() { t_ = 1; }

private:
    ErrorCode Load() {
        // With fewer than two anchors, both ends of the curve are anchor 0, so the walk stays on
        // that point.
        const int32_t a = n_ < 2 ? 0 : curve_;
        // The modulo wraps the closing curve of a closed path back to anchor 0.
        const int32_t b = n_ < 2 ? 0 : (curve_ + 1) % n_;
        bz_ = {seg_[a].anchor, seg_[a].out, seg_[b].in, seg_[b].anchor};
        t_ = 0;
        lengthAtT_ = 0;
        // Load fails only when the length query fails, and Start and Next pass that error on.
        return sBezier->Length(&bz_, 0.1, &curveLength_);
    }

    const PathSegment* seg_;
    int32_t n_;
    bool closed_;
    int32_t curve_ = 0;
    VtgBezier bz_{};
    double t_ = 0, lengthAtT_ = 0, curveLength_ = 0, carried_ = 0;
};

// Works on one path at a time, in three stages: Path measures the length, Measure chooses every
// instance and counts how many fit, and Place replays that table along a fresh walk. The random
// slots are reset before Measure and again before Place.
class Generation {
public:
    Generation(MetaBrushPGParams& p, const std::vector<SymbolMetrics>& symbols)
        : p_(p), symbols_(symbols) {}

    ErrorCode Path(ArtHandle result, ArtHandle path);
    // Counts the instances over all paths of one generation. Path uses the difference to find the
    // count for a single path.
    int32_t placed = 0;

private:
    // --- random values and sources --------------------------------------
    double Smoothed(int slot, bool isSigned) {
        // The draw happens before the checks, so every call advances the random sequence whatever
        // the randomness is set to.
        const double u = LiveRandom();
        const double r = p_.randomness;
        if (r == 0)
            return 0;
        // Signed rows draw from −1 to 1, the others from 0 to 1.
        const double b = isSigned ? 2 * u - 1 : u;
        if (r == 1)
            return b;
        // Each slot moves towards the new draw by r. With r = 0.25, a slot at 0 and a draw of 0.8
        // give 0.2; a next draw of 0 then gives 0.15. A low randomness therefore gives small,
        // slowly drifting values.
        slots_[slot] = (1 - r) * slots_[slot] + r * b;
        return slots_[slot];
    }
    // Sources are 0 for random, 1 for stroke width, 2 for direction and 3 for period. An unknown
    // value falls back to 0, as does the stroke-width source when no width was measured (w of −1).
    int Source(int row, double w) const {
        const int s = p_.jitterSource[row];
        if (s < 0 || s > 3 || (s == 1 && w < 0))
            return 0;
        return s;
    }
    double StrokeRatio(int row, double w, bool invertStep) const {
        double v = 1;
        // A path without a stroke width gives the neutral ratio 1. Otherwise, with a stroke of 4
        // and a local width of 3, the plus-minus form gives 0.75 and the other form 2·3/4 − 1 =
        // 0.5.
        if (pathWidth_ != 0)
            v = p_.jitterPlusMinus[row] != 0 ? w / pathWidth_ : 2 * w / pathWidth_ - 1;
        if (invertStep && p_.jitterInvert[row] != 0)
            v = -v;
        return v;
    }
    double Folded(double theta) const {
        // Folds the heading, relative to directionShift, into 0 … π/2, so opposite and mirrored
        // directions count alike. A heading of 150° with no shift gives 30°.
        const double a = std::fabs(WrapAngle(theta - p_.directionShift));
        return a > kPi / 2 ? kPi - a : a;
    }
    double DirectionValue(int row, double theta) const {
        const double a = Folded(theta);
        const bool inv = p_.jitterInvert[row] != 0;
        if (p_.jitterPlusMinus[row] != 0) {
            const double v = a / (kPi / 2);
            return inv ? 1 - v : v;
        }
        // Here 0° maps to −1, 45° to 0 and 90° to 1; in the plus-minus form the range is 0 … 1.
        const double v = a / (kPi / 4) - 1;
        return inv ? -v : v;
    }
    // A stored period below 2 counts as 2 (one of 0 or 1 would divide by 0).
    uint32_t Period() const { return std::max<uint32_t>(p_.periodCount, 2); }
    double PeriodValue(int row) const {
        const double P = Period();
        // The instance's position in the cycle. With a period of 8 and k_ = 3, m is 3: the
        // plus-minus form gives 3/7, the other form 3/3.5 − 1 ≈ −0.14.
        const double m = static_cast<double>(static_cast<uint32_t>(k_) % Period());
        const bool inv = p_.jitterInvert[row] != 0;
        if (p_.jitterPlusMinus[row] != 0) {
            const double v = std::clamp(m / (P - 1), 0.0, 1.0);
            return inv ? 1 - v : v;
        }
        const double v = std::clamp(m / ((P - 1) / 2) - 1, -1.0, 1.0);
        return inv ? -v : v;
    }
    double SourceValue(int row, int source, double w, double theta) const {
        switch (source) {
        case 1:
            return StrokeRatio(row, w, true);
        case 2:
            return DirectionValue(row, theta);
        default:
            return PeriodValue(row);
        }
    }
    double JitterValue(int row, double amount, int slot, double w, double theta) {
        const int source = Source(row, w);
        // With the random source, the row's amount is scaled by the smoothed draw only when the
        // row's random box is on. Invert flips the sign here, because no source value carries it.
        if (source == 0) {
            const double m = Smoothed(slot, p_.jitterPlusMinus[row] != 0);
            double v = amount;
            if (p_.jitterRandom[row] != 0)
                v *= m;
            return p_.jitterInvert[row] != 0 ? -v : v;
        }
        // For sources 1 to 3, the inversion is already inside the source value. The smoothed draw
        // is still taken from its slot, so the slot sequence matches the random case.
        const double b = SourceValue(row, source, w, theta);
        const double m = Smoothed(slot, false);
        double v = b * amount;
        if (p_.jitterRandom[row] != 0)
            v *= m;
        return v;
    }

    // --- one instance's choices -------------------------------------------
    int ChooseSymbol(double w, double theta);
    void InstanceSize(SymbolInstance& in, double w, double theta);
    void InstanceVariations(SymbolInstance& in, double w, double theta);
    // The order matters: size and variations read the metrics of the symbol chosen first.
    void Choose(SymbolInstance& in, double w, double theta) {
        in.symbol = static_cast<int16_t>(ChooseSymbol(w, theta));
        InstanceSize(in, w, theta);
        InstanceVariations(in, w, theta);
    }
    double Step(const SymbolInstance& a, const SymbolInstance& b) const {
        // Even spacing uses the mean symbol width times size, set by SetEvenDistance, times
        // spacing. Otherwise the step is the mean of the two instances' scaled widths: widths 10
        // and 20 at scales 1 and 2 give (10 + 40)/2 = 25, and with spacing 1.2 that is 30.
        double s = evenDistance_ * p_.spacing;
        if (p_.evenSpacing == 0)
            s = std::fabs((a.sx * symbols_[a.symbol].width + b.sx * symbols_[b.symbol].width) / 2) *
                p_.spacing;
        // A non-finite step falls back to 1, so the walk still advances.
        return std::isfinite(s) ? s : 1;
    }
    // A w of −1 means no width. It is given when no setting needs widths or when the host query
    // fails, and it turns off fitting to the stroke and the stroke-width source.
    ErrorCode WidthAt(const PathWalk& walk, double& w) const {
        w = -1;
        if (!measureWidths_)
            return kNoErr;
        // The width is taken at the walk's current curve and clamped parameter.
        if (sPath->GetPathStrokeWidthAt(path_, walk.Curve(), walk.T(), 0.01, &w) != kNoErr)
            w = -1;
        return kNoErr;
    }
    ErrorCode Measure(PathWalk& walk, int32_t& n, double& E);
    ErrorCode Place(PathWalk& walk, int32_t n, double E, ArtHandle group);
    ErrorCode PlaceInstance(const SymbolInstance& in, VtgPoint at, double theta, double f,
                            ArtHandle group);
    ErrorCode TransformInstancePath(ArtHandle path, bool opacityStep, const VtgMatrix& m,
                                    const SymbolInstance& in, double sx);
    ErrorCode TransformInside(ArtHandle art, const VtgMatrix& m, const SymbolInstance& in,
                              double sx);
    void TreatPaint(VtgColor& c, bool flag, const SymbolInstance& in);
    void TreatComponents(VtgColor& c, bool flag, const SymbolInstance& in);

    MetaBrushPGParams& p_;
    const std::vector<SymbolMetrics>& symbols_;
    // Cleared by Path before Measure and before Place.
    double slots_[kSlots] = {};
    // The symbol index last chosen. Sequential choice steps it, and the other modes overwrite it.
    int cursor_ = 0;
    // The instance number used by the period source. Measure and Place each restart it at 0.
    int32_t k_ = 0;
    // alpha_ is the fade factor of the next instance, lowered by alphaStep_ after each one is
    // placed.
    double pathWidth_ = 0, evenDistance_ = 0, alpha_ = 1, alphaStep_ = 0;
    double length_ = 0;
    // True when size by stroke is on or when any row uses the stroke-width source, so widths are
    // queried only when something reads them.
    bool measureWidths_ = false;
    ArtHandle path_ = nullptr;
    // Points into the host block reserved in Path, valid only while that path is handled. Measure
    // writes it and Place reads it.
    SymbolInstance* table_ = nullptr;
    // The insertion anchors for stacking. Both are cleared by Place at the start of each path.
    ArtHandle lastPlaced_ = nullptr, lastAbove_ = nullptr;

public:
    // Set when a placed path had a pattern fill or stroke; GenerateSymbolPath reads it for the
    // alert.
    bool patternSeen = false;
    void SetEvenDistance(double d) { evenDistance_ = d; }
};

int Generation::ChooseSymbol(double w, double theta) {
    const int c = static_cast<int>(symbols_.size());
    const bool random = p_.jitterRandom[0] != 0;
    const bool inv = p_.jitterInvert[0] != 0;
    // With the random source and the random box off, the symbol stays at the cursor that Measure
    // steps through the list in order.
    int index = cursor_;
    switch (Source(0, w)) {
    case 0: {
        // Slot 15 is drawn in every mode so the random sequence does not depend on the mode.
        const double h = Smoothed(15, false);
        if (random)
            index = IndexOf(std::floor(h * c), c);
        break;
    }
    case 1:
    case 2: {
        double f = 0;
        if (Source(0, w) == 1) {
            const double x = StrokeRatio(0, w, false);
            // Only a local stroke wider than the path's own width moves away from the first
            // symbol: a ratio of 2 gives f = 0.5, and ratios up to 1 give 0.
            f = x > 1 ? 1 - 1 / x : 0;
        } else {
            f = Folded(theta) / (kPi / 2);
        }
        if (inv)
            f = 1 - f;
        const double h = Smoothed(15, false);
        // Without randomness f is spread over the list, so f = 0.5 with 4 symbols gives round(1.5)
        // = 2. With randomness the smoothed draw scales it down.
        index = random ? IndexOf(std::floor(f * c * h), c) : IndexOf(std::round(f * (c - 1)), c);
        break;
    }
    default: {
        const double t = Smoothed(15, false);
        // Walks the list once per period: with period 8, k_ = 5 and 4 symbols, 5·4/8 = 2.5 gives
        // index 2, and inversion turns that into 1.
        double u = static_cast<double>(static_cast<uint32_t>(k_) % Period()) * c / Period();
        if (random)
            u *= t;
        index = IndexOf(std::floor(u), c);
        if (inv)
            index = c - 1 - index;
        break;
    }
    }
    // The clamp keeps the cursor within the list for the next sequential step.
    cursor_ = std::clamp(index, 0, c - 1);
    return cursor_;
}

void Generation::InstanceSize(SymbolInstance& in, double w, double theta) {
    double sx = AwayFromZero(p_.size), sy = sx;
    const SymbolMetrics& m = symbols_[in.symbol];
    // A flat symbol has no height to fit to the stroke: its size stays.
    if (p_.sizeByStroke != 0 && w >= 0 && m.height != 0) {
        // The stroke width, but at least referenceWidth, is set against the symbol's height. A
        // width of 2, a reference of 10 and a height of 20 give 0.5.
        const double f = std::max(w, p_.referenceWidth) / m.height;
        if (std::isfinite(f)) {
            sx = AwayFromZero(sx * f);
            sy = AwayFromZero(sy * f);
        }
    }
    // Row 3 scales the width and row 4 the height. Each adds its value as a fraction, so 0.2 makes
    // the size 1.2 times larger.
    double vx = JitterValue(3, p_.jitterSize.x, 0, w, theta);
    // The sign turns for plus-minus rows and for mirrored sizes, so a negative size grows and
    // shrinks like a positive one.
    if (p_.jitterPlusMinus[3] != 0 || sx < 0)
        vx = -vx;
    sx = AwayFromZero(sx * (1 + vx));
    double vy = JitterValue(4, p_.jitterSize.y, 1, w, theta);
    // Only a separateSizes of exactly 1 gives the height its own jitter; otherwise the height
    // follows the width.
    if (p_.separateSizes == 1) {
        if (p_.jitterPlusMinus[4] != 0 || sy < 0)
            vy = -vy;
        sy = AwayFromZero(sy * (1 + vy));
    } else {
        sy = sx;
    }
    in.sx = sx;
    in.sy = sy;
}

void Generation::InstanceVariations(SymbolInstance& in, double w, double theta) {
    const SymbolMetrics& m = symbols_[in.symbol];
    // A shear over a zero width or height is infinite, and finite turns such a value into 0.
    auto finite = [](double v) { return std::isfinite(v) && std::fabs(v) < kHugeShear ? v : 0.0; };
    in.turn = JitterValue(7, p_.jitterAngle, 2, w, theta);
    in.offsetH = JitterValue(1, p_.jitterSpacing.x, 3, w, theta) * m.width;
    in.offsetV = JitterValue(2, p_.jitterSpacing.y, 4, w, theta) * m.height;
    // Shear amounts are relative to the symbol's proportions: the horizontal shear is scaled by
    // width/height and the vertical one by height/width.
    in.shearH = finite(JitterValue(5, p_.jitterShear.x, 5, w, theta) * m.width / m.height);
    in.shearV = finite(JitterValue(6, p_.jitterShear.y, 6, w, theta) * m.height / m.width);
    // Distortion, relative to the instance's size; none at size 0.
    const double size = std::fabs(p_.size);
    // Distortion takes no random draw here. Its per-point randomness comes from slots 16 and 17 in
    // TransformInstancePath, and it only reaches path art.
    for (int row : {8, 9}) {
        const double amount = row == 8 ? p_.jitterDistortion.x : p_.jitterDistortion.y;
        const int source = Source(row, w);
        double v = source == 0 ? (p_.jitterInvert[row] != 0 ? -amount : amount)
                               : SourceValue(row, source, w, theta) * amount;
        const double extent = row == 8 ? m.width : m.height;
        // The amount is taken in symbol units and divided by the size, so it is not scaled a
        // second time by the instance matrix.
        v = size == 0 ? 0 : finite(v * extent / size);
        (row == 8 ? in.distortionH : in.distortionV) = v;
    }
    // One source value serves all eight colour components; only their amounts and smoothing slots
    // differ.
    const int source = Source(10, w);
    const double b = source == 0 ? 0 : SourceValue(10, source, w, theta);
    // Components 0 to 3 serve process colours, 4 to 6 RGB and 7 gray; TreatComponents picks the
    // range by colour kind.
    for (int k = 0; k < 8; ++k) {
        const double amount = p_.colourJitter[k];
        double v = 0;
        if (source == 0) {
            const double r = Smoothed(7 + k, p_.jitterPlusMinus[10] != 0);
            v = p_.jitterRandom[10] != 0 ? amount * r : amount;
            if (p_.jitterInvert[10] != 0)
                v = -v;
        } else {
            const double r = Smoothed(7 + k, false);
            v = b * amount;
            if (p_.jitterRandom[10] != 0)
                v *= r;
        }
        in.colour[k] = v;
    }
}

ErrorCode Generation::Measure(PathWalk& walk, int32_t& n, double& E) {
    n = 0;
    E = 1;
    int16_t count = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path_, &count))
        return err;
    const int32_t N = count;
    // Modes 1 and 2 fit the instances to the path's length; mode 1 also scales them by the same
    // factor in Place.
    const bool adjust = p_.endAdjust == 1 || p_.endAdjust == 2;
    // This is decided before the first WidthAt, which depends on it.
    measureWidths_ = p_.sizeByStroke != 0;
    for (int r = 0; r < kJitterRows; ++r)
        measureWidths_ = measureWidths_ || p_.jitterSource[r] == 1;
    if (ErrorCode err = walk.Start())
        return err;
    k_ = 0;
    const int c = static_cast<int>(symbols_.size());
    // Sequential choice starts at the last symbol when inverted, and at the first otherwise.
    cursor_ = p_.jitterInvert[0] != 0 ? c - 1 : 0;
    double w = -1, theta = 0;
    VtgPoint at{};
    if (ErrorCode err = WidthAt(walk, w))
        return err;
    if (ErrorCode err = walk.Position(at, theta))
        return err;
    // The first instance always sits at the path's start, even on a path of one anchor.
    SymbolInstance& first = table_[0];
    Choose(first, w, theta);
    first.width = w;
    first.direction = theta;
    k_ = 1;
    double sum = 0;
    bool closingStep = false;
    // A single anchor gives only that one instance, with n = 1.
    if (N >= 2) {
        for (int32_t i = 1; i < kMaxInstances; ++i) {
            // Sequential order steps the cursor by one with wrap-around: with 3 symbols, an
            // inverted step from 0 gives ((−1) % 3 + 3) % 3 = 2.
            if (p_.jitterSource[0] == 0)
                cursor_ = ((p_.jitterInvert[0] != 0 ? cursor_ - 1 : cursor_ + 1) % c + c) % c;
            SymbolInstance& in = table_[i];
            Choose(in, w, theta);
            // The step is chosen from the new instance and the one before it, and is at least 1 so
            // the walk always advances.
            const double s = std::max(1.0, Step(in, table_[i - 1]));
            // On a closed path with fitting, the walk stops once the steps pass the length, and
            // the closing step is counted later.
            if (walk.OnClosing() && adjust && sum > length_) {
                closingStep = true;
                break;
            }
            bool done = false;
            // Advances curve by curve, carrying the remainder, until the step ends within a curve
            // or no curve is left.
            while (true) {
                if (ErrorCode err = walk.Advance(s, done))
                    return err;
                if (done)
                    break;
                bool loaded = false;
                if (ErrorCode err = walk.Next(loaded))
                    return err;
                if (!loaded)
                    break;
            }
            // The path ended inside this step, so the instance just chosen is not counted.
            // Reaching the end on the closing curve marks the loop for its closing step.
            if (!done) {
                closingStep = walk.OnClosing() && adjust;
                break;
            }
            if (ErrorCode err = WidthAt(walk, w))
                return err;
            if (ErrorCode err = walk.Position(at, theta))
                return err;
            in.width = w;
            in.direction = theta;
            ++k_;
            sum += s;
        }
    }
    n = k_;
    // On a closed loop the gap from the last instance back to the first counts too, so the fitted
    // spacing also stays even across the seam.
    if (closingStep && n >= 1)
        sum += std::max(1.0, Step(table_[n - 1], table_[0]));
    // E stretches or shrinks every step so the steps fill the path: a length of 100 over steps
    // summing to 90 gives E ≈ 1.11.
    if (adjust && length_ != 0 && sum != 0)
        E = length_ / sum;
    return kNoErr;
}

// Replays the table that Measure filled for n instances, so Measure must run first on the same
// path and walk.
ErrorCode Generation::Place(PathWalk& walk, int32_t n, double E, ArtHandle group) {
    int16_t count = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path_, &count))
        return err;
    const int32_t N = count;
    int32_t closed = 0;
    if (ErrorCode err = sPath->GetPathClosed(path_, &closed))
        return err;
    const bool adjust = p_.endAdjust == 1 || p_.endAdjust == 2;
    // Only end-adjust mode 1 also scales the instances by E; mode 2 changes the spacing alone.
    const double f = p_.endAdjust == 1 ? E : 1;
    // Stacking starts over for each path, so its first copy goes on top of its own group.
    lastPlaced_ = lastAbove_ = nullptr;
    if (ErrorCode err = walk.Start())
        return err;
    k_ = 0;
    VtgPoint at{};
    double theta = 0;
    if (ErrorCode err = walk.Position(at, theta))
        return err;
    // With fitting, the direction is read afresh from this walk, because the scaled steps land
    // elsewhere than in Measure. Without fitting, the direction measured there is reused.
    if (ErrorCode err =
            PlaceInstance(table_[0], at, adjust ? theta : table_[0].direction, f, group))
        return err;
    k_ = 1;
    double sum = 0;
    if (N < 2)
        return kNoErr;
    // Place uses the same step formula as Measure, so without fitting both walks reach the same
    // points.
    for (int32_t i = 1; i < n; ++i) {
        double s = Step(table_[i], table_[i - 1]);
        if (adjust)
            s *= E;
        s = std::max(1.0, s);
        bool done = false;
        if (walk.OnClosing()) {
            // An instance whose remaining gap to the start would be less than half a step is left
            // out, so it does not crowd the first. With a length of 100, a step of 10 and a sum of
            // 88, 5 > 2, so placing stops.
            if (adjust && s / 2 > length_ - sum - s)
                return kNoErr;
            if (ErrorCode err = walk.Advance(s, done))
                return err;
            if (!done)
                return kNoErr;
        } else {
            while (true) {
                if (ErrorCode err = walk.Advance(s, done))
                    return err;
                if (done)
                    break;
                if (walk.AtLastCurve() && closed == 0)
                    break;
                bool loaded = false;
                if (ErrorCode err = walk.Next(loaded))
                    return err;
                if (!loaded)
                    break;
            }
            // An open path needs at least half a step left. With a length of 100, a sum of 96 and
            // a step of 10, 4 < 5, so no instance goes on the end anchor.
            if (!done) {
                // An open path's end: the last instance sits on the last
                // anchor when at least half a step remains.
                if (closed == 0 && adjust && length_ - sum >= s / 2) {
                    walk.ToEnd();
                    if (ErrorCode err = walk.Position(at, theta))
                        return err;
                    return PlaceInstance(table_[i], at, theta, f, group);
                }
                return kNoErr;
            }
        }
        if (ErrorCode err = walk.Position(at, theta))
            return err;
        if (ErrorCode err =
                PlaceInstance(table_[i], at, adjust ? theta : table_[i].direction, f, group))
            return err;
        ++k_;
        sum += s;
    }
    return kNoErr;
}

// Copies the instance's symbol art into place, applies its matrix and fade, and records the copy
// for stacking.
ErrorCode Generation::PlaceInstance(const SymbolInstance& in, VtgPoint at, double theta, double f,
                                    ArtHandle group) {
    const SymbolMetrics& m = symbols_[in.symbol];
    // The held direction of mode 2 stays 0: mode 2 turns like mode 1.
    const double held = 0;
    // Direction mode 0 follows the path's tangent; any other mode uses the held direction 0.
    const double phi0 = p_.directionMode == 0 ? theta : held;
    // Stacking mode 1 puts every copy below the one before. Modes 2 and 3 choose by which side of
    // the angle the heading falls; any other mode stacks above.
    bool below = p_.stackingMode == 1;
    if (p_.stackingMode == 2 || p_.stackingMode == 3) {
        const double d = WrapAngle(theta - p_.angle - held);
        below = p_.stackingMode == 2 ? d <= 0 : d > 0;
    }
    // The total turn is the path-based or held direction, plus the fixed angle, plus this
    // instance's jitter.
    const double phi = phi0 + p_.angle + in.turn;
    // f is E under end-adjust mode 1, so fitted instances grow or shrink with their spacing.
    const double sx = f * in.sx, sy = f * in.sy;
    const VtgMatrix matrix = SymbolInstanceMatrix(m.centre, sx, sy, in.shearH, in.shearV, phi, at,
                                                  VtgPoint{in.offsetH, in.offsetV});
    ArtHandle copy = nullptr;
    // The path's first copy goes into its group; the next ones below the
    // copy placed last, or above the last one placed above.
    if (lastPlaced_ == nullptr) {
        if (ErrorCode err = sArt->DuplicateArt(m.art, kVtgPlaceInsideOnTop, group, &copy))
            return err;
        lastAbove_ = copy;
    } else if (below) {
        if (ErrorCode err = sArt->DuplicateArt(m.art, kVtgPlaceBelow, lastPlaced_, &copy))
            return err;
    } else {
        if (ErrorCode err = sArt->DuplicateArt(m.art, kVtgPlaceAbove, lastAbove_, &copy))
            return err;
        lastAbove_ = copy;
    }
    lastPlaced_ = copy;
    ++placed;
    // Opacity fade needs both a fade mode and the opacity option; fade to colour is handled in the
    // paints.
    const bool fadeOpacity = p_.fadeMode != 0 && p_.fadeOpacity != 0;
    auto fade = [&](ArtHandle art) -> ErrorCode {
        if (!fadeOpacity)
            return kNoErr;
        double opacity = 1;
        if (ErrorCode err = sArt->GetArtOpacity(art, &opacity))
            return err;
        return sArt->SetArtOpacity(art, opacity * std::min(1.0, alpha_));
    };
    ErrorCode err = kNoErr;
    // Symbol instances take the matrix whole. Paths get per-point mapping with distortion and
    // paint treatment. Other kinds are faded as a whole, and their contents are then transformed
    // piece by piece.
    switch (m.kind) {
    case kVtgArtSymbolInstance:
        err = sArt->TransformArt(copy, &matrix, 1, kVtgTransformObjects);
        if (err == kNoErr)
            err = fade(copy);
        break;
    case kVtgArtPath:
        err = TransformInstancePath(copy, p_.fadeOpacity != 0, matrix, in, sx);
        break;
    default:
        err = fade(copy);
        if (err == kNoErr)
            err = TransformInside(copy, matrix, in, sx);
        break;
    }
    if (err != kNoErr)
        return err;
    // The fade lowers after each placed instance and stops at 0. In mode 1 with 4 instances the
    // factors are 1, 0.75, 0.5 and 0.25.
    if (p_.fadeMode != 0 && alpha_ > 0)
        alpha_ = std::max(0.0, alpha_ - alphaStep_);
    return kNoErr;
}

ErrorCode Generation::TransformInside(ArtHandle art, const VtgMatrix& m, const SymbolInstance& in,
                                      double sx) {
    // Walks the children in place. A failure inside the iteration is reported through error()
    // after the loop.
    ArtChildren children(art);
    for (ArtHandle child : children) {
        int32_t kind = 0;
        if (ErrorCode err = sArt->GetArtKind(child, &kind))
            return err;
        ErrorCode err = kNoErr;
        // Nested paths get no opacity step of their own, since the whole copy was faded in
        // PlaceInstance. Nested groups and compound paths recurse, and kinds not listed are left
        // as they are.
        if (kind == kVtgArtPath)
            err = TransformInstancePath(child, false, m, in, sx);
        else if (kind == kVtgArtGroup || kind == kVtgArtCompoundPath)
            err = TransformInside(child, m, in, sx);
        else if (kind == kVtgArtPlaced || kind == kVtgArtRaster || kind == kVtgArtMesh ||
                 kind == kVtgArtSymbolInstance)
            err = sArt->TransformArt(child, &m, 1, kVtgTransformObjects);
        if (err != kNoErr)
            return err;
    }
    return children.error();
}

// Adds the instance's colour jitter, moves the colour towards the fade colour, and clamps each
// component into 0 … 1.
void Generation::TreatComponents(VtgColor& c, bool flag, const SymbolInstance& in) {
    const bool toColour = p_.fadeMode != 0 && p_.fadeToColour != 0;
    // Fading to a colour of another kind leaves this colour unchanged, jitter included.
    if (toColour && p_.fadeColour.kind != c.kind)
        return;
    int first = 0, count = 0;
    switch (c.kind) {
    case kVtgColorGray:
        first = 7;
        count = 1;
        break;
    case kVtgColorRGB:
        first = 4;
        count = 3;
        break;
    case kVtgColorProcess:
        first = 0;
        count = 4;
        break;
    default:
        return;
    }
    // The jitter is indexed from first, so RGB reads components 4 to 6 of in.colour.
    for (int j = 0; j < count; ++j) {
        double v = c.c[j];
        if (flag)
            v += in.colour[first + j];
        // The colour moves towards the fade colour by 1 − alpha_: 0.2 towards 1.0 at alpha 0.75
        // gives 0.2 + 0.25·0.8 = 0.4.
        if (toColour)
            v += (1 - alpha_) * (p_.fadeColour.c[j] - v);
        // A non-finite result becomes 0 before the clamp.
        c.c[j] = std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0);
    }
}

// Brings a paint into a kind that TreatComponents handles, recursing through gradient stops.
// Pattern and unknown kinds are left as they are.
void Generation::TreatPaint(VtgColor& c, bool flag, const SymbolInstance& in) {
    switch (c.kind) {
    // A gray is recast into the fade colour's kind first, so fading to a colour of another model
    // can still act on it.
    case kVtgColorGray: {
        const double g = c.c[0];
        if (p_.fadeColour.kind == kVtgColorGray) {
        } else if (p_.fadeColour.kind == kVtgColorRGB) {
            // Each RGB channel becomes 1 − g.
            c.kind = kVtgColorRGB;
            c.c[0] = c.c[1] = c.c[2] = 1 - g;
            c.c[3] = 0;
        } else {
            // For a process colour, only the last component carries g.
            c.kind = kVtgColorProcess;
            c.c[0] = c.c[1] = c.c[2] = 0;
            c.c[3] = g;
        }
        TreatComponents(c, flag, in);
        break;
    }
    case kVtgColorProcess:
    case kVtgColorRGB:
        TreatComponents(c, flag, in);
        break;
    case kVtgColorSpot: {
        VtgColor process{};
        // A spot colour without a process equivalent keeps its spot colour and gets no jitter or
        // fade.
        if (ProcessEquivalent(c, process)) {
            c = process;
            TreatComponents(c, flag, in);
        }
        break;
    }
    case kVtgColorGradient: {
        if (sPaintStyle == nullptr || c.gradient == nullptr)
            break;
        int32_t type = 0, stops = 0;
        char name[kVtgGradientNameSize];
        // Gradients with fewer than 2 stops, more than the stop list can hold, or an unreadable
        // header are left as they are.
        if (sPaintStyle->GetGradient(c.gradient, &type, name, sizeof name, &stops) != kNoErr ||
            stops < 2 || stops > kVtgMaxGradientStops)
            break;
        VtgGradientStop list[kVtgMaxGradientStops];
        for (int32_t i = 0; i < stops; ++i) {
            if (sPaintStyle->GetGradientStop(c.gradient, i, &list[i]) != kNoErr)
                return;
            // Stops that are themselves gradients are kept as read.
            if (list[i].color.kind != kVtgColorGradient)
                TreatPaint(list[i].color, flag, in);
        }
        // The treated stops go into a new gradient. If the copy fails, the paint keeps the old
        // one.
        GradientHandle copy = nullptr;
        if (sPaintStyle->CopyGradient(c.gradient, list, stops, &copy) == kNoErr)
            c.gradient = copy;
        break;
    }
    default:
        break;
    }
}

ErrorCode Generation::TransformInstancePath(ArtHandle path, bool opacityStep, const VtgMatrix& m,
                                            const SymbolInstance& in, double sx) {
    int16_t count = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path, &count))
        return err;
    for (int16_t i = 0; i < count; ++i) {
        PathSegment seg{};
        if (ErrorCode err = sPath->GetPathSegments(path, i, 1, &seg))
            return err;
        // Two draws per segment: the anchor and both handles of a segment shift by the same
        // offset, in symbol space before the matrix, so the segment's shape moves as a whole.
        const double e1 = Smoothed(16, true);
        const double e2 = Smoothed(17, true);
        for (VtgPoint* q : {&seg.anchor, &seg.in, &seg.out}) {
            if (in.distortionH != 0)
                q->x += in.distortionH * e1;
            if (in.distortionV != 0)
                q->y += in.distortionV * e2;
            *q = Map(m, *q);
        }
        if (ErrorCode err = sPath->SetPathSegments(path, i, 1, &seg))
            return err;
    }
    // This fade applies only to a top-level path copy; nested paths are given false by
    // TransformInside.
    if (opacityStep && p_.fadeMode != 0) {
        double opacity = 1;
        if (ErrorCode err = sArt->GetArtOpacity(path, &opacity))
            return err;
        if (ErrorCode err = sArt->SetArtOpacity(path, opacity * std::min(1.0, alpha_)))
            return err;
    }
    VtgPathStyle style{};
    if (ErrorCode err = sPath->GetPathStyle(path, &style))
        return err;
    // True when a fill or stroke that is on has the given colour kind.
    auto isKind = [&](int32_t kind) {
        return (style.fill.on != 0 && style.fill.color.kind == kind) ||
               (style.stroke.on != 0 && style.stroke.color.kind == kind);
    };
    if (isKind(kVtgColorGradient))
        if (ErrorCode err = sArt->TransformArt(path, &m, 1, 0x402))
            return err;
    if (isKind(kVtgColorPattern)) {
        if (ErrorCode err = sArt->TransformArt(path, &m, 1, 12))
            return err;
        patternSeen = true;
    }
    // The style is read again after those transforms, so what is written back at the end starts
    // from the style they left.
    if (ErrorCode err = sPath->GetPathStyle(path, &style))
        return err;
    // With no fade, no colour jitter and no stroke scaling, the paints stay as the symbol had
    // them.
    if (p_.fadeMode == 0 && p_.fillJitter == 0 && p_.strokeJitter == 0 && p_.scaleStrokes == 0)
        return kNoErr;
    // Opacity fade alone does not reach here as a paint change; only fade to colour and jitter
    // alter colours.
    if (p_.fadeToColour != 0 || p_.fillJitter != 0 || p_.strokeJitter != 0) {
        if (style.fill.on != 0 && (p_.fillJitter != 0 || p_.fadeMode != 0))
            TreatPaint(style.fill.color, p_.fillJitter != 0, in);
        // Without a stroke, the treated fill is written and stroke scaling does not apply.
        if (style.stroke.on == 0)
            return sPath->SetPathStyle(path, &style);
        if (p_.strokeJitter != 0 || p_.fadeMode != 0)
            TreatPaint(style.stroke.color, p_.strokeJitter != 0, in);
    }
    // Stroke widths follow the horizontal scale's magnitude, so mirrored instances keep a positive
    // width.
    if (style.stroke.on != 0 && p_.scaleStrokes != 0)
        style.stroke.width *= std::fabs(sx);
    return sPath->SetPathStyle(path, &style);
}

ErrorCode Generation::Path(ArtHandle result, ArtHandle path) {
    path_ = path;
    int16_t count = 0;
    int32_t closed = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path, &count))
        return err;
    if (ErrorCode err = sPath->GetPathClosed(path, &closed))
        return err;
    // Paths without anchors, or a generation without symbols, place nothing and keep the count
    // unchanged.
    if (count < 1 || symbols_.empty())
        return kNoErr;
    // The instance table of the path, a named host block freed on every path.
    HostArray<SymbolInstance> table(kSymbolInstancesBlock);
    // A table that cannot be had is reported, not taken for a path without
    // instances.
    if (ErrorCode err = table.Reserve(static_cast<std::size_t>(kMaxInstances)))
        return err;
    // The table must hold kMaxInstances entries, the most Measure can fill.
    table_ = table.data();
    std::vector<PathSegment> seg(static_cast<size_t>(count));
    if (ErrorCode err = sPath->GetPathSegments(path, 0, count, seg.data()))
        return err;
    VtgPathStyle style{};
    if (ErrorCode err = sPath->GetPathStyle(path, &style))
        return err;
    // Without a stroke the path width is 0, which StrokeRatio reads as the neutral ratio 1.
    pathWidth_ = style.stroke.on != 0 ? style.stroke.width : 0;
    // The total length uses a finer tolerance (0.001) than the walk's 0.1. The end adjustment
    // compares sums of steps with this total.
    length_ = 0;
    {
        // This walk only supplies the curve count; the curves are built directly from the
        // segments.
        PathWalk lengths(seg.data(), count, closed != 0);
        for (int32_t i = 0; count >= 2 && i < lengths.Pieces(); ++i) {
            const int32_t b = (i + 1) % count;
            const VtgBezier bz{seg[i].anchor, seg[i].out, seg[b].in, seg[b].anchor};
            double l = 0;
            if (ErrorCode err = sBezier->Length(&bz, 0.001, &l))
                return err;
            length_ += l;
        }
    }
    // Both Measure and Place start from cleared slots. Place does not repeat Measure's draws,
    // because the random sequence itself goes on.
    std::fill(std::begin(slots_), std::end(slots_), 0.0);
    PathWalk walk(seg.data(), count, closed != 0);
    int32_t n = 0;
    double E = 1;
    if (ErrorCode err = Measure(walk, n, E))
        return err;
    alpha_ = 1;
    // Fade mode 1 spreads the fade over the path's instance count, and mode 2 over fadeSteps (at
    // least 1). With 32 steps, the fade reaches 0 at the 33rd instance and stays there.
    alphaStep_ = p_.fadeMode == 1 && n > 0 ? 1.0 / n
                 : p_.fadeMode == 2        ? 1.0 / std::max<int16_t>(p_.fadeSteps, 1)
                                           : 0;
    std::fill(std::begin(slots_), std::end(slots_), 0.0);
    ArtHandle group = nullptr;
    // Each path's instances go into their own new group inside the result.
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, result, &group))
        return err;
    const int32_t before = placed;
    // A failed placement removes the path's group with every copy placed so far.
    if (ErrorCode err = Place(walk, n, E, group)) {
        sArt->DeleteArt(group);
        return err;
    }
    if (p_.pathTransparent != 0)
        if (ErrorCode err = sArt->SetArtOpacity(path, 0))
            return err;
    // The first path that places instances stores its count. Once the count is nonzero, any later
    // path sets it to −1, so a single number is left only when one path placed instances.
    p_.instanceCount = p_.instanceCount != 0 ? -1 : static_cast<int16_t>(placed - before);
    return kNoErr;
}

// Only paths get instances. Groups and compound paths are searched recursively, and any other art
// is passed over.
ErrorCode Walk(Generation& g, ArtHandle result, ArtHandle art) {
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(art, &kind))
        return err;
    if (kind == kVtgArtPath)
        return g.Path(result, art);
    if (kind != kVtgArtGroup && kind != kVtgArtCompoundPath)
        return kNoErr;
    // Stops at the first child whose walk fails and returns that error.
    return ForEachChild(art, [&](ArtHandle child) { return Walk(g, result, child); });
}

// Expands every plug-in art, text and symbol instance inside `art`.
ErrorCode ExpandInside(ArtHandle art) {
    if (sExpand == nullptr)
        return kNoErr;
    return sExpand->ExpandArt(art, kExpandOptions, 1);
}

// A stored number that is not finite (a damaged record) would put NaN into
// every instance: such values read as the field's neutral value.
void SanitiseNumbers(MetaBrushPGParams& p) {
    // Only non-finite numbers are replaced; finite values outside a sensible range are kept,
    // except randomness.
    auto fix = [](double& v, double neutral) {
        if (!std::isfinite(v))
            v = neutral;
    };
    fix(p.spacing, 1);
    fix(p.size, 1);
    fix(p.referenceWidth, 10);
    fix(p.angle, 0);
    fix(p.jitterAngle, 0);
    fix(p.directionShift, 0);
    fix(p.randomness, 1);
    // Randomness is used as an interpolation weight in Smoothed, so it is held to 0 … 1.
    p.randomness = std::clamp(p.randomness, 0.0, 1.0);
    for (VtgPoint* q : {&p.jitterSpacing, &p.jitterSize, &p.jitterShear, &p.jitterDistortion}) {
        fix(q->x, 0);
        fix(q->y, 0);
    }
    for (double& c : p.colourJitter)
        fix(c, 0);
    for (double& c : p.fadeColour.c)
        fix(c, 0);
}

// Prepares the symbols in `work`; those whose art cannot be made are left
// out.
ErrorCode PrepareSymbols(const MetaBrushPGParams& p, const std::vector<SymbolHandle>& list,
                         ArtHandle work, std::vector<SymbolMetrics>& out) {
    // At most kMaxSymbols symbols are prepared, and the rest of the list is ignored.
    for (SymbolHandle symbol : list) {
        if (out.size() >= static_cast<size_t>(kMaxSymbols))
            break;
        SymbolMetrics m;
        ErrorCode made = kNoErr;
        // With the expand option, each symbol's definition is copied and expanded; otherwise a
        // plain instance of it is placed in the work group.
        if (p.expandInstances != 0) {
            made = sSymbolPalette->CopySymbolDefinition(symbol, kVtgPlaceInsideOnTop, work, &m.art);
            if (made == kNoErr)
                made = ExpandInside(m.art);
        } else {
            made = sSymbolPalette->NewSymbolInstance(symbol, nullptr, kVtgPlaceInsideOnTop, work,
                                                     &m.art);
        }
        // Running out of memory ends the whole preparation; any other failure just leaves that
        // symbol out.
        if (made == kOutOfMemoryErr)
            return made;
        if (made != kNoErr || m.art == nullptr)
            continue;
        if (ErrorCode err = sArt->GetArtKind(m.art, &m.kind))
            return err;
        // Bounds are taken only for these kinds. Visible bounds, which include strokes, are used
        // when strokes scale; otherwise control points are used.
        if (m.kind == kVtgArtGroup || m.kind == kVtgArtPath || m.kind == kVtgArtCompoundPath ||
            m.kind == kVtgArtSymbolInstance) {
            VtgRect r{};
            if (ErrorCode err = sArt->GetArtBounds(
                    m.art, nullptr,
                    p.scaleStrokes != 0 ? kVtgBoundsVisible : kVtgBoundsControlPoints, &r))
                return err;
            m.width = r.right - r.left;
            m.height = r.top - r.bottom;
            m.centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        out.push_back(m);
    }
    return kNoErr;
}

} // namespace

// Maps a symbol from its centre to a placed instance: it moves the centre to the origin, then
// scales, shears, rotates, and finally moves to the path point plus the offset.
VtgMatrix SymbolInstanceMatrix(VtgPoint centre, double sx, double sy, double shearH, double shearV,
                               double phi, VtgPoint at, VtgPoint offset) {
    const double c = std::cos(phi), s = std::sin(phi);
    const VtgPoint o{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    // The translation comes from the centre of the bounds, so scale, shear and rotation all act
    // about the symbol's middle.
    VtgMatrix m{1, 0, 0, 1, -centre.x, -centre.y};
    m = Then(m, VtgMatrix{sx, 0, 0, sy, 0, 0});
    m = Then(m, VtgMatrix{1, shearV, shearH, 1, 0, 0});
    m = Then(m, VtgMatrix{c, s, -s, c, 0, 0});
    // The offset turns with the instance and is scaled by its size: an offset of (2, 0) at a 90°
    // turn with sx = sy = 3 adds (0, 6).
    return Then(m, VtgMatrix{1, 0, 0, 1, at.x + sx * o.x, at.y + sy * o.y});
}

// Arms the one-time pattern alert for the next generation that finds a pattern.
void ArmPatternWarning() {
    gPatternWarning = true;
}

bool PatternWarningArmed() {
    return gPatternWarning;
}

// Strews the given symbols along every path inside group into result, and writes the resulting
// instance count back into record.
ErrorCode GenerateSymbolPath(ArtHandle result, ArtHandle group, MetaBrushPGParams& record,
                             const std::vector<SymbolHandle>& symbols) {
    // Missing suites give an error before the record is touched.
    if (sArt == nullptr || sPath == nullptr || sBezier == nullptr || sMemory == nullptr)
        return kSuiteNotFoundErr;
    // With no symbols, or no symbol suite, the count stays 0 and nothing is made.
    record.instanceCount = 0;
    if (symbols.empty() || sSymbolPalette == nullptr)
        return kNoErr; // nothing to strew: no instances
    // The generation works on a copy: what is stored stays as it was.
    MetaBrushPGParams work = record;
    // Cleaning the copy means a damaged stored number changes only this run, and the record keeps
    // its values.
    SanitiseNumbers(work);
    // Seeding from the stored seed makes the same record give the same random sequence each time.
    if (ErrorCode err = SeedLiveRandom(work.seed))
        return err;
    // The work group has no parent art. It holds the prepared symbol art only while this call
    // runs.
    ArtHandle workGroup = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, nullptr, &workGroup))
        return err;
    std::vector<SymbolMetrics> metrics;
    // A preparation error still leads to the work group's removal below, and that error is
    // returned.
    ErrorCode err = PrepareSymbols(work, symbols, workGroup, metrics);
    Generation g(work, metrics);
    if (err == kNoErr && !metrics.empty()) {
        double sum = 0;
        for (const SymbolMetrics& m : metrics)
            sum += m.width;
        // The even spacing's base distance is the mean prepared width times the size: widths 10
        // and 30 at a size of 0.5 give 10.
        g.SetEvenDistance(sum / static_cast<double>(metrics.size()) * work.size);
        err = Walk(g, result, group);
    }
    // The work group goes whatever happened; an error from its removal is reported only when
    // nothing failed before.
    if (ErrorCode deleted = sArt->DeleteArt(workGroup); err == kNoErr)
        err = deleted;
    // Only the count, from the work copy, is written back into the caller's record.
    record.instanceCount = work.instanceCount;
    // The alert needs both a pattern seen in this run and an armed warning, and it disarms the
    // warning.
    if (err == kNoErr && g.patternSeen && gPatternWarning) {
        gPatternWarning = false;
        sUser->ErrorAlert("パターン・オブジェクトを含むものは「シンボル・インスタンスを拡張する」"
                          "オプションには対応していません。");
    }
    return err;
}

std::string SymbolEntryKey(int i) {
    char key[32];
    std::snprintf(key, sizeof key, "MbrPG_SymbolEntry_%d", i);
    return key;
}

// Rewrites the symbol list kept in the object's dictionary under the count key and one key per
// entry.
ErrorCode StoreSymbolList(ArtHandle object, const std::vector<SymbolHandle>& symbols) {
    if (sDictionary == nullptr)
        return kSuiteNotFoundErr;
    DictionaryHandle d = nullptr;
    if (ErrorCode err = sDictionary->GetArtDictionary(object, &d))
        return err;
    // The old count and every possible entry key are removed first, so a shorter list leaves none
    // of the earlier entries behind.
    int32_t type = 0;
    if (sDictionary->GetEntryType(d, kSymbolCountKey, &type) == kNoErr && type != kVtgEntryNone)
        if (ErrorCode err = sDictionary->DeleteEntry(d, kSymbolCountKey))
            return err;
    for (int i = 0; i < kMaxSymbols; ++i) {
        const std::string key = SymbolEntryKey(i);
        if (sDictionary->GetEntryType(d, key.c_str(), &type) == kNoErr && type != kVtgEntryNone)
            if (ErrorCode err = sDictionary->DeleteEntry(d, key.c_str()))
                return err;
    }
    // At most kMaxSymbols entries are written, and the count matches what is written.
    const int count = static_cast<int>(std::min<size_t>(symbols.size(), kMaxSymbols));
    if (ErrorCode err = sDictionary->SetInteger(d, kSymbolCountKey, count))
        return err;
    for (int i = 0; i < count; ++i)
        if (ErrorCode err = sDictionary->SetSymbolEntry(d, SymbolEntryKey(i).c_str(),
                                                        symbols[static_cast<size_t>(i)]))
            return err;
    return kNoErr;
}

// Reads the list back. Entries that cannot be read or hold no symbol are skipped, and leftOut
// reports that one was skipped.
ErrorCode LoadSymbolList(ArtHandle object, std::vector<SymbolHandle>& symbols, bool* leftOut) {
    symbols.clear();
    if (leftOut != nullptr)
        *leftOut = false;
    if (sDictionary == nullptr)
        return kSuiteNotFoundErr;
    DictionaryHandle d = nullptr;
    if (ErrorCode err = sDictionary->GetArtDictionary(object, &d))
        return err;
    int32_t count = 0;
    // An object without a stored count has an empty list, which is no error.
    if (sDictionary->GetInteger(d, kSymbolCountKey, &count) != kNoErr)
        return kNoErr;
    // A stored count beyond the list's room reads only what the list holds.
    count = std::clamp(count, 0, kMaxSymbols);
    for (int i = 0; i < count; ++i) {
        SymbolHandle s = nullptr;
        if (sDictionary->GetSymbolEntry(d, SymbolEntryKey(i).c_str(), &s) == kNoErr && s != nullptr)
            symbols.push_back(s);
        else if (leftOut != nullptr)
            *leftOut = true;
    }
    return kNoErr;
}

// Returns in selected the number of symbols the host reports as selected. symbols holds the
// selected ones, in library order, up to kMaxSymbols, so the caller can compare the two counts.
ErrorCode GatherSelectedSymbols(std::vector<SymbolHandle>& symbols, int32_t& selected) {
    symbols.clear();
    selected = 0;
    if (sSymbolPalette == nullptr)
        return kNoErr;
    // Having no open document counts as nothing selected rather than as an error.
    if (ErrorCode err = sSymbolPalette->CountSelectedSymbols(&selected))
        return err == kNoDocumentErr ? kNoErr : err;
    int32_t count = 0;
    if (ErrorCode err = sSymbolPalette->CountSymbols(&count))
        return err;
    for (int32_t i = 0; i < count && symbols.size() < static_cast<size_t>(kMaxSymbols); ++i) {
        SymbolHandle s = nullptr;
        int32_t on = 0;
        if (ErrorCode err = sSymbolPalette->GetNthSymbol(i, &s))
            return err;
        if (ErrorCode err = sSymbolPalette->IsSymbolSelected(s, &on))
            return err;
        if (on != 0)
            symbols.push_back(s);
    }
    return kNoErr;
}

// Rebuilds one object's result from its edit art and stored settings. When changed is given,
// objects whose list lacks that symbol are left as they are.
ErrorCode UpdateSymbolPath(ArtHandle object, SymbolHandle changed) {
    std::vector<SymbolHandle> symbols;
    bool leftOut = false;
    if (ErrorCode err = LoadSymbolList(object, symbols, &leftOut))
        return err;
    // Only an object that uses the changed symbol is rebuilt.
    if (changed != nullptr && std::find(symbols.begin(), symbols.end(), changed) == symbols.end())
        return kNoErr;
    // An entry whose symbol is gone leaves the object's list for good: a
    // symbol made later under the same name is not taken into it.
    if (leftOut)
        if (ErrorCode err = StoreSymbolList(object, symbols))
            return err;
    // The defaults come first, so fields missing from the stored block keep their default values.
    MetaBrushPGParams record{};
    SetKindDefaults(kKindSymbolPath, &record);
    SetCurrentKind(kKindSymbolPath);
    if (ErrorCode err = LoadParamBlock(object, &record))
        return err;
    ArtHandle edit = nullptr, result = nullptr;
    if (ErrorCode err = sPluginGroup->GetEditArt(object, &edit))
        return err;
    if (ErrorCode err = sPluginGroup->GetResultArt(object, &result))
        return err;
    // The old result goes only once the new one is whole.
    std::vector<ArtHandle> old;
    // The current result's children are listed before anything is added, so they can be told apart
    // from the new ones later.
    if (ErrorCode err = ListChildren(result, old))
        return err;
    ArtHandle g = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, result, &g))
        return err;
    ArtHandle first = nullptr, converted = nullptr;
    // The first edit art is duplicated, converted to paths, and copied with its following siblings
    // into g. The instances are made from these copies, so the edit art itself stays unchanged.
    ErrorCode err = sArt->GetArtFirstChild(edit, &first);
    if (err == kNoErr && first != nullptr) {
        err = sArt->DuplicateArt(first, kVtgPlaceBelow, first, &converted);
        if (err == kNoErr)
            err = ConvertToPaths(converted);
        ArtHandle copy = nullptr;
        if (err == kNoErr)
            err = sArt->DuplicateArt(converted, kVtgPlaceInsideOnBottom, g, &copy);
        ArtHandle next = nullptr;
        if (err == kNoErr)
            err = sArt->GetArtNextSibling(converted, &next);
        while (err == kNoErr && next != nullptr) {
            err = sArt->DuplicateArt(next, kVtgPlaceInsideOnBottom, g, &copy);
            if (err == kNoErr)
                err = sArt->GetArtNextSibling(next, &next);
        }
    }
    // The count is compared after generation, so the parameter block is written only when it
    // changed.
    const int16_t before = record.instanceCount;
    if (err == kNoErr)
        err = GenerateSymbolPath(result, g, record, symbols);
    if (err == kNoErr && record.instanceCount != before) {
        SetCurrentKind(kKindSymbolPath);
        err = StoreParamBlock(object, &record);
    }
    // The converted duplicate sits among the edit art and is removed whatever happened.
    if (converted != nullptr)
        if (ErrorCode deleted = sArt->DeleteArt(converted); err == kNoErr)
            err = deleted;
    // Whichever result is not whole goes: the old one on success, else the new.
    std::vector<ArtHandle> now;
    if (ErrorCode listed = ListChildren(result, now); err == kNoErr)
        err = listed;
    for (ArtHandle a : now) {
        const bool isOld = std::find(old.begin(), old.end(), a) != old.end();
        // On success the old children go; on failure every child that was not there before goes,
        // which keeps the old result.
        if (isOld == (err == kNoErr))
            if (ErrorCode deleted = sArt->DeleteArt(a); err == kNoErr)
                err = deleted;
    }
    return err;
}

namespace {

// Adapts UpdateSymbolPath to the kind's update hook, ignoring the other arguments.
ErrorCode UpdateOps(ArtHandle object, ArtHandle, ArtHandle, const void*) {
    return UpdateSymbolPath(object, nullptr);
}

// Runs when the record is written: ChooseLiveSeed handles the seed according to the reproduce
// option.
void AdjustSymbolPath(void* record) {
    auto& p = *static_cast<MetaBrushPGParams*>(record);
    ChooseLiveSeed(p.reproduceRandom, p.seed);
}

// The symbol list waiting for the next object that is made, kept across calls in a function-local
// static.
std::vector<SymbolHandle>& Pending() {
    static std::vector<SymbolHandle> pending;
    return pending;
}

} // namespace

// The pending list is cut to kMaxSymbols, the most an object's dictionary keeps.
void SetPendingSymbols(const std::vector<SymbolHandle>& symbols) {
    Pending() = symbols;
    if (Pending().size() > static_cast<size_t>(kMaxSymbols))
        Pending().resize(kMaxSymbols);
}

// Built once on first use, and the same table is returned by every later call.
const LiveKindOps& SymbolPathKindOps() {
    static const LiveKindOps ops = [] {
        LiveKindOps o;
        o.adjustOnWrite = AdjustSymbolPath;
        o.updateObject = UpdateOps;
        o.refusePointText = true;
        // A newly made object stores the pending symbols as its own list; later updates read that
        // list through LoadSymbolList.
        o.afterMake = [](ArtHandle object) { return StoreSymbolList(object, Pending()); };
        o.symbolChanged = UpdateSymbolPath;
        return o;
    }();
    return ops;
}

} // namespace vtg
