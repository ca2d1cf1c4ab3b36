// The Craft tool: its deformation on the shared driver, its gesture on the
// brush base and its options view.
#include "tools/craft/craft_tool.hpp"

#include <algorithm>
#include <cmath>

#include "core/suite_set.hpp"
#include "geometry/curve_ops.hpp"
#include "geometry/fit_common.hpp"
#include "tools/tool_drag.hpp"

namespace vtg {

namespace {

constexpr BrushControls kControls{
    1040, 1045, 1047, 1050, 0, TraceControls{1044, 1046, 1053, 1048, 1051, 1054, 1049, 1052}};

} // namespace

// Points outside the brush are returned unchanged and reported as kOutsideArea, so the caller can
// tell them from mapped points.
ErrorCode CraftVariant::Map(VtgPoint p, VtgPoint* out) {
    double w = 0;
    if (!BrushWeight(brush_, p, &w)) {
        *out = p;
        return kOutsideArea;
    }
    *out = BrushMove(brush_, p, w);
    return kNoErr;
}

// A zero, non-finite or NaN-radius brush moves nothing. A scale or rotate amount of 0 gives a zero
// displacement too, and CraftPath then skips DeformPath.
bool CraftVariant::IsIdentity() const {
    const VtgPoint v = brush_.Displacement();
    return (v.x == 0 && v.y == 0) || !(brush_.radius > 0) || !std::isfinite(v.x) ||
           !std::isfinite(v.y);
}

bool CraftVariant::SplitArea(VtgRect* area) const {
    // The box of the brush around the point the weight is measured from.
    const VtgPoint r = brush_.Reference();
    *area = {r.x - brush_.radius, r.y + brush_.radius, r.x + brush_.radius, r.y - brush_.radius};
    return true;
}

// The split thresholds grow with the chord: e = chord/100 capped at 1, and m = largest
// displacement component × chord/100, clamped to 0.01..1. A chord of 20 with displacement (3,0)
// gives e 0.2 and m 0.6. With nothing to move, the piece is accepted as it is.
ErrorCode CraftVariant::Fit(PathSegment& first, PathSegment& second, bool splitAllowed) {
    VtgPoint p[4] = {first.anchor, first.out, second.in, second.anchor};
    const VtgPoint v = brush_.Displacement();
    if ((v.x == 0 && v.y == 0) || brush_.radius == 0)
        return kFitAccepted;
    const double chord = fit::Dist(p[0], p[3]);
    const double e = std::min(1.0, chord / 100);
    const double m = std::clamp(std::max(std::fabs(v.x), std::fabs(v.y)) * chord / 100, 0.01, 1.0);
    // A straight piece gets handles at the chord's thirds at the ends that
    // lie in the brush, so that the bend has something to bend.
    if (fit::Same(p[1], p[0]) && fit::Same(p[2], p[3])) {
        const VtgPoint r = brush_.Reference();
        const VtgPoint a = p[0], b = p[3];
        if (fit::Dist(a, r) < brush_.radius)
            p[1] = {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
        if (fit::Dist(b, r) < brush_.radius)
            p[2] = {b.x + (a.x - b.x) / 3, b.y + (a.y - b.y) / 3};
    }
    MappedPiece piece;
    if (ErrorCode err = MapPiece(*this, p, &piece))
        return err;
    // A piece reaching into the brush is split while it is not tiny and its mapped curve strays by
    // more than m. A piece whose two ends lie wholly outside is still split when fewer than two of
    // its third-points lie outside.
    if (!(piece.startAllOutside && piece.endAllOutside)) {
        if (splitAllowed && chord >= e && !IsTinyPiece(piece, e) && PieceStrays(piece, m))
            return kFitSplitNeeded;
    } else if (splitAllowed && piece.thirdsOutside < 2) {
        return kFitSplitNeeded;
    }
    StoreMappedPiece(piece, first, second);
    return kFitAccepted;
}

ErrorCode CraftPath(ArtHandle path, const Brush& brush) {
    CraftVariant variant(brush);
    if (variant.IsIdentity())
        return kNoErr;
    return DeformPath(path, variant);
}

BrushFields CraftToolCtrlr::Fields() const {
    CraftToolParams& p = params();
    return {&p.brushMode, &p.resistance, &p.radius,        &p.trace,
            &p.traceMode, &p.interval,   &p.angleInterval, &p.steps};
}

std::unique_ptr<ToolViewController> CraftToolCtrlr::MakeView() {
    // This tool has no group option, so the view gets no group flag.
    return std::make_unique<BrushToolViewController>(*this, kControls, nullptr);
}

ErrorCode CraftToolCtrlr::ApplyToSelection(const Brush& brush, bool* processed) {
    const ToolDragState& d = Drag();
    // The drag's segment buffer is lent for the loop and ends with this scope.
    LendSegments lend(d.segments);
    VtgRect box{};
    CraftVariant(brush).SplitArea(&box);
    for (int32_t i = 1; i < d.selectionCount; ++i) {
        int32_t kind = 0;
        if (sArt->GetArtKind(d.selection[i], &kind) != kNoErr || kind != kVtgArtPath)
            continue;
        *processed = true;
        // A path wholly outside the brush keeps its geometry anyway.
        if (ArtMissesBox(d.selection[i], box))
            continue;
        if (ErrorCode err = CraftPath(d.selection[i], brush))
            return err;
    }
    return kNoErr;
}

ErrorCode CraftToolCtrlr::ApplyToCopy(const Brush& brush, ArtHandle source, ArtHandle target,
                                      bool) {
    LendSegments lend(Drag().segments);
    return ForEachSelectedPath(source, target,
                               [&](ArtHandle path) { return CraftPath(path, brush); });
}

} // namespace vtg
