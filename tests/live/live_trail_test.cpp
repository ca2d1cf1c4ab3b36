// Live Trail through the host: the rows of the three spacings, the defaults
// on a small square against numbers worked out by hand, the paint cases as
// a table, opacity, the gradient copies as they are saved, damaged records,
// Apply with point text selected, the panel's record left alone by a
// regeneration, the colour commands, and a saved trail that regenerates to
// the same bytes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/suite_set.hpp"
#include "core/vertigon_plugin.hpp"
#include "host/doc/art.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "host/user_agent.hpp"
#include "live/live_copies.hpp"
#include "live/live_object.hpp"
#include "live/trail/trail_ctrlr.hpp"
#include "live/trail/trail_generator.hpp"
#include "platform/window.hpp"
#include "support/document_fixture.hpp"
#include "support/ui_driver.hpp"

namespace {

using hostapp::doc::ArtNode;
using hostapp::doc::Document;
using vtg::TrailPGParams;

// Tolerance for values the tests expect to come out of double arithmetic almost exactly; host
// coordinates, which are kept to six decimals, use 1e-6 instead.
constexpr double kEps = 1e-9;
// Fed into the record's numeric fields by the damaged-records test, to check that no not-a-number
// reaches a copy.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a colour of the given kind with up to four components and zeros elsewhere. The identity
// paint matrix means a plain colour carries no transform into a copy.
VtgColor Colour(int32_t kind, double c0 = 0, double c1 = 0, double c2 = 0, double c3 = 0) {
    VtgColor c{};
    c.kind = kind;
    c.c[0] = c0;
    c.c[1] = c1;
    c.c[2] = c2;
    c.c[3] = c3;
    c.paintMatrix = hostapp::doc::kIdentity;
    return c;
}
VtgColor Gray(double g) {
    return Colour(kVtgColorGray, g);
}
VtgColor Rgb(double r, double g, double b) {
    return Colour(kVtgColorRGB, r, g, b);
}
VtgColor Cmyk(double c, double m, double y, double k) {
    return Colour(kVtgColorProcess, c, m, y, k);
}
// Converts to the form the Trail record stores, which keeps only the kind and the four components.
// Spot name, tint and paint matrix are dropped; FromSpec rebuilds a comparable VtgColor from it.
vtg::ColorSpec Stored(const VtgColor& c) {
    return {c.kind, {c.c[0], c.c[1], c.c[2], c.c[3]}};
}
VtgColor FromSpec(const vtg::ColorSpec& s) {
    return Colour(s.kind, s.c[0], s.c[1], s.c[2], s.c[3]);
}

// The mean of the anchors of the paths below `a`.
VtgPoint AnchorMean(const ArtNode* a) {
    // Sums every anchor of every path the walk visits. With no anchors it returns the origin
    // rather than dividing by zero.
    double x = 0, y = 0;
    int n = 0;
    // The callback returns true each time, so the walk goes through the whole subtree. The
    // gradient test returns false to stop once it has a match.
    hostapp::doc::Walk(const_cast<ArtNode*>(a), false, [&](ArtNode* p) {
        for (const PathSegment& s : p->s.segments) {
            x += s.anchor.x;
            y += s.anchor.y;
            ++n;
        }
        return true;
    });
    return n == 0 ? VtgPoint{0, 0} : VtgPoint{x / n, y / n};
}

// Compares only the kind and the four components. Paint matrix, spot data and tint are not
// checked, so a gradient or spot colour passes on its components alone.
void ExpectColour(const VtgColor& got, const VtgColor& want, const std::string& what) {
    EXPECT_EQ(got.kind, want.kind) << what;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got.c[i], want.c[i], 1e-9) << what << " component " << i;
}

// Bounds by control points in document space; for the straight-edged squares used here, these
// equal the drawn edges.
VtgRect Box(const ArtNode* a) {
    VtgRect r{};
    hostapp::doc::Bounds(a, hostapp::doc::kIdentity, kVtgBoundsControlPoints, r);
    return r;
}

// Each test starts from a CMYK document and a Trail record holding the kind's defaults. record_
// plays the part of the panel's record and is passed to Apply and Generate.
class LiveTrail : public vtgtest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        doc_->colorModel = kVtgColorModelCMYK;
        // The defaults are set after the colour model; the gradient test switches to RGB and sets
        // them again before using them.
        vtg::SetKindDefaults(vtg::kKindTrail, &record_);
    }
    // A 20-point square at (100, 100) filled with `fill`, no stroke.
    ArtNode* Square(const VtgColor& fill, const std::string& id = "square",
                    ArtNode* into = nullptr) {
        // A 20-point square whose lower-left corner is (100, 100), so its centre is (110, 110).
        ArtNode* a = AddSquare(id, 100, 100, 20, into);
        a->s.style.fill.on = 1;
        a->s.style.fill.color = fill;
        a->s.style.stroke.on = 0;
        return a;
    }
    // The children of a new group that GenerateTrail filled, front-most first.
    std::vector<ArtNode*> Generate(ArtNode* source, const TrailPGParams& p,
                                   ErrorCode expected = kNoErr) {
        // The target group is a fresh top-level group. The source is not placed in it, so the
        // returned children are only what GenerateTrail adds: the copies, plus the mark when
        // showCentre is on.
        ArtNode* group = nullptr;
        EXPECT_EQ(
            hostapp::doc::CreateArt(*doc_, kVtgArtGroup, kVtgPlaceInsideOnBottom, nullptr, group),
            kNoErr);
        EXPECT_EQ(vtg::GenerateTrail(hostapp::doc::DocStore::handle(group),
                                     hostapp::doc::DocStore::handle(source), p),
                  expected);
        // Returned even when GenerateTrail fails, so a test can check that a failed call left the
        // group empty.
        return group->s.children;
    }
    void Apply() {
        // Turns the current selection into Trail objects holding record_. The second call builds
        // their results, and the tests inspect those results afterwards. An ASSERT here returns
        // only from Apply, so the caller's own checks still run.
        ASSERT_EQ(vtg::MakeLiveObjectsOf(vtg::kKindTrail, &record_), kNoErr);
        ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    }
    void Open(const std::string& body) {
        // Wraps the body in a 400 by 400 SVG root. The opened-document notice is sent after doc_
        // is replaced, so the plugin is told about the document the test goes on to use.
        const std::string text =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 400\">" + body + "</svg>";
        Document* d = nullptr;
        hostapp::svg::SvgError error;
        ASSERT_TRUE(hostapp::svg::ReadSvgText(host().docs(), text, "in.svg", d, error))
            << error.message;
        doc_ = d;
        host().notify(kNotifyDocumentOpened, nullptr);
    }
    TrailPGParams& Panel() const {
        // The plugin's global record for the Trail kind, the one the panel edits. The cast relies
        // on that slot holding a TrailPGParams.
        return *static_cast<TrailPGParams*>(vtg::gGlobals->liveObjectParams[vtg::kKindTrail]);
    }

    TrailPGParams record_{};
};

