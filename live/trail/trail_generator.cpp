// Live Trail's generator: the rows of the trail, the copies of a source
// along them, and the step that moves, fades and recolours each path of a
// copy.
#include "live/trail/trail_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/suite_set.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_path_suite.h"
#include "live/live_copies.hpp"
#include "live/paint_normalize.hpp"
#include "live/shapes.hpp"

namespace vtg {

namespace {

// The target modes of the fill and stroke records: 0 and 1 name the fill's and the stroke's own
// colour, so for a fill mode 1 means the stroke's colour and for a stroke mode 0 means the fill's;
// 2 takes the record's given colour and 3 switches the paint off.
constexpr int32_t kTargetOwnFill = 0;
constexpr int32_t kTargetOwnStroke = 1;
constexpr int32_t kTargetGiven = 2;
constexpr int32_t kTargetNone = 3;
// The transform options that move gradients and patterns only.
constexpr int32_t kGradientOptions = kVtgTransformFillGradients | kVtgTransformStrokeGradients;
constexpr int32_t kPatternOptions = kVtgTransformFillPatterns | kVtgTransformStrokePatterns;

// The suites each generation step calls; the paint style suite is checked separately, where
// gradients are recoloured.
bool Suites() {
    return sArt != nullptr && sPath != nullptr && sMemory != nullptr;
}

// Infinite and NaN values give the fallback, so an unusable offset or rotation counts as none.
double Finite(double v, double fallback = 0) {
    return std::isfinite(v) ? v : fallback;
}

// A strength or opacity as the generator uses it: within 0 .. 1, NaN as
// the default.
double Fraction(double v, double fallback) {
    // Infinities clamp to 0 or 1; only NaN takes the fallback.
    return std::isnan(v) ? fallback : std::clamp(v, 0.0, 1.0);
}

// 0 for any other kind, so the strength and blending loops leave such colours untouched.
int Components(int32_t kind) {
    switch (kind) {
    case kVtgColorGray:
        return 1;
    case kVtgColorRGB:
        return 3;
    case kVtgColorProcess:
        return 4;
    default:
        return 0;
    }
}

// The kind a plain paint is treated as: process and RGB as they are, a
// spot colour by its process form; -1 for anything else.
int32_t TreatedKind(const VtgColor& c) {
    if (c.kind == kVtgColorProcess || c.kind == kVtgColorRGB)
        return c.kind;
    if (c.kind == kVtgColorSpot)
        return c.spotKind == kVtgColorRGB ? kVtgColorRGB : kVtgColorProcess;
    return -1;
}

// A gray target in the form of the paint it meets: process (0, 0, 0, gray)
// or RGB (1 - gray each). Targets of other kinds stay.
void GrayTargetAs(ColorSpec& target, int32_t kind) {
    if (target.kind != kVtgColorGray)
        return;
    const double g = target.c[0];
    if (kind == kVtgColorProcess)
        target = ColorSpec{kVtgColorProcess, {0, 0, 0, g}};
    else if (kind == kVtgColorRGB)
        target = ColorSpec{kVtgColorRGB, {1 - g, 1 - g, 1 - g, 0}};
}

// `first` and then `second`.
VtgMatrix Then(const VtgMatrix& f, const VtgMatrix& s) {
    // Points map as x' = a x + c y + tx, y' = b x + d y + ty, so the result applies s after f.
    return {s.a * f.a + s.c * f.b, s.b * f.a + s.d * f.b,          s.a * f.c + s.c * f.d,
            s.b * f.c + s.d * f.d, s.a * f.tx + s.c * f.ty + s.tx, s.b * f.tx + s.d * f.ty + s.ty};
}

bool Near(double v, double want) {
    return std::abs(v - want) <= 1e-4;
}

// Moves the gradients of a path with its copy. A half turn goes as two
// quarter turns, the second carrying the copy's translation.
ErrorCode MoveGradients(ArtHandle path, const TrailCopy& copy, int32_t options) {
    // Only a matrix within 1e-4 of a pure half turn with no skew takes the split path; any other
    // matrix is applied in one call.
    const VtgMatrix& m = copy.m;
    if (Near(m.a, -std::abs(copy.sx)) && Near(m.b, 0) && Near(m.c, 0) &&
        Near(m.d, -std::abs(copy.sy))) {
        const VtgMatrix quarter{0, -1, 1, 0, 0, 0};
        const VtgMatrix back{0, 1, -1, 0, 0, 0}; // the quarter turn undone
        // quarter followed by back is the identity, so quarter followed by rest moves the
        // gradients by exactly m.
        const VtgMatrix rest = Then(back, m);
        if (ErrorCode err = sArt->TransformArt(path, &quarter, 1, options))
            return err;
        return sArt->TransformArt(path, &rest, 1, options);
    }
    return sArt->TransformArt(path, &m, 1, options);
}

// A gradient paint recoloured stop by stop; `mode` already has the cross
// colour read as the given one. A gradient the file only names stays.
ErrorCode TreatGradient(VtgColor& paint, int32_t mode, int32_t ownMode, const ColorSpec& target,
                        double progress, double b, double e) {
    // Without a gradient handle or the paint style suite the paint is left as it is.
    if (paint.gradient == nullptr || sPaintStyle == nullptr)
        return kNoErr;
    int32_t type = 0, count = 0;
    char name[kVtgGradientNameSize] = {};
    // A name longer than the buffer is only cut short and the count still arrives, so that error
    // is let through.
    if (ErrorCode err = sPaintStyle->GetGradient(paint.gradient, &type, name, sizeof name, &count);
        err != kNoErr && err != kBufferTooSmallErr)
        return err;
    // Fewer than two stops or more than the host maximum leaves the gradient unchanged.
    if (count < 2 || count > kVtgMaxGradientStops)
        return kNoErr;
    std::vector<VtgGradientStop> stops(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        if (ErrorCode err = sPaintStyle->GetGradientStop(paint.gradient, i, &stops[i]))
            return err;
    for (VtgGradientStop& stop : stops) {
        VtgColor colour = stop.color;
        // A stop that cannot be treated, such as a spot colour without a process form, keeps its
        // colour.
        if (!PrepareTrailColour(colour, target.kind))
            continue;
        ColorSpec given = target;
        GrayTargetAs(given, colour.kind);
        // Stops cannot be switched off, so the on flag is a local the call may clear without
        // effect; cross is null because the caller has already turned the cross mode into the
        // given one.
        int32_t on = 1;
        TreatTrailColour(colour, on, mode, ownMode, TrailColour(given), nullptr, progress, b, e);
        stop.color = colour;
    }
    GradientHandle changed = nullptr;
    // The recoloured stops go into a new gradient, and the paint then names that one.
    if (ErrorCode err = sPaintStyle->CopyGradient(paint.gradient, stops.data(), count, &changed))
        return err;
    paint.gradient = changed;
    return kNoErr;
}

// One paint (fill or stroke) of a path treated by its kind.
ErrorCode TreatPaint(VtgColor& paint, int32_t& on, int32_t mode, int32_t ownMode,
                     const ColorSpec& target, const VtgColor* cross, double progress, double b,
                     double e) {
    if (paint.kind == kVtgColorGradient) {
        // A gradient paint set to none is switched off without touching its stops.
        if (mode == kTargetNone) {
            on = 0;
            return kNoErr;
        }
        // Stops have no other paint to take a colour from.
        const int32_t stopMode = mode == 1 - ownMode ? kTargetGiven : mode;
        return TreatGradient(paint, stopMode, ownMode, target, progress, b, e);
    }
    if (!PrepareTrailColour(paint, target.kind))
        return kNoErr; // pattern or none
    TreatTrailColour(paint, on, mode, ownMode, TrailColour(target), cross, progress, b, e);
    return kNoErr;
}

// The other paint as a cross colour: its plain colour, the given one for a
// gradient or pattern, none when it is off.
const VtgColor* CrossOf(int32_t on, const VtgColor& other, const ColorSpec& given,
                        VtgColor& store) {
    // A cross paint that is off or none gives null, which switches the treated paint off under the
    // cross mode.
    if (on == 0 || other.kind == kVtgColorNone)
        return nullptr;
    store = other.kind == kVtgColorGradient || other.kind == kVtgColorPattern ? TrailColour(given)
                                                                              : other;
    return &store;
}

ErrorCode GenerateTrailOps(ArtHandle group, ArtHandle source, const void* record) {
    return GenerateTrail(group, source, *static_cast<const TrailPGParams*>(record));
}

std::int64_t TrailCopiesOps(const void* record) {
    return TrailCopies(*static_cast<const TrailPGParams*>(record));
}

// Both wrappers cast the opaque record to Trail's parameters.
const LiveKindOps kTrailOps{.generate = GenerateTrailOps,
                            .copiesPerSource = TrailCopiesOps,
                            .sourcesInResult = true,
                            .refusePointText = true};

} // namespace

// Row k lies at eased fraction e of the tail offset, with o = k / n, so the last row reaches the
// offset in full; progress uses q = k / (n - 1), which passes 1 at row n, but copy i takes row i's
// progress, so copies run from progress 0 to exactly 1. Example: n = 4, spacing 0, k = 2 gives o =
// 0.5 and e = 0.25, the centre moved a quarter of the offset.
void FillTrailRows(const TrailPGParams& p, VtgPoint pc, TrailRow* rows) {
    const int32_t n = p.steps;
    // With no steps nothing is written; otherwise the caller must give room for n + 1 rows.
    if (n < 1)
        return;
    // A single step has no (n - 1) to divide by, so h is 1; its one copy takes row 0's progress 0.
    const double h = n < 2 ? 1.0 : 1.0 / (n - 1);
    const double m = 1.0 / n;
    const double tx = Finite(p.tailOffset.x), ty = Finite(p.tailOffset.y);
    const double rotation = Finite(p.rotation);
    // The scale growth per unit of e; a non-finite end scale counts as 1, no growth.
    const double ex = Finite(p.endScale.x, 1) - 1, ey = Finite(p.endScale.y, 1) - 1;
    // Row 0 is the source unmoved: scale 1, no turn, progress 0.
    rows[0] = {pc.x, pc.y, 1, 1, 0, 0};
    for (int32_t k = 1; k <= n; ++k) {
        const double o = k * m, q = k * h;
        double e = o, progress = q;
        // Spacing 0 eases in by squaring, 2 eases out as 1 minus the squared remainder, any other
        // value stays linear.
        if (p.spacing == 0) {
            e = o * o;
            progress = q * q;
        } else if (p.spacing == 2) {
            e = 1 - (1 - o) * (1 - o);
            progress = 1 - (q - 1) * (q - 1);
        }
        rows[k] = {pc.x + e * tx, pc.y + e * ty, 1 + e * ex, 1 + e * ey, e * rotation, progress};
    }
}

std::vector<TrailRow> TrailRows(const TrailPGParams& p, VtgPoint pc) {
    std::vector<TrailRow> rows;
    if (p.steps < 1)
        return rows;
    rows.resize(static_cast<std::size_t>(p.steps) + 1);
    FillTrailRows(p, pc, rows.data());
    return rows;
}

// Scales first, then turns: the 2x2 part is the rotation times the scale, and the translation
// makes pc land on the row's point. Row 0 gives the identity.
VtgMatrix TrailCopyMatrix(const TrailRow& r, VtgPoint pc) {
    const double cs = std::cos(r.angle), sn = std::sin(r.angle);
    const double a = cs * r.sx, b = sn * r.sx, c = -sn * r.sy, d = cs * r.sy;
    return {a, b, c, d, r.x - (a * pc.x + c * pc.y), r.y - (b * pc.x + d * pc.y)};
}

VtgColor TrailColour(const ColorSpec& stored) {
    // Fields other than kind and components start zeroed, so no gradient or pattern is carried.
    VtgColor c{};
    c.kind = stored.kind;
    for (int i = 0; i < 4; ++i)
        c.c[i] = stored.c[i];
    c.paintMatrix = VtgMatrix{1, 0, 0, 1, 0, 0};
    return c;
}

// At s = 0 each of the three kinds reaches white: no ink for gray and process, 1 for RGB. Example:
// RGB 0.2 at s = 0.5 gives 0.2 + 0.8 x 0.5 = 0.6; process 0.8 gives 0.4.
void TrailStrength(VtgColor& colour, double s) {
    const int n = Components(colour.kind);
    for (int i = 0; i < n; ++i)
        colour.c[i] = colour.kind == kVtgColorRGB ? colour.c[i] + (1 - colour.c[i]) * (1 - s)
                                                  : colour.c[i] * s;
}

bool PrepareTrailColour(VtgColor& colour, int32_t targetKind) {
    switch (colour.kind) {
    // A gray paint stays gray only against a gray target.
    case kVtgColorGray: {
        const double g = colour.c[0];
        if (targetKind == kVtgColorRGB) {
            colour.kind = kVtgColorRGB;
            colour.c[0] = colour.c[1] = colour.c[2] = 1 - g;
            colour.c[3] = 0;
        } else if (targetKind != kVtgColorGray) {
            colour.kind = kVtgColorProcess;
            colour.c[0] = colour.c[1] = colour.c[2] = 0;
            colour.c[3] = g;
        }
        return true;
    }
    case kVtgColorSpot: {
        VtgColor process{};
        // A spot without a process equivalent cannot be treated and is left to the caller
        // unchanged.
        if (!ProcessEquivalent(colour, process))
            return false;
        colour = process;
        return true;
    }
    case kVtgColorProcess:
    case kVtgColorRGB:
        return true;
    default:
        return false;
    }
}

void TreatTrailColour(VtgColor& colour, int32_t& on, int32_t mode, int32_t ownMode,
                      const VtgColor& given, const VtgColor* cross, double progress,
                      double startDensity, double endDensity) {
    // Mode 3, and under the cross mode a missing cross paint, clear `on` and leave the colour
    // values alone.
    if (mode == kTargetNone) {
        on = 0;
        return;
    }
    // Mode 2, and any mode other than the own or cross one, takes the given colour.
    VtgColor t = given;
    if (mode == ownMode) {
        // Under the own mode the paint fades from its own colour at start density to itself at end
        // density.
        t = colour;
    } else if (mode == 1 - ownMode) {
        if (cross == nullptr) {
            on = 0;
            return;
        }
        t = *cross;
        // Against a process or RGB paint the other paint counts in process form.
        if (colour.kind != kVtgColorGray) {
            if (t.kind == kVtgColorGray)
                PrepareTrailColour(t, kVtgColorProcess);
            else if (t.kind == kVtgColorSpot && !PrepareTrailColour(t, kVtgColorProcess))
                return;
        }
    }
    // The target is taken at end density before the kind check; after the conversions above, a
    // target of another kind than the paint leaves the paint unchanged.
    TrailStrength(t, endDensity);
    if (t.kind != colour.kind)
        return;
    // Example: gray paint 1.0, given gray 0, start density 0.96, end 1, progress 0.5: start 0.96,
    // target 0, result 0.48.
    const double c = std::min(progress, 1.0);
    VtgColor start = colour;
    TrailStrength(start, startDensity);
    const int n = Components(colour.kind);
    for (int i = 0; i < n; ++i) {
        // At progress 1 the target is taken exactly; results are clamped to 0 .. 1, NaN as 0.
        const double v = c >= 1 ? t.c[i] : start.c[i] + (t.c[i] - start.c[i]) * c;
        colour.c[i] = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    }
}

ErrorCode TrailPathStep(ArtHandle path, const TrailCopy& copy, TrailPGParams& work) {
    if (!Suites())
        return kSuiteNotFoundErr;
    // The copy's shape moves first; its paints are moved and recoloured after.
    if (ErrorCode err = sArt->TransformArt(path, &copy.m, 1, kVtgTransformObjects))
        return err;
    // Start density 0.96 and end density 1 when the record holds NaN.
    const double b = Fraction(work.startDensity, 0.96);
    const double e = Fraction(work.endDensity, 1.0);
    const double c = std::min(copy.progress, 1.0);
    const double endOpacity = Fraction(work.endOpacity, 1.0);
    // Opacity is touched only when the end opacity is below 1; the path's own opacity is then
    // scaled by a factor running from the start density at progress 0 to the end opacity at
    // progress 1. Example: start 0.96, end 0.5, progress 0.5 gives 0.73.
    if (endOpacity < 1) {
        double opacity = 1;
        if (ErrorCode err = sArt->GetArtOpacity(path, &opacity))
            return err;
        if (ErrorCode err = sArt->SetArtOpacity(path, opacity * ((1 - c) * b + c * endOpacity)))
            return err;
    }
    VtgPathStyle style{};
    if (ErrorCode err = sPath->GetPathStyle(path, &style))
        return err;
    const int32_t fillKind = style.fill.color.kind, strokeKind = style.stroke.color.kind;
    // Gradients and patterns are moved only for the paints that hold them, with their own
    // transform options rather than the object option.
    const int32_t gradients = (fillKind == kVtgColorGradient ? kVtgTransformFillGradients : 0) |
                              (strokeKind == kVtgColorGradient ? kVtgTransformStrokeGradients : 0);
    if (gradients != 0)
        if (ErrorCode err = MoveGradients(path, copy, gradients & kGradientOptions))
            return err;
    if (fillKind == kVtgColorPattern || strokeKind == kVtgColorPattern)
        if (ErrorCode err = sArt->TransformArt(path, &copy.m, 1, kPatternOptions))
            return err;
    // The style is read again after moving gradients or patterns, so the style written back at the
    // end carries the moved paints rather than those read before.
    if (gradients != 0 || fillKind == kVtgColorPattern || strokeKind == kVtgColorPattern)
        if (ErrorCode err = sPath->GetPathStyle(path, &style))
            return err;

    // The targets in the form of the paints they meet, kept for the paths
    // that follow in this generation.
    if (work.strokeColour.kind == kVtgColorGray)
        GrayTargetAs(work.strokeColour, TreatedKind(style.stroke.color));
    // A paint that is neither process, RGB nor spot gives -1, which leaves the target gray for a
    // later path.
    if (work.fillColour.kind == kVtgColorGray)
        GrayTargetAs(work.fillColour, TreatedKind(style.fill.color));

    // The first copy has progress 0; at start density 1 its colours would come out as they are, so
    // the style is not written.
    if (copy.progress == 0 && b == 1)
        return kNoErr;
    // The stroke's cross colour is the fill as it was before its own treatment, including whether
    // it was on.
    const VtgFillStyle fillBefore = style.fill;
    // Shared by both paints: the fill's cross colour is used up before the stroke's call
    // overwrites it.
    VtgColor store{};
    // The fill is skipped when it keeps its own colour at start density 1.
    if (style.fill.on != 0 && (work.fillTarget != kTargetOwnFill || b != 1)) {
        const VtgColor* cross =
            CrossOf(style.stroke.on, style.stroke.color, work.fillColour, store);
        if (ErrorCode err = TreatPaint(style.fill.color, style.fill.on, work.fillTarget,
                                       kTargetOwnFill, work.fillColour, cross, copy.progress, b, e))
            return err;
    }
    // The same rule for the stroke under its own mode 1.
    if (style.stroke.on != 0 && !(work.strokeTarget == kTargetOwnStroke && b == 1)) {
        const VtgColor* cross = CrossOf(fillBefore.on, fillBefore.color, work.strokeColour, store);
        if (ErrorCode err =
                TreatPaint(style.stroke.color, style.stroke.on, work.strokeTarget, kTargetOwnStroke,
                           work.strokeColour, cross, copy.progress, b, e))
            return err;
    }
    return sPath->SetPathStyle(path, &style);
}

std::int64_t TrailCopies(const TrailPGParams& p) {
    // Counts above the panel's maximum give -1; negative counts give 0.
    if (p.steps > kMaxPanelCount)
        return -1;
    return std::max(p.steps, 0);
}

ErrorCode GenerateTrail(ArtHandle group, ArtHandle source, const TrailPGParams& record) {
    if (!Suites())
        return kSuiteNotFoundErr;
    // The generation's own record: the target colours it turns into the
    // paints' kinds stay with it, never with the caller's.
    TrailPGParams work = record;
    // The transform centre is the middle of the visible bounds plus the record's centre offset, a
    // non-finite offset counting as 0.
    VtgRect box{};
    if (ErrorCode err = sArt->GetArtBounds(source, nullptr, kVtgBoundsVisible, &box))
        return err;
    const VtgPoint pc{(box.left + box.right) / 2 + Finite(record.centreOffset.x),
                      (box.top + box.bottom) / 2 + Finite(record.centreOffset.y)};
    // Steps beyond the panel's maximum are cut to it.
    const int32_t n = std::min(record.steps, kMaxPanelCount);
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(source, &kind))
        return err;
    // Only groups, compound paths and paths get copies; any other source still gets the centre
    // mark when it is shown.
    const bool copied = kind == kVtgArtGroup || kind == kVtgArtCompoundPath || kind == kVtgArtPath;
    if (n >= 1) {
        HostArray<TrailRow> rows(kTrailRowsBlock);
        // Room for n + 1 rows; work.steps is set to n so FillTrailRows writes no more than that.
        if (ErrorCode err = rows.Reserve(static_cast<std::size_t>(n) + 1))
            return err;
        work.steps = n;
        FillTrailRows(work, pc, rows.data());
        // Stacking 0 puts each new copy on top inside the group, any other value at the bottom.
        const int32_t order = record.stacking == 0 ? kVtgPlaceInsideOnTop : kVtgPlaceInsideOnBottom;
        for (int32_t i = 0; i < n && copied; ++i) {
            const TrailRow& row = rows.data()[i + 1];
            // Copy i sits at row i + 1 but takes row i's progress, so the first copy starts at
            // progress 0.
            const TrailCopy copy{TrailCopyMatrix(row, pc), row.sx, row.sy, rows.data()[i].progress};
            ArtHandle art = nullptr;
            if (ErrorCode err = sArt->DuplicateArt(source, order, group, &art))
                return err;
            // Each path of the copy is treated with the shared work record; a failure stops the
            // generation and leaves the copies made so far in the group.
            if (ErrorCode err = ForEachShape(
                    art, [&](ArtHandle path) { return TrailPathStep(path, copy, work); }))
                return err;
        }
    }
    // The centre mark is drawn even when there are no steps.
    if (record.showCentre != 0)
        return DrawCentreMark(group, pc);
    return kNoErr;
}

const LiveKindOps& TrailKindOps() {
    return kTrailOps;
}

} // namespace vtg
