// The Roughen tool: its geometry, its gesture and its options view.
#include "tools/roughen/rough_tool.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "geometry/curve_ops.hpp"
#include "params/param_types.hpp"
#include "tools/tool_drag.hpp"

namespace vtg {

namespace {

// Radius limits in points. They clamp both the radius drag in MouseDrag and the radius typed into
// the options view.
constexpr double kMinRadius = 1, kMaxRadius = 16383;

// Control ids of the options view. Each one is passed to item() and compared with the id of
// incoming commands and spins.
enum Ids {
    kPolyline = 1274,
    kCurve = 1275,
    kRadius = 1272,
    kRadiusSpin = 1276,
    kTraceCheck = 1269,
    kTraceMode = 1271,
    kStepsLabel = 1278,
    kSteps = 1273,
    kStepsSpin = 1277,
    kChangeRandom = 1270,
};

// Exact comparison. It tells a retracted handle, which sits on its anchor, from one that points
// somewhere.
bool Same(VtgPoint a, VtgPoint b) {
    return a.x == b.x && a.y == b.y;
}

double Angle(VtgPoint from, VtgPoint to) {
    return std::atan2(to.y - from.y, to.x - from.x); // 0 for a zero vector
}

double Distance(VtgPoint a, VtgPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The point at the given length and angle from `from`. For example, length 3 at angle pi/2 from
// (0,0) gives (0,3), up to rounding.
VtgPoint Polar(VtgPoint from, double length, double angle) {
    return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

// Bounds are inclusive, and top is the larger y. That matches the box built in RoughenSegments,
// where top is q.y + r.
bool InBox(VtgPoint p, const VtgRect& box) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.bottom && p.y <= box.top;
}

// Falls back to 0.5 when the suite call fails, which gives a zero push in RoughenSegments because
// (0.5 - 0.5) times the amplitude is 0.
double Uniform() {
    double u = 0;
    if (sMath->RandomUniform(&u) != kNoErr)
        u = 0.5;
    return u;
}

// The direction an anchor is pushed along: across its handles.
double PushDirection(const PathSegment& s) {
    // When the in handle is retracted, the push is a quarter turn from the out handle's direction,
    // passed through SmallerTurn.
    if (Same(s.in, s.anchor)) {
        return SmallerTurn(Angle(s.anchor, s.out) + kPi / 2);
    }
    // With both handles out, the push is the average of the two handle angles. For example, out at
    // 0 and in at pi gives pi/2, across a smooth tangent.
    if (!Same(s.out, s.anchor))
        return (Angle(s.anchor, s.out) + Angle(s.anchor, s.in)) / 2;
    // Here only the out handle is retracted, or both are. When both are retracted, Angle gives 0,
    // so -pi/2 goes to SmallerTurn.
    return SmallerTurn(Angle(s.anchor, s.in) - kPi / 2);
}

} // namespace

// Copies n segments from source into work, cuts and halves pieces near the brush, then pushes
// anchors inside it. A resultCount of -1 means the path is to stay as it was; otherwise it is the
// new segment count in work. Work must hold as many segments as the split limits below allow.
ErrorCode RoughenSegments(const RoughBrush& brush, const PathSegment* source, int32_t n,
                          bool closed, PathSegment* work, int32_t* resultCount) {
    *resultCount = -1;
    if (brush.detail == 0 && brush.amplitude == 0)
        return kNoErr;
    // Fewer than two segments, or more than kMaxWrittenSegments, leave the path unchanged.
    if (n < 2 || n > kMaxWrittenSegments)
        return kNoErr;
    const VtgPoint q = brush.centre;
    const double r = brush.radius;
    // Fields run left, top, right, bottom. For centre (10,10) and r 5, that gives left 5, top 15,
    // right 15, bottom 5.
    const VtgRect box{q.x - r, q.y + r, q.x + r, q.y - r};
    // A path whose control points all lie on one side of the brush box has
    // no curve inside it: nothing would be cut, refined or moved.
    VtgRect hull{source[0].anchor.x, source[0].anchor.y, source[0].anchor.x, source[0].anchor.y};
    // A Bezier piece lies within its control points' hull, so the bounding box of all anchors and
    // handles covers the whole curve.
    for (int32_t i = 0; i < n; ++i)
        for (const VtgPoint& p : {source[i].anchor, source[i].in, source[i].out}) {
            hull.left = std::min(hull.left, p.x);
            hull.right = std::max(hull.right, p.x);
            hull.bottom = std::min(hull.bottom, p.y);
            hull.top = std::max(hull.top, p.y);
        }
    // Touching edges count as an overlap, so the work goes ahead in that case.
    if (hull.right < box.left || hull.left > box.right || hull.top < box.bottom ||
        hull.bottom > box.top)
        return kNoErr;
    // Work is done on a copy, so every early return before the end leaves the source and the path
    // untouched.
    std::copy(source, source + n, work);
    // A closed path's closing piece is worked on as a last piece that ends
    // at a copy of the first anchor.
    int last = n - 1;
    // The closed case writes index n, so work needs n + 1 slots even before any split.
    if (closed)
        work[++last] = source[0];
    const double d = std::fabs(brush.detail);
    // The longest piece allowed near the centre is 72/|detail|, but at least 1. For example,
    // detail 8 gives 9, and detail 100 gives 0.72, raised to 1.
    const double longest = std::max(1.0, d != 0 ? 72 / d : 0.0);
    // Last grows as pieces are split, so the loop also visits the pieces it has just made.
    for (int i = 0; i < last; ++i) {
        // Entry cut: a piece that crosses the brush box with both ends
        // outside it is split where it runs inside.
        if (!InBox(work[i].anchor, box) && !InBox(work[i + 1].anchor, box) && last + 1 < 31998) {
            double t = 0;
            const VtgBezier piece = PieceOf(work[i], work[i + 1]);
            // A cut happens only for t strictly between 0 and 1, and only when SplitSegmentAt
            // reports success. Only then is the count raised.
            if (FindInsideParameter(piece, box, &t) && t > 0 && t < 1 &&
                SplitSegmentAt(piece, work, i, last + 1, t))
                ++last;
        }
        // Refinement near the brush centre, halving until short enough.
        while (brush.detail != 0 &&
               (Distance(work[i].anchor, q) < r || Distance(work[i + 1].anchor, q) < r)) {
            PathSegment& a = work[i];
            PathSegment& b = work[i + 1];
            const double c = Distance(a.anchor, b.anchor);
            // The original out handle is kept so that b.in aims at where a.out pointed before it
            // was pulled out.
            const VtgPoint p1 = a.out;
            // Retracted handles are pulled out to a third of the chord, so a chord of 9 gives
            // handles of length 3. When both are retracted, each aims at the other end, which
            // keeps the piece straight in curve form.
            if (Same(a.out, a.anchor))
                a.out = Polar(a.anchor, c / 3, Angle(a.anchor, b.in));
            if (Same(b.in, b.anchor))
                b.in = Polar(b.anchor, c / 3, Angle(b.anchor, p1));
            // Continue re-tests piece i, now the first half. For example, a chord of 40 with
            // longest 9 halves to 20, then 10, then 5; the second halves are visited later.
            if (c > longest && last + 1 < 31999) {
                SplitSegmentHalf(work, i, last + 1);
                ++last;
                continue;
            }
            break;
        }
        // When the limit is passed, resultCount is still -1, so the caller writes nothing back.
        if (last + 1 > 31997)
            return kNoErr; // too many anchors: the path stays as it was
    }
    // The copy of the first anchor may have had its in handle changed by the closing piece's
    // refinement. That handle is moved back to work[0] and the copy is dropped.
    if (closed) {
        work[0].in = work[last].in;
        --last;
    }
    const int count = last + 1;
    // Displacement of every anchor strictly inside the brush. Without an
    // amplitude nothing moves, and the handles stay too, so that a pure
    // horizontal drag keeps curves as they were.
    for (int i = 0; i < count && brush.amplitude != 0; ++i) {
        PathSegment& s = work[i];
        // Only anchors strictly inside the circle move. An anchor exactly at distance r stays.
        if (!(Distance(s.anchor, q) < r))
            continue;
        const double u = Uniform();
        double k = PushDirection(s);
        // For example, amplitude 10 with u 0.8 gives m = 3, a push of 3 along k. With u 0.2, m =
        // -3, k turns half a turn, and the anchor moves 3 the other way.
        const double m = (u - 0.5) * std::fabs(brush.amplitude);
        if (m < 0)
            k = k > 0 ? k - kPi : k + kPi;
        const double dx = std::fabs(m) * std::cos(k), dy = std::fabs(m) * std::sin(k);
        s.anchor.x += dx;
        s.anchor.y += dy;
        // Shape 0 collapses the handles onto the moved anchor and marks it a corner. Any other
        // shape moves the handles with the anchor, so the local curve keeps its form.
        if (brush.shape == 0) {
            s.in = s.out = s.anchor;
            s.corner = 1;
        } else {
            s.in.x += dx;
            s.in.y += dy;
            s.out.x += dx;
            s.out.y += dy;
        }
    }
    *resultCount = count;
    return kNoErr;
}

// Reads a path's segments into a temporary block, roughens them into work, and writes them back
// only when RoughenSegments returns a count. The block is freed on every path after it has been
// allocated.
ErrorCode RoughenPath(ArtHandle path, const RoughBrush& brush, PathSegment* work) {
    // This repeats RoughenSegments' early exit, so the path is not even read.
    if (brush.detail == 0 && brush.amplitude == 0)
        return kNoErr;
    int16_t count = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path, &count))
        return err;
    if (count < 2)
        return kNoErr;
    int32_t closed = 0;
    if (ErrorCode err = sPath->GetPathClosed(path, &closed))
        return err;
    PathSegment* source = nullptr;
    if (ErrorCode err = AllocateSegmentArray(count, kDriverSourceName, &source))
        return err;
    int32_t result = -1;
    ErrorCode err = sPath->GetPathSegments(path, 0, count, source);
    // Any failure skips the write-back but still reaches FreeBlock.
    if (err == kNoErr)
        err = RoughenSegments(brush, source, count, closed != 0, work, &result);
    if (err == kNoErr && result >= 0) {
        // The count is narrowed to the 16-bit type the path suite takes.
        const auto n = static_cast<int16_t>(result);
        err = sPath->SetPathSegments(path, 0, n, work);
        if (err == kNoErr)
            err = sPath->SetPathSegmentCount(path, n);
        if (err == kNoErr)
            err = sArt->SetArtAttributes(path, kVtgArtSelected, 8);
    }
    FreeBlock(source);
    return err;
}

