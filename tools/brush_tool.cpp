// The brush gesture and options view the Craft and Broom tools share.
#include "tools/brush_tool.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "tools/tool_drag.hpp"

namespace vtg {

namespace {

// Exact comparison, used to spot points where atan2 has no direction.
bool Same(VtgPoint a, VtgPoint b) {
    return a.x == b.x && a.y == b.y;
}

// Compares each axis on its own, so the threshold forms a square, not a circle. With a = (0,0), b
// = (3,0.5) and by = 2, the x axis alone makes it true.
bool MovedFrom(VtgPoint a, VtgPoint b, double by) {
    return std::fabs(a.x - b.x) > by || std::fabs(a.y - b.y) > by;
}

} // namespace

// Push gives the total drag since the press, and sweep gives only the last event's step. Scale and
// rotate carry their accumulated amount in x. A zero result means the brush changes nothing.
VtgPoint Brush::Displacement() const {
    switch (mode) {
    case kBrushPush:
        return {current.x - down.x, current.y - down.y};
    case kBrushSweep:
        return {current.x - previous.x, current.y - previous.y};
    case kBrushScale:
        return {scale, 0};
    default:
        return {turn, 0};
    }
}

// The weight is (1 − d/radius)^exponent for points strictly inside the brush. With radius 10, d =
// 5 and exponent 2 it is 0.25. The negated test also rejects a NaN distance, and an exponent of 1
// or less uses the base once.
bool BrushWeight(const Brush& brush, VtgPoint q, double* w) {
    const VtgPoint r = brush.Reference();
    const double dx = q.x - r.x, dy = q.y - r.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d < brush.radius))
        return false;
    const double base = std::fabs(1 - d / brush.radius);
    double v = base;
    for (int i = 1; i < brush.exponent; ++i)
        v *= base;
    *w = v;
    return true;
}

// Push and sweep translate by the weighted displacement. Scale multiplies the distance from the
// reference by 1 + w·scale, floored at 0 so points never pass through the reference. With scale
// 0.5 and w 0.5 the factor is 1.25, so a point 4 away ends 5 away. Any other mode rotates by
// w·turn radians about the reference.
VtgPoint BrushMove(const Brush& b, VtgPoint q, double w) {
    const VtgPoint r = b.Reference();
    switch (b.mode) {
    case kBrushPush:
        return {q.x + w * (b.current.x - b.down.x), q.y + w * (b.current.y - b.down.y)};
    case kBrushSweep:
        return {q.x + w * (b.current.x - b.previous.x), q.y + w * (b.current.y - b.previous.y)};
    case kBrushScale: {
        const double k = std::max(0.0, 1 + w * b.scale);
        return {r.x + k * (q.x - r.x), r.y + k * (q.y - r.y)};
    }
    default: {
        const double a = w * b.turn, c = std::cos(a), s = std::sin(a);
        const double x = q.x - r.x, y = q.y - r.y;
        return {r.x + c * x - s * y, r.y + s * x + c * y};
    }
    }
}

// Signed angle from p to t seen from a, as the difference of the two atan2 angles passed through
// SmallerTurn. It is 0 when either point coincides with a, where atan2 gives no direction.
double TurnAbout(VtgPoint a, VtgPoint p, VtgPoint t) {
    if (Same(t, a) || Same(p, a))
        return 0;
    return SmallerTurn(std::atan2(t.y - a.y, t.x - a.x) - std::atan2(p.y - a.y, p.x - a.x));
}

// --- the gesture ---------------------------------------------------------------------

std::string BrushToolCtrlr::LabelText() const {
    return FormatLabelNumber(*Fields().radius);
}

// Alt alone selects the centre cursor, which means a radius drag. Alt with Shift selects adding an
// anchor.
int32_t BrushToolCtrlr::CursorFor(uint32_t modifiers) const {
    if ((modifiers & kModifierAlt) == 0)
        return ToolCursor();
    return (modifiers & kModifierShift) != 0 ? kCursorAddAnchor : kCursorCentre;
}

// Mode is clamped to the four modes and resistance to an exponent of 1..4, so a resistance of 0
// behaves like 1. Scale and turn come from the drag's accumulated amounts.
Brush BrushToolCtrlr::CurrentBrush() const {
    const ToolDragState& d = Drag();
    const BrushFields f = Fields();
    Brush b;
    b.mode = static_cast<int16_t>(std::clamp<int>(*f.brushMode, 0, 3));
    b.radius = *f.radius;
    b.exponent = std::clamp<int>(*f.resistance, 1, 4);
    b.down = d.downPoint;
    b.previous = d.previous;
    b.current = d.current;
    b.scale = d.amounts[0];
    b.turn = d.amounts[1];
    return b;
}