// --- rows -----------------------------------------------------------------------

TEST_F(LiveTrail, RowsFollowTheThreeSpacings) {
    // Four steps, with the tail 100 points along x. For each row k, the shift is 100e, the
    // horizontal scale is 1 + (3 - 1)e, the vertical scale is 1 + (0.5 - 1)e and the angle is 1·e,
    // where e is the spacing curve at k/4.
    record_.steps = 4;
    record_.tailOffset = {100, 0};
    record_.rotation = 1;
    record_.endScale = {3, 0.5};
    struct Case {
        int32_t spacing;
        // e is the eased share of the offset for rows 1 to 4. progress is the same curve taken at
        // k/3, so under even spacing the last row reaches 4/3.
        double e[4], progress[4];
    } cases[] = {
        // Slowing down: e = o^2, progress q^2 with o = k/4, q = k/3.
        {0, {1 / 16.0, 4 / 16.0, 9 / 16.0, 1}, {1 / 9.0, 4 / 9.0, 1, 16 / 9.0}},
        {1, {0.25, 0.5, 0.75, 1}, {1 / 3.0, 2 / 3.0, 1, 4 / 3.0}},
        {2, {7 / 16.0, 12 / 16.0, 15 / 16.0, 1}, {5 / 9.0, 8 / 9.0, 1, 8 / 9.0}},
        // Any other value runs evenly.
        {7, {0.25, 0.5, 0.75, 1}, {1 / 3.0, 2 / 3.0, 1, 4 / 3.0}},
    };
    for (const Case& c : cases) {
        record_.spacing = c.spacing;
        // The origin (10, 20) checks that each row is placed relative to the given point rather
        // than to zero.
        const std::vector<vtg::TrailRow> rows = vtg::TrailRows(record_, {10, 20});
        // One row per step plus row 0, which stands for the source at the origin with no progress.
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].x, 10);
        EXPECT_EQ(rows[0].progress, 0);
        for (int k = 1; k <= 4; ++k) {
            const std::string what =
                "spacing " + std::to_string(c.spacing) + " row " + std::to_string(k);
            const double e = c.e[k - 1];
            EXPECT_NEAR(rows[k].x, 10 + 100 * e, kEps) << what;
            EXPECT_NEAR(rows[k].y, 20, kEps) << what;
            EXPECT_NEAR(rows[k].sx, 1 + 2 * e, kEps) << what;
            EXPECT_NEAR(rows[k].sy, 1 - 0.5 * e, kEps) << what;
            EXPECT_NEAR(rows[k].angle, e, kEps) << what;
            EXPECT_NEAR(rows[k].progress, c.progress[k - 1], kEps) << what;
        }
    }
    // One step: h = 1, a single row at the tail end.
    record_.steps = 1;
    record_.spacing = 0;
    const std::vector<vtg::TrailRow> one = vtg::TrailRows(record_, {0, 0});
    // A single step again gives two rows: row 0 and one row at the full tail distance, x = 100.
    ASSERT_EQ(one.size(), 2u);
    EXPECT_NEAR(one[1].x, 100, kEps);
    // A value-initialised record has steps 0, and that yields no rows at all, not even row 0.
    EXPECT_TRUE(vtg::TrailRows(TrailPGParams{}, {0, 0}).empty());
}

// --- defaults -------------------------------------------------------------------

