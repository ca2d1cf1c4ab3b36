// Live Circle's generator: duplicate, randomise and transform each copy,
// then order the stack and draw the centre mark.
#include "live/circle/circle_generator.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_math_suite.h"
#include "host/api/vtg_path_suite.h"

namespace vtg {

namespace {

// Block name under which the copy list holds its handles.
constexpr const char* kCopyListBlock = "Circle Copies";

double Random() {
    return LiveRandom();
}

// Moves `p` in polar coordinates about `c`: the distance by a share (h) of
// itself, the angle by a share of the angle v. False when the point lies on
// the centre or the result has no length (the point then stays).
bool Displace(VtgPoint& p, VtgPoint c, const RandomAmounts& amounts, double r1, double r2) {
    // The distance moves by (r1 - 0.5)·h of itself: with r1 = 0.75, h = 0.4 and d = 10, the new
    // distance is 11. The angle moves by (r2 - 0.5)·v.
    const double dx = p.x - c.x, dy = p.y - c.y;
    double d = std::hypot(dx, dy);
    double t = std::atan2(dy, dx);
    if (amounts.hOn != 0)
        d = d + (r1 - 0.5) * amounts.h * d;
    if (amounts.vOn != 0)
        t = t + (r2 - 0.5) * amounts.v;
    // The negated test also rejects NaN.
    if (!(d > 0))
        return false;
    p = {c.x + d * std::cos(t), c.y + d * std::sin(t)};
    return true;
}

// Six random numbers are drawn per segment even for groups that are switched off, so a given seed
// yields the same sequence whatever is enabled.
ErrorCode RandomisePath(ArtHandle path, VtgPoint c, const CirclePGParams& p) {
    int16_t count = 0;
    if (ErrorCode err = sPath->GetPathSegmentCount(path, &count))
        return err;
    for (int16_t i = 0; i < count; ++i) {
        PathSegment s{};
        if (ErrorCode err = sPath->GetPathSegments(path, i, 1, &s))
            return err;
        const double r1 = Random(), r2 = Random();
        const RandomHandles& g = p.random;
        if (g.anchor.Any()) {
            VtgPoint a = s.anchor;
            if (Displace(a, c, g.anchor, r1, r2)) {
                // The handles move by the same amount as the anchor, keeping the segment's shape,
                // before they are displaced on their own.
                const double mx = a.x - s.anchor.x, my = a.y - s.anchor.y;
                s.anchor = a;
                s.in = {s.in.x + mx, s.in.y + my};
                s.out = {s.out.x + mx, s.out.y + my};
            }
        }
        const double r3 = Random(), r4 = Random();
        if (g.in.Any())
            Displace(s.in, c, g.in, r3, r4);
        const double r5 = Random(), r6 = Random();
        if (g.out.Any())
            Displace(s.out, c, g.out, r5, r6);
        if (ErrorCode err = sPath->SetPathSegments(path, i, 1, &s))
            return err;
    }
    return kNoErr;
}

// Descends into groups and compound paths; other kinds are left unchanged.
ErrorCode Randomise(ArtHandle art, VtgPoint c, const CirclePGParams& p) {
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(art, &kind))
        return err;
    if (kind == kVtgArtPath)
        return RandomisePath(art, c, p);
    if (kind != kVtgArtGroup && kind != kVtgArtCompoundPath)
        return kNoErr;
    return ForEachChild(art, [&](ArtHandle child) { return Randomise(child, c, p); });
}

// Without keepAngle, the copy is rotated by a about the ring centre pc with its height scaled by
// heightRatio; with keepAngle, the concatenation below is used, in this order.
VtgMatrix CopyMatrix(double a, VtgPoint ps, VtgPoint pc, const CirclePGParams& p) {
    VtgMatrix m{};
    sMath->IdentityMatrix(&m);
    if (p.keepAngle != 0) {
        sMath->ConcatTranslate(&m, -ps.x, -ps.y);
        sMath->ConcatRotate(&m, -a);
        sMath->ConcatTranslate(&m, ps.x - pc.x, ps.y - pc.y);
        sMath->ConcatRotate(&m, a);
        sMath->ConcatScale(&m, 1, p.heightRatio);
        sMath->ConcatTranslate(&m, pc.x, pc.y);
    } else if (NearMultipleOfPi(a)) {
        // A rotation by a multiple of pi in one matrix can leave a mirror
        // the host folds into a flip; two steps keep it a rotation.
        RotateAbout(m, pc, 0.1, 1, 1);
        // The two angles add up to a, and only the second step applies the height ratio.
        RotateAbout(m, pc, a - 0.1, 1, p.heightRatio);
    } else {
        RotateAbout(m, pc, a, 1, p.heightRatio);
    }
    return m;
}

// For example, reference 5 is column 2 and row 1, giving (right + offsetH, middle + offsetV).
VtgPoint RingCentre(const VtgRect& box, const CirclePGParams& p) {
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double xs[3] = {box.left, cx, box.right};
    const double ys[3] = {box.top, cy, box.bottom};
    // An out-of-range stored reference point is read as the nearest one.
    int r = p.referencePoint < 0 ? 0 : (p.referencePoint > 8 ? 8 : p.referencePoint);
    return {xs[r % 3] + p.offsetH, ys[r / 3] + p.offsetV};
}

} // namespace

