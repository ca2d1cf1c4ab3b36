// Live Cutout's and Live Shadow's generators.
#include "live/cutout/cutout_generator.hpp"

#include <algorithm>
#include <cmath>

#include "core/suite_set.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_path_suite.h"
#include "live/shade_colour.hpp"

namespace vtg {

namespace {

// The build and paint functions below return kSuiteNotFoundErr when either host suite is missing,
// before touching any art.
bool Suites() {
    return sArt != nullptr && sPath != nullptr;
}

ErrorCode Duplicate(ArtHandle source, int32_t order, ArtHandle reference, ArtHandle& copy) {
    return sArt->DuplicateArt(source, order, reference, &copy);
}

ErrorCode KindOf(ArtHandle art, int32_t& kind) {
    return sArt->GetArtKind(art, &kind);
}

// The kinds treated as a single drawn shape; a cutout leaves other non-group kinds out.
bool Shape(int32_t kind) {
    return kind == kVtgArtPath || kind == kVtgArtCompoundPath || kind == kVtgArtPointText;
}

// The source's paint for a cutout: no stroke, and a fill (white of the
// document's colour model when it had none).
ErrorCode CutoutPaint(ArtHandle art) {
    // Only paths and compound paths are restyled; every other painted kind is left as it is.
    return ForEachPainted(art, [](ArtHandle a, int32_t kind) -> ErrorCode {
        if (kind != kVtgArtPath && kind != kVtgArtCompoundPath)
            return kNoErr;
        VtgPathStyle style{};
        if (ErrorCode err = sPath->GetPathStyle(a, &style))
            return err;
        style.stroke.on = 0;
        // ShadeStep takes the stroke colour from the fill, so an unfilled shape is given the
        // document's white to start from.
        if (style.fill.on == 0) {
            style.fill.on = 1;
            style.fill.color = DocumentWhite();
            style.fill.overprint = 0;
        }
        return sPath->SetPathStyle(a, &style);
    });
}

// The clipping path of a cutout from `source` (a path, compound path or
// point text) at the bottom of `into`: no fill, no stroke, clipping on.
ErrorCode CutoutClip(ArtHandle into, ArtHandle source, int32_t kind) {
    ArtHandle clip = nullptr;
    if (ErrorCode err = Duplicate(source, kVtgPlaceInsideOnBottom, into, clip))
        return err;
    // With zero width and clip set, ShadeStep switches off both fill and stroke and marks the
    // paths as clipping, so no darkening is applied.
    if (ErrorCode err = ShadeStep(clip, 0, false, true, -1))
        return err;
    // Point text also gets the art-level clipping attribute; paths rely on the style's clip flag
    // set just above.
    if (kind == kVtgArtPointText)
        return sArt->SetArtAttributes(clip, kVtgArtClipping, 1);
    return kNoErr;
}

// Builds group k at the bottom of q: n shade copies and then one plain copy, each shifted away
// from the light and stacked upward, with an unshifted clip of the source at the bottom, and k
// itself made a clipping group.
ErrorCode CutoutOne(ArtHandle q, ArtHandle a, int32_t kind, const CutoutPGParams& p) {
    if (ErrorCode err = CutoutPaint(a))
        return err;
    ArtHandle k = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnBottom, q, &k))
        return err;
    // Every copy is moved by -d, which is away from the light.
    const LightShift d = LightVector(p.offset, p.lightAngle);
    // A stored count beyond the panel's range is read as its limit; none or
    // fewer makes no shade copies.
    const int32_t n = std::min(p.steps, kMaxCutoutSteps);
    // The first copy's stroke is twice the offset wide; a non-finite offset gives no stroke.
    const double w0 = 2 * (std::isfinite(p.offset) ? p.offset : 0.0);
    ArtHandle copy = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        if (ErrorCode err = Duplicate(a, kVtgPlaceInsideOnTop, k, copy))
            return err;
        // Widths shrink linearly toward zero: with an offset of 5 and n of 4, w0 is 10 and the
        // widths are 10, 7.5, 5 and 2.5, each narrower copy landing on top.
        const double w = w0 * (1 - static_cast<double>(i) / n);
        // The first copy gets mitre joins and the later ones round joins.
        if (ErrorCode err = ShadeStep(copy, w, i > 0, false, CutoutDarkening(p.shade, i, n)))
            return err;
        if (ErrorCode err = MoveArt(copy, -d.x, -d.y))
            return err;
    }
    if (ErrorCode err = Duplicate(a, kVtgPlaceInsideOnTop, k, copy))
        return err;
    if (ErrorCode err = MoveArt(copy, -d.x, -d.y))
        return err;
    if (ErrorCode err = CutoutClip(k, a, kind))
        return err;
    return sArt->SetArtAttributes(k, kVtgArtClipping, 1);
}