// --- the controller ------------------------------------------------------------------

std::string RoughToolCtrlr::LabelText() const {
    return FormatLabelNumber(params().radius);
}

// Without Alt, the cursor is Roughen; Alt with Shift adds an anchor; Alt alone sets the centre.
// MouseDown and MouseDrag branch on the cursor id stored in gGlobals.
int32_t RoughToolCtrlr::CursorFor(uint32_t modifiers) const {
    if ((modifiers & kModifierAlt) == 0)
        return kCursorRoughen;
    return (modifiers & kModifierShift) != 0 ? kCursorAddAnchor : kCursorCentre;
}

ErrorCode RoughToolCtrlr::MouseDown(const ToolMessage& message) {
    // Add-anchor mode only inserts an anchor at the hit and starts no gesture.
    if (gGlobals->toolCursorId == kCursorAddAnchor)
        return InsertAnchorAtHit(message.cursor);
    if (ErrorCode err = CollectSelectedPaths())
        return err;
    // Buffers of an earlier gesture that ended without its release.
    ToolDragState& d = Drag();
    // Leftover buffers are freed so that EnsureDragSegments starts fresh.
    if (d.segments != nullptr)
        FreeBlock(d.segments);
    d.segments = nullptr;
    if (ErrorCode err = DrawBrushCircle(message.cursor, params().radius))
        return err;
    BeginGesture(message);
    return kNoErr;
}

