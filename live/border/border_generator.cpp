// Live Border's generator: measure and normalise the source copy, stack the
// graded step copies outside or inside the shape, and clip the inside band
// by the source's outline.
#include "live/border/border_generator.hpp"

#include <algorithm>
#include <cmath>

#include "core/suite_set.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_path_suite.h"
#include "live/live_object.hpp"
#include "live/paint_normalize.hpp"
#include "live/shapes.hpp"

namespace vtg {

namespace {

// Step mode that takes the count from stepCount instead of measuring strokes; it is also the
// highest mode ModeOf allows, while modes 0 to 2 derive the count from stroke width in
// BorderStepsForWidth.
constexpr int32_t kGivenSteps = 3;

// Each public builder checks this first and returns kSuiteNotFoundErr when either the art or path
// suite is absent.
bool Suites() {
    return sArt != nullptr && sPath != nullptr;
}

// Turns NaN or infinity into 0, so a damaged parameter gives no shift, angle or curve instead of
// spreading NaN into geometry.
double Finite(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// A stored mode out of range is read as the nearest one.
int32_t ModeOf(const BorderPGParams& p) {
    // For example, a stored 7 reads as 3 (the given-count mode) and -2 reads as 0.
    return std::clamp(p.stepMode, 0, kGivenSteps);
}

// The given count within what the panel accepts.
int32_t GivenStepsOf(const BorderPGParams& p) {
    // Zero or a negative stored count becomes 1, so the given mode always builds at least one
    // step.
    return std::clamp(p.stepCount, 1, kMaxBorderSteps);
}

// The colour grade of the band: d runs by 1/n per step, from 0 up, or
// inverted from 1 - 1/n down, and stays within [0, 1].
class Grade {
public:
    // A count of 0 or less is treated as 1 to avoid dividing by zero. For n = 4, d runs 0, .25,
    // .5, .75; inverted, it runs .75, .5, .25, 0.
    Grade(int32_t n, bool invert, double curve) : curve_(Finite(curve)) {
        const double t = n > 0 ? n : 1;
        d_ = invert ? 1 - 1 / t : 0;
        step_ = invert ? -1 / t : 1 / t;
    }
    double weight() const { return BorderGradeWeight(d_, curve_); }
    // The clamp stops d from leaving [0, 1] after the last step; for example, inverted with n = 4,
    // a fifth advance would give -0.25 and reads 0.
    void advance() { d_ = std::clamp(d_ + step_, 0.0, 1.0); }

private:
    double curve_;
    double d_ = 0, step_ = 0;
};

// A displacement of the copies.
struct Shift {
    double x = 0, y = 0;
};
// The displacement of length `amount` in the direction `angle`.
Shift Polar(double amount, double angle) {
    // The angle is in radians; for example, amount 2 at angle 0 gives (2, 0).
    return {amount * std::cos(angle), amount * std::sin(angle)};
}

// The step count of the band, or 0 when nothing is to be built.
ErrorCode StepsOf(ArtHandle shape, const BorderPGParams& p, int32_t& n, double& widest) {
    // The mode is read once so that the measurement and the count below agree.
    const int32_t mode = ModeOf(p);
    BorderMeasure m;
    // Measuring also normalises the paint of the shapes, with rounded joins when autoLineStyle is
    // set.
    if (ErrorCode err = MeasureBorder(shape, mode, p.autoLineStyle != 0, m))
        return err;
    widest = m.widest;
    // The given mode ignores the measured count, but widest is still returned because it scales
    // the eccentric shift.
    if (mode == kGivenSteps)
        n = GivenStepsOf(p);
    else
        n = m.steps == 0 || m.widest == 0 ? 0 : m.steps;
    return kNoErr;
}

ErrorCode Duplicate(ArtHandle source, int32_t order, ArtHandle group, ArtHandle& copy) {
    return sArt->DuplicateArt(source, order, group, &copy);
}

// Every copy goes to the bottom of the group, so later and wider steps lie below earlier ones. The
// stroke scale k grows from 1/n to 1; for n = 4, it is .25, .5, .75 and 1.
ErrorCode InsideSteps(ArtHandle group, ArtHandle shape, const BorderPGParams& p) {
    int32_t n = 0;
    double widest = 0;
    if (ErrorCode err = StepsOf(shape, p, n, widest))
        return err;
    if (n == 0)
        return kNoErr;
    const double e = Finite(p.eccentricity);
    const bool eccentric = e != 0;
    Shift v, inc;
    if (eccentric) {
        // The total shift is eccentricity × widest stroke, split into n equal parts; v starts at
        // one part and grows by one each step. For example, e = 0.5, widest 8, angle 0 and n = 4
        // give shifts of 1, 2, 3 and 4 in x.
        v = Polar(e * widest, Finite(p.eccentricAngle));
        if (n > 1)
            v = {v.x / n, v.y / n};
        inc = v;
    }
    const bool shadow = p.shadowOn != 0;
    const double h = Finite(p.shadowOffset);
    const Shift s = h != 0 ? Polar(h, Finite(p.lightAngle)) : Shift{};
    // -1 asks StyleStep for no shadow blending; StyleStep blends only when weight < 1 or density ≥
    // 0.
    const double density = shadow ? p.shadowDensity : -1;
    Grade grade(n, p.invertGrade != 0, p.gradeCurve);
    double k = 1.0 / n;
    for (int32_t i = 0; i < n; ++i) {
        const double weight = grade.weight();
        // Only the last, full-width step keeps its fill; the earlier steps are stroke-only.
        const int32_t fillMode = i == n - 1 ? 1 : 0;
        ArtHandle copy = nullptr;
        // With shadow on, a plain copy that is shifted only eccentrically comes first, and the
        // shadow-density copy below is placed beneath it.
        if (shadow) {
            if (ErrorCode err = Duplicate(shape, kVtgPlaceInsideOnBottom, group, copy))
                return err;
            if (ErrorCode err = StyleStep(copy, k, weight, fillMode, false, -1))
                return err;
            if (eccentric)
                if (ErrorCode err = TranslateArt(copy, v.x, v.y))
                    return err;
        }
        if (ErrorCode err = Duplicate(shape, kVtgPlaceInsideOnBottom, group, copy))
            return err;
        if (ErrorCode err = StyleStep(copy, k, weight, fillMode, false, density))
            return err;
        // Inside, the shadow copies move towards the light.
        Shift move = shadow ? s : Shift{};
        if (eccentric)
            move = {move.x + v.x, move.y + v.y};
        if (ErrorCode err = TranslateArt(copy, move.x, move.y))
            return err;
        // v advances only after both copies of this step have used it.
        if (eccentric)
            v = {v.x + inc.x, v.y + inc.y};
        grade.advance();
        // The stroke scale grows by one share of the n steps each pass.
        k += 1.0 / n;
    }
    return kNoErr;
}

// Duplicates every path below `art` (groups and compound paths descended)
// to the bottom of the compound path `into`.
ErrorCode CopyPathsInto(ArtHandle art, ArtHandle into) {
    // Paths are copied into `into` at its bottom; kinds other than path, group and compound path
    // are skipped.
    ArtChildren children(art);
    for (ArtHandle child : children) {
        int32_t kind = 0;
        if (ErrorCode err = sArt->GetArtKind(child, &kind))
            return err;
        ArtHandle copy = nullptr;
        if (kind == kVtgArtPath) {
            if (ErrorCode err = Duplicate(child, kVtgPlaceInsideOnBottom, into, copy))
                return err;
        } else if (kind == kVtgArtGroup || kind == kVtgArtCompoundPath) {
            if (ErrorCode err = CopyPathsInto(child, into))
                return err;
        }
    }
    // A failure of the child walk itself is reported only after the loop.
    return children.error();
}

// True in `found` when art of kind 4 (point text) lies anywhere below `art`.
ErrorCode HoldsPointText(ArtHandle art, bool& found) {
    ArtChildren children(art);
    for (ArtHandle child : children) {
        // Stopping once `found` is set also covers a match made in a deeper call. `found` is never
        // cleared here, so the caller must start it false.
        if (found)
            break;
        int32_t kind = 0;
        if (ErrorCode err = sArt->GetArtKind(child, &kind))
            return err;
        if (kind == kVtgArtPointText)
            found = true;
        else if (kind == kVtgArtGroup || kind == kVtgArtCompoundPath)
            if (ErrorCode err = HoldsPointText(child, found))
                return err;
    }
    return children.error();
}

// The opaque record must point to a BorderPGParams.
ErrorCode UpdateBorderOps(ArtHandle editArt, ArtHandle resultArt, const void* record) {
    return UpdateBorder(editArt, resultArt, *static_cast<const BorderPGParams*>(record));
}

// Apply leaves a selected group that holds point text.
ErrorCode RefineBorderApply(ArtHandle source, int32_t artKind, bool& skip) {
    // Reset first, because HoldsPointText only ever sets the flag to true.
    skip = false;
    if (artKind != kVtgArtGroup)
        return kNoErr;
    return HoldsPointText(source, skip);
}

// Only update and refineApply are set; the other hooks keep their default values.
const LiveKindOps kBorderOps{.update = UpdateBorderOps, .refineApply = RefineBorderApply};

} // namespace

// For example, width 4.7 gives 8 steps in mode 0, 4 in mode 1 and floor(2.35 + .5) = 2 in mode 2;
// widths below 3 give 6, 3 or 2. A width that is not finite or not positive counts as 0. Any other
// mode, including the given mode, yields 0, and every result is capped at kMaxBorderSteps.
int32_t BorderStepsForWidth(double width, int32_t stepMode) {
    const double w = std::isfinite(width) && width > 0 ? width : 0.0;
    double c = 0;
    switch (stepMode) {
    case 0:
        c = w < 3 ? 6 : 2 * std::floor(w);
        break;
    case 1:
        c = w < 3 ? 3 : std::floor(w);
        break;
    case 2:
        c = w < 3 ? 2 : std::floor(w / 2 + 0.5);
        break;
    default:
        return 0;
    }
    return static_cast<int32_t>(std::min<double>(c, kMaxBorderSteps));
}

// Fields of m are only ever raised by max, so the result is the largest value over all stroked
// shapes. Unstroked shapes are still normalised but add nothing.
ErrorCode MeasureBorder(ArtHandle art, int32_t stepMode, bool roundedJoins, BorderMeasure& m) {
    if (!Suites())
        return kSuiteNotFoundErr;
    return ForEachShape(art, [&](ArtHandle path) -> ErrorCode {
        if (ErrorCode err = NormalizePaint(path, roundedJoins))
            return err;
        VtgPathStyle style{};
        if (ErrorCode err = sPath->GetPathStyle(path, &style))
            return err;
        if (style.stroke.on == 0)
            return kNoErr;
        const double w = std::isfinite(style.stroke.width) ? std::max(0.0, style.stroke.width) : 0;
        m.steps = std::max(m.steps, BorderStepsForWidth(w, stepMode));
        m.widest = std::max(m.widest, w);
        return kNoErr;
    });
}

// With g = 0 the weight falls linearly as 1 - d. Negative g blends toward the circle sqrt(1 - d²),
// which lies above the line; positive g blends toward 1 - sqrt(1 - (d-1)²), which lies below it.
// At d = 0.5, g = -1 gives ≈0.866 and g = 1 gives ≈0.134. Every g gives 1 at d = 0 and 0 at d = 1.
double BorderGradeWeight(double d, double g) {
    if (g < 0)
        return (1 + g) * (1 - d) - g * std::sqrt(1 - d * d);
    if (g > 0)
        return g * (1 - std::sqrt(1 - (d - 1) * (d - 1))) + (1 - g) * (1 - d);
    return 1 - d;
}

// Yields the same weight sequence the builders use; n ≤ 0 gives an empty vector.
std::vector<double> BorderGradeWeights(int32_t n, double curve, bool invert) {
    std::vector<double> out;
    Grade grade(n, invert, curve);
    for (int32_t i = 0; i < n; ++i) {
        out.push_back(grade.weight());
        grade.advance();
    }
    return out;
}

// Per shape: the fill stays only if it was on and fillMode is nonzero. A k of 0 removes the stroke
// and skips blending (this serves the fill-only copy and the clip path). A k between 0 and 1
// scales the stroke width, and a k of 1 or more keeps it.
ErrorCode StyleStep(ArtHandle art, double k, double weight, int32_t fillMode, bool clip,
                    double density) {
    if (!Suites())
        return kSuiteNotFoundErr;
    return ForEachShape(art, [&](ArtHandle path) -> ErrorCode {
        VtgPathStyle style{};
        if (ErrorCode err = sPath->GetPathStyle(path, &style))
            return err;
        style.fill.on = style.fill.on != 0 && fillMode != 0 ? 1 : 0;
        style.clip = clip ? 1 : 0;
        if (k != 0) {
            if (k < 1)
                style.stroke.width *= k;
            if (weight < 1 || density >= 0)
                BlendColour(style.stroke, style.fill, weight, density);
        } else {
            style.stroke.on = 0;
        }
        // This runs after blending, so fillMode 2 fills the shape with the already graded stroke
        // colour.
        if (style.fill.on != 0 && fillMode == 2) {
            style.fill.color = style.stroke.color;
            style.fill.overprint = style.stroke.overprint;
        }
        return sPath->SetPathStyle(path, &style);
    });
}

// Copies are stacked at the top of the group, each new one above the last, while k falls from 1
// toward 1/n (for n = 4: 1, .75, .5, .25). Narrower strokes thus lie over wider ones, and fillMode
// 2 makes each step solid in its stroke colour.
ErrorCode BuildBorderOutside(ArtHandle group, ArtHandle source, const BorderPGParams& p) {
    if (!Suites())
        return kSuiteNotFoundErr;
    int32_t n = 0;
    double widest = 0;
    if (ErrorCode err = StepsOf(source, p, n, widest))
        return err;
    if (n == 0)
        return kNoErr;
    const double e = Finite(p.eccentricity);
    const bool eccentric = e != 0;
    Shift v, dec;
    if (eccentric) {
        // Outside, v starts at the full eccentric shift and shrinks by one nth each step; a total
        // of (4, 0) with n = 4 gives 4, 3, 2 and 1 for the shadow-density copies.
        v = Polar(e * widest, Finite(p.eccentricAngle));
        dec = {v.x / n, v.y / n};
    }
    const bool shadow = p.shadowOn != 0;
    const double h = Finite(p.shadowOffset);
    const Shift s = h != 0 ? Polar(h, Finite(p.lightAngle)) : Shift{};
    const double density = shadow ? p.shadowDensity : -1;
    Grade grade(n, p.invertGrade != 0, p.gradeCurve);
    double k = 1;
    ArtHandle copy = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        const double weight = grade.weight();
        if (ErrorCode err = Duplicate(source, kVtgPlaceInsideOnTop, group, copy))
            return err;
        if (ErrorCode err = StyleStep(copy, k, weight, 2, false, density))
            return err;
        // Outside, the shadow copies move away from the light.
        Shift move = shadow ? Shift{-s.x, -s.y} : Shift{};
        if (eccentric) {
            move = {move.x + v.x, move.y + v.y};
            v = {v.x - dec.x, v.y - dec.y};
        }
        if (ErrorCode err = TranslateArt(copy, move.x, move.y))
            return err;
        // The plain copy goes above the shadow-density copy of the same step.
        if (shadow) {
            if (ErrorCode err = Duplicate(source, kVtgPlaceInsideOnTop, group, copy))
                return err;
            if (ErrorCode err = StyleStep(copy, k, weight, 2, false, -1))
                return err;
            if (eccentric)
                if (ErrorCode err = TranslateArt(copy, v.x, v.y))
                    return err;
        }
        grade.advance();
        k -= 1.0 / n;
    }
    // The source's own fill, without stroke, on top of the band.
    if (ErrorCode err = Duplicate(source, kVtgPlaceInsideOnTop, group, copy))
        return err;
    // k = 0 drops the stroke, so weight is unused, and fillMode 1 keeps the fill only if the
    // source had one.
    return StyleStep(copy, 0, 0, 1, false, -1);
}

// With mergeOverlaps, steps are copied from a united copy. That copy is deleted whether or not
// building succeeded, and a build error takes precedence over a delete error.
ErrorCode BuildBorderInside(ArtHandle group, ArtHandle source, const BorderPGParams& p) {
    if (!Suites())
        return kSuiteNotFoundErr;
    ArtHandle x = nullptr;
    ErrorCode err = kNoErr;
    if (p.mergeOverlaps != 0)
        err = MakeUnitedCopy(group, source, x);
    if (err == kNoErr)
        err = InsideSteps(group, x != nullptr ? x : source, p);
    // The united shapes only served as the source of the copies.
    if (x != nullptr) {
        const ErrorCode deleted = sArt->DeleteArt(x);
        if (err == kNoErr)
            err = deleted;
    }
    return err;
}

// Wraps the band in a new group z whose clip path is built from the source. A group becomes one
// compound path of all its nested paths, while a path, compound path or point text is duplicated
// as is; any other kind gives no clip path. StyleStep removes the clip path's stroke and fill and
// marks it as a clip.
ErrorCode BuildBorderClip(ArtHandle result, ArtHandle group, ArtHandle source) {
    if (!Suites())
        return kSuiteNotFoundErr;
    ArtHandle z = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, result, &z))
        return err;
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(source, &kind))
        return err;
    ArtHandle clip = nullptr;
    if (kind == kVtgArtGroup) {
        // A compound path holds paths only: the group's paths make it.
        if (ErrorCode err = sArt->NewArt(kVtgArtCompoundPath, kVtgPlaceInsideOnTop, z, &clip))
            return err;
        if (ErrorCode err = CopyPathsInto(source, clip))
            return err;
    } else if (kind == kVtgArtPath || kind == kVtgArtCompoundPath || kind == kVtgArtPointText) {
        if (ErrorCode err = Duplicate(source, kVtgPlaceInsideOnBottom, z, clip))
            return err;
    }
    if (clip != nullptr) {
        if (ErrorCode err = StyleStep(clip, 0, 0, 0, true, -1))
            return err;
        if (kind == kVtgArtPointText)
            if (ErrorCode err = sArt->SetArtAttributes(clip, kVtgArtClipping, 1))
                return err;
    }
    // The band group goes to the bottom of z, so the clip path made earlier stays on top, as the
    // clipping group needs.
    if (ErrorCode err = sArt->MoveArt(group, kVtgPlaceInsideOnBottom, z))
        return err;
    return sArt->SetArtAttributes(z, kVtgArtClipping, 1);
}

