// Live Explosion's generator: the first copy in the source's place, then
// n - 1 copies each drawn a direction and a push, faded and placed.
#include "live/explosion/explosion_generator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_math_suite.h"
#include "live/live_copies.hpp"

namespace vtg {

namespace {

// The record with every number inside its panel range: a damaged record
// cannot push the geometry to infinities.
ExplosionPGParams Clamped(const ExplosionPGParams& in) {
    // Works on a copy, so the caller's record is not changed. A NaN becomes 0 and every other
    // value is pinned to its range: a tip size of 500 becomes 200, and an opacity of −0.2 becomes
    // 0. The count is not clamped here.
    ExplosionPGParams p = in;
    auto clamp = [](double& v, double low, double high) {
        v = std::isnan(v) ? 0 : std::clamp(v, low, high);
    };
    clamp(p.directionJitter, 0, 2 * kPi);
    clamp(p.centreRadius, -16383, 16383);
    clamp(p.spread, -16383, 16383);
    clamp(p.tipSize, -200, 200);
    clamp(p.opacity, 0, 1);
    return p;
}

// The steps are concatenated in this order. First the copy is scaled by k about pa, and turned by
// −theta when the angle is kept, so the later turn cancels out. Next pa is moved to its offset
// from pc and pushed by push along x. Then the copy is turned by theta and moved back about pc.
VtgMatrix CopyMatrix(double theta, double push, double k, VtgPoint pa, VtgPoint pc,
                     bool keepAngle) {
    VtgMatrix m{};
    sMath->IdentityMatrix(&m);
    sMath->ConcatTranslate(&m, -pa.x, -pa.y);
    sMath->ConcatScale(&m, k, k);
    if (keepAngle)
        sMath->ConcatRotate(&m, -theta);
    sMath->ConcatTranslate(&m, pa.x - pc.x, pa.y - pc.y);
    sMath->ConcatTranslate(&m, push, 0);
    // Near a multiple of pi the turn goes in two steps, so that the host
    // never reads a half turn in one matrix as a flip.
    const bool twoSteps = !keepAngle && NearMultipleOfPi(theta);
    // With two steps, only 0.1 rad is turned here; the remaining theta − 0.1 is added about pc
    // afterwards, so the total turn is still theta.
    sMath->ConcatRotate(&m, twoSteps ? 0.1 : theta);
    sMath->ConcatTranslate(&m, pc.x, pc.y);
    if (twoSteps)
        RotateAbout(m, pc, theta - 0.1);
    return m;
}

ErrorCode GenerateExplosionOps(ArtHandle group, ArtHandle source, const void* record) {
    return GenerateExplosion(group, source, *static_cast<const ExplosionPGParams*>(record));
}
void AdjustExplosion(void* record) {
    auto& p = *static_cast<ExplosionPGParams*>(record);
    ChooseLiveSeed(p.seedFixed, p.seed);
}
std::int64_t ExplosionCopiesOps(const void* record) {
    return ExplosionCopies(*static_cast<const ExplosionPGParams*>(record));
}

} // namespace

// For v between 0 and 1, spacing 2 squares it, so 0.5 gives 0.25. Spacing 0 gives 1 − (v − 1)², so
// 0.5 gives 0.75. Any other spacing leaves v unchanged.
double ShapeSpacing(double v, int32_t spacing) {
    switch (spacing) {
    case 2:
        return v * v;
    case 0:
        return 1 - (v - 1) * (v - 1);
    default:
        return v;
    }
}

// Only groups, paths and compound paths get an opacity; other kinds are left alone with no error.
// t is pinned to 0..1, with NaN read as 0, so t = 0.3 gives an opacity of 0.7.
ErrorCode SetFade(ArtHandle art, double t) {
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(art, &kind))
        return err;
    if (kind != kVtgArtGroup && kind != kVtgArtPath && kind != kVtgArtCompoundPath)
        return kNoErr;
    t = std::isnan(t) ? 0 : std::clamp(t, 0.0, 1.0);
    return sArt->SetArtOpacity(art, 1 - t);
}

