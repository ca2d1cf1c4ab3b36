// Live Tiling through the host: the grid worked out by hand in rows and in
// columns (brick offsets, progressive scales and turns, random column
// scales, jitter, checkerboard, the tile area), the seeded regeneration,
// degenerate sources and stored values, a failed scale table, the spacing
// conversion, and the live object saved, reopened and regenerated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "host/doc/art.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "live/live_copies.hpp"
#include "live/live_object.hpp"
#include "live/tiling/tiling_ctrlr.hpp"
#include "live/tiling/tiling_generator.hpp"
#include "support/document_fixture.hpp"

namespace {

using hostapp::doc::ArtNode;
using hostapp::doc::DocStore;
using vtg::TilePlace;
using vtg::TilingPGParams;

constexpr double kDeg = std::numbers::pi / 180;
const VtgRect kBox{100, 110, 110, 100}; // the fixture's square: left, top, right, bottom

VtgPoint Centre(const ArtNode* a) {
    const auto& s = a->s.segments;
    return {(s[0].anchor.x + s[2].anchor.x) / 2, (s[0].anchor.y + s[2].anchor.y) / 2};
}
double Turn(const ArtNode* a) {
    const auto& s = a->s.segments;
    return std::atan2(s[1].anchor.y - s[0].anchor.y, s[1].anchor.x - s[0].anchor.x);
}
// Every anchor below `a` is finite.
bool AllFinite(const ArtNode* a) {
    for (const PathSegment& s : a->s.segments)
        if (!std::isfinite(s.anchor.x) || !std::isfinite(s.anchor.y))
            return false;
    for (const ArtNode* c : a->s.children)
        if (!AllFinite(c))
            return false;
    return true;
}
double Width(const ArtNode* a) {
    const auto& s = a->s.segments;
    return std::hypot(s[1].anchor.x - s[0].anchor.x, s[1].anchor.y - s[0].anchor.y);
}

class LiveTiling : public vtgtest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        square_ = AddSquare("square", 100, 100, 10);
        vtg::SetKindDefaults(vtg::kKindTiling, &record_);
        record_.seed = 4242;
    }
    ArtNode* Generate(const TilingPGParams& p, ErrorCode expected = kNoErr,
                      ArtNode* source = nullptr) {
        ArtNode* group = nullptr;
        EXPECT_EQ(
            hostapp::doc::CreateArt(*doc_, kVtgArtGroup, kVtgPlaceInsideOnTop, nullptr, group),
            kNoErr);
        EXPECT_EQ(vtg::GenerateTiling(DocStore::handle(group),
                                      DocStore::handle(source != nullptr ? source : square_), p),
                  expected);
        return group;
    }
    std::vector<TilePlace> Layout(const TilingPGParams& p, vtg::TileArea* area = nullptr) {
        std::vector<TilePlace> tiles;
        vtg::TileArea a;
        EXPECT_TRUE(vtg::TilingLayout(p, kBox, tiles, a));
        if (area != nullptr)
            *area = a;
        return tiles;
    }
    // The next numbers of the host's generator after seeding it with 4242.
    std::vector<double> Draws(int count) {
        host().random().seed(4242);
        std::vector<double> u;
        for (int i = 0; i < count; ++i)
            u.push_back(host().random().uniform());
        return u;
    }
    static void ExpectArea(const ArtNode* rect, double l, double b, double r, double t) {
        ASSERT_EQ(rect->s.kind, kVtgArtPath);
        ASSERT_EQ(rect->s.segments.size(), 4u);
        EXPECT_TRUE(rect->s.closed);
        EXPECT_EQ(rect->s.style.fill.on, 0);
        EXPECT_EQ(rect->s.style.stroke.on, 0);
        const auto& s = rect->s.segments;
        EXPECT_NEAR(s[0].anchor.x, l, 1e-9);
        EXPECT_NEAR(s[0].anchor.y, b, 1e-9);
        EXPECT_NEAR(s[2].anchor.x, r, 1e-9);
        EXPECT_NEAR(s[2].anchor.y, t, 1e-9);
    }

    ArtNode* square_ = nullptr;
    TilingPGParams record_{};
};

