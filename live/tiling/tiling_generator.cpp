// Live Tiling's generator. One walk serves both directions: it lays out the
// tiles of each line (a row, or a column when the offset runs vertically)
// along the line's axis and the lines across it; the axes and the H and V
// values change places for columns. Five jitter numbers are drawn for every
// cell, made or not, so the checkerboard never changes the other tiles.
#include "live/tiling/tiling_generator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_math_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_path_suite.h"
#include "live/live_copies.hpp"

namespace vtg {

namespace {

constexpr const char* kScaleBlock = "Tiling Scales";

// The record with every number inside its panel range: a damaged record
// cannot push the geometry to infinities.
TilingPGParams Clamped(const TilingPGParams& in) {
    TilingPGParams p = in;
    auto clamp = [](double& v, double low, double high, double fallback) {
        v = std::isnan(v) ? fallback : std::clamp(v, low, high);
    };
    clamp(p.offset, -200, 200, 0);
    const double gapMax = p.spacingMode != 0 ? 16383 : 200;
    clamp(p.spacingH, -gapMax, gapMax, 0);
    clamp(p.spacingV, -gapMax, gapMax, 0);
    clamp(p.randomScaleMin, -200, 200, 1);
    clamp(p.randomScaleMax, -200, 200, 1);
    for (double* amount : {&p.jitterOffsetH, &p.jitterOffsetV, &p.jitterSizeH, &p.jitterSizeV})
        clamp(*amount, 0, 1, 0);
    clamp(p.jitterAngle, 0, kPi, 0);
    clamp(p.scaleH, -200, 200, 1);
    clamp(p.scaleV, -200, 200, 1);
    clamp(p.rotateH, -36000 * kDegree, 36000 * kDegree, 0);
    clamp(p.rotateV, -36000 * kDegree, 36000 * kDegree, 0);
    return p;
}

// The random column scales, in a named host block taken for one generation.
class ScaleTable {
public:
    ScaleTable() = default;
    ~ScaleTable() {
        if (table_ != nullptr)
            sMemory->FreeBlock(table_);
    }
    ScaleTable(const ScaleTable&) = delete;
    ScaleTable& operator=(const ScaleTable&) = delete;
    // Room for `count` (>= 1) factors, sized in 64 bits.
    ErrorCode Allocate(std::int64_t count) {
        void* block = nullptr;
        if (ErrorCode err = AllocateTable(kScaleBlock, count, sizeof(double), &block))
            return err;
        table_ = static_cast<double*>(block);
        return kNoErr;
    }
    // Factor j: 1 without a table.
    double operator[](int32_t j) const { return table_ != nullptr ? table_[j] : 1; }
    double& at(int32_t j) { return table_[j]; }
    bool random() const { return table_ != nullptr; }

private:
    double* table_ = nullptr;
};

// The values of one axis: along a line (its tiles) or across the lines.
struct Axis {
    int32_t count;
    double size, centre, start; // the source's size, centre and low edge
    double gap;
    bool scaleOn;
    double scale;
    bool rotateOn;
    double rotate;
    double jitterOffset, jitterSize;
    int32_t overlap;
};

Axis MakeAxis(const TilingPGParams& p, bool horizontal, const VtgRect& box) {
    const bool relative = p.spacingMode == 0;
    Axis a{};
    if (horizontal) {
        a = {p.columns,
             box.right - box.left,
             (box.left + box.right) / 2,
             box.left,
             p.spacingH,
             p.scaleHOn != 0,
             p.scaleH,
             p.rotateHOn != 0,
             p.rotateH,
             p.jitterOffsetHOn != 0 ? p.jitterOffsetH : 0,
             p.jitterSizeHOn != 0 ? p.jitterSizeH : 0,
             p.overlapH};
    } else {
        a = {p.rows,
             box.top - box.bottom,
             (box.top + box.bottom) / 2,
             box.bottom,
             p.spacingV,
             p.scaleVOn != 0,
             p.scaleV,
             p.rotateVOn != 0,
             p.rotateV,
             p.jitterOffsetVOn != 0 ? p.jitterOffsetV : 0,
             p.jitterSizeVOn != 0 ? p.jitterSizeV : 0,
             p.overlapV};
    }
    if (relative)
        a.gap *= a.size;
    return a;
}

// The scale step from the first tile (1) to the last (`scale`), 0 when
// unused; the turn step likewise from 0 to `rotate`.
double ScaleStep(const Axis& a) {
    return a.scaleOn && a.scale != 1 && a.count > 1 ? (1 - a.scale) / (a.count - 1) : 0;
}
double TurnStep(const Axis& a) {
    return a.rotateOn && a.rotate != 0 && a.count > 1 ? a.rotate / (a.count - 1) : 0;
}

// The walk of one source: `line(i)` before the tiles of line i, `tile`
// for every tile made; the tile area at the end. Stops at the first error.
template <typename Line, typename Tile>
ErrorCode Walk(const TilingPGParams& p, const VtgRect& box, Line&& line, Tile&& tile,
               TileArea& area) {
    const bool columns = p.offsetDirection != 0;
    // Along a line (i: inner) and across the lines (o: outer).
    const Axis in = MakeAxis(p, !columns, box), out = MakeAxis(p, columns, box);
    const int32_t n = in.count, m = out.count;
    if (n < 1 || m < 1)
        return kNoErr;
    const double ks = ScaleStep(in), kr = ScaleStep(out);
    const double as = TurnStep(in), ar = TurnStep(out);
    const bool turning = as != 0 || ar != 0;
    const double b = p.offsetOn != 0 ? p.offset : 0;
    const double pi = in.size + in.gap, po = out.size + out.gap;
    const double low = std::min(p.randomScaleMin, p.randomScaleMax);
    const double range = std::fabs(p.randomScaleMax - p.randomScaleMin);

    ScaleTable rs;
    if (p.randomScaleOn != 0) {
        if (ErrorCode err = rs.Allocate(n))
            return err;
        for (int32_t j = 0; j < n; ++j)
            rs.at(j) = LiveRandom() * range + low;
    }
    const double start = -in.size / 2 * rs[0];

    double x = 0, y = 0, sr = 1, t = 0; // x along the line, y across
    double innerEnd = 0, outerEnd = 0;
    for (int32_t i = 0; i < m; ++i) {
        if (turning)
            t = i * ar;
        if (ErrorCode err = line(i, out.overlap == 1))
            return err;
        double sc = 1;
        for (int32_t j = 0; j < n; ++j) {
            const double u1 = LiveRandom(), u2 = LiveRandom(), u3 = LiveRandom(), u4 = LiveRandom(),
                         u5 = LiveRandom();
            const double oi = pi * in.jitterOffset * (2 * u1 - 1);
            const double oo = po * out.jitterOffset * (2 * u2 - 1);
            const double zi = (2 * u3 - 1) * in.jitterSize;
            const double zo = (2 * u4 - 1) * out.jitterSize;
            const double q = p.jitterAngleOn != 0 ? (2 * u5 - 1) * p.jitterAngle : 0;
            if (p.checkerboard == 0 || (i + j) % 2 == 0) {
                TilePlace place;
                place.row = columns ? j : i;
                place.column = columns ? i : j;
                place.preTurn = NearMultipleOfPi(t);
                place.angle1 = place.preTurn ? t - 0.1 : t;
                place.angle2 = q;
                const double si = rs[j] * sc + zi, so = sr + zo;
                place.dx = columns ? y + oo : x + oi;
                place.dy = columns ? x + oi : y + oo;
                place.scaleX = columns ? so : si;
                place.scaleY = columns ? si : so;
                if (ErrorCode err = tile(place, in.overlap == 1))
                    return err;
            }
            if (j == n - 1)
                break;
            double s = pi;
            if (ks != 0) {
                sc -= ks;
                if (p.resizeSpacing != 0)
                    s = std::fabs(1 - (j + 0.5) * ks) * in.size + in.gap;
            }
            x += s;
            if (rs.random())
                x += (rs[j + 1] - 1 + rs[j] - 1) * in.size / 2;
            if (turning)
                t += as;
        }
        // The area ends half the last tile beyond the last tile of the first
        // line, and half a tile beyond the last line, each plus its gap.
        // The scales are those the tiles got (1 where a step is off).
        if (i == 0)
            innerEnd =
                in.centre + x + in.size * rs[n - 1] * 0.5 * (ks != 0 ? in.scale : 1) + in.gap;
        if (i == m - 1) {
            outerEnd = out.size * 0.5 * (kr != 0 ? out.scale : 1) + (y + out.centre) + out.gap;
            break;
        }
        if (kr != 0) {
            sr -= kr;
            y = p.resizeSpacing != 0 ? std::fabs(1 - (i + 0.5) * kr) * out.size + y + out.gap
                                     : (i + 1) * po;
        } else {
            y = (i + 1) * po;
        }
        if (rs.random()) {
            for (int32_t j = 0; j < n; ++j) {
                const auto k = static_cast<int32_t>(
                    static_cast<std::int64_t>(std::trunc(LiveRandom() * 2147483647.0)) % n);
                std::swap(rs.at(j), rs.at(k));
            }
            const double x0 = b != 0 ? in.size * b * (LiveRandom() * range + low) + start : start;
            x = in.size / 2 * rs[0] + x0;
        } else if (p.cumulative != 0) {
            x = (i + 1) * pi * b;
        } else {
            x = (i + 1) % 2 == 1 ? pi * b : 0;
        }
    }
    const double innerStart = in.centre + start, outerStart = out.start;
    area = columns ? TileArea{outerStart, innerStart, outerEnd, innerEnd}
                   : TileArea{innerStart, outerStart, innerEnd, outerEnd};
    return kNoErr;
}

// Transforms every path of `art` (groups and compound paths descended) by
// `m`; other art as a whole.
ErrorCode TransformTile(ArtHandle art, const VtgMatrix& m) {
    int32_t kind = 0;
    if (ErrorCode err = sArt->GetArtKind(art, &kind))
        return err;
    if (kind != kVtgArtGroup && kind != kVtgArtCompoundPath)
        return sArt->TransformArt(art, &m, 1, kVtgTransformAll);
    return ForEachChild(art, [&](ArtHandle child) { return TransformTile(child, m); });
}

// The matrix of one tile about the source's centre `c`: the first turn,
// the scale, the second turn, the move.
VtgMatrix TileMatrix(const TilePlace& t, VtgPoint c) {
    VtgMatrix m{};
    sMath->IdentityMatrix(&m);
    if (t.preTurn)
        RotateAbout(m, c, 0.1);
    sMath->ConcatTranslate(&m, -c.x, -c.y);
    if (t.angle1 != 0)
        sMath->ConcatRotate(&m, t.angle1);
    if (t.scaleX != 0 || t.scaleY != 0)
        sMath->ConcatScale(&m, t.scaleX, t.scaleY);
    if (t.angle2 != 0)
        sMath->ConcatRotate(&m, t.angle2);
    sMath->ConcatTranslate(&m, t.dx, t.dy);
    sMath->ConcatTranslate(&m, c.x, c.y);
    return m;
}

// The unpainted tile-area rectangle on top of `group`; with `mask` it clips
// the group.
ErrorCode DrawTileArea(ArtHandle group, const TileArea& a, bool mask) {
    ArtHandle rect = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtPath, kVtgPlaceInsideOnTop, group, &rect))
        return err;
    const VtgPoint corners[4] = {
        {a.left, a.bottom}, {a.right, a.bottom}, {a.right, a.top}, {a.left, a.top}};
    PathSegment s[4];
    for (int k = 0; k < 4; ++k)
        s[k] = {corners[k], corners[k], corners[k], 1};
    if (ErrorCode err = sPath->SetPathSegments(rect, 0, 4, s))
        return err;
    if (ErrorCode err = sPath->SetPathClosed(rect, 1))
        return err;
    VtgPathStyle style{};
    if (ErrorCode err = sPath->GetPathStyle(rect, &style))
        return err;
    style.fill.on = 0;
    style.stroke.on = 0;
    style.clip = mask ? 1 : 0;
    if (ErrorCode err = sPath->SetPathStyle(rect, &style))
        return err;
    if (mask)
        return sArt->SetArtAttributes(group, kVtgArtClipping, 1);
    return kNoErr;
}