// Each drag event undoes the previous step through RevertStep, unless the gesture is still fresh,
// then redraws the circle and roughens again. The accumulated amounts are therefore applied once,
// to the original paths.
ErrorCode RoughToolCtrlr::MouseDrag(const ToolMessage& message) {
    ToolDragState& d = Drag();
    RoughToolParams& p = params();
    if (gGlobals->toolCursorId == kCursorCentre) {
        // Radius drag: the circle follows the new radius.
        if (d.selection == nullptr)
            return kNoErr; // the press found nothing selected
        d.radiusDrag = 0;
        // The radius is the distance from the press point to the cursor. For example, offsets of 3
        // and 4 give 5. A non-finite result falls back to the minimum before clamping.
        double radius = std::hypot(message.cursor.x - d.anchor.x, message.cursor.y - d.anchor.y);
        p.radius = std::clamp(std::isfinite(radius) ? radius : kMinRadius, kMinRadius, kMaxRadius);
        if (d.fresh != 0)
            DisposeBrushCircle();
        else if (ErrorCode err = RevertStep())
            return err;
        if (ErrorCode err = DrawBrushCircle(d.anchor, p.radius))
            return err;
        // Set only after a successful redraw. MouseUp reads it to choose RevertStep over
        // DisposeBrushCircle.
        d.radiusDrag = 1;
        d.sendData = 1;
        gGlobals->annotationActive = 1;
        d.fresh = 0;
        d.previous = message.cursor;
        return kNoErr;
    }
    d.radiusDrag = 0;
    if (d.selection == nullptr)
        return kNoErr;
    if (d.fresh == 0) {
        if (ErrorCode err = RevertStep())
            return err;
    } else {
        DisposeBrushCircle();
    }
    if (ErrorCode err = DrawBrushCircle(d.anchor, p.radius))
        return err;
    d.current = message.cursor;
    // A throttled event keeps the redrawn circle but skips roughening. Previous is not updated, so
    // the skipped movement still counts at the next accepted event.
    if (Throttled(message, message.cursor))
        return kNoErr;
    gGlobals->toolCursorId = kCursorRoughen;
    sTool->SetToolCursor(message.tool, kCursorRoughen);
    // Horizontal movement adds to detail at 0.1 per unit, and vertical movement adds to amplitude
    // at 0.5. For example, a move of 30 across and 10 along y adds 3 and 5.
    d.amounts[0] += 0.1 * (d.current.x - d.previous.x);
    d.amounts[1] += 0.5 * (d.current.y - d.previous.y);
    // Without Shift, the same seed is reused on every step, so the same random draws return and
    // only the amounts change the result.
    if ((message.modifiers & kModifierShift) != 0)
        d.seed = NewSeed();
    sMath->SeedRandom(d.seed);
    if (ErrorCode err = EnsureDragSegments())
        return err;
    // The brush stays centred on the press point, not on the current cursor.
    RoughBrush brush{d.downPoint, p.radius, p.shape, d.amounts[0], d.amounts[1]};
    // Starts at index 1 and skips every entry that is not a path.
    for (int32_t i = 1; i < d.selectionCount; ++i) {
        int32_t kind = 0;
        if (sArt->GetArtKind(d.selection[i], &kind) != kNoErr || kind != kVtgArtPath)
            continue;
        if (ErrorCode err = RoughenPath(d.selection[i], brush, d.segments))
            return err;
    }
    d.fresh = 0;
    d.previous = d.current;
    return kNoErr;
}