// 3 x 2 on a 10-point square, gaps 20 % and 50 % (pitches 12 and 15), the
// odd row shifted by half a pitch. The tile area spans 3 x 12 by 2 x 15
// from the source's lower left corner; it is the top child, above the row
// groups, whose tiles stack in the order the overlap choices give.
TEST_F(LiveTiling, RowsWithBrickOffsetWorkedOutByHand) {
    record_.columns = 3;
    record_.rows = 2;
    record_.spacingH = 0.2;
    record_.spacingV = 0.5;
    record_.offsetOn = 1;
    record_.offset = 0.5;
    const double want[2][3] = {{105, 117, 129}, {111, 123, 135}};
    struct Case {
        int32_t overlapH, overlapV;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.overlapH << c.overlapV);
        record_.overlapH = c.overlapH;
        record_.overlapV = c.overlapV;
        ArtNode* g = Generate(record_);
        ASSERT_EQ(g->s.children.size(), 3u);
        ExpectArea(g->s.children[0], 100, 100, 136, 130);
        for (int i = 0; i < 2; ++i) {
            // On top, the later row is front-most; below, the first.
            const ArtNode* row = g->s.children[c.overlapV == 1 ? 1 + i : 2 - i];
            ASSERT_EQ(row->s.kind, kVtgArtGroup);
            ASSERT_EQ(row->s.children.size(), 3u);
            for (int j = 0; j < 3; ++j) {
                const ArtNode* tile = row->s.children[c.overlapH == 1 ? j : 2 - j];
                EXPECT_NEAR(Centre(tile).x, want[i][j], 1e-9) << i << "," << j;
                EXPECT_NEAR(Centre(tile).y, 105 + 15 * i, 1e-9) << i << "," << j;
                EXPECT_NEAR(Width(tile), 10, 1e-9);
            }
        }
    }
}

// Rows start at 0, b p, 0, b p, ... or, cumulative, at i b p.
TEST_F(LiveTiling, OffsetAlternatesOrAccumulates) {
    record_.columns = 2;
    record_.rows = 4;
    record_.offsetOn = 1;
    record_.offset = 0.5;
    for (int32_t cumulative : {0, 1}) {
        record_.cumulative = cumulative;
        const std::vector<TilePlace> t = Layout(record_);
        ASSERT_EQ(t.size(), 8u);
        for (int i = 0; i < 4; ++i) {
            const double start = cumulative != 0 ? i * 5.0 : (i % 2) * 5.0;
            EXPECT_DOUBLE_EQ(t[2 * i].dx, start) << cumulative << " row " << i;
            EXPECT_DOUBLE_EQ(t[2 * i + 1].dx, start + 10);
            EXPECT_DOUBLE_EQ(t[2 * i].dy, 10.0 * i);
        }
    }
    // Without the check box the offset is not used.
    record_.offsetOn = 0;
    for (const TilePlace& t : Layout(record_))
        EXPECT_EQ(t.dx, t.column * 10.0);
}

// Columns: the same grid built column by column, the offset shifting the
// odd column up; the area's top follows the first column, its right the
// last column.
TEST_F(LiveTiling, ColumnsWithBrickOffsetWorkedOutByHand) {
    record_.offsetDirection = 1;
    record_.columns = 2;
    record_.rows = 3;
    record_.spacingH = 0.2;
    record_.spacingV = 0.5;
    record_.offsetOn = 1;
    record_.offset = 0.5;
    vtg::TileArea area;
    const std::vector<TilePlace> t = Layout(record_, &area);
    ASSERT_EQ(t.size(), 6u);
    const double dy[2][3] = {{0, 15, 30}, {7.5, 22.5, 37.5}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            const TilePlace& p = t[3 * i + j];
            EXPECT_EQ(p.column, i);
            EXPECT_EQ(p.row, j);
            EXPECT_DOUBLE_EQ(p.dx, 12.0 * i);
            EXPECT_DOUBLE_EQ(p.dy, dy[i][j]);
        }
    EXPECT_DOUBLE_EQ(area.left, 100);
    EXPECT_DOUBLE_EQ(area.bottom, 100);
    EXPECT_DOUBLE_EQ(area.right, 124);
    EXPECT_DOUBLE_EQ(area.top, 145);
    ArtNode* g = Generate(record_);
    ASSERT_EQ(g->s.children.size(), 3u);
    ExpectArea(g->s.children[0], 100, 100, 124, 145);
    const ArtNode* second = g->s.children[1]; // the later column is on top
    ASSERT_EQ(second->s.children.size(), 3u);
    EXPECT_NEAR(Centre(second->s.children[2]).x, 117, 1e-9);
    EXPECT_NEAR(Centre(second->s.children[2]).y, 112.5, 1e-9);
}

