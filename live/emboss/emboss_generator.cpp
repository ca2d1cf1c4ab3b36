// Live Emboss's generator.
#include "live/emboss/emboss_generator.hpp"

#include <algorithm>
#include <cmath>

#include "core/suite_set.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_path_suite.h"
#include "live/shade_colour.hpp"

namespace vtg {

namespace {

bool Suites() {
    return sArt != nullptr && sPath != nullptr;
}

// Builds the embossed stack for one path-like item in q. For each step i from 1 to n it adds a
// copy with its colours adjusted by −t and moved by +i·s, and/or a copy adjusted by +t and moved
// by −i·s. Last it adds one unchanged copy above them all.
ErrorCode EmbossOne(ArtHandle q, ArtHandle a, const EmbossPGParams& p) {
    // A stored count beyond the panel's range is read as its nearest limit;
    // none or fewer makes only the unchanged copy.
    const int32_t n = std::min(p.steps, kMaxEmbossSteps);
    LightShift s = LightVector(p.offset, p.lightAngle);
    if (p.reverse != 0)
        s = {-s.x, -s.y};
    double c = std::isfinite(p.contrast) ? p.contrast : 0.0;
    // With several steps, the contrast and the shift are split evenly so that the outermost copy
    // reaches the full amount. For example, contrast 0.3 over 3 steps gives c = 0.1, so t is 0.1,
    // 0.2 and 0.3. With one step, c and s stay whole.
    if (n > 1) {
        c /= n;
        s = {s.x / n, s.y / n};
    }
    ArtHandle copy = nullptr;
    for (int32_t i = 1; i <= n; ++i) {
        const double t = i * c;
        // Style 2 skips the −t copies and style 1 skips the +t copies; any other style makes both.
        if (p.embossStyle != 2) {
            if (ErrorCode err = sArt->DuplicateArt(a, kVtgPlaceInsideOnBottom, q, &copy))
                return err;
            if (ErrorCode err = AdjustCopy(copy, -t))
                return err;
            if (ErrorCode err = MoveArt(copy, i * s.x, i * s.y))
                return err;
        }
        if (p.embossStyle != 1) {
            if (ErrorCode err = sArt->DuplicateArt(a, kVtgPlaceInsideOnBottom, q, &copy))
                return err;
            if (ErrorCode err = AdjustCopy(copy, t))
                return err;
            if (ErrorCode err = MoveArt(copy, -i * s.x, -i * s.y))
                return err;
        }
    }
    // The unchanged copy goes above everything in q, so it covers the shifted copies; the result
    // of this duplicate is the function's result.
    return sArt->DuplicateArt(a, kVtgPlaceAbove, q, &copy);
}

// A group gets a new group placed inside q at the bottom, and each of its children is embossed
// into that group recursively. Paths, compound paths and point text are embossed directly. Any
// other kind is skipped without error.
ErrorCode Emboss(ArtHandle q, ArtHandle a, const EmbossPGParams& p) {
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(a, &kind))
        return err;
    if (kind == kVtgArtGroup) {
        ArtHandle g = nullptr;
        if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnBottom, q, &g))
            return err;
        return ForEachChild(a, [&](ArtHandle child) { return Emboss(g, child, p); });
    }
    if (kind == kVtgArtPath || kind == kVtgArtCompoundPath || kind == kVtgArtPointText)
        return EmbossOne(q, a, p);
    return kNoErr;
}

ErrorCode UpdateEmbossOps(ArtHandle editArt, ArtHandle resultArt, const void* record) {
    if (!Suites())
        return kSuiteNotFoundErr;
    const auto& p = *static_cast<const EmbossPGParams*>(record);
    ArtHandle first = nullptr;
    if (ErrorCode err = sArt->GetArtFirstChild(editArt, &first))
        return err;
    // An edit art with no child produces nothing and is not an error.
    if (first == nullptr)
        return kNoErr;
    ArtHandle group = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, resultArt, &group))
        return err;
    ArtHandle source = nullptr;
    // The source is a temporary duplicate converted to paths. It is deleted when conversion fails
    // and again after building, so only the generated copies remain in the group.
    if (ErrorCode err = sArt->DuplicateArt(first, kVtgPlaceInsideOnTop, group, &source))
        return err;
    if (ErrorCode err = ConvertToPaths(source)) {
        sArt->DeleteArt(source);
        return err;
    }
    const ErrorCode err = BuildEmboss(group, source, p);
    const ErrorCode deleted = sArt->DeleteArt(source);
    // A build error takes precedence over an error from the delete.
    return err != kNoErr ? err : deleted;
}

const LiveKindOps kEmbossOps{.update = UpdateEmbossOps, .keepLock = true};

} // namespace

// Adjusts each painted item under art by x. Clipping is cleared on paths and compound paths. The
// fill and stroke colours are adjusted, and their overprint turned off, only where that paint is
// on.
ErrorCode AdjustCopy(ArtHandle art, double x) {
    if (!Suites())
        return kSuiteNotFoundErr;
    return ForEachPainted(art, [&](ArtHandle a, int32_t kind) -> ErrorCode {
        VtgPathStyle style{};
        if (ErrorCode err = sPath->GetPathStyle(a, &style))
            return err;
        if (kind == kVtgArtPath || kind == kVtgArtCompoundPath)
            style.clip = 0;
        if (style.fill.on != 0) {
            AdjustColour(style.fill.color, x);
            style.fill.overprint = 0;
        }
        if (style.stroke.on != 0) {
            AdjustColour(style.stroke.color, x);
            style.stroke.overprint = 0;
        }
        return sPath->SetPathStyle(a, &style);
    });
}

ErrorCode BuildEmboss(ArtHandle group, ArtHandle source, const EmbossPGParams& p) {
    if (!Suites())
        return kSuiteNotFoundErr;
    return Emboss(group, source, p);
}

const LiveKindOps& EmbossKindOps() {
    return kEmbossOps;
}

} // namespace vtg