// What the press does is chosen by the cursor set at the last modifier change, not by the
// modifiers of this message.
ErrorCode BrushToolCtrlr::MouseDown(const ToolMessage& message) {
    // What an earlier gesture left when its release never came.
    EndGesture();
    const int32_t cursor = gGlobals->toolCursorId;
    if (cursor == kCursorAddAnchor)
        return InsertAnchorAtHit(message.cursor);
    // Axis lock and the last recorded angle belong to one gesture only.
    axisLock_ = 0;
    lastAngle_ = 0;
    if (cursor == kCursorCentre) {
        // A radius drag follows: nothing is collected, no circle yet.
        BeginGesture(message);
        return kNoErr;
    }
    if (ErrorCode err = CollectSelectedPaths())
        return err;
    // If the circle cannot be drawn, the gesture is ended so the collected paths are let go.
    if (ErrorCode err = DrawBrushCircle(message.cursor, *Fields().radius)) {
        EndGesture();
        return err;
    }
    BeginGesture(message);
    return kNoErr;
}

// Except in sweep, each event reverts the previous event's step and applies the brush again from
// the state at the press. Sweep keeps each step and adds the next one to it. `fresh` means nothing
// has been applied since the press, so only the circle drawn at the press has to go.
ErrorCode BrushToolCtrlr::MouseDrag(const ToolMessage& message) {
    ToolDragState& d = Drag();
    const BrushFields f = Fields();
    // Set again only by the radius branch; MouseUp reads it to decide how to remove the circle.
    d.radiusDrag = 0;
    if (gGlobals->toolCursorId == kCursorCentre) {
        // The new radius is the distance from the anchor. NaN becomes the minimum, and the result
        // is clamped to the allowed range.
        const double r = std::hypot(message.cursor.x - d.anchor.x, message.cursor.y - d.anchor.y);
        *f.radius =
            std::clamp(std::isfinite(r) ? r : kMinBrushRadius, kMinBrushRadius, kMaxBrushRadius);
        if (d.fresh != 0)
            DisposeBrushCircle();
        else if (ErrorCode err = RevertStep())
            return err;
        // The old circle is gone after the dispose or revert, so its handle must not be used
        // again.
        d.brushCircle = nullptr;
        if (ErrorCode err = DrawBrushCircle(d.anchor, *f.radius))
            return err;
        d.radiusDrag = 1;
        d.sendData = 1;
        gGlobals->annotationActive = 1;
        d.fresh = 0;
        // Both points are set to the pointer so the next brush event measures from here.
        d.current = d.previous = message.cursor;
        return kNoErr;
    }
    if (d.selection == nullptr)
        return kNoErr;
    const bool sweep = *f.brushMode == kBrushSweep;
    // A non-sweep brush starts every event from the press state. Sweep builds on the last step, so
    // only its circle goes, and that circle follows the pointer instead of the anchor.
    if (!sweep && d.fresh == 0) {
        if (ErrorCode err = RevertStep())
            return err;
        d.brushCircle = nullptr; // the revert took it
    }
    if (sweep || d.fresh != 0)
        DisposeBrushCircle();
    if (ErrorCode err = DrawBrushCircle(sweep ? message.cursor : d.anchor, *f.radius))
        return err;
    VtgPoint t = message.cursor;
    if (Throttled(message, t))
        return kNoErr;
    // The axis is chosen at the first shifted event by the larger movement since the previous
    // event. With dx 5 and dy 2 the lock is 2 and y is held; otherwise x is held. Releasing Shift
    // clears the lock.
    if ((message.modifiers & kModifierShift) != 0) {
        if (axisLock_ == 0)
            axisLock_ = std::fabs(t.x - d.previous.x) > std::fabs(t.y - d.previous.y) ? 2 : 1;
        if (axisLock_ == 2)
            t.y = d.previous.y;
        else
            t.x = d.previous.x;
    } else {
        axisLock_ = 0;
    }
    d.current = t;
    gGlobals->toolCursorId = DraggingCursor();
    sTool->SetToolCursor(message.tool, gGlobals->toolCursorId);
    // Scale adds vertical movement times ScaleRate, and rotate adds the turn about the anchor
    // since the previous event.
    if (*f.brushMode == kBrushScale)
        d.amounts[0] += (t.y - d.previous.y) * ScaleRate();
    else if (*f.brushMode == kBrushRotate)
        d.amounts[1] += TurnAbout(d.anchor, d.previous, t);
    // Recording happens only in trace mode 0 or in sweep, which always records along the drag.
    if (*f.trace != 0 && (*f.traceMode == 0 || sweep)) {
        const bool moved = MovedFrom(t, d.lastRecorded, *f.interval);
        ErrorCode err = kNoErr;
        switch (*f.brushMode) {
        case kBrushPush:
        case kBrushScale:
            if (moved) {
                // Push records the point itself, while scale records its amount in x.
                err = AppendTracePoint(*f.brushMode == kBrushPush ? t : VtgPoint{d.amounts[0], 0});
                d.lastRecorded = t;
            }
            break;
        case kBrushSweep:
            // Every event, three points: T, P and the kept flag.
            if ((err = AppendTracePoint(t)) == kNoErr &&
                (err = AppendTracePoint(d.previous)) == kNoErr)
                err = AppendTracePoint({moved ? 1.0 : 0.0, 0});
            if (moved)
                d.lastRecorded = t;
            break;
        default:
            // Rotate records by angle, once the turn has changed by the angle interval since the
            // last record, not by pointer distance.
            if (std::fabs(d.amounts[1] - lastAngle_) >= *f.angleInterval) {
                err = AppendTracePoint({d.amounts[1], 0});
                lastAngle_ = d.amounts[1];
                d.lastRecorded = t;
            }
            break;
        }
        if (err != kNoErr)
            return err;
    }
    if (ErrorCode err = EnsureDragSegments())
        return err;
    bool processed = false;
    ErrorCode err = ApplyToSelection(CurrentBrush(), &processed);
    // Cleared even when nothing was processed. `previous` moves up so the next sweep step and the
    // next turn are measured from this event.
    d.fresh = 0;
    d.previous = d.current;
    // With nothing processed, the buffer of drag segments is let go at once.
    if (!processed && d.segments != nullptr) {
        FreeBlock(d.segments);
        d.segments = nullptr;
    }
    return err;
}