// A black square in a CMYK document: 25 copies below the source, the last
// 100 points away at -45 degrees, the fill from 96 % black to white, and
// the centre mark at the square's centre.
TEST_F(LiveTrail, DefaultsOnABlackSquare) {
    // In a CMYK document the default given colour is CMYK white, which is what the copies fade
    // towards.
    ExpectColour(FromSpec(record_.fillColour), Cmyk(0, 0, 0, 0), "default fill target");
    ArtNode* square = Square(Cmyk(0, 0, 0, 1));
    Select({square});
    Apply();
    // The selected square has been replaced at the top of the layer by the plugin object.
    ArtNode* live = TopLevel().at(0);
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    // The result holds one group; the mark, the source and the copies are its children.
    ASSERT_EQ(live->s.plugin.result->s.children.size(), 1u);
    const std::vector<ArtNode*> g = live->s.plugin.result->s.children[0]->s.children;
    // The mark on top, the source itself, then the copies nearest first.
    ASSERT_EQ(g.size(), 1u + 1u + 25u);
    // The mark is a locked group, and the mean of its anchors sits on the square's centre, (110,
    // 110).
    EXPECT_EQ(g[0]->s.kind, kVtgArtGroup);
    EXPECT_NE(g[0]->s.attributes & kVtgArtLocked, 0);
    EXPECT_NEAR(AnchorMean(g[0]).x, 110, kEps);
    EXPECT_NEAR(AnchorMean(g[0]).y, 110, kEps);
    ExpectColour(g[1]->s.style.fill.color, Cmyk(0, 0, 0, 1), "the source");
    // The source keeps its place; only the copies move.
    EXPECT_NEAR(Box(g[1]).left, 100, kEps);
    // The default tail is 100 points at -45 degrees, so each axis gets 100/√2 ≈ 70.71 points at
    // full distance. Moving right raises left and moving down lowers bottom.
    const double d = 100 / std::sqrt(2.0);
    struct Copy {
        int i;
        double e, black;
    } copies[] = {
        {0, 1 / 625.0, 0.96},
        // progress (1/24)^2 of the way from 0.96 to 0
        {1, 4 / 625.0, 0.96 * (1 - 1 / 576.0)},
        {12, 169 / 625.0, 0.96 * (1 - 144 / 576.0)},
        {24, 1, 0},
    };
    for (const Copy& c : copies) {
        const ArtNode* copy = g[2 + c.i];
        const VtgRect r = Box(copy);
        // The host keeps coordinates to six decimals.
        EXPECT_NEAR(r.left, 100 + c.e * d, 1e-6) << c.i;
        EXPECT_NEAR(r.bottom, 100 - c.e * d, 1e-6) << c.i;
        EXPECT_NEAR(r.right - r.left, 20, 1e-6) << c.i;
        ExpectColour(copy->s.style.fill.color, Cmyk(0, 0, 0, c.black),
                     "copy " + std::to_string(c.i));
        // Opacity stays at the source's 1 under the defaults.
        EXPECT_EQ(copy->s.opacity, 1) << c.i;
    }
}

TEST_F(LiveTrail, OneStepIsASingleCopyAtTheTailEndInTheStartStrength) {
    // With one step the single copy lies at the full distance d and has progress 0. Its magenta is
    // therefore 1 × 0.96 = 0.96, with no share of the white target.
    record_.steps = 1;
    // The mark is turned off so that Generate returns only the copy.
    record_.showCentre = 0;
    const std::vector<ArtNode*> g = Generate(Square(Cmyk(0, 1, 0, 0)), record_);
    ASSERT_EQ(g.size(), 1u);
    const double d = 100 / std::sqrt(2.0);
    EXPECT_NEAR(Box(g[0]).left, 100 + d, 1e-6);
    EXPECT_NEAR(Box(g[0]).bottom, 100 - d, 1e-6);
    ExpectColour(g[0]->s.style.fill.color, Cmyk(0, 0.96, 0, 0), "the one copy");
}

// --- paint ----------------------------------------------------------------------

// Three copies evenly spaced (progress 0, 1/2, 1): the middle copy's paint
// worked out by hand for each kind of paint and target.
TEST_F(LiveTrail, PaintTable) {
    // A colour of kind none, used both for an absent paint and for a target of none.
    const VtgColor off = Colour(kVtgColorNone);
    // A spot whose process form is (0, 0.5, 1, 0). With tint 0 the full process form is used, so
    // the middle copy gets half of 0.96 of it: (0, 0.24, 0.48, 0).
    VtgColor spot = Colour(kVtgColorSpot, 0, 0.5, 1, 0);
    spot.spotKind = kVtgColorProcess;
    spot.tint = 0;
    std::strcpy(spot.spotName, "Orange");
    struct Case {
        const char* what;
        VtgColor fill;
        bool strokeOn;
        VtgColor stroke;
        int32_t fillTarget;
        VtgColor fillColour;
        int32_t strokeTarget;
        double start, end;
        bool fillOn;
        VtgColor fillAfter;
        VtgColor strokeAfter;
    } cases[] = {
        {"gray to gray", Gray(0.8), false, off, 2, Gray(0.2), 2, 0.96, 1, true, Gray(0.484), off},
        {"gray against an RGB target", Gray(0.8), false, off, 2, Rgb(1, 0, 0), 2, 0.96, 1, true,
         Rgb(0.616, 0.116, 0.116), off},
        {"gray against a CMYK target", Gray(0.8), false, off, 2, Cmyk(1, 0, 0, 0), 2, 0.96, 1, true,
         Cmyk(0.5, 0, 0, 0.384), off},
        {"RGB", Rgb(0, 0, 1), false, off, 2, Rgb(1, 1, 1), 2, 0.96, 1, true, Rgb(0.52, 0.52, 1),
         off},
        {"RGB, a gray target in its RGB form", Rgb(0, 0, 1), false, off, 2, Gray(0), 2, 0.96, 1,
         true, Rgb(0.52, 0.52, 1), off},
        {"RGB, a CMYK target leaves it", Rgb(0, 0, 1), false, off, 2, Cmyk(0, 0, 0, 0), 2, 0.96, 1,
         true, Rgb(0, 0, 1), off},
        {"CMYK", Cmyk(0, 1, 1, 0), false, off, 2, Cmyk(0, 0, 0, 1), 2, 0.96, 1, true,
         Cmyk(0, 0.48, 0.48, 0.5), off},
        {"spot through its process form", spot, false, off, 2, Cmyk(0, 0, 0, 0), 2, 0.96, 1, true,
         Cmyk(0, 0.24, 0.48, 0), off},
        {"target at half end strength", Cmyk(0, 1, 0, 0), false, off, 2, Cmyk(0, 0, 0, 1), 2, 0.96,
         0.5, true, Cmyk(0, 0.48, 0, 0.25), off},
        {"no fill stays", off, false, off, 2, Cmyk(0, 0, 0, 0), 2, 0.96, 1, true, off, off},
        {"target none", Cmyk(0, 1, 0, 0), false, off, 3, Colour(kVtgColorNone), 2, 0.96, 1, false,
         Cmyk(0, 1, 0, 0), off},
        {"stroke colour without a stroke", Cmyk(0, 1, 0, 0), false, off, 1, Cmyk(0, 0, 0, 0), 2,
         0.96, 1, false, Cmyk(0, 1, 0, 0), off},
        {"stroke colour", Cmyk(1, 0, 0, 0), true, Cmyk(0, 0, 1, 0), 1, Cmyk(0, 0, 0, 0), 2, 0.96, 1,
         true, Cmyk(0.48, 0, 0.5, 0), Cmyk(0, 0, 0.48, 0)},
        {"own colour at full start strength", Cmyk(0, 1, 0, 0), false, off, 0, Cmyk(0, 0, 0, 0), 2,
         1, 0.3, true, Cmyk(0, 1, 0, 0), off},
        {"own colour from half strength", Cmyk(0, 1, 0, 0), false, off, 0, Cmyk(0, 0, 0, 0), 2, 0.5,
         1, true, Cmyk(0, 0.75, 0, 0), off},
        // The stroke takes the fill as it was before the fill changed.
        {"fill colour for the stroke", Gray(0.5), true, Cmyk(0, 0, 0, 1), 2, Cmyk(0, 0, 0, 0), 0,
         0.96, 1, true, Cmyk(0, 0, 0, 0.24), Cmyk(0, 0, 0, 0.73)},
    };
    // Three even steps put the copies at progress 0, 1/2 and 1, so g[1] is the middle one.
    record_.steps = 3;
    record_.spacing = 1;
    record_.showCentre = 0;
    // Every case whose stroke target is 2 fades the stroke towards CMYK white.
    record_.strokeColour = Stored(Cmyk(0, 0, 0, 0));
    for (const Case& c : cases) {
        ArtNode* square = Square(c.fill);
        square->s.style.stroke.on = c.strokeOn ? 1 : 0;
        square->s.style.stroke.color = c.stroke;
        square->s.style.stroke.width = 2;
        record_.fillTarget = c.fillTarget;
        record_.fillColour = Stored(c.fillColour);
        record_.strokeTarget = c.strokeTarget;
        record_.startDensity = c.start;
        record_.endDensity = c.end;
        // The copy taken before generating is compared byte for byte afterwards, so GenerateTrail
        // must not write to the record it is given.
        const TrailPGParams before = record_;
        const std::vector<ArtNode*> g = Generate(square, record_);
        ASSERT_EQ(g.size(), 3u) << c.what;
        EXPECT_EQ(std::memcmp(&before, &record_, sizeof record_), 0) << c.what;
        const VtgPathStyle& s = g[1]->s.style;
        EXPECT_EQ(s.fill.on, c.fillOn ? 1 : 0) << c.what;
        if (c.fillOn)
            ExpectColour(s.fill.color, c.fillAfter, std::string(c.what) + ": fill");
        if (c.strokeOn) {
            EXPECT_EQ(s.stroke.on, 1) << c.what;
            ExpectColour(s.stroke.color, c.strokeAfter, std::string(c.what) + ": stroke");
        }
        // The source keeps its own paint.
        EXPECT_EQ(square->s.style.fill.color.kind, c.fill.kind) << c.what;
    }
}