// A group becomes a new group in q, and the cutout recurses into each child there. Shapes become
// cutouts, and other kinds add nothing.
ErrorCode Cutout(ArtHandle q, ArtHandle a, const CutoutPGParams& p) {
    int32_t kind = 0;
    if (ErrorCode err = KindOf(a, kind))
        return err;
    if (kind == kVtgArtGroup) {
        ArtHandle g = nullptr;
        if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnBottom, q, &g))
            return err;
        return ForEachChild(a, [&](ArtHandle child) { return Cutout(g, child, p); });
    }
    return Shape(kind) ? CutoutOne(q, a, kind, p) : kNoErr;
}

// The clipping path of the seen-through shadow: a copy of the source at the
// top of `h`; a group's paths join one compound path.
ErrorCode CopyPathsInto(ArtHandle art, ArtHandle into) {
    // Flattens the tree: plain paths are copied into `into`; groups and compound paths are walked;
    // other kinds, point text among them, are skipped.
    ArtChildren children(art);
    for (ArtHandle child : children) {
        int32_t kind = 0;
        if (ErrorCode err = KindOf(child, kind))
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
    // Reports any error met while walking the children.
    return children.error();
}

// For a group, all nested paths are joined into one new compound path at the top of h. A shape is
// copied as is, and any other kind makes no clip. Mode 2 then switches off the fill and marks the
// result as clipping.
ErrorCode ShadowClip(ArtHandle h, ArtHandle source, int32_t kind) {
    ArtHandle clip = nullptr;
    if (kind == kVtgArtGroup) {
        if (ErrorCode err = sArt->NewArt(kVtgArtCompoundPath, kVtgPlaceInsideOnTop, h, &clip))
            return err;
        if (ErrorCode err = CopyPathsInto(source, clip))
            return err;
    } else if (Shape(kind)) {
        if (ErrorCode err = Duplicate(source, kVtgPlaceInsideOnTop, h, clip))
            return err;
    } else {
        return kNoErr;
    }
    if (ErrorCode err = ShadowPaint(clip, 0, 0, 2))
        return err;
    if (kind == kVtgArtPointText)
        return sArt->SetArtAttributes(clip, kVtgArtClipping, 1);
    return kNoErr;
}

// NaN and infinities count as 0, so they never reach the colour maths.
double Fraction(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// Cutout's and Shadow's update: the first source alone, converted to paths.
template <typename Record, typename Build>
ErrorCode Update(ArtHandle editArt, ArtHandle resultArt, const Record& p, Build build) {
    // Only editArt's first child is used; with no children, nothing is made and the update
    // succeeds.
    if (!Suites())
        return kSuiteNotFoundErr;
    ArtHandle first = nullptr;
    if (ErrorCode err = sArt->GetArtFirstChild(editArt, &first))
        return err;
    if (first == nullptr)
        return kNoErr;
    ArtHandle group = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, resultArt, &group))
        return err;
    ArtHandle source = nullptr;
    if (ErrorCode err = Duplicate(first, kVtgPlaceInsideOnTop, group, source))
        return err;
    // On a failed conversion, the source copy is removed and that error is returned.
    if (ErrorCode err = ConvertToPaths(source)) {
        sArt->DeleteArt(source);
        return err;
    }
    // The converted source is deleted whether or not the build succeeded, so only built art
    // remains. A build error takes precedence over a deletion error.
    const ErrorCode err = build(group, source, p);
    const ErrorCode deleted = sArt->DeleteArt(source);
    return err != kNoErr ? err : deleted;
}