ErrorCode RoughToolCtrlr::MouseUp(const ToolMessage& message) {
    ToolDragState& d = Drag();
    gGlobals->toolCursorId = CursorFor(message.modifiers);
    ErrorCode err = kNoErr;
    // After a radius drag, RevertStep undoes the circle's step. After a roughen drag, only the
    // circle is disposed and the roughened paths stay.
    const bool radiusDrag = d.radiusDrag != 0;
    if (radiusDrag)
        err = RevertStep();
    else
        DisposeBrushCircle();
    // The cancel modifier undoes the roughening. Tracing replaces it: the step is undone, then
    // Trace builds copies.
    if (err == kNoErr && (message.modifiers & kModifierCancel) != 0) {
        err = RevertStep();
    } else if (err == kNoErr && !radiusDrag && params().trace != 0 && d.segments != nullptr &&
               d.selectionCount >= 2 && ConfirmTrace()) {
        err = RevertStep();
        if (err == kNoErr)
            err = Trace(message.modifiers);
    }
    SendToolDataIfAsked();
    EndGesture();
    d.radiusDrag = 0;
    sTool->SetToolCursor(message.tool, gGlobals->toolCursorId);
    return err;
}

ErrorCode RoughToolCtrlr::Trace(uint32_t modifiers) {
    ToolDragState& d = Drag();
    const RoughToolParams& p = params();
    // Builds n copies, each roughened with an amplitude that rises from near 0 to the dragged
    // amplitude along the chosen curve.
    const int32_t n = TraceSteps(p.steps);
    const double amplitude = d.amounts[1];
    void* block = nullptr;
    if (ErrorCode err = sMemory->AllocateBlock(
            kTraceBufferName, sizeof(double) * (static_cast<std::size_t>(n) + 1), &block))
        return err;
    auto* q = static_cast<double*>(block);
    // Modes 3 to 5 reuse curves 0 to 2 and add the way back below.
    const int curve = p.traceMode % 3;
    // Curve 0 is linear. For example, amplitude 10 with n 4 gives 2.5, 5, 7.5, 10. Other curves
    // scale TraceEase at the fraction j/n.
    q[0] = 0;
    for (int32_t j = 1; j <= n; ++j)
        q[j] = curve == 0 ? q[j - 1] + amplitude / n
                          : TraceEase(curve, static_cast<double>(j) / n) * amplitude;
    ArtHandle unit = nullptr;
    // The copies made below: n, and with the way back n more.
    ErrorCode err = CheckTraceSize(static_cast<std::int64_t>(n) * (p.traceMode >= 3 ? 2 : 1));
    if (err == kNoErr)
        err = ChooseCopyUnit(&unit);
    if (err == kNoErr && unit != nullptr) {
        TracePlacer place(unit, (modifiers & kModifierCtrl) != 0);
        // Each step makes one copy, optionally reseeds, and roughens every selected path in that
        // copy with amplitude q[j].
        auto step = [&](int32_t j, bool reseed) -> ErrorCode {
            ArtHandle copy = nullptr;
            if (ErrorCode e = place.Copy(&copy))
                return e;
            if (reseed)
                sMath->SeedRandom(d.seed);
            RoughBrush brush{d.downPoint, p.radius, p.shape, d.amounts[0], q[j]};
            return ForEachSelectedPath(
                unit, copy, [&](ArtHandle path) { return RoughenPath(path, brush, d.segments); });
        };
        for (int32_t j = 1; j <= n && err == kNoErr; ++j)
            err = step(j, p.changeRandom == 0 || j == n);
        if (p.traceMode >= 3) {
            // The way back runs from n - 1 down to 1, then adds one copy with no roughening.
            for (int32_t j = n - 1; j >= 1 && err == kNoErr; --j)
                err = step(j, p.changeRandom == 0);
            ArtHandle back = nullptr;
            if (err == kNoErr)
                err = place.Copy(&back);
        }
    }
    d.amounts[1] = amplitude;
    sMemory->FreeBlock(block);
    return err;
}