TEST_F(LiveTrail, OpacityRunsFromTheStartToTheEndFactor) {
    record_.steps = 3;
    record_.spacing = 1;
    record_.showCentre = 0;
    // Each copy's opacity is the source's 0.8 times a factor that runs from 0.96 at progress 0 to
    // endOpacity at progress 1. In the middle that is 0.8·(0.48 + 0.25) = 0.584.
    record_.endOpacity = 0.5;
    ArtNode* square = Square(Cmyk(0, 0, 0, 1));
    square->s.opacity = 0.8;
    const std::vector<ArtNode*> g = Generate(square, record_);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_NEAR(g[0]->s.opacity, 0.8 * 0.96, kEps);
    EXPECT_NEAR(g[1]->s.opacity, 0.8 * (0.5 * 0.96 + 0.5 * 0.5), kEps);
    EXPECT_NEAR(g[2]->s.opacity, 0.8 * 0.5, kEps);
    // 100 %: the opacity is left alone.
    record_.endOpacity = 1;
    for (ArtNode* copy : Generate(square, record_))
        EXPECT_EQ(copy->s.opacity, 0.8);
}

// A gradient-filled source: every copy gets a gradient of its own whose
// stops run to white, moved with the copy; the saved file shows them.
TEST_F(LiveTrail, GradientCopiesAreSavedInTheirOwnPaint) {
    // The source has a red-to-blue linear gradient across its own width, in user space, so its
    // paint matrix carries the placement that the copies must shift.
    Open("<defs><linearGradient id=\"g\" x1=\"100\" y1=\"0\" x2=\"120\" y2=\"0\" "
         "gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"#f00\"/>"
         "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient></defs>"
         "<rect id=\"src\" x=\"100\" y=\"100\" width=\"20\" height=\"20\" fill=\"url(#g)\"/>");
    doc_->colorModel = kVtgColorModelRGB;
    // The defaults are reset after the switch to RGB, so the fade target is taken in the RGB
    // model.
    vtg::SetKindDefaults(vtg::kKindTrail, &record_);
    record_.steps = 3;
    record_.spacing = 1;
    ArtNode* src = nullptr;
    // The walk stops as soon as the callback returns false, which happens once the rect named src
    // is found.
    hostapp::doc::Walk(doc_->layers.at(0)->group, true, [&](ArtNode* a) {
        if (a->s.name == "src")
            src = a;
        return src == nullptr;
    });
    ASSERT_NE(src, nullptr);
    const VtgMatrix placed = src->s.style.fill.color.paintMatrix;
    Select({src});
    Apply();
    ArtNode* live = TopLevel().at(0);
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    const std::vector<ArtNode*> g = live->s.plugin.result->s.children.at(0)->s.children;
    ASSERT_EQ(g.size(), 1u + 1u + 3u);
    // Stops fade towards white by 1 minus the ink. At progress 0 red's green ink is 1·0.96, giving
    // 0.04; in the middle it is 0.48, giving 0.52; the last copy is all white.
    const VtgColor ends[3][2] = {{Rgb(1, 0.04, 0.04), Rgb(0.04, 0.04, 1)},
                                 {Rgb(1, 0.52, 0.52), Rgb(0.52, 0.52, 1)},
                                 {Rgb(1, 1, 1), Rgb(1, 1, 1)}};
    const double e[3] = {1 / 3.0, 2 / 3.0, 1};
    const double d = 100 / std::sqrt(2.0);
    for (int i = 0; i < 3; ++i) {
        const VtgColor& fill = g[2 + i]->s.style.fill.color;
        ASSERT_EQ(fill.kind, kVtgColorGradient) << i;
        // Each copy must hold a gradient of its own, not the source's, since its stops differ.
        ASSERT_NE(fill.gradient, src->s.style.fill.color.gradient) << i;
        hostapp::doc::GradientNode* node = nullptr;
        ASSERT_EQ(host().docs().gradient(fill.gradient, node), kNoErr);
        ASSERT_EQ(node->stops.size(), 2u);
        ExpectColour(node->stops[0].color, ends[i][0], "copy " + std::to_string(i) + " stop 0");
        ExpectColour(node->stops[1].color, ends[i][1], "copy " + std::to_string(i) + " stop 1");
        // The gradient moved with its copy.
        EXPECT_NEAR(fill.paintMatrix.tx, placed.tx + e[i] * d, 1e-6) << i;
        EXPECT_NEAR(fill.paintMatrix.ty, placed.ty - e[i] * d, 1e-6) << i;
    }
    const std::string saved = hostapp::svg::WriteSvgText(*doc_);
    // The search starts at the result part, so the fills counted are those in the generated art.
    const std::size_t result = saved.find("vtg:part=\"result\"");
    ASSERT_NE(result, std::string::npos);
    // Four gradients in use: the source's and one per copy, the last all white.
    std::vector<std::string> urls;
    for (std::size_t at = saved.find("fill=\"url(#", result); at != std::string::npos;
         at = saved.find("fill=\"url(#", at + 1))
        urls.push_back(saved.substr(at, saved.find('"', at + 6) - at));
    // The source's url comes first and each copy's url must differ from it; the mark contributes
    // none.
    ASSERT_EQ(urls.size(), 4u);
    for (std::size_t i = 1; i < urls.size(); ++i)
        EXPECT_NE(urls[i], urls[0]) << i;
    EXPECT_NE(saved.find("stop-color=\"#ffffff\""), std::string::npos);
    // 0.52 × 255 = 132.6, which rounds to 133, or hex 85; this is the middle copy's red stop.
    EXPECT_NE(saved.find("stop-color=\"#ff8585\""), std::string::npos) << saved;
}

