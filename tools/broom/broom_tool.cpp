// The Broom tool: the rigid move of whole paths, the group rule, and the
// gesture and options view of the brush base.
#include "tools/broom/broom_tool.hpp"

#include <cmath>

#include "core/suite_set.hpp"
#include "geometry/art_children.hpp"
#include "geometry/path_model.hpp"
#include "tools/tool_drag.hpp"

namespace vtg {

namespace {

// Dialog item ids the shared brush view uses for this tool's options; the nested table holds the
// eight trace controls.
constexpr BrushControls kControls{
    1023, 1029, 1031, 1034, 1027, TraceControls{1028, 1030, 1037, 1032, 1035, 1038, 1033, 1036}};

// A failed query gives -1, which matches no art kind, so callers skip that art instead of failing
// the whole gesture.
int32_t ArtKind(ArtHandle art) {
    int32_t kind = -1;
    if (sArt->GetArtKind(art, &kind) != kNoErr)
        return -1;
    return kind;
}

// Takes the midpoint of the control-point bounds: bounds with left 0, right 10, top 20 and bottom
// 4 give (5, 12). A failed query or a non-finite midpoint returns false, so callers skip the art
// rather than move it about NaN.
bool BoundsCentre(ArtHandle art, VtgPoint& centre) {
    VtgRect r{};
    if (sArt->GetArtBounds(art, nullptr, kVtgBoundsControlPoints, &r) != kNoErr)
        return false;
    centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return std::isfinite(centre.x) && std::isfinite(centre.y);
}

// Both the query and the bit must succeed; a failed query counts as not fully selected.
bool FullySelected(ArtHandle art) {
    int32_t attributes = 0;
    return sArt->GetArtAttributes(art, kVtgArtFullySelected, &attributes) == kNoErr &&
           (attributes & kVtgArtFullySelected) != 0;
}

// Climbs the parent chain from `art` and returns true as soon as `ancestor` appears at any level.
// A failed parent query or reaching the top without a match gives false.
bool Below(ArtHandle art, ArtHandle ancestor) {
    ArtHandle at = art;
    while (at != nullptr) {
        ArtHandle parent = nullptr;
        if (sArt->GetArtParent(at, &parent) != kNoErr)
            return false;
        if (parent == ancestor)
            return true;
        at = parent;
    }
    return false;
}

// Every path below `art`, depth first, moved about c.
ErrorCode BroomBelow(ArtHandle art, VtgPoint c, const Brush& brush) {
    // Paths are moved about the shared centre `c`, and groups and compound paths are walked. Every
    // other kind, including -1 from a failed query, is left alone.
    const int32_t kind = ArtKind(art);
    if (kind == kVtgArtPath)
        return BroomPath(art, c, brush);
    if (kind != kVtgArtGroup && kind != kVtgArtCompoundPath)
        return kNoErr;
    return ForEachChild(art, [&](ArtHandle child) { return BroomBelow(child, c, brush); });
}

} // namespace

// The move is rigid. The weight is measured once, at the centre `c`, and every anchor and handle
// gets the offset `c` itself would get. In push mode with weight 0.25 and a drag from (0,0) to
// (8,4), every point moves by (2,1). Fewer than two segments, `c` outside the brush, or a zero or
// non-finite offset return false, and the caller then leaves the path as it was.
bool BroomSegments(PathSegment* s, int32_t n, VtgPoint c, const Brush& brush) {
    double w = 0;
    if (n < 2 || !BrushWeight(brush, c, &w))
        return false;
    const VtgPoint to = BrushMove(brush, c, w);
    const double dx = to.x - c.x, dy = to.y - c.y;
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return false;
    for (int32_t i = 0; i < n; ++i)
        for (VtgPoint* p : {&s[i].anchor, &s[i].in, &s[i].out}) {
            p->x += dx;
            p->y += dy;
        }
    return true;
}

// The weight is checked before anything is allocated, so paths whose centre lies outside the brush
// cost one distance test. Segments are written back only when BroomSegments reports a move.
ErrorCode BroomPath(ArtHandle path, VtgPoint c, const Brush& brush) {
    double w = 0;
    if (!BrushWeight(brush, c, &w))
        return kNoErr;
    int16_t count = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path, &count))
        return err;
    if (count < 2)
        return kNoErr;
    PathSegment* s = nullptr;
    if (ErrorCode err = AllocateSegmentArray(count, kDriverSourceName, &s))
        return err;
    ErrorCode err = sPath->GetPathSegments(path, 0, count, s);
    if (err == kNoErr && BroomSegments(s, count, c, brush))
        err = sPath->SetPathSegments(path, 0, count, s);
    // Reached on every path after the allocation, including a failed read.
    FreeBlock(s);
    return err;
}

