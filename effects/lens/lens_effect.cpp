/*
 * Maps points through the Lens distortions and applies them to the paths of an art object.
 * PlaceLensOn sizes the lens ellipse from the art's control-point bounds. The point maps (convex
 * and concave fish-eye, magnifier, plain and cycled twirl) work in a frame where the ellipse is a
 * circle of radius R; points outside keep their place and return kOutsideArea. LensVariant bundles
 * the lens and its settings for DeformPath, supplying the map, fitting tolerances and the split
 * area. LensPath skips settings that change nothing, and ApplyLens walks the effect paths with
 * LensAction.
 */
#include "effects/lens/lens_effect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/curve_ops.hpp"
#include "geometry/effect_walk.hpp"
#include "geometry/fit_common.hpp"

namespace vtg {
namespace {

// The negated comparisons catch NaN. ToLocal and FromLocal divide by both sizes, so every map and
// IsIdentity depend on this test.
bool Degenerate(const LensArea& lens) {
    return !(lens.size.x > 0) || !(lens.size.y > 0) || !std::isfinite(lens.size.x) ||
           !std::isfinite(lens.size.y) || !std::isfinite(lens.centre.x) ||
           !std::isfinite(lens.centre.y);
}

// The point relative to the lens centre with the vertical offset stretched
// so that the lens ellipse becomes a circle of radius R = width / 2.
struct Local {
    double vx, vy, r, R;
};

bool ToLocal(const LensArea& lens, VtgPoint p, Local& l) {
    if (Degenerate(lens))
        return false;
    l.vx = p.x - lens.centre.x;
    l.vy = (p.y - lens.centre.y) * lens.size.x / lens.size.y;
    l.r = std::hypot(l.vx, l.vy);
    l.R = lens.size.x / 2;
    // The test is strict, so a point exactly on the rim counts as outside. Example: for a lens 100
    // wide and 50 high, the point (0, 20) from the centre has vy = 40 and r = 40 < R = 50, so it
    // is inside.
    return l.r < l.R;
}

VtgPoint FromLocal(const LensArea& lens, double vx, double vy) {
    return {lens.centre.x + vx, lens.centre.y + vy * lens.size.y / lens.size.x};
}

// The point moved along its own direction from the centre to radius r2.
VtgPoint Radial(const LensArea& lens, const Local& l, double r2) {
    // The centre maps to itself, which avoids dividing by zero.
    if (l.r == 0)
        return lens.centre;
    const double k = r2 / l.r;
    return FromLocal(lens, l.vx * k, l.vy * k);
}

VtgPoint Rotated(const LensArea& lens, const Local& l, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return FromLocal(lens, l.vx * c - l.vy * s, l.vx * s + l.vy * c);
}

bool InRect(const VtgRect& r, VtgPoint p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}

struct LensRun {
    const LensArea* lens;
    const LensEffectParams* params;
};

ErrorCode LensAction(ArtHandle path, void* context) {
    const auto* run = static_cast<const LensRun*>(context);
    const LensEffectParams& p = *run->params;
    return LensPath(path, *run->lens, p.lensKind, p.fishEyeAmount, p.lupeAmount, p.twirlAmount,
                    p.twirlCycle);
}

} // namespace

LensArea PlaceLensOn(const VtgRect& b, const LensEffectParams& p) {
    LensArea lens;
    const double width = b.right - b.left, height = b.top - b.bottom;
    lens.centre = {(b.left + b.right) / 2 + p.centerRatio.x * width,
                   (b.top + b.bottom) / 2 + p.centerRatio.y * height};
    if (p.lensShape == 1) {
        const double d = std::hypot(width, height);
        lens.size = {d * p.sizeRatio.x, d * p.sizeRatio.y};
    } else {
        lens.size = {width * p.sizeRatio.x, height * p.sizeRatio.y};
    }
    return lens;
}

bool PlaceLens(const LensEffectParams& params, ArtHandle art, LensArea& out) {
    VtgRect r{0, 0, 0, 0};
    if (sArt->GetArtBounds(art, nullptr, kVtgBoundsControlPoints, &r) != kNoErr)
        return false;
    out = PlaceLensOn(r, params);
    return true;
}

ErrorCode FisheyeConvex(const LensArea& lens, double amount, VtgPoint p, VtgPoint* out) {
    *out = p;
    Local l{};
    if (!ToLocal(lens, p, l))
        return kOutsideArea;
    if (!(amount > 0))
        return kNoErr;
    // Amounts above 1 act as 1.
    const double k = std::min(1.0, amount);
    // phi = atan(r / R), through its sine and cosine.
    const double x = l.r / l.R, h = std::sqrt(1 + x * x);
    const double sinPhi = x / h, cosPhi = 1 / h;
    double r2 = 0;
    if (k == 1) {
        // At r = R, phi is 45 degrees and r2 = R, so the rim stays fixed. Near the centre r2 ≈ 2r,
        // doubling the spacing.
        r2 = l.R * 2 * sinPhi * cosPhi; // R sin(2 phi)
    } else {
        // With k = 1, q is 0, L is R and b is sinPhi, so this branch reduces to R sin(2 phi). The
        // clamp keeps b inside -1 .. 1 despite rounding.
        const double q = (0.5 / k - 0.5 * k) * l.R;
        const double L = std::sqrt(l.R * l.R + q * q);
        const double b = std::clamp((l.R - q) * sinPhi / L, -1.0, 1.0);
        r2 = L * (sinPhi * std::sqrt(1 - b * b) + cosPhi * b);
    }
    *out = Radial(lens, l, r2);
    return kNoErr;
}

ErrorCode FisheyeConcave(const LensArea& lens, double amount, VtgPoint p, VtgPoint* out) {
    *out = p;
    Local l{};
    if (!ToLocal(lens, p, l))
        return kOutsideArea;
    if (!(amount < 0))
        return kNoErr;
    const double k = std::max(-1.0, amount);
    double r2 = 0;
    if (k == -1) {
        const double u = l.r / l.R;
        // r2 = r / (1 + sqrt(1 - u²)) keeps the rim fixed (u = 1 gives r2 = R) and halves
        // distances near the centre. The max guards against rounding below zero.
        r2 = l.r / (1 + std::sqrt(std::max(0.0, 1 - u * u)));
    } else {
        const double q = (0.5 / k - 0.5 * k) * l.R;
        const double L2 = q * q + l.R * l.R;
        // With k = -1, q is 0 and L2 is R², which gives the same r2 as the branch above.
        r2 = l.r * l.R / (std::sqrt(std::max(0.0, L2 - l.r * l.r)) + l.R + q);
    }
    *out = Radial(lens, l, r2);
    return kNoErr;
}

ErrorCode Magnify(const LensArea& lens, double amount, VtgPoint p, VtgPoint* out) {
    *out = p;
    Local l{};
    if (!ToLocal(lens, p, l))
        return kOutsideArea;
    if (!(amount > 0))
        return kNoErr;
    double s = std::sqrt(amount);
    // Points within R/s are scaled by s = sqrt(amount); farther points get s = R/r and land on the
    // rim. Example: with amount 4, s = 2, and everything from R/2 out to R collapses onto the rim.
    if (l.r > l.R / s)
        s = l.R / l.r;
    *out = {lens.centre.x + s * (p.x - lens.centre.x), lens.centre.y + s * (p.y - lens.centre.y)};
    return kNoErr;
}

ErrorCode Twirl(const LensArea& lens, double angle, VtgPoint p, VtgPoint* out) {
    *out = p;
    Local l{};
    if (!ToLocal(lens, p, l))
        return kOutsideArea;
    *out = Rotated(lens, l, -angle * std::fabs(1 - l.r / l.R));
    return kNoErr;
}

ErrorCode TwirlCycles(const LensArea& lens, double angle, int32_t cycle, VtgPoint p,
                      VtgPoint* out) {
    *out = p;
    Local l{};
    if (!ToLocal(lens, p, l))
        return kOutsideArea;
    const double u = l.r / l.R;
    const double g = angle * u / 2;
    const double c = std::cos(cycle * std::numbers::pi * u);
    *out = Rotated(lens, l, ((cycle % 2 != 0) ? -c : c) * g - g);
    return kNoErr;
}

LensVariant::LensVariant(const LensArea& lens, int32_t kind, double fishEye, double lupe,
                         double twirl, int32_t cycle)
    : lens_(lens), kind_(kind), fishEye_(fishEye), lupe_(lupe), twirl_(twirl), cycle_(cycle) {}

bool LensVariant::IsIdentity() const {
    // A degenerate lens counts as identity, so DeformPath never runs on it.
    if (Degenerate(lens_))
        return true;
    switch (kind_) {
    case kLensFisheye:
        return fishEye_ == 0 || !std::isfinite(fishEye_);
    case kLensMagnifier:
        return lupe_ == 1 || !(lupe_ > 0) || !std::isfinite(lupe_);
    case kLensTwirl:
        return twirl_ == 0 || !std::isfinite(twirl_);
    default:
        return true; // the tone lens and unknown kinds
    }
}

ErrorCode LensVariant::Map(VtgPoint p, VtgPoint* out) {
    switch (kind_) {
    case kLensFisheye:
        // An amount of 0 goes to the concave map, which returns the point unchanged.
        return fishEye_ > 0 ? FisheyeConvex(lens_, fishEye_, p, out)
                            : FisheyeConcave(lens_, fishEye_, p, out);
    case kLensMagnifier:
        return Magnify(lens_, lupe_, p, out);
    case kLensTwirl:
        // A cycle of 0 or 1 uses the plain twirl.
        return cycle_ <= 1 ? Twirl(lens_, twirl_, p, out)
                           : TwirlCycles(lens_, twirl_, cycle_, p, out);
    default:
        *out = p;
        // Unknown kinds report every point as outside.
        return kOutsideArea;
    }
}

double LensVariant::Tolerance(double e) const {
    if (kind_ == kLensTwirl)
        return std::clamp(cycle_ == 0 ? 1.0 : 1.0 / cycle_, 0.01, 0.1);
    return std::clamp(e, 0.01, 0.1);
}

bool LensVariant::ReplaceRetractedHandles(const VtgPoint piece[4]) const {
    // True when both handles sit on their anchors and the start lies in the lens rectangle. Fit
    // then moves the handles to the chord thirds before mapping.
    return fit::Same(piece[1], piece[0]) && fit::Same(piece[2], piece[3]) &&
           InRect(lens_.Rect(), piece[0]);
}

bool LensVariant::SplitArea(VtgRect* area) const {
    // FindInsideParameter takes the rectangle with top above bottom.
    *area = lens_.Rect();
    return true;
}

ErrorCode LensVariant::Fit(PathSegment& first, PathSegment& second, bool splitAllowed) {
    VtgPoint p[4] = {first.anchor, first.out, second.in, second.anchor};
    const double chord = fit::Dist(p[0], p[3]);
    // For a chord of 50, e = 0.5 is clamped to g = 0.1 (non-twirl kinds), and o = 0.5.
    const double g = Tolerance(chord / 100);
    const double o = std::min(1.0, chord / 100);
    if (ReplaceRetractedHandles(p))
        fit::ChordThirds(p);
    MappedPiece piece;
    if (ErrorCode err = MapPiece(*this, p, &piece))
        return err;
    // A piece whose ends both lie wholly outside is accepted unchanged only when MapPiece found
    // both thirds outside too; otherwise it is split when splitting is allowed.
    if (piece.startAllOutside && piece.endAllOutside) {
        if (piece.thirdsOutside == 2)
            return kFitAccepted; // the piece never enters the lens
        if (splitAllowed)
            return kFitSplitNeeded;
    } else if (splitAllowed && !IsTinyPiece(piece, o) && PieceStrays(piece, g)) {
        return kFitSplitNeeded;
    }
    // When no split is asked for, the mapped piece is written back into the two segments.
    StoreMappedPiece(piece, first, second);
    return kFitAccepted;
}

ErrorCode LensPath(ArtHandle path, const LensArea& lens, int32_t kind, double fishEye, double lupe,
                   double twirl, int32_t cycle) {
    LensVariant variant(lens, kind, fishEye, lupe, twirl, cycle);
    if (variant.IsIdentity())
        return kNoErr;
    return DeformPath(path, variant);
}

ErrorCode ApplyLens(const LensEffectParams& params, ArtHandle art, LensArea* placed) {
    // Out-of-range kinds change nothing and leave *placed as it was.
    if (params.lensKind < 0 || params.lensKind > 3)
        return kNoErr;
    LensArea lens;
    if (!PlaceLens(params, art, lens))
        return kNoErr;
    if (placed != nullptr)
        *placed = lens;
    // The tone lens is placed, so its area can be shown, but no path is changed.
    if (params.lensKind == kLensTone)
        return kNoErr;
    LensRun run{&lens, &params};
    return ForEachEffectPath(art, &LensAction, &run);
}

} // namespace vtg