// --- damaged records -------------------------------------------------------------

TEST_F(LiveTrail, DamagedRecordsGiveBoundedResults) {
    // Counts: none and below make no copy, only the mark; beyond the panel's
    // range the update is refused and the last result stays.
    Select({Square(Cmyk(0, 0, 0, 1))});
    // A live object is made first, so that the too-large updates below can be checked against its
    // unchanged result.
    Apply();
    ArtNode* live = TopLevel().at(0);
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    const std::size_t made = live->s.plugin.result->s.children.at(0)->s.children.size();
    // A count of zero or less still produces the mark, since showCentre is on by default, but no
    // copy.
    for (int32_t steps : {0, -1, INT_MIN}) {
        record_.steps = steps;
        const std::vector<ArtNode*> g = Generate(Square(Cmyk(0, 0, 0, 1), "s"), record_);
        ASSERT_EQ(g.size(), 1u) << steps;
        EXPECT_NE(g[0]->s.attributes & kVtgArtLocked, 0) << steps; // the mark
    }
    record_.steps = 32767;
    // 32767 is the largest count accepted; TrailCopies gives -1 for anything above it.
    EXPECT_EQ(vtg::TrailCopies(record_), 32767);
    for (int32_t steps : {32768, 0x40000000, INT_MAX}) {
        record_.steps = steps;
        EXPECT_EQ(vtg::TrailCopies(record_), -1);
        Select({live});
        // The refused update must leave the earlier result in place, with the same child count as
        // when it was made.
        EXPECT_EQ(vtg::UpdateSelectedLiveObjectsOf(vtg::kKindTrail, &record_, 8),
                  vtg::kResultTooLargeErr)
            << steps;
        EXPECT_EQ(live->s.plugin.result->s.children.at(0)->s.children.size(), made);
    }
    // The rows' block cannot be had: the error, and no copy.
    vtg::SetKindDefaults(vtg::kKindTrail, &record_);
    // Makes the allocation of the named rows block fail. The group must then stay empty, without
    // even the mark, and the fault is cleared so later calls can allocate again.
    host().memory().failName(vtg::kTrailRowsBlock);
    EXPECT_TRUE(Generate(Square(Cmyk(0, 0, 0, 1), "s"), record_, kOutOfMemoryErr).empty());
    host().memory().clearFaults();
    // Values that are not numbers and choices out of range: finite copies.
    record_.steps = 3;
    record_.showCentre = 0;
    record_.rotation = kNaN;
    record_.endScale = {kNaN, std::numeric_limits<double>::infinity()};
    record_.tailOffset = {kNaN, 5};
    record_.centreOffset = {kNaN, kNaN};
    record_.startDensity = kNaN;
    // An end strength of 7 and a spacing of -4 lie outside their ranges, and a fill target of 9 is
    // not one of 0 to 3.
    record_.endDensity = 7;
    record_.endOpacity = kNaN;
    record_.spacing = -4;
    record_.fillTarget = 9;
    record_.fillColour = Stored(Cmyk(0, 0, 0, 0));
    const std::vector<ArtNode*> g = Generate(Square(Cmyk(0, 0, 0, 1), "s"), record_);
    ASSERT_EQ(g.size(), 3u);
    for (const ArtNode* copy : g) {
        for (const PathSegment& s : copy->s.segments)
            EXPECT_TRUE(std::isfinite(s.anchor.x) && std::isfinite(s.anchor.y));
        for (double c : copy->s.style.fill.color.c)
            EXPECT_TRUE(c >= 0 && c <= 1);
        // A not-a-number end opacity leaves the opacity at the source's 1.
        EXPECT_EQ(copy->s.opacity, 1);
    }
    // The fill target read as the given colour: the last copy is white.
    ExpectColour(g[2]->s.style.fill.color, Cmyk(0, 0, 0, 0), "target 9");
}