ErrorCode GenerateTilingOps(ArtHandle group, ArtHandle source, const void* record) {
    return GenerateTiling(group, source, *static_cast<const TilingPGParams*>(record));
}
void AdjustTiling(void* record) {
    auto& p = *static_cast<TilingPGParams*>(record);
    ChooseLiveSeed(p.reproduceRandom, p.seed);
}
std::int64_t TilingCopiesOps(const void* record) {
    return TilingCopies(*static_cast<const TilingPGParams*>(record));
}

} // namespace

std::int64_t TilingCopies(const TilingPGParams& p) {
    if (p.columns > kMaxPanelCount || p.rows > kMaxPanelCount)
        return -1;
    if (p.columns <= 0 || p.rows <= 0)
        return 0;
    return static_cast<std::int64_t>(p.columns) * p.rows;
}

bool TilingLayout(const TilingPGParams& record, const VtgRect& box, std::vector<TilePlace>& tiles,
                  TileArea& area) {
    tiles.clear();
    if (TilingCopies(record) <= 0 || sMath == nullptr)
        return false;
    const TilingPGParams p = Clamped(record);
    if (SeedLiveRandom(p.seed) != kNoErr)
        return false;
    auto line = [](int32_t, bool) { return kNoErr; };
    auto tile = [&](const TilePlace& t, bool) {
        tiles.push_back(t);
        return kNoErr;
    };
    return Walk(p, box, line, tile, area) == kNoErr;
}

