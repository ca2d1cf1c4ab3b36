// Live Frame's generator: the walk around the frame, one copy per place,
// each randomised at the source's place, then turned about the source's
// centre and moved; then the stacking.
#include "live/frame/frame_generator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_math_suite.h"
#include "host/api/vtg_path_suite.h"
#include "live/live_copies.hpp"

namespace vtg {

namespace {

// The name under which GenerateFrame allocates the list that collects every copy before it is
// stacked.
constexpr const char* kCopyListBlock = "Frame Copies";

// The record with every number inside its panel range: a damaged record
// cannot push the geometry to infinities.
FramePGParams Clamped(const FramePGParams& in) {
    FramePGParams p = in;
    auto clamp = [](double& v, double low, double high) {
        // The NaN test is needed because std::clamp hands a NaN back unchanged, so a NaN field
        // would slip past the bounds.
        v = std::isnan(v) ? 0 : std::clamp(v, low, high);
    };
    // With a non-zero feed mode the feeds are absolute distances and may reach 16383. Otherwise
    // they are factors of the source's width or height, capped at 200.
    const double feedMax = p.feedMode != 0 ? 16383 : 200;
    clamp(p.sideFeed, 0, feedMax);
    clamp(p.cornerFeed, 0, feedMax);
    // The corner offset g is a fraction of the corner feed between -1 and 1. Walk uses it to shift
    // where each side starts after a corner.
    clamp(p.cornerOffset, -1, 1);
    for (RandomAmounts* amounts : {&p.random.anchor, &p.random.in, &p.random.out}) {
        clamp(amounts->h, 0, 1);
        clamp(amounts->v, 0, 1);
    }
    return p;
}

// Calls `place` for every copy of the walk, in order; stops at its first
// error.
template <typename F> ErrorCode Walk(const FramePGParams& p, double wd, double ht, F&& place) {
    // Either count at zero or below gives an empty walk, which matches FrameCopies returning 0.
    const int32_t h = p.hCount, v = p.vCount;
    if (h <= 0 || v <= 0)
        return kNoErr;
    // When the angle is kept, every place carries angle 0, so the copies are only moved and never
    // turned.
    const bool keep = p.keepAngle != 0;
    const bool ccw = p.direction != 0;
    const double g = p.cornerOffset;
    // A non-zero corner offset turns the corner copies off even if they were asked for; the offset
    // then moves the side starts instead.
    const bool corners = p.placeCorners != 0 && g == 0;
    double s1 = 0, c1 = 0, s2 = 0, c2 = 0;
    if (p.feedMode != 0) {
        s1 = s2 = p.sideFeed;
        c1 = c2 = p.cornerFeed;
    } else {
        // The first side runs along the source's width (counter-clockwise)
        // or its height (clockwise); the next side's copies are turned, so
        // their step is the same length unless they keep their angle.
        const double along = ccw ? wd : ht, across = keep ? (ccw ? ht : wd) : along;
        s1 = p.sideFeed * along;
        c1 = p.cornerFeed * along;
        s2 = p.sideFeed * across;
        c2 = p.cornerFeed * across;
    }
    // Corner places are counted along the walk but reach `place` only when corners are on. The
    // angle is given in degrees here and passed on in radians.
    auto emit = [&](double x, double y, double degrees, bool corner) -> ErrorCode {
        if (corner && !corners)
            return kNoErr;
        return place(FramePlace{x, y, keep ? 0 : Radians(degrees), corner});
    };
    // A side of n copies from (x0, y0) by (dx, dy); (x, y) ends at its last.
    auto side = [&](int32_t n, double x0, double y0, double dx, double dy, double degrees,
                    double& x, double& y) -> ErrorCode {
        for (int32_t k = 0; k < n; ++k)
            if (ErrorCode err = emit(x0 + k * dx, y0 + k * dy, degrees, false))
                return err;
        // The counts are at least 1 here, so (x, y) lands on the last copy actually emitted. Each
        // corner is then measured from that copy.
        x = x0 + (n - 1) * dx;
        y = y0 + (n - 1) * dy;
        return kNoErr;
    };
    // Places are offsets from the source's own position: the first copy of the first side sits at
    // (0, 0), where the source already is.
    double x = 0, y = 0;
    if (ccw) {
        // `in` is true when the offset and the corner feed have opposite signs. In that case the
        // offset moves each side's start along the new side; otherwise it moves the start across
        // it.
        const bool in = g * c1 < 0;
        if (ErrorCode err = side(h, 0, 0, s1, 0, 0, x, y))
            return err;
        // Example with h=3, s1=10, c1=c2=5 and g=0: the side copies sit at x=0, 10 and 20, and the
        // corner at (25, 0). The next side then starts at (25, 5).
        const double x1 = (h - 1) * s1 + c1;
        if (ErrorCode err = emit(x1, 0, 45, true))
            return err;
        double x0 = in ? x1 : x1 - g * c1, y0 = in ? c2 + g * c2 : c2;
        if (ErrorCode err = side(v, x0, y0, 0, s2, 90, x, y))
            return err;
        // The next corner lies one corner feed past the last copy of the side just placed.
        y += c2;
        if (ErrorCode err = emit(x, y, 135, true))
            return err;
        x0 = in ? x - c1 - g * c1 : x - c1;
        y0 = in ? y : y - g * c2;
        if (ErrorCode err = side(h, x0, y0, -s1, 0, 180, x, y))
            return err;
        x -= c1;
        if (ErrorCode err = emit(x, y, 225, true))
            return err;
        x0 = in ? x : x + g * c1;
        y0 = in ? y - c2 - g * c2 : y - c2;
        if (ErrorCode err = side(v, x0, y0, 0, -s2, 270, x, y))
            return err;
        // The last corner lies one corner feed beyond the fourth side's last copy, in the
        // direction that side was moving. It closes the loop at 315°.
        return emit(x, y - c2, 315, true);
    }
    // The clockwise walk mirrors the counter-clockwise one. It runs up the first side by s1, then
    // along x by s2, with negative angles, and the corner feeds c1 and c2 trade roles.
    const bool in = g * c2 < 0;
    if (ErrorCode err = side(v, 0, 0, 0, s1, 0, x, y))
        return err;
    const double y1 = (v - 1) * s1 + c1;
    if (ErrorCode err = emit(0, y1, -45, true))
        return err;
    double x0 = in ? c2 : c2 - g * c2, y0 = in ? y1 + g * c1 : y1;
    if (ErrorCode err = side(h, x0, y0, s2, 0, -90, x, y))
        return err;
    x += c2;
    if (ErrorCode err = emit(x, y, -135, true))
        return err;
    x0 = in ? x + g * c2 : x;
    y0 = in ? y - c1 : y - c1 + g * c1;
    if (ErrorCode err = side(v, x0, y0, 0, -s1, -180, x, y))
        return err;
    y -= c1;
    if (ErrorCode err = emit(x, y, -225, true))
        return err;
    x0 = in ? x - c2 : x - c2 + g * c2;
    y0 = in ? y - g * c1 : y;
    if (ErrorCode err = side(h, x0, y0, -s2, 0, -270, x, y))
        return err;
    return emit(x - c2, y, -315, true);
}

// The draw is shifted down by 0.5 so that displacements fall on both sides of the original point.
double Draw() {
    return LiveRandom() - 0.5;
}

// Each segment is read, moved and written back one at a time. The first host error stops the loop,
// and segments already written keep their changes.
ErrorCode RandomisePath(ArtHandle path, double wd, double ht, const FramePGParams& p) {
    int16_t count = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path, &count))
        return err;
    for (int16_t i = 0; i < count; ++i) {
        PathSegment s{};
        if (ErrorCode err = sPath->GetPathSegments(path, i, 1, &s))
            return err;
        // Six numbers per segment, whatever the flags.
        const RandomHandles& g = p.random;
        double r = Draw();
        // Moving the anchor moves both of its handles by the same amount, so the curve's shape
        // around that anchor travels with it.
        if (g.anchor.hOn != 0) {
            const double dx = r * g.anchor.h * wd;
            s.anchor.x += dx;
            s.in.x += dx;
            s.out.x += dx;
        }
        r = Draw();
        if (g.anchor.vOn != 0) {
            const double dy = r * g.anchor.v * ht;
            s.anchor.y += dy;
            s.in.y += dy;
            s.out.y += dy;
        }
        struct Handle {
            int32_t on;
            double amount, size;
            double* coordinate;
        } const handles[] = {{g.in.hOn, g.in.h, wd, &s.in.x},
                             {g.in.vOn, g.in.v, ht, &s.in.y},
                             {g.out.hOn, g.out.h, wd, &s.out.x},
                             {g.out.vOn, g.out.v, ht, &s.out.y}};
        // Each handle coordinate moves by its own draw times its amount times the source's width
        // or height.
        for (const Handle& handle : handles) {
            r = Draw();
            if (handle.on != 0) {
                *handle.coordinate += r * handle.amount * handle.size;
                // A handle that has moved on its own sets the segment's corner flag.
                s.corner = 1;
            }
        }
        if (ErrorCode err = sPath->SetPathSegments(path, i, 1, &s))
            return err;
    }
    return kNoErr;
}