// Only the first child of editArt is used. The source copy lives in the band group and is always
// deleted at the end, with the first error winning.
ErrorCode UpdateBorder(ArtHandle editArt, ArtHandle resultArt, const BorderPGParams& p) {
    if (!Suites())
        return kSuiteNotFoundErr;
    ArtHandle first = nullptr;
    if (ErrorCode err = sArt->GetArtFirstChild(editArt, &first))
        return err;
    if (first == nullptr)
        return kNoErr; // nothing to build from: the result stays empty
    ArtHandle group = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, resultArt, &group))
        return err;
    // The band is built from the copy at the top of the group, in plain paths
    // (text as outlines).
    ArtHandle source = nullptr;
    if (ErrorCode err = Duplicate(first, kVtgPlaceInsideOnTop, group, source))
        return err;
    // If the conversion fails, the copy is removed at once, but the new empty group stays in the
    // result.
    if (ErrorCode err = ConvertToPaths(source)) {
        sArt->DeleteArt(source);
        return err;
    }
    // Style 1 builds inside and clips; every other value builds outside.
    const bool inside = p.style == 1;
    ErrorCode err =
        inside ? BuildBorderInside(group, source, p) : BuildBorderOutside(group, source, p);
    if (err == kNoErr && inside)
        err = BuildBorderClip(resultArt, group, source);
    const ErrorCode deleted = sArt->DeleteArt(source);
    return err != kNoErr ? err : deleted;
}

const LiveKindOps& BorderKindOps() {
    return kBorderOps;
}

} // namespace vtg