// "スケーリングH" 50 % on 5 columns: 1, 0.875, 0.75, 0.625, 0.5; with the
// spacing resized the pitch is the mean of two neighbours' widths. The
// area ends half the last tile beyond it. A scale whose check box is off
// changes neither the tiles nor the area.
TEST_F(LiveTiling, ProgressiveScaleWorkedOutByHand) {
    record_.columns = 5;
    record_.rows = 1;
    record_.scaleHOn = 1;
    record_.scaleH = 0.5;
    const double scales[5] = {1, 0.875, 0.75, 0.625, 0.5};
    struct Case {
        int32_t on, resize;
        double x[5], right;
    } cases[] = {{1, 1, {0, 9.375, 17.5, 24.375, 30}, 137.5},
                 {1, 0, {0, 10, 20, 30, 40}, 147.5},
                 {0, 1, {0, 10, 20, 30, 40}, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << c.resize);
        record_.scaleHOn = c.on;
        record_.resizeSpacing = c.resize;
        ArtNode* g = Generate(record_);
        ASSERT_EQ(g->s.children.size(), 2u);
        ExpectArea(g->s.children[0], 100, 100, c.right, 110);
        const ArtNode* row = g->s.children[1];
        ASSERT_EQ(row->s.children.size(), 5u);
        for (int j = 0; j < 5; ++j) {
            const ArtNode* tile = row->s.children[4 - j];
            EXPECT_NEAR(Centre(tile).x, 105 + c.x[j], 1e-9) << j;
            EXPECT_NEAR(Width(tile), 10 * (c.on != 0 ? scales[j] : 1), 1e-9) << j;
        }
    }
    // Rows: "スケーリングV" scales the rows' heights, the pitch follows.
    record_.columns = 1;
    record_.rows = 3;
    record_.scaleVOn = 1;
    record_.scaleV = 0.5;
    record_.resizeSpacing = 1;
    vtg::TileArea area;
    const std::vector<TilePlace> t = Layout(record_, &area);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[1].scaleY, 0.75);
    EXPECT_DOUBLE_EQ(t[2].scaleY, 0.5);
    EXPECT_DOUBLE_EQ(t[1].dy, 8.75);
    EXPECT_DOUBLE_EQ(t[2].dy, 15);
    EXPECT_DOUBLE_EQ(area.top, 105 + 15 + 2.5);
}

// "回転H" 90° on 4 columns turns them 0°, 30°, 60°, 90°; "回転V" 180° on 3
// rows adds 0°, 90°, 180° per row. Turns near a multiple of pi go in two
// steps, the first of 0.1 rad.
TEST_F(LiveTiling, ProgressiveTurnsWorkedOutByHand) {
    record_.columns = 4;
    record_.rows = 3;
    record_.rotateHOn = 1;
    record_.rotateH = 90 * kDeg;
    record_.rotateVOn = 1;
    record_.rotateV = 180 * kDeg;
    ArtNode* g = Generate(record_);
    ASSERT_EQ(g->s.children.size(), 4u);
    const std::vector<TilePlace> t = Layout(record_);
    ASSERT_EQ(t.size(), 12u);
    for (int i = 0; i < 3; ++i) {
        const ArtNode* row = g->s.children[3 - i];
        for (int j = 0; j < 4; ++j) {
            const double degrees = 30.0 * j + 90.0 * i;
            EXPECT_NEAR(
                std::remainder(Turn(row->s.children[3 - j]) - degrees * kDeg, 2 * std::numbers::pi),
                0, 1e-9)
                << i << "," << j;
            const TilePlace& p = t[4 * i + j];
            const bool near = std::fmod(degrees, 180) == 0;
            EXPECT_EQ(p.preTurn, near) << i << "," << j;
            EXPECT_NEAR(p.angle1, near ? degrees * kDeg - 0.1 : degrees * kDeg, 1e-12);
        }
    }
    // Unturned tiles stay where they were.
    record_.rotateHOn = record_.rotateVOn = 0;
    ArtNode* plain = Generate(record_);
    const ArtNode* first = plain->s.children[3]->s.children[3];
    EXPECT_NEAR(first->s.segments[0].anchor.x, 100, 1e-12);
    EXPECT_NEAR(first->s.segments[0].anchor.y, 100, 1e-12);
}