ErrorCode UpdateCutoutOps(ArtHandle editArt, ArtHandle resultArt, const void* record) {
    return Update(editArt, resultArt, *static_cast<const CutoutPGParams*>(record), BuildCutout);
}

ErrorCode UpdateShadowOps(ArtHandle editArt, ArtHandle resultArt, const void* record) {
    return Update(editArt, resultArt, *static_cast<const ShadowPGParams*>(record), BuildShadow);
}

// True in `found` when point text lies anywhere below `art`.
ErrorCode HoldsPointText(ArtHandle art, bool& found) {
    ArtChildren children(art);
    for (ArtHandle child : children) {
        // Once found, the walk stops; recursive calls share the same flag.
        if (found)
            break;
        int32_t kind = 0;
        if (ErrorCode err = KindOf(child, kind))
            return err;
        if (kind == kVtgArtPointText)
            found = true;
        else if (kind == kVtgArtGroup || kind == kVtgArtCompoundPath)
            if (ErrorCode err = HoldsPointText(child, found))
                return err;
    }
    return children.error();
}

// Shadow's Apply leaves a selected group that holds point text.
ErrorCode RefineShadowApply(ArtHandle source, int32_t artKind, bool& skip) {
    skip = false;
    // Only groups are checked; every other kind is applied.
    return artKind == kVtgArtGroup ? HoldsPointText(source, skip) : kNoErr;
}

// Cutout does not refine Apply.
const LiveKindOps kCutoutOps{.update = UpdateCutoutOps};
const LiveKindOps kShadowOps{.update = UpdateShadowOps, .refineApply = RefineShadowApply};

} // namespace

// With shade 0.4 and n 4, copies 0..3 darken by 0.4, 0.3, 0.2 and 0.1; with n below 2, copy 0 gets
// the full shade.
double CutoutDarkening(double shade, int32_t i, int32_t n) {
    const double s = Fraction(shade);
    const double step = n < 2 ? s : s / n;
    return s - i * step;
}

ErrorCode ShadeStep(ArtHandle art, double width, bool roundJoins, bool clip, double s) {
    if (!Suites())
        return kSuiteNotFoundErr;
    return ForEachPainted(art, [&](ArtHandle a, int32_t kind) -> ErrorCode {
        VtgPathStyle style{};
        if (ErrorCode err = sPath->GetPathStyle(a, &style))
            return err;
        // Brushed paths and envelopes only have their fill darkened; stroke, width and clip are
        // left alone, and an unfilled one is left untouched.
        if (kind == kVtgArtBrushedPath || kind == kVtgArtEnvelope) {
            if (style.fill.on == 0)
                return kNoErr;
            DarkenColour(style.fill.color, s);
            style.fill.overprint = 0;
            return sPath->SetPathStyle(a, &style);
        }
        if (clip)
            style.fill.on = 0;
        style.clip = clip ? 1 : 0;
        if (width != 0) {
            style.stroke.on = 1;
            // The stroke takes the fill colour before either is darkened, so both end up with the
            // same shade; this holds even when the fill is off.
            style.stroke.color = style.fill.color;
            style.stroke.overprint = 0;
            // The width's sign is dropped; a non-finite width leaves the stroke on at zero width.
            style.stroke.width = std::isfinite(width) ? std::fabs(width) : 0.0;
            style.stroke.dashCount = 0;
            style.stroke.dashOffset = 0;
            style.stroke.cap = kVtgCapButt;
            style.stroke.join = roundJoins ? kVtgJoinRound : kVtgJoinMiter;
            style.stroke.miterLimit = 4;
        } else {
            style.stroke.on = 0;
        }
        if (style.fill.on != 0) {
            DarkenColour(style.fill.color, s);
            style.fill.overprint = 0;
        }
        if (style.stroke.on != 0) {
            DarkenColour(style.stroke.color, s);
            style.stroke.overprint = 0;
        }
        return sPath->SetPathStyle(a, &style);
    });
}