// Returns −1 when the count exceeds kMaxPanelCount; otherwise it returns the count, with negative
// counts as 0.
std::int64_t ExplosionCopies(const ExplosionPGParams& p) {
    if (p.pieces > kMaxPanelCount)
        return -1;
    return p.pieces > 0 ? p.pieces : 0;
}

ErrorCode GenerateExplosion(ArtHandle group, ArtHandle source, const ExplosionPGParams& record) {
    if (sArt == nullptr || sMath == nullptr)
        return kSuiteNotFoundErr;
    const ExplosionPGParams p = Clamped(record);
    // A stored count of 0 or less makes no copies.
    const int32_t n = p.pieces > 0 ? p.pieces : 0;
    // f is the full fade amount; at opacity 1 fading is off and no copy's opacity is set.
    const double f = 1 - p.opacity;
    const bool fading = p.opacity < 1;
    VtgRect box{};
    if (ErrorCode err = sArt->GetArtBounds(source, nullptr, kVtgBoundsControlPoints, &box))
        return err;
    // pa is the middle of the left edge of the control-point bounds; pc lies centreRadius to its
    // left, or to its right for a negative radius.
    const VtgPoint pa{box.left, (box.top + box.bottom) / 2};
    const VtgPoint pc{box.left - p.centreRadius, pa.y};
    // Seeding before any draw makes the same seed give the same directions, pushes and fades; the
    // order of the LiveRandom calls below must stay fixed for that.
    if (ErrorCode err = SeedLiveRandom(p.seed))
        return err;

    // The first copy stays in the source's place (turned about the centre
    // and back).
    ArtHandle copy = nullptr;
    if (n > 0) {
        if (ErrorCode err = sArt->DuplicateArt(source, kVtgPlaceInsideOnBottom, group, &copy))
            return err;
        if (fading) {
            // Modes 1 and 0 fade the first copy as a copy with v = 0 would be faded, that is 0 and
            // f; mode 2 draws a random amount.
            const double t = p.fadeMode == 1 ? 0 : p.fadeMode == 2 ? LiveRandom() : f;
            if (ErrorCode err = SetFade(copy, t))
                return err;
        }
        VtgMatrix back{};
        sMath->IdentityMatrix(&back);
        RotateAbout(back, pc, 0.1);
        RotateAbout(back, pc, -0.1);
        if (ErrorCode err = sArt->TransformArt(copy, &back, 1, kVtgTransformAll))
            return err;
    }

    double b = 0;
    // Copies 1 to n − 1 are spread evenly round the circle, while the first keeps angle 0. For
    // example, n = 4 gives step π/2 and base angles π/2, π and 3π/2.
    const double step = 2 * kPi / n;
    for (int32_t i = 1; i < n; ++i) {
        b += step;
        if (ErrorCode err = sArt->DuplicateArt(source, kVtgPlaceInsideOnBottom, group, &copy))
            return err;
        // t turns the direction by up to half of directionJitter either way. v sets the push, the
        // size and the fade together. k runs from 1 at v = 0 to tipSize at v = 1; for example, tip
        // size 0.5 at v = 0.5 gives 0.75.
        const double t = LiveRandom();
        const double v = ShapeSpacing(LiveRandom(), p.spacing);
        if (fading) {
            const double fade = p.fadeMode == 1   ? v * f
                                : p.fadeMode == 2 ? LiveRandom() * f
                                                  : (1 - v) * f;
            if (ErrorCode err = SetFade(copy, fade))
                return err;
        }
        const double theta = (t - 0.5) * p.directionJitter + b;
        const double push = v * p.spread;
        const double k = (p.tipSize - 1) * v + 1;
        const VtgMatrix m = CopyMatrix(theta, push, k, pa, pc, p.keepAngle != 0);
        if (ErrorCode err = sArt->TransformArt(copy, &m, 1, kVtgTransformAll))
            return err;
    }
    // The error from the centre mark, if any, is the result.
    if (p.showCentre != 0)
        return DrawCentreMark(group, pc);
    return kNoErr;
}

const LiveKindOps& ExplosionKindOps() {
    static const LiveKindOps ops{GenerateExplosionOps, AdjustExplosion, nullptr, nullptr,
                                 ExplosionCopiesOps};
    return ops;
}

} // namespace vtg