// Paths are changed directly. Groups and compound paths are walked child by child, and any other
// kind of art is left as it is.
ErrorCode Randomise(ArtHandle art, double wd, double ht, const FramePGParams& p) {
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(art, &kind))
        return err;
    if (kind == kVtgArtPath)
        return RandomisePath(art, wd, ht, p);
    if (kind != kVtgArtGroup && kind != kVtgArtCompoundPath)
        return kNoErr;
    return ForEachChild(art, [&](ArtHandle child) { return Randomise(child, wd, ht, p); });
}

// The record reaches these adapters untyped and is cast back to the frame's parameter block.
ErrorCode GenerateFrameOps(ArtHandle group, ArtHandle source, const void* record) {
    return GenerateFrame(group, source, *static_cast<const FramePGParams*>(record));
}
// The record's seed flag and seed are passed to ChooseLiveSeed.
void AdjustFrame(void* record) {
    auto& p = *static_cast<FramePGParams*>(record);
    ChooseLiveSeed(p.seedFixed, p.seed);
}
std::int64_t FrameCopiesOps(const void* record) {
    return FrameCopies(*static_cast<const FramePGParams*>(record));
}

} // namespace

// The clamped walk is run with no art made, so the places match what GenerateFrame would use for
// the same record. Counts above the panel limit give an empty list.
std::vector<FramePlace> FramePlaces(const FramePGParams& record, double width, double height) {
    std::vector<FramePlace> places;
    if (FrameCopies(record) < 0)
        return places;
    Walk(Clamped(record), width, height, [&](const FramePlace& place) {
        places.push_back(place);
        return kNoErr;
    });
    return places;
}