// --- Apply and regeneration ------------------------------------------------------

// Point text in the selection: nothing is made, and the Trail objects that
// are selected keep their data (they are not released first).
TEST_F(LiveTrail, PointTextInTheSelectionReleasesNothing) {
    Select({Square(Cmyk(0, 0, 0, 1))});
    Apply();
    ArtNode* live = TopLevel().at(0);
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    ArtNode* text = nullptr;
    ASSERT_EQ(
        hostapp::doc::CreateArt(*doc_, kVtgArtPointText, kVtgPlaceInsideOnBottom, nullptr, text),
        kNoErr);
    // The whole document is saved before the attempt, so an unchanged document shows byte for
    // byte.
    const std::string before = hostapp::svg::WriteSvgText(*doc_);
    Select({live, text});
    record_.steps = 4;
    // The call still reports no error; it is the unchanged document that shows nothing was made or
    // released.
    ASSERT_EQ(vtg::MakeLiveObjectsOf(vtg::kKindTrail, &record_), kNoErr);
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(TopLevel().at(0), live);
    EXPECT_EQ(live->s.kind, kVtgArtPlugin);
    EXPECT_EQ(hostapp::svg::WriteSvgText(*doc_), before);
}

// Regenerating a Trail object works on its own record: the panel's record
// stays as the user left it, and the result is the object's.
TEST_F(LiveTrail, RegenerationLeavesThePanelsRecordAlone) {
    ArtNode* square = Square(Rgb(0, 0, 1));
    Select({square});
    record_.steps = 3;
    Apply();
    ArtNode* live = TopLevel().at(0);
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    TrailPGParams& panel = Panel();
    // The panel's record is set to values that differ from the object's, with 7 steps and a gray
    // target, so a regeneration that read the panel would show.
    vtg::SetKindDefaults(vtg::kKindTrail, &panel);
    panel.steps = 7;
    panel.fillColour = Stored(Gray(0.5));
    const TrailPGParams p = panel;
    const std::string first = hostapp::svg::WriteSvgText(*doc_);
    // Emptying the result makes the object regenerate from scratch rather than keep its old art.
    live->s.plugin.result->s.children.clear();
    ASSERT_EQ(hostapp::UpdatePluginArt(host(), live), kNoErr);
    EXPECT_EQ(std::memcmp(&Panel(), &p, sizeof p), 0);
    EXPECT_EQ(live->s.plugin.result->s.children.at(0)->s.children.size(), 1u + 1u + 3u);
    // The output is compared with the save made before the result was emptied, so regeneration
    // must reproduce it exactly from the object's own record.
    EXPECT_EQ(hostapp::svg::WriteSvgText(*doc_), first);
}

TEST_F(LiveTrail, ASavedTrailRegeneratesToTheSameBytes) {
    ArtNode* group = nullptr;
    // A group of two squares, one with a stroke, is made into one Trail object, covering both
    // paint paths and grouped sources.
    ASSERT_EQ(hostapp::doc::CreateArt(*doc_, kVtgArtGroup, kVtgPlaceInsideOnBottom, nullptr, group),
              kNoErr);
    ArtNode* a = Square(Cmyk(0, 1, 1, 0), "a", group);
    a->s.style.stroke.on = 1;
    a->s.style.stroke.color = Cmyk(0, 0, 0, 1);
    a->s.style.stroke.width = 2;
    Square(Gray(0.4), "b", group);
    Select({group});
    record_.rotation = std::numbers::pi / 2;
    record_.endScale = {0.3, 0.5};
    record_.endOpacity = 0.2;
    record_.stacking = 0;
    Apply();
    const std::string saved = hostapp::svg::WriteSvgText(*doc_);
    Document* reopened = nullptr;
    hostapp::svg::SvgError error;
    ASSERT_TRUE(hostapp::svg::ReadSvgText(host().docs(), saved, "saved.svg", reopened, error))
        << error.message;
    // After reopening, the plugin object is the first child of the first layer.
    ArtNode* again = reopened->layers[0]->group->s.children[0];
    ASSERT_EQ(again->s.kind, kVtgArtPlugin);
    // Emptying the result forces UpdateAllPluginArt to rebuild it from the record read back from
    // the file.
    again->s.plugin.result->s.children.clear();
    ASSERT_EQ(hostapp::UpdateAllPluginArt(host(), *reopened), kNoErr);
    EXPECT_EQ(hostapp::svg::WriteSvgText(*reopened), saved);
}

// --- the panel's colour commands -------------------------------------------------