// Five numbers per cell in the order offset H, offset V, size H, size V,
// angle, each scaled by its amount when its box is on; the checkerboard
// leaves the cells with row + column odd empty but still draws for them.
TEST_F(LiveTiling, JitterAndCheckerboardWorkedOutByHand) {
    record_.columns = 2;
    record_.rows = 2;
    record_.spacingH = 0.5; // pitch 15
    record_.jitterOffsetHOn = record_.jitterOffsetVOn = 1;
    record_.jitterSizeHOn = record_.jitterSizeVOn = record_.jitterAngleOn = 1;
    record_.jitterOffsetH = 0.5;
    record_.jitterOffsetV = 0.25;
    record_.jitterSizeH = 0.2;
    record_.jitterSizeV = 0.1;
    record_.jitterAngle = 30 * kDeg;
    const std::vector<TilePlace> all = Layout(record_);
    ASSERT_EQ(all.size(), 4u);
    const std::vector<double> u = Draws(20);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const double* v = &u[5 * k];
        const TilePlace& p = all[k];
        EXPECT_NEAR(p.dx, 15.0 * (k % 2) + 15 * 0.5 * (2 * v[0] - 1), 1e-12);
        EXPECT_NEAR(p.dy, 10.0 * (k / 2) + 10 * 0.25 * (2 * v[1] - 1), 1e-12);
        EXPECT_NEAR(p.scaleX, 1 + (2 * v[2] - 1) * 0.2, 1e-12);
        EXPECT_NEAR(p.scaleY, 1 + (2 * v[3] - 1) * 0.1, 1e-12);
        EXPECT_NEAR(p.angle2, (2 * v[4] - 1) * 30 * kDeg, 1e-12);
    }
    record_.checkerboard = 1;
    const std::vector<TilePlace> checker = Layout(record_);
    ASSERT_EQ(checker.size(), 2u);
    EXPECT_EQ(checker[0].row, 0);
    EXPECT_EQ(checker[0].column, 0);
    EXPECT_EQ(checker[1].row, 1);
    EXPECT_EQ(checker[1].column, 1);
    EXPECT_EQ(checker[0].dx, all[0].dx);
    EXPECT_EQ(checker[1].dx, all[3].dx);
    EXPECT_EQ(checker[1].angle2, all[3].angle2);
    EXPECT_EQ(Generate(record_)->s.children.at(1)->s.children.size(), 1u);
    // Amounts whose boxes are off do nothing.
    record_.jitterOffsetHOn = record_.jitterOffsetVOn = 0;
    record_.jitterSizeHOn = record_.jitterSizeVOn = record_.jitterAngleOn = 0;
    for (const TilePlace& p : Layout(record_)) {
        EXPECT_EQ(p.dx, 15.0 * p.column);
        EXPECT_EQ(p.scaleX, 1);
        EXPECT_EQ(p.angle2, 0);
    }
}

// Random column scales: one factor per column drawn first (|max - min| u +
// the smaller), the next column moved by half the two widths; before the
// next row the factors are shuffled and the row starts at the area's left
// edge, or with the offset at a random fraction of it.
TEST_F(LiveTiling, RandomColumnScalesWorkedOutByHand) {
    record_.columns = 3;
    record_.rows = 2;
    record_.randomScaleOn = 1;
    record_.randomScaleMin = 1.5; // the range is read either way round
    record_.randomScaleMax = 0.5;
    vtg::TileArea area;
    const std::vector<TilePlace> t = Layout(record_, &area);
    ASSERT_EQ(t.size(), 6u);
    const std::vector<double> u = Draws(3 + 15 + 3 + 1);
    double rs[3] = {u[0] + 0.5, u[1] + 0.5, u[2] + 0.5};
    const double x1 = 10 + (rs[1] - 1 + rs[0] - 1) * 5;
    const double x2 = x1 + 10 + (rs[2] - 1 + rs[1] - 1) * 5;
    EXPECT_NEAR(t[0].dx, 0, 1e-12);
    EXPECT_NEAR(t[1].dx, x1, 1e-12);
    EXPECT_NEAR(t[2].dx, x2, 1e-12);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(t[j].scaleX, rs[j], 1e-12);
    EXPECT_NEAR(area.left, 105 - 5 * rs[0], 1e-12);
    EXPECT_NEAR(area.right, 105 + x2 + 10 * rs[2] * 0.5, 1e-12);
    const double first = rs[0];
    for (int j = 0; j < 3; ++j) {
        const int k = static_cast<int>(static_cast<std::int64_t>(u[18 + j] * 2147483647.0) % 3);
        std::swap(rs[j], rs[k]);
    }
    EXPECT_NEAR(t[3].scaleX, rs[0], 1e-12);
    EXPECT_NEAR(t[3].dx, 5 * rs[0] - 5 * first, 1e-12);
    // With the offset the row starts a random part of it further right.
    record_.offsetOn = 1;
    record_.offset = 0.5;
    const std::vector<TilePlace> shifted = Layout(record_);
    EXPECT_NEAR(shifted[3].dx, 5 * rs[0] + 10 * 0.5 * (u[21] + 0.5) - 5 * first, 1e-12);
}