// The brush base reads and writes the options only through these pointers into this tool's own
// parameters.
BrushFields BroomToolCtrlr::Fields() const {
    BroomToolParams& p = params();
    return {&p.brushMode, &p.resistance, &p.radius,        &p.trace,
            &p.traceMode, &p.interval,   &p.angleInterval, &p.steps};
}

std::unique_ptr<ToolViewController> BroomToolCtrlr::MakeView() {
    // Passing the group flag gives the view its group checkbox.
    return std::make_unique<BrushToolViewController>(*this, kControls, &params().group_f);
}

// The loop starts at 1, so entry 0 of the selection is never moved. `processed` becomes true only
// when some art had a usable centre, and the first error stops the walk.
ErrorCode BroomToolCtrlr::ApplyToSelection(const Brush& brush, bool* processed) {
    const ToolDragState& d = Drag();
    const bool groups = params().group_f != 0;
    for (int32_t i = 1; i < d.selectionCount; ++i) {
        const ArtHandle art = d.selection[i];
        const int32_t kind = ArtKind(art);
        VtgPoint c{};
        // A fully selected group or compound path, with the group option on, moves as one piece
        // about its own centre instead of each member about its own.
        if ((kind == kVtgArtGroup || kind == kVtgArtCompoundPath) && groups && FullySelected(art)) {
            // The group moves as one piece; its members are done here.
            if (BoundsCentre(art, c)) {
                *processed = true;
                if (ErrorCode err = BroomBelow(art, c, brush))
                    return err;
            }
            // Only the entries that directly follow the group and lie below it are skipped.
            // Members are therefore not moved twice only when the selection lists them right after
            // their group.
            while (i + 1 < d.selectionCount && Below(d.selection[i + 1], art))
                ++i;
            continue;
        }
        // A lone path, or a path in a group that does not qualify, moves about its own centre.
        if (kind != kVtgArtPath || !BoundsCentre(art, c))
            continue;
        *processed = true;
        if (ErrorCode err = BroomPath(art, c, brush))
            return err;
    }
    return kNoErr;
}

ErrorCode BroomToolCtrlr::ApplyToCopy(const Brush& brush, ArtHandle source, ArtHandle target,
                                      bool temporaryGroup) {
    // Trace copies start at the top with no centre, so the outermost qualifying group below the
    // copy supplies one.
    return BroomArtTree(brush, source, target, nullptr, true, temporaryGroup);
}

// Walks the original (`source`) and its copy (`target`) in step. Selection state is read from the
// original, while bounds and geometry come from the copy. The first group to set `centre` passes
// it down, so every path below it moves about that group's centre.
ErrorCode BroomToolCtrlr::BroomArtTree(const Brush& brush, ArtHandle source, ArtHandle target,
                                       const VtgPoint* centre, bool top, bool temporaryGroup) {
    const int32_t kind = ArtKind(source);
    if (kind == kVtgArtGroup || kind == kVtgArtCompoundPath || kind == kVtgArtPlugin) {
        VtgPoint own{};
        // The temporary group made around a copy is not the user's group, so at the top it gives
        // no centre. Plugin art never gives one either.
        if (params().group_f != 0 && centre == nullptr && kind != kVtgArtPlugin &&
            !(top && temporaryGroup) && FullySelected(source) && BoundsCentre(target, own))
            centre = &own;
        ArtHandle from = source, to = target;
        // Plugin art is walked through its edit art. If that cannot be had on either side, the
        // subtree is left unchanged without an error.
        if (kind == kVtgArtPlugin && (sPluginGroup->GetEditArt(source, &from) != kNoErr ||
                                      sPluginGroup->GetEditArt(target, &to) != kNoErr))
            return kNoErr;
        return ForEachChildPair(from, to, [&](ArtHandle a, ArtHandle b) {
            return BroomArtTree(brush, a, b, centre, false, temporaryGroup);
        });
    }
    if (kind != kVtgArtPath)
        return kNoErr;
    int32_t attributes = 0;
    // Only paths that were selected in the original move in the copy.
    if (sArt->GetArtAttributes(source, kVtgArtSelected, &attributes) != kNoErr ||
        (attributes & kVtgArtSelected) == 0)
        return kNoErr;
    VtgPoint own{};
    if (centre == nullptr) {
        if (!BoundsCentre(target, own))
            return kNoErr;
        centre = &own;
    }
    return BroomPath(target, *centre, brush);
}

} // namespace vtg