// A radius drag ends with a revert, and other gestures dispose of the circle. Only a release more
// than 1 unit from the press can cancel or trace. When tracing, the live deformation is reverted
// first so the original keeps its shape and the copies carry the effect.
ErrorCode BrushToolCtrlr::MouseUp(const ToolMessage& message) {
    ToolDragState& d = Drag();
    const BrushFields f = Fields();
    gGlobals->toolCursorId = CursorFor(message.modifiers);
    ErrorCode err = kNoErr;
    const bool radiusDrag = d.radiusDrag != 0;
    if (radiusDrag)
        err = RevertStep();
    else
        DisposeBrushCircle();
    d.brushCircle = nullptr;
    if (err == kNoErr && MovedFrom(message.cursor, d.downPoint, 1)) {
        if ((message.modifiers & kModifierCancel) != 0) {
            err = RevertStep();
        } else if (d.fresh == 0 && !radiusDrag && d.segments != nullptr && *f.trace != 0 &&
                   d.selection != nullptr && ConfirmTrace()) {
            err = RevertStep();
            if (err == kNoErr)
                err = Trace(message.cursor, message.modifiers);
        }
    }
    // Sends the tool data if the gesture asked for it, for example after a radius change, and this
    // happens even on cancel.
    SendToolDataIfAsked();
    EndGesture();
    d.radiusDrag = 0;
    sTool->SetToolCursor(message.tool, gGlobals->toolCursorId);
    return err;
}