// Example: h=3 and v=2 give 2·3 + 2·2 + 4 = 14 places. The four corners are counted even though
// Walk may skip them, so this is the most places a walk can make.
std::int64_t FrameCopies(const FramePGParams& p) {
    if (p.hCount > kMaxPanelCount || p.vCount > kMaxPanelCount)
        return -1;
    if (p.hCount <= 0 || p.vCount <= 0)
        return 0;
    return 2 * static_cast<std::int64_t>(p.hCount) + 2 * static_cast<std::int64_t>(p.vCount) + 4;
}

ErrorCode GenerateFrame(ArtHandle group, ArtHandle source, const FramePGParams& record) {
    if (sArt == nullptr || sMath == nullptr || sPath == nullptr)
        return kSuiteNotFoundErr;
    const FramePGParams p = Clamped(record);
    // The seed is set before any copy is drawn, so the same seed gives the same randomisation.
    if (ErrorCode err = SeedLiveRandom(p.seed))
        return err;
    VtgRect box{};
    if (ErrorCode err = sArt->GetArtBounds(source, nullptr, kVtgBoundsControlPoints, &box))
        return err;
    // The width and height come from the control-point bounds, with top above bottom. The sides
    // are fed in these units, and the random shifts are scaled by them.
    const double wd = box.right - box.left, ht = box.top - box.bottom;
    // The centre of the source's bounds is the pivot for every turn of a copy.
    const VtgPoint ps{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    // The list holds every copy the walk can make, sized in 64 bits.
    CopyList list;
    // The list is sized only when both counts are positive. This mirrors Walk's early return.
    if (p.hCount > 0 && p.vCount > 0)
        if (ErrorCode err =
                list.Allocate(kCopyListBlock, 2 * static_cast<std::int64_t>(p.hCount) +
                                                  2 * static_cast<std::int64_t>(p.vCount) + 4))
            return err;
    // When Moves() is false, the per-copy walk through every path segment is skipped.
    const bool randomise = p.random.Moves();
    ErrorCode err = Walk(p, wd, ht, [&](const FramePlace& place) -> ErrorCode {
        ArtHandle copy = nullptr;
        // Each duplicate goes into the frame group at the bottom. The final order comes later,
        // from Stack.
        if (ErrorCode e = sArt->DuplicateArt(source, kVtgPlaceInsideOnBottom, group, &copy))
            return e;
        list.Add(copy);
        if (randomise)
            if (ErrorCode e = Randomise(copy, wd, ht, p))
                return e;
        VtgMatrix m{};
        sMath->IdentityMatrix(&m);
        // Only angles within 1e-12 of ±180° take this branch, such as the third side's 180° or
        // -180°.
        if (std::fabs(std::fabs(place.angle) - 180 * kDegree) < 1e-12) {
            // A half turn goes as two quarter turns.
            const double quarter = place.angle > 0 ? 90 * kDegree : -90 * kDegree;
            RotateAbout(m, ps, quarter);
            RotateAbout(m, ps, quarter);
        } else if (place.angle != 0) {
            RotateAbout(m, ps, place.angle);
        }
        // The translation is added after the turn about the source's centre, so each copy turns in
        // place and then moves to its walk offset.
        sMath->ConcatTranslate(&m, place.x, place.y);
        return sArt->TransformArt(copy, &m, 1, kVtgTransformAll);
    });
    // The copies are stacked only after the whole walk has succeeded. Random order requires both
    // the random switch and its order flag.
    if (err == kNoErr)
        err = list.Stack(group, p.random.on != 0 && p.random.order != 0, p.reverseOrder != 0);
    return err;
}

const LiveKindOps& FrameKindOps() {
    // The table holds the generator, the seed adjuster, two empty slots and the copy counter, and
    // it is built on first use.
    static const LiveKindOps ops{GenerateFrameOps, AdjustFrame, nullptr, nullptr, FrameCopiesOps};
    return ops;
}

} // namespace vtg
