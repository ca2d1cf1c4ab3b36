/*
 * Bends each path of an art object by one of kWarpStyles warp styles. ApplyWarp reads the art's
 * control-point bounds and builds bend geometry with PrepareBend, using the style's anchor. It
 * then hands a WarpRun through ForEachEffectPath to WarpAction, which calls WarpDriver once per
 * path. WarpDriver builds a WarpVariant, whose constructor picks a reference point, rate, amount,
 * radius and vertical profile for the style, and passes it to DeformPath, which maps points
 * through WarpVariant::Map and refits curves through Fit. Horizontal and vertical warps share
 * every step by swapping x and y into (along, across) coordinates.
 */
#include "effects/warp/warp_effect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "geometry/curve_ops.hpp"
#include "geometry/effect_walk.hpp"

namespace vtg {
namespace {

// One anchor value per style, indexed by style number; WarpAnchor is its only reader and guards
// the index.
constexpr int32_t kAnchors[kWarpStyles] = {0, 1, 2, 0, 1, 2, 0, 0, 1, 2, 0,
                                           1, 2, 0, 0, 0, 1, 2, 0, 1, 2, 0};

// The arguments WarpDriver needs, carried through ForEachEffectPath's void* context; geometry
// points at ApplyWarp's local, so it is valid only during that walk.
struct WarpRun {
    const WaveGeometry* geometry;
    int32_t style;
    double margin;
    int32_t perspective;
    bool vertical;
};

// Leaves the path untouched and returns kNoErr when the bounds are a single point, the style is
// out of range, or the variant is skipped or an identity.
ErrorCode WarpDriver(ArtHandle path, const WaveGeometry& geometry, int32_t style, double margin,
                     int32_t perspective, bool vertical) {
    const VtgRect& b = geometry.bounds;
    // Only a box with no size in both directions is rejected; a flat box goes on, and the
    // constructor then sees extent 0 and uses rate 10.
    if ((b.top == b.bottom && b.left == b.right) || style < 0 || style >= kWarpStyles)
        return kNoErr;
    WarpVariant variant(geometry, style, margin, perspective != 0, vertical);
    if (variant.Skipped() || variant.IsIdentity())
        return kNoErr;
    int16_t count = 0;
    ErrorCode err = sPath->GetPathSegmentCount(path, &count);
    // A count below 2 or above the buffer capacity returns err, which is kNoErr when the count was
    // read, so such paths stay as they are.
    if (err != kNoErr || count < 2 || count > kSegmentBufferCapacity)
        return err;
    return DeformPath(path, variant);
}

// Adapter with the callback signature ForEachEffectPath expects.
ErrorCode WarpAction(ArtHandle path, void* context) {
    const auto* run = static_cast<const WarpRun*>(context);
    return WarpDriver(path, *run->geometry, run->style, run->margin, run->perspective,
                      run->vertical);
}

} // namespace

// An out-of-range style gets anchor 0.
int32_t WarpAnchor(int32_t style) {
    return style >= 0 && style < kWarpStyles ? kAnchors[style] : 0;
}

WarpVariant::WarpVariant(const WaveGeometry& g, int32_t style, double marginRatio, bool perspective,
                         bool vertical)
    : style_(style), perspective_(perspective), vertical_(vertical) {
    const VtgRect& b = g.bounds;
    // (along, across): (x, y) for the horizontal warp, (y, x) for the vertical.
    const double low = vertical ? b.left : b.bottom, high = vertical ? b.right : b.top;
    const double first = vertical ? b.bottom : b.left, last = vertical ? b.top : b.right;
    const double diff =
        vertical ? g.controlPoint.x - g.basePoint.x : g.controlPoint.y - g.basePoint.y;
    const double extent = high - low;
    // Rate is 1/extent clamped to [0.001, 10]: extent 50 gives 0.02, extent 2000 gives 0.001,
    // extent 0 gives 10, and a negative extent clamps to 0.001.
    const double k = extent == 0 ? 10 : std::clamp(1 / extent, 0.001, 10.0);
    kh_ = k / 2;
    const double centre = (first + last) / 2;
    const double m = vertical ? g.controlPoint.y : g.controlPoint.x;
    // m reflected about the centre along the axis: first 0, last 100, m 30 gives 70.
    const double mirrored = 2 * centre - m;
    const double mid = (low + high) / 2;
    const bool p = perspective;
    // One style's settings: skip flag, reference point (x0 along, y0 across), rate k and signed
    // amount v.
    struct Row {
        bool skip;
        double x0, y0, k, v;
    };
    // Every listed style overwrites this row; for any other style it is kept but marked skipped.
    Row row{false, m, mid, k, diff};
    // Styles 15 to 20 reuse the rows of 0 to 5 and differ only in profile and tolerance. Rows
    // anchored at `high` negate diff, and their perspective skip test becomes diff >= 0.
    switch (style) {
    case 0:
    case 15:
        row = {p && diff <= 0, mirrored, mid, 2 * k, diff};
        break;
    case 1:
    case 16:
        row = {p && diff <= 0, mirrored, low, k, diff};
        break;
    case 2:
    case 17:
        row = {p && diff >= 0, mirrored, high, k, -diff};
        break;
    case 3:
    case 18:
        row = {p && diff <= 0, m, mid, 2 * k, diff};
        break;
    case 4:
    case 19:
        row = {p && diff <= 0, m, low, k, diff};
        break;
    case 5:
    case 20:
        row = {p && diff >= 0, m, high, k, -diff};
        break;
    case 6:
        row = {!p && diff == 0, m, mid, 1, diff};
        break;
    case 7:
        row = {p && diff <= 0, mirrored, mid, k, diff};
        break;
    case 8:
        row = {p && diff <= 0, mirrored, low, kh_, diff};
        break;
    case 9:
        row = {p && diff >= 0, mirrored, high, kh_, -diff};
        break;
    case 10:
        row = {p && diff <= 0, m, mid, k, diff};
        break;
    case 11:
        row = {p && diff <= 0, m, low, kh_, diff};
        break;
    case 12:
        row = {p && diff >= 0, m, high, kh_, -diff};
        break;
    case 13:
        row = {diff == 0, m, mid, 0.5, diff};
        break;
    case 14:
        row = {!p && diff == 0, mirrored, mid, 0.6366197723675814, diff};
        break;
    case 21:
        row = {diff == 0, m, mid, 1, diff};
        break;
    default:
        row.skip = true;
        break;
    }
    skipped_ = row.skip;
    x0_ = row.x0;
    y0_ = row.y0;
    k_ = row.k;
    v_ = row.v;
    // Reach along the axis: the farther bounds end from m, widened by the margin. first 0, last
    // 100, m 30, margin 0.1 gives max(30, 70) * 1.1 = 77.
    r_ = std::max(std::fabs(m - first), std::fabs(m - last)) * (1 + marginRatio);
    // Styles 6, 13, 14 and 21 add kv_ times the profile to the across coordinate; the others scale
    // its distance from y0.
    scaling_ = !(style == 6 || style == 13 || style == 14 || style == 21);
    // Styles 0-2 CircularPinch, 3-6 EllipticBulge, 7-9 CosinePinch, 10-13 CosineBulge, 14 Shear,
    // 15-17 StraightPinch, the rest StraightPeak.
    if (style <= 2)
        profile_ = Profile::CircularPinch;
    else if (style <= 6)
        profile_ = Profile::EllipticBulge;
    else if (style <= 9)
        profile_ = Profile::CosinePinch;
    else if (style <= 13)
        profile_ = Profile::CosineBulge;
    else if (style == 14)
        profile_ = Profile::Shear;
    else if (style <= 17)
        profile_ = Profile::StraightPinch;
    else
        profile_ = Profile::StraightPeak;
    kv_ = k_ * v_;
    // With perspective on, every style but 13 and 21 remaps the along coordinate in Map before the
    // profile is applied.
    compress_ = perspective_ && style_ != 13 && style_ != 21;
    // Compression strength, kh_ * v clamped to [0, 1]: kh_ 0.01 and v 40 give 0.4.
    pk_ = std::clamp(kh_ * v_, 0.0, 1.0);
    pr_ = r_;
    // The pinch compressions send w = 1 to 1 + pk_ rather than 1, so the profile radius grows to
    // match: r_ 77 and pk_ 0.4 give pr_ 107.8. Other profiles keep pr_ = r_ and pc_'s initial
    // value.
    if (compress_ && (profile_ == Profile::CircularPinch || profile_ == Profile::CosinePinch ||
                      profile_ == Profile::StraightPinch)) {
        pc_ = 1 + pk_;
        pr_ = r_ * (1 + pk_);
    }
}

// A zero or non-finite amount or radius counts as identity; DeformPath and Fit then leave the path
// as it is.
bool WarpVariant::IsIdentity() const {
    return v_ == 0 || r_ == 0 || !std::isfinite(r_) || !std::isfinite(v_);
}

// e is the chord length over 100 from FitVariantCurve. Styles 15 to 20 clamp it to [0.01, 0.1],
// the others to [0.1, 1]: chord 50 gives 0.1 and 0.5.
double WarpVariant::Tolerance(double e) const {
    if (style_ >= 15 && style_ <= 20)
        return std::clamp(e, 0.01, 0.1);
    return std::max(0.1, std::min(1.0, e));
}

// An identity warp accepts the piece without mapping it and without marking corners.
ErrorCode WarpVariant::Fit(PathSegment& first, PathSegment& second, bool splitAllowed) {
    if (IsIdentity())
        return kFitAccepted;
    return FitVariantCurve(*this, first, second, splitAllowed);
}

// The vertical profile P at u (s: the signed shear ratio).
double WarpVariant::Vertical(double u, double s) const {
    switch (profile_) {
    case Profile::CircularPinch:
        return 1 - std::sqrt(std::fabs(1 - u * u));
    case Profile::EllipticBulge:
        return std::sqrt(std::max(0.0, 1 - u * u));
    case Profile::CosinePinch:
        return 1 - std::cos(kPi * u);
    case Profile::CosineBulge:
        return 1 + std::cos(kPi * u);
    case Profile::StraightPinch:
        return 1 - std::fabs(1 - u);
    case Profile::StraightPeak:
        return std::fabs(1 - u);
    case Profile::Shear:
        return std::asin(s);
    }
    return 0;
}

// Under compression, w is the distance from x0 as a fraction of r_, capped at 1, so every point
// past r_ lands on the same end. Each profile reshapes w to d. For example, CircularPinch with w
// 0.5 and pk_ 0.4 gives (1 - cos(pi/2))/2 * 0.4 + 0.5 = 0.7.
ErrorCode WarpVariant::Map(VtgPoint point, VtgPoint* mapped) {
    double x = vertical_ ? point.y : point.x;
    double y = vertical_ ? point.x : point.y;
    if (compress_) {
        const double w = std::min(std::fabs(x - x0_), r_) / r_;
        const double side = x < x0_ ? -1 : 1;
        const double k = pk_;
        double d = w;
        switch (profile_) {
        case Profile::CircularPinch:
            d = (1 - std::cos(kPi * w)) / 2 * k + w;
            break;
        case Profile::EllipticBulge:
            d = style_ == 6 ? std::sin(w * kPi / 2) : (std::sin(w * kPi / 2) - w) * k + w;
            break;
        case Profile::CosinePinch:
            d = std::asin(w) / (kPi / 2) * k + w;
            break;
        case Profile::CosineBulge:
            d = (std::acos(1 - w) / (kPi / 2) - w) * k + w;
            break;
        case Profile::StraightPinch:
            d = w * w * k + w;
            break;
        case Profile::StraightPeak:
            d = (1 - (w - 1) * (w - 1) - w) * k + w;
            break;
        case Profile::Shear:
            break;
        }
        // Shear replaces the along coordinate with x0 + sin(s * pi/2) * r_, with the signed ratio
        // s clamped to [-1, 1].
        if (profile_ == Profile::Shear) {
            const double s = std::clamp((x - x0_) / r_, -1.0, 1.0);
            x = x0_ + std::sin(s * kPi / 2) * r_;
        } else {
            x = x0_ + side * d * r_;
        }
    }
    // u is measured against pr_, so a compressed pinch reaches u = 1 exactly where its remapped
    // edge x0 ± (1 + pk_) * r_ lies.
    const double r = pr_;
    const double u = std::min(std::fabs(x - x0_), r) / r;
    const double s = profile_ == Profile::Shear ? std::clamp((x - x0_) / r, -1.0, 1.0) : 0;
    const double prof = Vertical(u, s);
    // In the scaling branch a point on y0 never moves, and the shift grows with its distance from
    // y0. The other branch shifts every point at a given u by the same kv_ * prof.
    if (scaling_)
        y = y + kv_ * (y - y0_) * prof * pc_;
    else
        y = y + kv_ * prof;
    *mapped = vertical_ ? VtgPoint{y, x} : VtgPoint{x, y};
    return kNoErr;
}

ErrorCode WarpHorizontal(ArtHandle path, const WaveGeometry& geometry, int32_t style,
                         double marginRatio, int32_t perspective) {
    return WarpDriver(path, geometry, style, marginRatio, perspective, false);
}

ErrorCode WarpVertical(ArtHandle path, const WaveGeometry& geometry, int32_t style,
                       double marginRatio, int32_t perspective) {
    return WarpDriver(path, geometry, style, marginRatio, perspective, true);
}

// An out-of-range style returns kNoErr with the art unchanged, and a bounds failure is returned.
// Orientation 1 selects the vertical warp. The local geometry outlives the whole walk that uses
// it.
ErrorCode ApplyWarp(const WarpEffectParams& p, ArtHandle art) {
    if (p.style < 0 || p.style >= kWarpStyles)
        return kNoErr;
    VtgRect r{0, 0, 0, 0};
    ErrorCode err = sArt->GetArtBounds(art, nullptr, kVtgBoundsControlPoints, &r);
    if (err != kNoErr)
        return err;
    WaveGeometry geometry =
        PrepareBend(r, p.orientation, WarpAnchor(p.style), p.bendRatio, p.centerRatio);
    WarpRun run{&geometry, p.style, p.marginRatio, p.perspective_f, p.orientation == 1};
    return ForEachEffectPath(art, &WarpAction, &run);
}

} // namespace vtg