void ChooseCircleSeed(CirclePGParams& record) {
    ChooseLiveSeed(record.seedFixed, record.seed);
}

// -1 marks a count above the panel's maximum; a negative count reads as 0.
std::int64_t CircleCopies(const CirclePGParams& record) {
    if (record.copies > kMaxPanelCount)
        return -1;
    return record.copies > 0 ? record.copies : 0;
}

ErrorCode GenerateCircle(ArtHandle group, ArtHandle source, const CirclePGParams& p) {
    if (sArt == nullptr || sMath == nullptr || sPath == nullptr || sMemory == nullptr ||
        sDocument == nullptr)
        return kSuiteNotFoundErr;
    // Seeding first makes the same seed reproduce the same randomisation.
    if (ErrorCode err = SeedLiveRandom(p.seed))
        return err;
    VtgRect box{};
    if (ErrorCode err = sArt->GetArtBounds(source, nullptr, kVtgBoundsControlPoints, &box))
        return err;
    const VtgPoint ps{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const VtgPoint pc = RingCentre(box, p);
    const int32_t copies = p.copies > 0 ? p.copies : 0;
    CopyList list;
    if (ErrorCode err = list.Allocate(kCopyListBlock, copies))
        return err;
    const bool randomise = p.random.Moves();
    ErrorCode err = kNoErr;
    double a = 0;
    // Copy i sits at angle i × 2π/copies; four copies give 0, π/2, π and 3π/2. Zero copies uses a
    // divisor of 1 and runs no loop.
    const double step = 2 * kPi / (copies > 0 ? copies : 1);
    for (int32_t i = 0; i < copies && err == kNoErr; ++i, a += step) {
        ArtHandle copy = nullptr;
        err = sArt->DuplicateArt(source, kVtgPlaceInsideOnBottom, group, &copy);
        if (err != kNoErr)
            break;
        list.Add(copy);
        // Randomising happens before the transform, so displacement is measured about pc in the
        // source's own coordinates.
        if (randomise && (err = Randomise(copy, pc, p)) != kNoErr)
            break;
        const VtgMatrix m = CopyMatrix(a, ps, pc, p);
        err = sArt->TransformArt(copy, &m, 1, kVtgTransformAll);
    }
    if (err == kNoErr)
        err = list.Stack(group, p.random.on != 0 && p.random.order != 0, p.reverseOrder != 0);
    if (err == kNoErr && p.showCentre != 0)
        err = DrawCentreMark(group, pc);
    return err;
}

namespace {

ErrorCode GenerateCircleOps(ArtHandle group, ArtHandle source, const void* record) {
    return GenerateCircle(group, source, *static_cast<const CirclePGParams*>(record));
}

void AdjustCircle(void* record) {
    ChooseCircleSeed(*static_cast<CirclePGParams*>(record));
}

std::int64_t CircleCopiesOps(const void* record) {
    return CircleCopies(*static_cast<const CirclePGParams*>(record));
}

} // namespace

const LiveKindOps& CircleKindOps() {
    // A positional table of generate, adjust, two empty hooks and the copy count, built once.
    static const LiveKindOps ops{GenerateCircleOps, AdjustCircle, nullptr, nullptr,
                                 CircleCopiesOps};
    return ops;
}

} // namespace vtg