// Mode 2 turns the paths into a clip with no fill. Mode 0 shades fill and stroke alike. Any other
// mode shades the fill by that mode and blends the stroke with the fill's original colour.
ErrorCode ShadowPaint(ArtHandle art, double shade, double transparency, int mode) {
    if (!Suites())
        return kSuiteNotFoundErr;
    return ForEachPainted(art, [&](ArtHandle a, int32_t) -> ErrorCode {
        VtgPathStyle style{};
        if (ErrorCode err = sPath->GetPathStyle(a, &style))
            return err;
        if (mode == 2) {
            style.clip = 1;
            style.fill.on = 0;
            return sPath->SetPathStyle(a, &style);
        }
        // The fill is shaded in place, so its colour is kept beforehand for the stroke blend.
        const VtgColor fillBefore = style.fill.color;
        if (style.fill.on != 0) {
            ShadeColour(style.fill.color, shade, transparency, mode);
            style.fill.overprint = 0;
        }
        if (style.stroke.on != 0) {
            if (mode == 0)
                ShadeColour(style.stroke.color, shade, transparency, 0);
            else
                BlendWithFill(style.stroke.color, fillBefore, shade, transparency);
            style.stroke.overprint = 0;
        }
        return sPath->SetPathStyle(a, &style);
    });
}

ErrorCode BuildCutout(ArtHandle group, ArtHandle source, const CutoutPGParams& p) {
    if (!Suites())
        return kSuiteNotFoundErr;
    return Cutout(group, source, p);
}

// Layers in g from the bottom up are a shaded copy shifted away from the light, then an unshifted
// copy. When both shade and transparency are positive, a clipping group h follows on top: a copy
// shaded in mode 1 and shifted the same way, clipped by the source's shape.
ErrorCode BuildShadow(ArtHandle g, ArtHandle a, const ShadowPGParams& p) {
    if (!Suites())
        return kSuiteNotFoundErr;
    int32_t kind = 0;
    if (ErrorCode err = KindOf(a, kind))
        return err;
    const LightShift d = LightVector(p.offset, p.lightAngle);
    const double shade = Fraction(p.shade), transparency = Fraction(p.transparency);
    ArtHandle copy = nullptr;
    // Kinds that are neither groups nor shapes get no bottom shadow but are still copied on top.
    if (kind == kVtgArtGroup || Shape(kind)) {
        if (ErrorCode err = Duplicate(a, kVtgPlaceInsideOnBottom, g, copy))
            return err;
        if (ErrorCode err = ShadowPaint(copy, shade, transparency, 0))
            return err;
        if (ErrorCode err = MoveArt(copy, -d.x, -d.y))
            return err;
    }
    if (ErrorCode err = Duplicate(a, kVtgPlaceInsideOnTop, g, copy))
        return err;
    // For example, a transparency of 0 leaves just the shadow and the copy, with no clipped group.
    if (!(shade > 0 && transparency > 0))
        return kNoErr;
    ArtHandle h = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, g, &h))
        return err;
    if (ErrorCode err = Duplicate(a, kVtgPlaceInsideOnBottom, h, copy))
        return err;
    if (ErrorCode err = ShadowPaint(copy, shade, transparency, 1))
        return err;
    if (ErrorCode err = MoveArt(copy, -d.x, -d.y))
        return err;
    if (ErrorCode err = ShadowClip(h, a, kind))
        return err;
    return sArt->SetArtAttributes(h, kVtgArtClipping, 1);
}

const LiveKindOps& CutoutKindOps() {
    return kCutoutOps;
}

const LiveKindOps& ShadowKindOps() {
    return kShadowOps;
}

} // namespace vtg
