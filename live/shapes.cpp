// The shape steps shared by the stacking kinds.
#include "live/shapes.hpp"

#include "geometry/art_children.hpp"
#include "host/api/vtg_path_suite.h"
#include "host/api/vtg_pathfinder_suite.h"

namespace vtg {

// Reads the compound's style once and writes it to each direct child that is a path; other kinds
// of child are skipped. A failure on one child stops at that child. A failure of the walk itself
// comes back from children.error() after the loop.
ErrorCode SyncMembers(ArtHandle compound) {
    VtgPathStyle style{};
    if (ErrorCode err = sPath->GetPathStyle(compound, &style))
        return err;
    ArtChildren children(compound);
    for (ArtHandle child : children) {
        int32_t kind = 0;
        if (ErrorCode err = sArt->GetArtKind(child, &kind))
            return err;
        if (kind == kVtgArtPath)
            if (ErrorCode err = sPath->SetPathStyle(child, &style))
                return err;
    }
    return children.error();
}

ErrorCode TranslateArt(ArtHandle art, double dx, double dy) {
    if (dx == 0 && dy == 0)
        return kNoErr;
    // A pure translation: the identity in the first four entries and the move (dx, dy) in the last
    // two.
    const VtgMatrix m{1, 0, 0, 1, dx, dy};
    return sArt->TransformArt(art, &m, 1, kVtgTransformAll);
}

ErrorCode UniteShapes(ArtHandle group) {
    if (sPathfinder == nullptr)
        return kNoErr; // without the host's pathfinder the parts stay as they are
    const VtgPathfinderOptions options{10.0, 0x50000, 0.5, 1, {0.25, 1.0, 0.4, 1.0, 0.05}};
    // The host's result does not matter: the parts stay when it fails.
    static_cast<void>(sPathfinder->Unite(&group, 1, &options));
    return kNoErr;
}

// The steps run in a fixed order. X is created first, so `x` is set for the caller even if a later
// step fails. Then an empty path and group Y go inside X, and the duplicate goes into Y. Y is
// united, and the empty path is deleted last, leaving X holding only Y.
ErrorCode MakeUnitedCopy(ArtHandle group, ArtHandle source, ArtHandle& x) {
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, group, &x))
        return err;
    ArtHandle empty = nullptr, y = nullptr, copy = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtPath, kVtgPlaceInsideOnTop, x, &empty))
        return err;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, x, &y))
        return err;
    if (ErrorCode err = sArt->DuplicateArt(source, kVtgPlaceInsideOnTop, y, &copy))
        return err;
    // The return is not checked, because UniteShapes always reports success.
    UniteShapes(y);
    return sArt->DeleteArt(empty);
}

ErrorCode CountSegments(ArtHandle art, std::int64_t limit, std::int64_t& count) {
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(art, &kind))
        return err;
    if (kind == kVtgArtPath) {
        int16_t n = 0;
        if (ErrorCode err = sPath->GetPathSegmentCount(art, &n))
            return err;
        // Each path adds its segment count. For example, a group holding paths of 4 and 3 segments
        // adds 7.
        count += n;
        return kNoErr;
    }
    if (kind != kVtgArtGroup && kind != kVtgArtCompoundPath) {
        count += 1;
        return kNoErr;
    }
    ArtChildren children(art);
    for (ArtHandle child : children) {
        // The limit is tested before each child, so the count can pass it by one child's worth.
        // For example, with limit 10 and count 9, a 5-segment path brings it to 14 and the
        // remaining children at every level are skipped.
        if (count > limit)
            break;
        if (ErrorCode err = CountSegments(child, limit, count))
            return err;
    }
    return children.error();
}

} // namespace vtg