// The same seed gives the same tiles on every generation; another seed
// other jitter.
TEST_F(LiveTiling, TheSameSeedRegeneratesIdentically) {
    record_.columns = 4;
    record_.rows = 3;
    record_.jitterOffsetHOn = record_.jitterAngleOn = 1;
    record_.jitterOffsetH = 0.3;
    record_.jitterAngle = 40 * kDeg;
    record_.randomScaleOn = 1;
    auto points = [](const ArtNode* g) {
        std::vector<double> v;
        for (const ArtNode* row : g->s.children)
            for (const ArtNode* tile : row->s.children)
                for (const PathSegment& s : tile->s.segments)
                    v.insert(v.end(), {s.anchor.x, s.anchor.y});
        return v;
    };
    const std::vector<double> a = points(Generate(record_));
    EXPECT_EQ(points(Generate(record_)), a);
    record_.seed = 4243;
    EXPECT_NE(points(Generate(record_)), a);
}

// A point, a flat line and a zero gap make finite tiles; counts of 0 or
// less make nothing (no tiles, no tile area), the panel's maximum is made,
// beyond it the walks refuse with "BIG!" and so does the generator itself.
TEST_F(LiveTiling, DegenerateSourcesAndStoredCountsStayFinite) {
    ArtNode* point = AddSquare("point", 50, 50, 0);
    ArtNode* line = AddSquare("line", 50, 80, 30);
    for (PathSegment& s : line->s.segments)
        s.anchor.y = s.in.y = s.out.y = 80; // flat
    record_.columns = 3;
    record_.rows = 3;
    record_.spacingH = 0.5;
    record_.spacingV = 0.5;
    record_.scaleHOn = record_.scaleVOn = 1;
    record_.scaleH = record_.scaleV = 0;
    record_.randomScaleOn = 1;
    record_.offsetOn = 1;
    record_.jitterSizeHOn = record_.jitterOffsetVOn = 1;
    record_.jitterSizeH = record_.jitterOffsetV = 1;
    for (ArtNode* source : {point, line}) {
        SCOPED_TRACE(source->s.name);
        ArtNode* g = Generate(record_, kNoErr, source);
        ASSERT_EQ(g->s.children.size(), 4u);
        EXPECT_TRUE(AllFinite(g));
    }
    struct Case {
        int32_t columns, rows;
        std::int64_t copies;
        ErrorCode generate;
        std::size_t children;
    } cases[] = {{0, 8, 0, kNoErr, 0},
                 {-1, 8, 0, kNoErr, 0},
                 {8, 0, 0, kNoErr, 0},
                 {8, -5, 0, kNoErr, 0},
                 {32767, 1, 32767, kNoErr, 2},
                 {0x40000000, 8, -1, vtg::kResultTooLargeErr, 0},
                 {8, 2147483647, -1, vtg::kResultTooLargeErr, 0}};
    record_ = {};
    vtg::SetKindDefaults(vtg::kKindTiling, &record_);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        record_.columns = c.columns;
        record_.rows = c.rows;
        EXPECT_EQ(vtg::TilingCopies(record_), c.copies);
        EXPECT_EQ(vtg::CheckRecordBounds(vtg::kKindTiling, &record_),
                  c.copies < 0 ? vtg::kResultTooLargeErr : kNoErr);
        ArtNode* g = Generate(record_, c.generate);
        ASSERT_EQ(g->s.children.size(), c.children);
        if (c.children == 2) {
            EXPECT_EQ(g->s.children[1]->s.children.size(), 32767u);
        }
    }
}