// Recorded modes read the buffer in strides of 3 for sweep (T, P, kept flag) and 1 otherwise,
// ignoring an incomplete tail. They end with the state at release, and for scale and rotate that
// includes the release's own movement. Stepped modes give n + 1 entries from zero to the full
// value. For scale 0.6, n = 3 and a linear curve, these are 0, 0.2, 0.4 and 0.6.
std::vector<BrushToolCtrlr::TraceEntry> BrushToolCtrlr::TraceTable(VtgPoint release) const {
    const ToolDragState& d = Drag();
    const BrushFields f = Fields();
    const int16_t mode = *f.brushMode;
    std::vector<TraceEntry> q;
    if (*f.traceMode == 0 || mode == kBrushSweep) {
        const int stride = mode == kBrushSweep ? 3 : 1;
        for (int32_t i = 0; i + stride <= d.traceCount && d.trace != nullptr; i += stride) {
            TraceEntry e;
            e.t = d.trace[i];
            if (mode == kBrushSweep) {
                e.p = d.trace[i + 1];
                e.kept = d.trace[i + 2].x != 0;
            }
            q.push_back(e);
        }
        TraceEntry last;
        switch (mode) {
        case kBrushPush:
            last.t = d.current;
            break;
        case kBrushSweep:
            last.t = d.current;
            last.p = d.previous;
            break;
        case kBrushScale:
            last.t = {d.amounts[0] + (release.y - d.previous.y) * ScaleRate(), 0};
            break;
        default:
            last.t = {d.amounts[1] + TurnAbout(d.anchor, d.previous, release), 0};
            break;
        }
        q.push_back(last);
        return q;
    }
    const int32_t n = TraceSteps(*f.steps);
    // Modes 1 and 4 give curve 0 (linear), 2 and 5 give 1, and 3 and 6 give 2. Trace reads modes 4
    // and up as a round trip.
    const int curve = (*f.traceMode - 1) % 3;
    // The full value: the point T for push, s or phi in x otherwise.
    const VtgPoint zero = mode == kBrushPush ? d.downPoint : VtgPoint{0, 0};
    const VtgPoint full = mode == kBrushPush    ? d.current
                          : mode == kBrushScale ? VtgPoint{d.amounts[0], 0}
                                                : VtgPoint{d.amounts[1], 0};
    q.push_back({zero, {}, true});
    for (int32_t j = 1; j <= n; ++j) {
        TraceEntry e;
        if (curve == 0) {
            e.t = {q.back().t.x + (full.x - zero.x) / n, q.back().t.y + (full.y - zero.y) / n};
        } else {
            const double k = TraceEase(curve, static_cast<double>(j) / n);
            e.t = {zero.x + k * (full.x - zero.x), zero.y + k * (full.y - zero.y)};
        }
        q.push_back(e);
    }
    return q;
}

// In stepped mode the first entry, the original's own state, gets no copy. A round trip adds the
// way back without its two ends, plus one last copy. A 4-entry table gives 3 + 2 + 1 = 6 copies.
ErrorCode BrushToolCtrlr::Trace(VtgPoint release, uint32_t modifiers) {
    ToolDragState& d = Drag();
    const BrushFields f = Fields();
    const std::vector<TraceEntry> q = TraceTable(release);
    const bool sweep = *f.brushMode == kBrushSweep;
    const bool stepped = *f.traceMode != 0 && !sweep;
    const bool roundTrip = stepped && *f.traceMode >= 4;
    // The copies made below: the table, the way back and the last one.
    const std::size_t first = stepped ? 1 : 0;
    std::int64_t copies = static_cast<std::int64_t>(q.size() - std::min(first, q.size()));
    if (roundTrip)
        copies += static_cast<std::int64_t>(q.size() >= 2 ? q.size() - 2 : 0) + 1;
    if (ErrorCode err = CheckTraceSize(copies))
        return err;
    ArtHandle unit = nullptr;
    if (ErrorCode err = ChooseCopyUnit(&unit))
        return err;
    if (unit == nullptr)
        return kNoErr;
    // A copy unit other than the first selected art is a group made for the copies, which
    // BroomArtTree must not treat as the user's group.
    const bool temporaryGroup = unit != d.selection[1];
    const bool ownLayers = (modifiers & kModifierCtrl) != 0;
    TracePlacer place(unit, ownLayers);
    // Each copy gets its own brush, taken from this snapshot with only the entry's own fields
    // replaced.
    const Brush saved = CurrentBrush();
    ArtHandle previousCopy = nullptr;
    bool previousKept = true;
    auto copyAt = [&](const TraceEntry& e) -> ErrorCode {
        Brush b = saved;
        switch (b.mode) {
        case kBrushPush:
            b.current = e.t;
            break;
        case kBrushSweep:
            b.current = e.t;
            b.previous = e.p;
            break;
        case kBrushScale:
            b.scale = e.t.x;
            break;
        default:
            b.turn = e.t.x;
            break;
        }
        ArtHandle copy = nullptr;
        if (sweep && previousCopy != nullptr) {
            // The sweep accumulates: each copy starts from the one before.
            // Copies that will not be kept stay in the layer of the one
            // before, so that deleting them leaves no empty layer behind.
            if (ownLayers && e.kept) {
                LayerHandle current = nullptr, layer = nullptr;
                if (ErrorCode err = sDocument->GetCurrentLayer(&current))
                    return err;
                if (ErrorCode err = sDocument->InsertLayer(current, kVtgPlaceAboveAll, &layer))
                    return err;
                if (ErrorCode err = sDocument->SetCurrentLayer(layer))
                    return err;
                if (ErrorCode err =
                        sArt->DuplicateArt(previousCopy, kVtgPlaceAboveAll, nullptr, &copy))
                    return err;
            } else if (ErrorCode err =
                           sArt->DuplicateArt(previousCopy, kVtgPlaceAbove, previousCopy, &copy)) {
                return err;
            }
        } else if (ErrorCode err = place.Copy(&copy, sweep && !e.kept)) {
            return err;
        }
        // The unit is the source whose selection state decides which paths in the copy change.
        if (ErrorCode err = ApplyToCopy(b, unit, copy, temporaryGroup))
            return err;
        // A sweep copy that is not kept is deleted only after the next copy has been duplicated
        // from it, so the chain passes through every step but keeps only flagged copies.
        if (sweep && previousCopy != nullptr && !previousKept)
            if (ErrorCode err = sArt->DeleteArt(previousCopy))
                return err;
        previousCopy = copy;
        previousKept = e.kept;
        return kNoErr;
    };
    ErrorCode err = kNoErr;
    for (std::size_t j = first; j < q.size() && err == kNoErr; ++j)
        err = copyAt(q[j]);
    if (roundTrip && err == kNoErr) {
        // Walks back from the second-to-last entry down to entry 1.
        for (std::size_t j = q.size() - 1; j-- > 1 && err == kNoErr;)
            err = copyAt(q[j]);
        // The last copy is placed without any brush, so it shows the original shape.
        ArtHandle back = nullptr;
        if (err == kNoErr)
            err = place.Copy(&back);
    }
    return err;
}