// --- the view ------------------------------------------------------------------------

void RoughToolViewController::Refresh(int) {
    // Pushes every parameter into its control, then enables or disables the trace group to match.
    const RoughToolParams& p = static_cast<RoughToolCtrlr&>(ctrlr_).params();
    platform::SetChecked(item(kPolyline), p.shape == 0);
    platform::SetChecked(item(kCurve), p.shape == 1);
    ShowLength(kRadius, p.radius);
    platform::SetChecked(item(kTraceCheck), p.trace != 0);
    platform::SetSelection(item(kTraceMode), p.traceMode);
    platform::SetText(item(kSteps), std::to_string(TraceSteps(p.steps)));
    platform::SetChecked(item(kChangeRandom), p.changeRandom != 0);
    EnableTrace();
}

void RoughToolViewController::EnableTrace() {
    // The trace mode, steps and change-random controls are usable only while tracing is on.
    const bool on = static_cast<RoughToolCtrlr&>(ctrlr_).params().trace != 0;
    for (int id : {kTraceMode, kStepsLabel, kSteps, kStepsSpin, kChangeRandom})
        platform::Enable(item(id), on);
}

// Steps the edit beside the spin and re-reads it, as if it had been typed. Spins of other ids are
// left to the caller.
bool RoughToolViewController::OnToolSpin(int id, int delta) {
    if (id == kRadiusSpin)
        StepEdit(kRadius, delta);
    else if (id == kStepsSpin)
        StepEdit(kSteps, delta);
    else
        return false;
    return true;
}

bool RoughToolViewController::OnToolCommand(int id, int notify) {
    RoughToolParams& p = static_cast<RoughToolCtrlr&>(ctrlr_).params();
    switch (id) {
    case kPolyline:
    case kCurve:
        // The curve button sets shape 1, and the polyline button sets shape 0.
        p.shape = static_cast<int16_t>(id == kCurve ? 1 : 0);
        return true;
    case kRadius:
        if (notify == platform::kNotifyEditChange)
            ReadLength(kRadius, kMinRadius, kMaxRadius, p.radius);
        return true;
    case kTraceCheck:
        p.trace = platform::IsChecked(item(kTraceCheck)) ? 1 : 0;
        if (p.trace != 0)
            TraceTurnedOn();
        EnableTrace();
        return true;
    case kTraceMode:
        if (notify == platform::kNotifySelChange) {
            const int mode = platform::GetSelection(item(kTraceMode));
            // Six modes, 0 to 5, are accepted. Any other selection leaves the mode as it was.
            if (mode >= 0 && mode <= 5)
                p.traceMode = static_cast<int16_t>(mode);
        }
        return true;
    case kSteps:
        if (notify == platform::kNotifyEditChange)
            ReadInteger(kSteps, 1, 4000, p.steps);
        return true;
    case kChangeRandom:
        p.changeRandom = platform::IsChecked(item(kChangeRandom)) ? 1 : 0;
        return true;
    default:
        return false;
    }
}

} // namespace vtg
