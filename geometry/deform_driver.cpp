/*
 * Turns a point map into a whole-path deformation. Subclasses of DeformVariant supply Map and
 * IsIdentity. DeformPath reads a path into a source copy, and DeformSegments runs RunPieceLoop
 * with the variant's Fit, plus a pre-split toward SplitArea when a variant reports one. The result
 * is written back only when the loop completes within kMaxWrittenSegments. FitVariantCurve maps a
 * cubic piece's anchors, handles and points near its ends to rebuild its handles, and asks for a
 * split when the images of its third points stray from the rebuilt curve. MapPiece, IsTinyPiece,
 * PieceStrays and StoreMappedPiece offer the same steps separately. ForgetAnchors clears the
 * anchor memo before each path.
 */
#include "geometry/deform_driver.hpp"

#include <algorithm>
#include <cmath>

#include "core/suite_set.hpp"
#include "geometry/curve_ops.hpp"
#include "geometry/fit_common.hpp"
#include "geometry/piece_loop.hpp"

namespace vtg {
namespace {

// Edges count as inside, and either order of left/right and top/bottom is accepted.
bool Inside(const VtgRect& r, VtgPoint p) {
    return p.x >= std::min(r.left, r.right) && p.x <= std::max(r.left, r.right) &&
           p.y >= std::min(r.top, r.bottom) && p.y <= std::max(r.top, r.bottom);
}

} // namespace

double DeformVariant::Tolerance(double e) const {
    return fit::DefaultTolerance(e);
}

// A piece whose two handles sit on their anchors counts as retracted. FitVariantCurve then moves
// them to the chord thirds before mapping, so the image can curve.
bool DeformVariant::ReplaceRetractedHandles(const VtgPoint piece[4]) const {
    return fit::Same(piece[1], piece[0]) && fit::Same(piece[2], piece[3]);
}

// No area by default, so the pre-split in DeformSegments never fires.
bool DeformVariant::SplitArea(VtgRect*) const {
    return false;
}

// kOutsideArea is not an error: the point is kept as it was and flagged. Any other result is
// passed on with Map's output.
ErrorCode DeformVariant::MapPoint(VtgPoint in, VtgPoint* out, bool* outside) {
    VtgPoint m = in;
    const ErrorCode r = Map(in, &m);
    *outside = r == kOutsideArea;
    *out = *outside ? in : m;
    return *outside ? kNoErr : r;
}

// Two-entry memo matched with fit::Same. A miss maps the point and overwrites the slots
// alternately. A piece's end anchor is next piece's start, so it is found again there. Failed maps
// are not stored.
ErrorCode DeformVariant::MapAnchor(VtgPoint in, VtgPoint* out, bool* outside) {
    for (const AnchorMemo& m : memo_)
        if (m.valid && fit::Same(m.in, in)) {
            *out = m.out;
            *outside = m.outside;
            return kNoErr;
        }
    const ErrorCode err = MapPoint(in, out, outside);
    if (err == kNoErr) {
        memo_[nextMemo_] = {true, in, *out, *outside};
        nextMemo_ ^= 1;
    }
    return err;
}

void DeformVariant::ForgetAnchors() {
    memo_[0].valid = memo_[1].valid = false;
    nextMemo_ = 0;
}

ErrorCode DeformVariant::Fit(PathSegment& first, PathSegment& second, bool splitAllowed) {
    return FitVariantCurve(*this, first, second, splitAllowed);
}

// e is one hundredth of the chord and f is e capped at 1: a chord of 50 gives e 0.5 and f 0.5, so
// the image is tiny when all three gaps are under 0.5. A handle is rebuilt from its anchor's
// image, its own image and the near-end point, unless all three fell outside, in which case the
// original handle is kept.
ErrorCode FitVariantCurve(DeformVariant& variant, PathSegment& first, PathSegment& second,
                          bool splitAllowed) {
    VtgPoint p[4] = {first.anchor, first.out, second.in, second.anchor};
    const double e = fit::Dist(p[0], p[3]) / 100;
    const double f = std::min(1.0, e);
    if (variant.ReplaceRetractedHandles(p))
        fit::ChordThirds(p);

    VtgPoint q[4]{}, nearStart{}, nearEnd{}, atThird{}, atTwoThirds{};
    bool out0 = false, outNear0 = false, out1 = false, out3 = false, outNear3 = false, out2 = false;
    ErrorCode err;
    // The start anchor is the end anchor of the piece fitted before, or the
    // start of the same piece before it was halved: the memo has its image.
    if ((err = variant.MapAnchor(p[0], &q[0], &out0)) != kNoErr ||
        (err = variant.MapPoint(fit::Eval(p, fit::kNearStart), &nearStart, &outNear0)) != kNoErr ||
        (err = variant.MapPoint(p[1], &q[1], &out1)) != kNoErr ||
        (err = variant.MapAnchor(p[3], &q[3], &out3)) != kNoErr ||
        (err = variant.MapPoint(fit::Eval(p, fit::kNearEnd), &nearEnd, &outNear3)) != kNoErr ||
        (err = variant.MapPoint(p[2], &q[2], &out2)) != kNoErr)
        return err;
    const VtgPoint outHandle =
        (out0 && outNear0 && out1) ? p[1] : fit::EndHandle(q[0], q[1], nearStart);
    const VtgPoint inHandle =
        (out3 && outNear3 && out2) ? p[2] : fit::EndHandle(q[3], q[2], nearEnd);

    // The curve points at the thirds only decide whether to split: a piece
    // that may not be split, or whose image is tiny, is accepted as it is.
    const double f2 = f * f;
    const bool tiny = fit::Dist2(q[0], q[3]) < f2 && fit::Dist2(q[0], outHandle) < f2 &&
                      fit::Dist2(q[3], inHandle) < f2;
    if (!tiny && splitAllowed) {
        bool outside = false;
        if ((err = variant.MapPoint(fit::Eval(p, fit::kThird), &atThird, &outside)) != kNoErr ||
            (err = variant.MapPoint(fit::Eval(p, fit::kTwoThirds), &atTwoThirds, &outside)) !=
                kNoErr)
            return err;
        const VtgPoint fitted[4] = {q[0], outHandle, inHandle, q[3]};
        if (fit::Strays(fitted, atThird, atTwoThirds, variant.Tolerance(e)))
            return kFitSplitNeeded;
    }
    // Only this piece's anchors and inner handles change; first.in and second.out belong to the
    // neighbouring pieces. Both anchors are marked as corners even when they fell outside.
    first.anchor = q[0];
    first.out = outHandle;
    second.in = inHandle;
    second.anchor = q[3];
    first.corner = 1;
    second.corner = 1;
    return kFitAccepted;
}

// Counts how many of the three points at each end fell outside; only all three outside keeps the
// original handle. thirdsOutside holds 0 to 2.
ErrorCode MapPiece(DeformVariant& variant, const VtgPoint p[4], MappedPiece* mapped) {
    MappedPiece& m = *mapped;
    int startOut = 0, endOut = 0, middleOut = 0;
    auto map = [&](VtgPoint in, VtgPoint* out, int* counter) {
        bool outside = false;
        const ErrorCode err = variant.MapPoint(in, out, &outside);
        *counter += outside ? 1 : 0;
        return err;
    };
    VtgPoint mappedOut{}, mappedIn{}, nearStart{}, nearEnd{};
    ErrorCode err;
    if ((err = map(p[0], &m.start, &startOut)) != kNoErr ||
        (err = map(fit::Eval(p, fit::kNearStart), &nearStart, &startOut)) != kNoErr ||
        (err = map(p[1], &mappedOut, &startOut)) != kNoErr ||
        (err = map(p[3], &m.end, &endOut)) != kNoErr ||
        (err = map(fit::Eval(p, fit::kNearEnd), &nearEnd, &endOut)) != kNoErr ||
        (err = map(p[2], &mappedIn, &endOut)) != kNoErr)
        return err;
    m.startAllOutside = startOut == 3;
    m.endAllOutside = endOut == 3;
    m.outHandle = m.startAllOutside ? p[1] : fit::EndHandle(m.start, mappedOut, nearStart);
    m.inHandle = m.endAllOutside ? p[2] : fit::EndHandle(m.end, mappedIn, nearEnd);
    if ((err = map(fit::Eval(p, fit::kThird), &m.atThird, &middleOut)) != kNoErr ||
        (err = map(fit::Eval(p, fit::kTwoThirds), &m.atTwoThirds, &middleOut)) != kNoErr)
        return err;
    m.thirdsOutside = middleOut;
    return kNoErr;
}

// Compares plain distances with limit, where FitVariantCurve compares squared ones.
bool IsTinyPiece(const MappedPiece& m, double limit) {
    return fit::Dist(m.start, m.end) < limit && fit::Dist(m.start, m.outHandle) < limit &&
           fit::Dist(m.end, m.inHandle) < limit;
}

bool PieceStrays(const MappedPiece& m, double g) {
    const VtgPoint fitted[4] = {m.start, m.outHandle, m.inHandle, m.end};
    return fit::Strays(fitted, m.atThird, m.atTwoThirds, g);
}

// Unlike FitVariantCurve, marks an anchor as a corner only when its end was not entirely outside.
void StoreMappedPiece(const MappedPiece& m, PathSegment& first, PathSegment& second) {
    first.anchor = m.start;
    first.out = m.outHandle;
    second.in = m.inHandle;
    second.anchor = m.end;
    if (!m.startAllOutside)
        first.corner = 1;
    if (!m.endAllOutside)
        second.corner = 1;
}

// A resultCount of -1 tells the caller to leave the path alone. That happens for an identity,
// fewer than 2 segments, null buffers, an incomplete loop or more than kMaxWrittenSegments. The
// memo is cleared so anchors of an earlier path are not reused. A piece is pre-split only when an
// area exists and both anchors lie outside it.
ErrorCode DeformSegments(DeformVariant& variant, const PathSegment* source, int32_t n, bool closed,
                         PathSegment* work, int32_t* resultCount) {
    *resultCount = -1;
    if (variant.IsIdentity() || n < 2 || source == nullptr || work == nullptr)
        return kNoErr;
    variant.ForgetAnchors();
    VtgRect area{0, 0, 0, 0};
    const bool hasArea = variant.SplitArea(&area);
    auto fitPiece = [&](PathSegment& a, PathSegment& b, bool split, double*) {
        return variant.Fit(a, b, split);
    };
    auto preSplit = [&](const PathSegment& a, const PathSegment& b, double* t) {
        if (!hasArea || Inside(area, a.anchor) || Inside(area, b.anchor))
            return false;
        return FindInsideParameter(PieceOf(a, b), area, t);
    };
    const PieceLoopResult r = RunPieceLoop(source, n, closed, work, fitPiece, preSplit);
    if (r.error != kNoErr)
        return r.error;
    if (r.complete && r.count <= kMaxWrittenSegments)
        *resultCount = r.count;
    return kNoErr;
}

// The work buffer is gEffectSegments when present; otherwise a kSegmentBufferCapacity buffer is
// allocated here and freed at the end. The source copy is always freed. Only a rewritten path gets
// its new count and the SetArtAttributes call.
ErrorCode DeformPath(ArtHandle path, DeformVariant& variant) {
    if (sPath == nullptr || sArt == nullptr)
        return kBadParameterErr;
    if (variant.IsIdentity())
        return kNoErr;
    int16_t count = 0;
    ErrorCode err = sPath->GetPathSegmentCount(path, &count);
    if (err != kNoErr || count < 2)
        return err;
    int32_t closed = 0;
    if ((err = sPath->GetPathClosed(path, &closed)) != kNoErr)
        return err;
    PathSegment* source = nullptr;
    if ((err = AllocateSegmentArray(count, kDriverSourceName, &source)) != kNoErr)
        return err;
    PathSegment* work = gEffectSegments;
    PathSegment* ownWork = nullptr;
    if (work == nullptr) {
        if ((err = AllocateSegmentArray(kSegmentBufferCapacity, kEffectSegmentsName, &ownWork)) !=
            kNoErr) {
            FreeBlock(source);
            return err;
        }
        work = ownWork;
    }
    int32_t result = -1;
    err = sPath->GetPathSegments(path, 0, count, source);
    if (err == kNoErr)
        err = DeformSegments(variant, source, count, closed != 0, work, &result);
    if (err == kNoErr && result >= 0) {
        const auto n = static_cast<int16_t>(result);
        err = sPath->SetPathSegments(path, 0, n, work);
        if (err == kNoErr)
            err = sPath->SetPathSegmentCount(path, n);
        if (err == kNoErr)
            err = sArt->SetArtAttributes(path, kVtgArtSelected, 8);
    }
    FreeBlock(ownWork);
    FreeBlock(source);
    return err;
}

} // namespace vtg