// --- the view ------------------------------------------------------------------------

TraceFields BrushToolViewController::Trace() const {
    const BrushFields f = Fields();
    return {f.trace, f.traceMode, f.interval, f.steps, 7};
}

// Resistance is clamped for display only. The group box is touched only when this tool has one.
void BrushToolViewController::Refresh(int) {
    const BrushFields f = Fields();
    platform::SetSelection(item(c_.resistance), std::clamp<int>(*f.resistance, 0, 4));
    ShowLength(c_.radius, *f.radius);
    if (c_.group != 0 && group_ != nullptr)
        platform::SetChecked(item(c_.group), *group_ != 0);
    ShowTrace(c_.trace, Trace());
    ApplyRules();
}

void BrushToolViewController::ApplyRules() {
    const BrushFields f = Fields();
    for (int m = 0; m < 4; ++m)
        platform::SetPressed(item(c_.firstMode + m), m == *f.brushMode);
    const bool sweep = *f.brushMode == kBrushSweep;
    // The sweep always records, so it counts as recording mode here whatever the trace mode says.
    ApplyTraceRules(c_.trace, *f.trace != 0, *f.traceMode == 0 || sweep, !sweep);
}

bool BrushToolViewController::OnToolSpin(int id, int delta) {
    if (id == c_.radiusSpin) {
        StepEdit(c_.radius, delta);
        return true;
    }
    return OnTraceSpin(c_.trace, id, delta);
}

bool BrushToolViewController::OnToolCommand(int id, int notify) {
    const BrushFields f = Fields();
    if (id >= c_.firstMode && id < c_.firstMode + 4) {
        *f.brushMode = static_cast<int16_t>(id - c_.firstMode);
        // The sweep records along the drag.
        if (*f.brushMode == kBrushSweep) {
            *f.traceMode = 0;
            platform::SetSelection(item(c_.trace.mode), 0);
        }
        ApplyRules();
        return true;
    }
    if (id == c_.resistance) {
        // Only a selection change is read, and only values 0..4 are stored; CurrentBrush later
        // turns 0 into an exponent of 1.
        if (notify == platform::kNotifySelChange) {
            const int r = platform::GetSelection(item(c_.resistance));
            if (r >= 0 && r <= 4)
                *f.resistance = static_cast<int16_t>(r);
        }
        return true;
    }
    if (id == c_.radius) {
        // Read on every edit change, limited to the brush radius range.
        if (notify == platform::kNotifyEditChange)
            ReadLength(c_.radius, kMinBrushRadius, kMaxBrushRadius, *f.radius);
        return true;
    }
    if (c_.group != 0 && id == c_.group) {
        if (group_ != nullptr)
            *group_ = platform::IsChecked(item(c_.group)) ? 1 : 0;
        return true;
    }
    return OnTraceCommand(c_.trace, Trace(), id, notify);
}

} // namespace vtg
