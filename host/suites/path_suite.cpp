// The path suite: segments, closed flag and style of path art.
#include <algorithm>
#include <cmath>

#include "host/api/vtg_path_suite.h"
#include "host/suites/doc_helpers.hpp"
#include "host/suites/suites.hpp"

namespace hostapp {
namespace {

using doc::ArtNode;
using docsuite::Art;

ErrorCode PathArt(ArtHandle h, ArtNode*& out) {
    if (ErrorCode e = Art(h, out))
        return e;
    // Segment calls accept only plain paths. Compound paths and other kinds get kWrongArtKindErr,
    // with `out` cleared.
    if (out->s.kind != kVtgArtPath) {
        out = nullptr;
        return kWrongArtKindErr;
    }
    return kNoErr;
}

// These are the kinds that carry a path style. The style calls accept all of them, while the
// segment calls accept plain paths only.
bool Styled(int32_t kind) {
    return kind == kVtgArtPath || kind == kVtgArtCompoundPath || kind == kVtgArtBrushedPath ||
           kind == kVtgArtEnvelope;
}

ErrorCode GetPathSegmentCount(ArtHandle path, int16_t* count) {
    ArtNode* a = nullptr;
    if (count == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = PathArt(path, a))
        return e;
    *count = static_cast<int16_t>(a->s.segments.size());
    return kNoErr;
}

ErrorCode SetPathSegmentCount(ArtHandle path, int16_t count) {
    ArtNode* a = nullptr;
    if (ErrorCode e = PathArt(path, a))
        return e;
    // The art is resolved before `count` is checked, so a bad handle reports its own error first.
    if (count < 0)
        return kBadParameterErr;
    doc::Touch(a);
    auto& g = a->s.segments;
    const size_t n = static_cast<size_t>(count);
    // Shrinking drops trailing segments.
    if (n <= g.size()) {
        g.resize(n);
        return kNoErr;
    }
    const VtgPoint p = g.empty() ? VtgPoint{0, 0} : g.back().anchor;
    // Growing appends corner segments whose three points all sit on the last anchor, or on the
    // origin for an empty path, so they add no visible curve. For example, a path ending at (10,5)
    // grown from 2 to 4 segments gets two segments at (10,5).
    g.resize(n, PathSegment{p, p, p, 1});
    return kNoErr;
}

ErrorCode GetPathSegments(ArtHandle path, int16_t start, int16_t count, PathSegment* segments) {
    ArtNode* a = nullptr;
    if (ErrorCode e = PathArt(path, a))
        return e;
    const auto& g = a->s.segments;
    // The sum is taken in size_t, so `start + count` cannot overflow int16_t. A null buffer is
    // allowed only when `count` is 0.
    if (start < 0 || count < 0 ||
        static_cast<size_t>(start) + static_cast<size_t>(count) > g.size())
        return kBadParameterErr;
    if (count > 0 && segments == nullptr)
        return kBadParameterErr;
    std::copy_n(g.begin() + start, count, segments);
    return kNoErr;
}

ErrorCode SetPathSegments(ArtHandle path, int16_t start, int16_t count,
                          const PathSegment* segments) {
    ArtNode* a = nullptr;
    if (ErrorCode e = PathArt(path, a))
        return e;
    auto& g = a->s.segments;
    const long end = static_cast<long>(start) + count;
    // A write may begin anywhere up to the current end and run past it, up to kVtgMaxSegments. A
    // start beyond the end is refused, so no gap can appear. For example, with 4 segments, start 4
    // and count 2 grows the path to 6. `end` is computed in long so the int16_t sum cannot
    // overflow.
    if (start < 0 || count < 0 || static_cast<size_t>(start) > g.size() || end > kVtgMaxSegments)
        return kBadParameterErr;
    if (count > 0 && segments == nullptr)
        return kBadParameterErr;
    doc::Touch(a);
    // Every segment added by the resize lies inside [start, end) and is overwritten by the loop
    // below.
    if (static_cast<size_t>(end) > g.size())
        g.resize(static_cast<size_t>(end));
    for (int i = 0; i < count; ++i) {
        g[static_cast<size_t>(start + i)] = segments[i];
        // The corner flag is normalised to 0 or 1.
        g[static_cast<size_t>(start + i)].corner = segments[i].corner != 0 ? 1 : 0;
    }
    return kNoErr;
}

ErrorCode GetPathClosed(ArtHandle path, int32_t* closed) {
    ArtNode* a = nullptr;
    if (closed == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = PathArt(path, a))
        return e;
    *closed = a->s.closed ? 1 : 0;
    return kNoErr;
}

ErrorCode SetPathClosed(ArtHandle path, int32_t closed) {
    ArtNode* a = nullptr;
    if (ErrorCode e = PathArt(path, a))
        return e;
    doc::Touch(a);
    a->s.closed = closed != 0;
    return kNoErr;
}

ErrorCode GetPathStyle(ArtHandle path, VtgPathStyle* style) {
    ArtNode* a = nullptr;
    if (style == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Art(path, a))
        return e;
    if (!Styled(a->s.kind))
        return kWrongArtKindErr;
    *style = a->s.style;
    // The reported clip flag comes from the art's clipping attribute, not from the stored style.
    style->clip = (a->s.attributes & kVtgArtClipping) != 0 ? 1 : 0;
    return kNoErr;
}

bool ValidColor(const VtgColor& c) {
    // This test assumes the colour kinds run contiguously from gray to none.
    return c.kind >= kVtgColorGray && c.kind <= kVtgColorNone;
}

ErrorCode SetPathStyle(ArtHandle path, const VtgPathStyle* style) {
    ArtNode* a = nullptr;
    if (style == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Art(path, a))
        return e;
    if (!Styled(a->s.kind))
        return kWrongArtKindErr;
    if (!ValidColor(style->fill.color) || !ValidColor(style->stroke.color) ||
        style->stroke.dashCount < 0 || style->stroke.dashCount > kVtgMaxDashes)
        return kBadParameterErr;
    // A gradient handle must belong to the art's document; one from another document is refused as
    // kDeadHandleErr.
    for (const VtgColor* c : {&style->fill.color, &style->stroke.color}) {
        // No handle: the gradient the file names, kept as written.
        if (c->kind == kVtgColorGradient && c->gradient != nullptr) {
            doc::GradientNode* g = nullptr;
            if (ErrorCode e = docsuite::Store()->gradient(c->gradient, g))
                return e;
            if (g->document != a->document)
                return kDeadHandleErr;
        }
    }
    doc::Touch(a);
    VtgPathStyle s = *style;
    // A non-finite width becomes 1 and a negative one becomes 0. A non-finite miter limit becomes
    // 4 and one below 1 is raised to 1. For example, width -2 becomes 0 and miter 0.5 becomes 1.
    s.stroke.width = std::isfinite(s.stroke.width) ? std::max(0.0, s.stroke.width) : 1.0;
    s.stroke.miterLimit =
        std::isfinite(s.stroke.miterLimit) ? std::max(1.0, s.stroke.miterLimit) : 4.0;
    s.clip = s.clip != 0 ? 1 : 0;
    a->s.style = s;
    // The clip flag is mirrored into the attributes, which GetPathStyle reads back.
    if (s.clip != 0)
        a->s.attributes |= kVtgArtClipping;
    else
        a->s.attributes &= ~kVtgArtClipping;
    return kNoErr;
}

ErrorCode GetPathStrokeWidthAt(ArtHandle path, int16_t segment, double t, double tolerance,
                               double* width) {
    ArtNode* a = nullptr;
    if (width == nullptr || !(t >= 0 && t <= 1))
        return kBadParameterErr;
    (void)tolerance; // every stroke of this host has one width
    *width = 0;
    if (ErrorCode e = Art(path, a))
        return e;
    if (a->s.kind != kVtgArtPath)
        return kWrongArtKindErr;
    const auto n = static_cast<int32_t>(a->s.segments.size());
    // A closed path of n segments has n pieces; an open one has n-1, but at least 1. For example,
    // an open path of 3 segments accepts pieces 0 and 1, and an empty or one-segment path still
    // accepts piece 0.
    const int32_t pieces = a->s.closed ? n : std::max(n - 1, 1);
    if (segment < 0 || segment >= pieces)
        return kBadParameterErr;
    *width = a->s.style.stroke.on != 0 ? a->s.style.stroke.width : 0;
    return kNoErr;
}

const PathSuite kPath = {&GetPathSegmentCount, &SetPathSegmentCount, &GetPathSegments,
                         &SetPathSegments,     &GetPathClosed,       &SetPathClosed,
                         &GetPathStyle,        &SetPathStyle,        &GetPathStrokeWidthAt};

} // namespace

void PublishPathSuite(SuiteBroker& broker) {
    // Version 2 adds to the end of version 1's table: one table serves both.
    broker.publish(kPathSuiteName, 1, &kPath);
    // The same table is published under version 1 and the current version.
    broker.publish(kPathSuiteName, kPathSuiteVersion, &kPath);
}

} // namespace hostapp