ErrorCode GenerateTiling(ArtHandle group, ArtHandle source, const TilingPGParams& record) {
    if (sArt == nullptr || sMath == nullptr || sPath == nullptr)
        return kSuiteNotFoundErr;
    const std::int64_t copies = TilingCopies(record);
    if (copies < 0)
        return kResultTooLargeErr;
    if (copies == 0)
        return kNoErr; // nothing to tile: no tiles and no tile area
    const TilingPGParams p = Clamped(record);
    if (ErrorCode err = SeedLiveRandom(p.seed))
        return err;
    VtgRect box{};
    if (ErrorCode err = sArt->GetArtBounds(source, nullptr, kVtgBoundsControlPoints, &box))
        return err;
    const VtgPoint c{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ArtHandle lineGroup = nullptr;
    auto line = [&](int32_t, bool below) {
        return sArt->NewArt(kVtgArtGroup, below ? kVtgPlaceInsideOnBottom : kVtgPlaceInsideOnTop,
                            group, &lineGroup);
    };
    auto tile = [&](const TilePlace& t, bool below) -> ErrorCode {
        ArtHandle copy = nullptr;
        if (ErrorCode err = sArt->DuplicateArt(
                source, below ? kVtgPlaceInsideOnBottom : kVtgPlaceInsideOnTop, lineGroup, &copy))
            return err;
        return TransformTile(copy, TileMatrix(t, c));
    };
    TileArea area;
    if (ErrorCode err = Walk(p, box, line, tile, area))
        return err;
    return DrawTileArea(group, area, p.mask != 0);
}

const LiveKindOps& TilingKindOps() {
    static const LiveKindOps ops{GenerateTilingOps, AdjustTiling, nullptr, nullptr,
                                 TilingCopiesOps};
    return ops;
}

} // namespace vtg