// Damaged numbers stay within the panel's ranges, and a scale table that
// cannot be allocated ends the generation with -108 before any tile.
TEST_F(LiveTiling, DamagedNumbersAndAFailedScaleTable) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    record_.columns = 3;
    record_.rows = 3;
    record_.spacingH = inf;
    record_.spacingV = nan;
    record_.offsetOn = 1;
    record_.offset = -inf;
    record_.scaleHOn = record_.rotateVOn = 1;
    record_.scaleH = nan;
    record_.rotateV = 1e308;
    record_.randomScaleOn = 1;
    record_.randomScaleMax = inf;
    record_.jitterOffsetHOn = record_.jitterAngleOn = 1;
    record_.jitterOffsetH = 1e300;
    record_.jitterAngle = nan;
    ArtNode* g = Generate(record_);
    ASSERT_EQ(g->s.children.size(), 4u);
    EXPECT_TRUE(AllFinite(g));
    host().memory().failName("Tiling Scales");
    EXPECT_EQ(Generate(record_, kOutOfMemoryErr)->s.children.size(), 0u);
}

// The spacing-mode change converts the gaps by the selected art's width
// and height; a flat reference leaves its gap as it is, no selection both.
TEST_F(LiveTiling, SpacingConversionByTheSelection) {
    ArtNode* wide = AddSquare("wide", 0, 0, 20);
    for (int k : {2, 3})
        wide->s.segments[k] = vtgtest::Corner(k == 2 ? 20 : 0, 10); // 20 x 10
    struct Case {
        bool absolute;
        double h, v;
    } cases[] = {{true, 0.5 * 20, 0.25 * 10}, {false, 0.5 / 20, 0.25 / 10}};
    Select({wide});
    for (const Case& c : cases) {
        double h = 0.5, v = 0.25;
        vtg::ConvertTilingSpacing(c.absolute, h, v);
        EXPECT_DOUBLE_EQ(h, c.h);
        EXPECT_DOUBLE_EQ(v, c.v);
    }
    ArtNode* flat = AddSquare("flat", 0, 50, 30);
    for (PathSegment& s : flat->s.segments)
        s.anchor.y = s.in.y = s.out.y = 50;
    Select({flat});
    double h = 2, v = 3;
    vtg::ConvertTilingSpacing(false, h, v);
    EXPECT_DOUBLE_EQ(h, 2.0 / 30);
    EXPECT_EQ(v, 3);
    Select({});
    vtg::ConvertTilingSpacing(true, h, v);
    EXPECT_DOUBLE_EQ(h, 2.0 / 30);
    EXPECT_EQ(v, 3);
}

// Saved, reopened, regenerated: the same bytes. A stored grid of 0 columns
// regenerates to nothing, without an error.
TEST_F(LiveTiling, SavedTilingsRegenerateIdentically) {
    record_.columns = 4;
    record_.rows = 3;
    record_.offsetOn = 1;
    record_.jitterAngleOn = 1;
    record_.jitterAngle = 20 * kDeg;
    record_.mask = 1;
    Select({square_});
    ASSERT_EQ(vtg::MakeLiveObjectsOf(vtg::kKindTiling, &record_), kNoErr);
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    ArtNode* live = TopLevel().at(0);
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    const ArtNode* result = live->s.plugin.result->s.children.at(0);
    EXPECT_TRUE(hostapp::doc::Attributes(result) & kVtgArtClipping);
    EXPECT_EQ(result->s.children.size(), 4u);
    EXPECT_EQ(result->s.children[0]->s.style.clip, 1);
    const std::string saved = hostapp::svg::WriteSvgText(*doc_);
    hostapp::doc::Document* reopened = nullptr;
    hostapp::svg::SvgError error;
    ASSERT_TRUE(hostapp::svg::ReadSvgText(host().docs(), saved, "saved.svg", reopened, error))
        << error.message;
    ArtNode* again = reopened->layers[0]->group->s.children[0];
    ASSERT_EQ(again->s.kind, kVtgArtPlugin);
    again->s.plugin.result->s.children.clear();
    ASSERT_EQ(hostapp::UpdateAllPluginArt(host(), *reopened), kNoErr);
    EXPECT_EQ(hostapp::svg::WriteSvgText(*reopened), saved);

    host().docs().setCurrent(doc_);
    ArtNode* other = AddSquare("other", 200, 200, 10);
    Select({other});
    record_.columns = 0;
    ASSERT_EQ(vtg::MakeLiveObjectsOf(vtg::kKindTiling, &record_), kNoErr);
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    for (const ArtNode* top : TopLevel())
        if (top->s.kind == kVtgArtPlugin && top != live) {
            ASSERT_LE(top->s.plugin.result->s.children.size(), 1u);
            for (const ArtNode* g : top->s.plugin.result->s.children)
                EXPECT_TRUE(g->s.children.empty());
        }
}

} // namespace