TEST_F(LiveTrail, ColourCommands) {
    // A spot with tint 0.5 whose process form (0, 0.4, 0.8, 0) is halved by the tint, giving the
    // expected current-fill colour (0, 0.2, 0.4, 0).
    VtgColor spot = Colour(kVtgColorSpot, 0, 0.4, 0.8, 0);
    spot.spotKind = kVtgColorProcess;
    spot.tint = 0.5;
    std::strcpy(spot.spotName, "Orange");
    VtgFillStyle fill{};
    VtgStrokeStyle stroke{};
    fill.on = 1;
    fill.color = spot;
    stroke.on = 0;
    // The current style has this spot fill and no stroke; commands 1 and 6 read from it.
    ASSERT_EQ(vtg::sPaintStyle->SetCurrentPaint(&fill, &stroke), kNoErr);
    struct Case {
        const char* what;
        int command;
        bool alt;
        // A queued answer is what the picker returns when Alt is held. With no answer queued the
        // picker is cancelled and the record keeps its defaults.
        const char* answer; // the picker's, or null
        int32_t fillTarget, strokeTarget;
        VtgColor fillColour, strokeColour;
    } cases[] = {
        // The current fill: the spot's process form with its tint.
        {"current fill", 1, false, nullptr, 2, 2, Cmyk(0, 0.2, 0.4, 0), Cmyk(0, 0, 0, 0)},
        // The current style has no stroke.
        {"current stroke", 6, false, nullptr, 2, 3, Cmyk(0, 0, 0, 0), Cmyk(0, 0, 0, 0)},
        {"picker", 1, true, "cmyk 0.1 0.2 0.3 0.4", 2, 2, Cmyk(0.1, 0.2, 0.3, 0.4),
         Cmyk(0, 0, 0, 0)},
        {"picker cancelled", 6, true, nullptr, 2, 2, Cmyk(0, 0, 0, 0), Cmyk(0, 0, 0, 0)},
        {"own fill", 2, false, nullptr, 0, 2, Colour(-1), Cmyk(0, 0, 0, 0)},
        {"own stroke", 7, false, nullptr, 2, 1, Cmyk(0, 0, 0, 0), Colour(-1)},
        {"black fill", 4, false, nullptr, 2, 2, Cmyk(0, 0, 0, 1), Cmyk(0, 0, 0, 0)},
        {"no stroke", 10, false, nullptr, 2, 3, Cmyk(0, 0, 0, 0), Colour(kVtgColorNone)},
        {"white stroke", 8, false, nullptr, 2, 2, Cmyk(0, 0, 0, 0), Cmyk(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults, so only the command's own change shows.
        vtg::SetKindDefaults(vtg::kKindTrail, &record_);
        if (c.answer != nullptr) {
            hostapp::Answer a;
            a.kind = hostapp::Answer::Kind::Color;
            a.text = c.answer;
            host().user().queue(a);
        }
        vtg::SetTrailColourTarget(record_, c.command, c.alt);
        EXPECT_EQ(record_.fillTarget, c.fillTarget) << c.what;
        EXPECT_EQ(record_.strokeTarget, c.strokeTarget) << c.what;
        EXPECT_EQ(record_.fillColour.kind, c.fillColour.kind) << c.what;
        EXPECT_EQ(record_.strokeColour.kind, c.strokeColour.kind) << c.what;
        // Components are checked only for a real colour: kind -1 marks an unset colour and kind
        // none has no components.
        if (c.fillColour.kind >= 0 && c.fillColour.kind != kVtgColorNone)
            ExpectColour(FromSpec(record_.fillColour), c.fillColour, std::string(c.what) + " fill");
        if (c.strokeColour.kind >= 0 && c.strokeColour.kind != kVtgColorNone)
            ExpectColour(FromSpec(record_.strokeColour), c.strokeColour,
                         std::string(c.what) + " stroke");
    }
    // 11 exchanges colours and targets; nothing to change gives false.
    record_.fillTarget = 0;
    record_.strokeColour = Stored(Cmyk(0, 0, 0, 1));
    EXPECT_TRUE(vtg::SetTrailColourTarget(record_, 11, false));
    EXPECT_EQ(record_.strokeTarget, 0);
    EXPECT_EQ(record_.fillTarget, 2);
    ExpectColour(FromSpec(record_.fillColour), Cmyk(0, 0, 0, 1), "exchanged");
    // The second black-fill command finds black already set and returns false, so the conjunction
    // is false.
    EXPECT_FALSE(vtg::SetTrailColourTarget(record_, 4, false) &&
                 vtg::SetTrailColourTarget(record_, 4, false));
    // The swatch's preview and label.
    EXPECT_EQ(vtg::TrailPreviewColour(Stored(Cmyk(0, 1, 1, 0))), platform::Rgb(255, 0, 0));
    EXPECT_EQ(vtg::TrailPreviewColour(Stored(Gray(1))), platform::Rgb(0, 0, 0));
    // Gray is labelled K, and an unset colour gets an empty label.
    EXPECT_STREQ(vtg::TrailKindLabel(Stored(Gray(1))), "K");
    EXPECT_STREQ(vtg::TrailKindLabel(Stored(Colour(-1))), "");
}

// --- the panel ------------------------------------------------------------------

// The panel as a user drives it: the stored forms of the edits, "算出",
// Shift on a size, the spacing and stacking choices, the target chips with
// what the swatch shows, and the offsets recomputed from angle and distance.
TEST_F(LiveTrail, PanelStoresWhatTheUserSets) {
    Select({Square(Cmyk(0, 0, 0, 1))});
    // Opening this menu item with a square selected brings up the Trail controller, whose window
    // the driver then addresses.
    ASSERT_EQ(host().chooseMenu("VERTiGON6_10"), kNoErr);
    auto* plugin = static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin());
    ASSERT_NE(plugin->liveController(), nullptr);
    ASSERT_EQ(plugin->liveController()->kind(), vtg::kKindTrail);
    const platform::WindowId view = plugin->liveController()->view()->window();
    vtgtest::UiDriver ui(&host().user());
    ui.address(view);
    TrailPGParams& p = Panel();
    struct Case {
        int edit;
        const char* typed;
        const char* shown;
        double stored;
        double TrailPGParams::*field;
    } cases[] = {
        {1400, "50", "50.000", 0.5, &TrailPGParams::startDensity},
        {1400, "120", "100.000", 1, &TrailPGParams::startDensity},
        {1385, "-3", "0.000", 0, &TrailPGParams::endDensity},
        {1387, "25", "25.000", 0.25, &TrailPGParams::endOpacity},
        {1389, "90", "90.000", std::numbers::pi / 2, &TrailPGParams::rotation},
        {1389, "99999", "36000.000", 200 * std::numbers::pi, &TrailPGParams::rotation},
        {1406, "90", "90.000", std::numbers::pi / 2, &TrailPGParams::centreAngle},
        {1408, "1 in", "72.0000 pt", 72, &TrailPGParams::centreDistance},
        {1412, "180", "180.000", std::numbers::pi, &TrailPGParams::tailAngle},
        {1414, "50", "50.0000 pt", 50, &TrailPGParams::tailDistance},
    };
    for (const Case& c : cases) {
        // An empty answer from the driver means the edit was taken. The field then shows the
        // clamped and formatted value while the record stores it in its own units: percent as a
        // fraction, degrees as radians, inches as points.
        EXPECT_EQ(ui.text(c.edit, c.typed), "");
        EXPECT_TRUE(ui.expect(c.edit, c.shown)) << c.typed;
        // For example, 120 % is clamped to 100 % and stored as 1, and 99999 degrees is clamped to
        // 36000 degrees, that is 100 turns or 200π.
        EXPECT_NEAR(p.*c.field, c.stored, 1e-12) << c.edit << " " << c.typed;
    }
    // The offsets follow their angle and distance.
    EXPECT_NEAR(p.centreOffset.x, 0, 1e-9);
    EXPECT_NEAR(p.centreOffset.y, 72, 1e-9);
    EXPECT_NEAR(p.tailOffset.x, -50, 1e-9);
    EXPECT_NEAR(p.tailOffset.y, 0, 1e-9);
    // Steps: 0 or less is 1, beyond 32767 is 32767; "算出" reads the edit.
    EXPECT_EQ(ui.text(1402, "0"), "");
    EXPECT_EQ(p.steps, 1);
    EXPECT_EQ(ui.text(1402, "40000"), "");
    EXPECT_EQ(p.steps, 32767);
    EXPECT_EQ(ui.text(1402, "20"), "");
    // With 20 steps the button sets the start strength to 0.95, which is 1 - 1/20, just as the
    // default 0.96 is 1 - 1/25.
    EXPECT_EQ(ui.click(1373), "");
    EXPECT_NEAR(p.startDensity, 0.95, 1e-12);
    EXPECT_TRUE(ui.expect(1400, "95.000"));
    // With Shift the other size follows.
    EXPECT_EQ(ui.text(1391, "50"), "");
    EXPECT_NEAR(p.endScale.x, 0.5, 1e-12);
    EXPECT_NEAR(p.endScale.y, 1, 1e-12);
    // Shift is held for this one edit and released right after, so later clicks are not modified;
    // the 30 % then goes to both sizes and to the horizontal field.
    ui.hold(false, false, true);
    EXPECT_EQ(ui.text(1395, "30"), "");
    ui.hold(false, false, false);
    EXPECT_NEAR(p.endScale.x, 0.3, 1e-12);
    EXPECT_NEAR(p.endScale.y, 0.3, 1e-12);
    EXPECT_TRUE(ui.expect(1391, "30.000"));
    // Choices.
    EXPECT_EQ(ui.click(1372), "");
    EXPECT_EQ(p.spacing, 2);
    EXPECT_EQ(ui.click(1368), "");
    EXPECT_EQ(p.stacking, 0);
    // The stacking choices behave as radio buttons: checking one clears the other.
    EXPECT_TRUE(platform::IsChecked(platform::GetItem(view, 1368)));
    EXPECT_FALSE(platform::IsChecked(platform::GetItem(view, 1369)));
    EXPECT_EQ(ui.click(1862), "");
    EXPECT_EQ(p.showCentre, 0);
    // The target chips: the swatch and its label while a colour is given,
    // the icon otherwise.
    EXPECT_EQ(ui.click(1377), "");
    EXPECT_EQ(p.fillTarget, 2);
    ExpectColour(FromSpec(p.fillColour), Cmyk(0, 0, 0, 1), "black chip");
    // Choosing a colour chip shows swatch 1374 and the model label, CMYK here.
    EXPECT_TRUE(platform::IsVisible(platform::GetItem(view, 1374)));
    EXPECT_EQ(platform::GetText(platform::GetItem(view, 1404)), "CMYK");
    EXPECT_EQ(ui.click(1375), "");
    EXPECT_EQ(p.fillTarget, 0);
    // The own-colour chip hides the swatch, shows icon 1397 and clears the label.
    EXPECT_FALSE(platform::IsVisible(platform::GetItem(view, 1374)));
    EXPECT_TRUE(platform::IsVisible(platform::GetItem(view, 1397)));
    EXPECT_EQ(platform::GetText(platform::GetItem(view, 1404)), "");
    // Alt on the icon opens the picker; the colour is given from then on.
    ui.answer(hostapp::Answer::Kind::Color, "cmyk 0 0.5 1 0");
    ui.hold(true, false, false);
    EXPECT_EQ(ui.click(1397), "");
    ui.hold(false, false, false);
    EXPECT_EQ(p.fillTarget, 2);
    ExpectColour(FromSpec(p.fillColour), Cmyk(0, 0.5, 1, 0), "picked");
    EXPECT_EQ(ui.click(1383), "");
    EXPECT_EQ(p.strokeTarget, 3);
    // The exchange moves the picked orange to the stroke and swaps the targets: none goes to the
    // fill and the given colour goes to the stroke.
    EXPECT_EQ(ui.click(1924), "");
    EXPECT_EQ(p.fillTarget, 3);
    EXPECT_EQ(p.strokeTarget, 2);
    ExpectColour(FromSpec(p.strokeColour), Cmyk(0, 0.5, 1, 0), "exchanged");
}

} // namespace
