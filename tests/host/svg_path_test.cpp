// The SVG path grammar: strings and the segments they give.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "host/svg/path_data.hpp"

namespace {

using hostapp::svg::kMaxPathDataSegments;
using hostapp::svg::ParsePathData;
using hostapp::svg::PathDataError;
using hostapp::svg::Subpath;

struct Seg {
    double ax, ay, ix, iy, ox, oy;
};

struct GrammarCase {
    const char* d;
    std::vector<std::vector<Seg>> subpaths;
    std::vector<bool> closed;
};

void ExpectNear(const PathSegment& s, const Seg& e, const char* d, size_t i) {
    const double tol = 1e-9;
    EXPECT_NEAR(s.anchor.x, e.ax, tol) << d << " segment " << i;
    EXPECT_NEAR(s.anchor.y, e.ay, tol) << d << " segment " << i;
    EXPECT_NEAR(s.in.x, e.ix, tol) << d << " segment " << i;
    EXPECT_NEAR(s.in.y, e.iy, tol) << d << " segment " << i;
    EXPECT_NEAR(s.out.x, e.ox, tol) << d << " segment " << i;
    EXPECT_NEAR(s.out.y, e.oy, tol) << d << " segment " << i;
}

TEST(SvgPathGrammar, CommandsGiveTheirSegments) {
    const double q1 = 2.0 / 3.0 * 10; // a quadratic control at 10 seen from 0
    const GrammarCase cases[] = {
        {"M1 2", {{{1, 2, 1, 2, 1, 2}}}, {false}},
        {"M0 0 L10 0 20 5",
         {{{0, 0, 0, 0, 0, 0}, {10, 0, 10, 0, 10, 0}, {20, 5, 20, 5, 20, 5}}},
         {false}},
        {"m1 1 l2 0 l0 3", {{{1, 1, 1, 1, 1, 1}, {3, 1, 3, 1, 3, 1}, {3, 4, 3, 4, 3, 4}}}, {false}},
        {"M0 0 m 5 5 2 0",
         {{{0, 0, 0, 0, 0, 0}}, {{5, 5, 5, 5, 5, 5}, {7, 5, 7, 5, 7, 5}}},
         {false, false}},
        {"M0 0H10V10h-5v-5",
         {{{0, 0, 0, 0, 0, 0},
           {10, 0, 10, 0, 10, 0},
           {10, 10, 10, 10, 10, 10},
           {5, 10, 5, 10, 5, 10},
           {5, 5, 5, 5, 5, 5}}},
         {false}},
        {"M0 0C1 2 3 4 5 6", {{{0, 0, 0, 0, 1, 2}, {5, 6, 3, 4, 5, 6}}}, {false}},
        {"M0 0c1 2 3 4 5 6s1 1 2 2",
         {{{0, 0, 0, 0, 1, 2}, {5, 6, 3, 4, 7, 8}, {7, 8, 6, 7, 7, 8}}},
         {false}},
        {"M0 0S3 4 5 6", {{{0, 0, 0, 0, 0, 0}, {5, 6, 3, 4, 5, 6}}}, {false}},
        {"M0 0Q10 0 10 10", {{{0, 0, 0, 0, q1, 0}, {10, 10, 10, 10 - q1, 10, 10}}}, {false}},
        {"M0 0Q10 0 10 10T20 20",
         {{{0, 0, 0, 0, q1, 0}, {10, 10, 10, 10 - q1, 10, 10 + q1}, {20, 20, 20 - q1, 20, 20, 20}}},
         {false}},
        {"M0 0 L10 0 L10 10 Z",
         {{{0, 0, 0, 0, 0, 0}, {10, 0, 10, 0, 10, 0}, {10, 10, 10, 10, 10, 10}}},
         {true}},
        // A last anchor on the start point merges with it; its in handle is kept.
        {"M0 0 C1 1 2 2 10 0 C9 5 1 5 0 0 Z", {{{0, 0, 1, 5, 1, 1}, {10, 0, 2, 2, 9, 5}}}, {true}},
        // After Z a drawing command starts a new subpath at the start point.
        {"M1 1 L5 1 Z L1 5",
         {{{1, 1, 1, 1, 1, 1}, {5, 1, 5, 1, 5, 1}}, {{1, 1, 1, 1, 1, 1}, {1, 5, 1, 5, 1, 5}}},
         {true, false}},
        // Numbers packed without separators.
        {"M.5.5L-1-1e1", {{{0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, {-1, -10, -1, -10, -1, -10}}}, {false}},
        {"", {}, {}},
    };
    for (const GrammarCase& c : cases) {
        std::vector<Subpath> out;
        PathDataError err;
        ASSERT_TRUE(ParsePathData(c.d, out, err)) << c.d << ": " << err.reason;
        ASSERT_EQ(out.size(), c.subpaths.size()) << c.d;
        for (size_t s = 0; s < out.size(); ++s) {
            ASSERT_EQ(out[s].segments.size(), c.subpaths[s].size()) << c.d;
            EXPECT_EQ(out[s].closed, c.closed[s]) << c.d;
            for (size_t i = 0; i < out[s].segments.size(); ++i)
                ExpectNear(out[s].segments[i], c.subpaths[s][i], c.d, i);
        }
    }
}

// Arcs become cubics whose ends are exact and whose midpoints lie on the ellipse.
TEST(SvgPathGrammar, ArcsBecomeCubicsOnTheEllipse) {
    struct ArcCase {
        const char* d;
        size_t pieces;
        double cx, cy, rx, ry;
    };
    const ArcCase cases[] = {
        {"M0 0 A10 10 0 0 1 20 0", 2, 10, 0, 10, 10}, // half circle: two quarters
        {"M0 0 A10 10 0 1 1 0 0.001", 4, 0, 0, 0, 0}, // nearly full circle
        {"M0 0 a20 10 0 0 0 40 0", 2, 20, 0, 20, 10},
        {"M0 0 A1 1 0 0 1 30 0", 2, 15, 0, 15, 15}, // radius too small: scaled up
        {"M0 0 A0 5 0 0 1 10 0", 1, 0, 0, 0, 0},    // zero radius: a line
        {"M0 0A5 5 0 1110 0", 2, 5, 0, 5, 5},       // flags without separators
        // Radii scaled up past what a double holds: a line.
        {"M0 0 a2e-280 20 0 1 1 19 2", 1, 0, 0, 0, 0},
        {"M0 0 A1e-200 1e5 45 1 0 1e5 -1e5", 1, 0, 0, 0, 0},
    };
    for (const ArcCase& c : cases) {
        std::vector<Subpath> out;
        PathDataError err;
        ASSERT_TRUE(ParsePathData(c.d, out, err)) << c.d << ": " << err.reason;
        ASSERT_EQ(out.size(), 1u);
        const auto& g = out[0].segments;
        ASSERT_EQ(g.size(), c.pieces + 1) << c.d;
        for (const PathSegment& p : g)
            for (VtgPoint q : {p.anchor, p.in, p.out})
                ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << c.d;
        if (c.rx == 0)
            continue;
        for (size_t i = 0; i + 1 < g.size(); ++i) {
            const PathSegment& a = g[i];
            const PathSegment& b = g[i + 1];
            const double mx =
                0.125 * a.anchor.x + 0.375 * a.out.x + 0.375 * b.in.x + 0.125 * b.anchor.x;
            const double my =
                0.125 * a.anchor.y + 0.375 * a.out.y + 0.375 * b.in.y + 0.125 * b.anchor.y;
            const double e = std::pow((mx - c.cx) / c.rx, 2) + std::pow((my - c.cy) / c.ry, 2);
            EXPECT_NEAR(e, 1.0, 1e-3) << c.d << " piece " << i;
        }
    }
}

TEST(SvgPathGrammar, BrokenStringsAreRefusedWithTheirPosition) {
    struct BadCase {
        const char* d;
        size_t offset;
    };
    const BadCase cases[] = {
        {"L10 10", 0},               // no moveto first
        {"10 10", 0},                // no command at all
        {"M10", 3},                  // missing coordinate
        {"M0 0 X5 5", 5},            // unknown command
        {"M0 0 L1e400 0", 6},        // overflows a double
        {"M0 0 L2e9 0", 6},          // absurdly large
        {"M0 0 Z 5 5", 7},           // numbers after closepath
        {"M0 0 A5 5 0 2 0 1 1", 12}, // bad arc flag
        {"M0 0 L5 #", 8},            // stray character
    };
    for (const BadCase& c : cases) {
        std::vector<Subpath> out;
        PathDataError err;
        EXPECT_FALSE(ParsePathData(c.d, out, err)) << c.d;
        EXPECT_EQ(err.offset, c.offset) << c.d << ": " << err.reason;
        EXPECT_FALSE(err.reason.empty());
    }
}

// One "d" makes at most kMaxPathDataSegments segments, all its subpaths
// together; more is refused where the parse stands, before it takes the
// memory.
TEST(SvgPathGrammar, SegmentsOfOnePathAreLimited) {
    const size_t limit = kMaxPathDataSegments;
    struct Case {
        std::string d;
        bool ok;
    };
    std::string lines = "M0 0";
    for (size_t i = 1; i < limit; ++i)
        lines += " 1 1";
    std::string moves;
    for (size_t i = 0; i < limit / 2; ++i)
        moves += "M0 0 1 1";
    const Case cases[] = {
        {lines, true},             // the limit itself
        {lines + " 2 2", false},   // one segment more
        {moves + "M5 5 Z", false}, // one subpath more
    };
    for (const Case& c : cases) {
        std::vector<Subpath> out;
        PathDataError err;
        EXPECT_EQ(ParsePathData(c.d, out, err), c.ok) << c.d.substr(c.d.size() - 20);
        if (!c.ok) {
            EXPECT_EQ(err.reason, "more than 4000000 segments in one path (the limit)");
        }
    }
}

// The check on reading: plain data is what ParsePathData reads without
// fault into one subpath of the foretold length, each point within the
// bound; the rest is left to ParsePathData (good or broken).
TEST(SvgPathGrammar, PlainDataIsForetoldWithoutReadingItsNumbers) {
    struct Case {
        const char* d;
        bool plain;
        size_t segments = 0;
        bool closed = false;
    };
    const Case cases[] = {
        {"M1 2 C3 4 5 6 7 8Z", true, 2, true},
        {" M0,0 L10,0 10,10 L0 0 z ", true, 3, true}, // Z takes back the last anchor
        {"M0 0 L10 0 L10 10 L0 0.000001Z", true, 4, true},
        {"m5 5 l10 0 L5 5z", true, 2, true}, // a first m is absolute
        {"M0 0 10 0 10 10", true, 3, false}, // implicit lines
        {"m0 0 10 0 -10 10", true, 3, false},
        {"M0 0 H5 V5 h-5 v-5", true, 5, false},
        {"M-.5 +.5 S1 1 2 2 Q3 3 4 4 c1 1 2 2 3 3 s1 1 2 2 q1 1 2 2", true, 6, false},
        {"M0 0Z", true, 1, true},
        {"M999999999.9 0 L0 0", true, 2, false},
        {"M0 0 L-0.0000000000000001 1", true, 2, false}, // 19 characters
        // Good data that is not plain.
        {"m0 0 l10 0 l0 10 l-10 -10z", false}, // a relative last anchor before Z
        {"M0 0 H5 V5 H0 V0 Z", false},         // so is one of H or V
        {"M0 0 A1 1 0 0 1 2 2", false},
        {"M0 0 Q1 1 2 2 T3 3", false},
        {"M0 0 L1 1 Z M2 2 L3 3", false},
        {"M0 0 L1 1 Z L2 2", false},
        {"M0 0 L1 1 Z Z", false},
        {"M1e3 0 L0 0", false},
        {"M1000000000 0 L0 0", false},
        {"M0 0 L-0.00000000000000001 1", false}, // 20 characters
        {"M0 0 L1 , 1", false},                  // blanks around a comma
        {"M0 0 L1-1", false},                    // numbers without a separator
        {"M0 0 1.5.5", false},
        {"", false},
        // Broken data.
        {"L1 1", false},
        {"M0 0 L1", false},
        {"M0 0 L1 1,", false},
        {"M0 0 L1 1, L2 2", false},
        {"M0 0,, 1 1", false},
        {"M0 0 L. 1", false},
        {"M0 0 X1 1", false},
        {"M0 0 L1 1 #", false},
    };
    for (const Case& c : cases) {
        hostapp::svg::PlainPathData plain;
        ASSERT_EQ(hostapp::svg::ScanPlainPathData(c.d, plain), c.plain) << c.d;
        if (!c.plain)
            continue;
        EXPECT_EQ(plain.segments, c.segments) << c.d;
        EXPECT_EQ(plain.closed, c.closed) << c.d;
        std::vector<Subpath> out;
        PathDataError err;
        ASSERT_TRUE(ParsePathData(c.d, out, err)) << c.d;
        ASSERT_EQ(out.size(), 1u) << c.d;
        EXPECT_EQ(out[0].segments.size(), plain.segments) << c.d;
        EXPECT_EQ(out[0].closed, plain.closed) << c.d;
        for (const PathSegment& g : out[0].segments)
            for (VtgPoint p : {g.anchor, g.in, g.out})
                EXPECT_TRUE(std::fabs(p.x) <= plain.bound && std::fabs(p.y) <= plain.bound) << c.d;
    }
    // Numbers of every length across the blocks the text is checked in,
    // the last anchor back on the first.
    std::string curves = "M-12.5,7";
    for (int i = 0; i < 97; ++i)
        curves += " C" + std::to_string(i * 37 % 1000) + "." + std::to_string(i % 7) + ",-" +
                  std::to_string(i) + "\t.5 +" + std::to_string(i * i) + " " +
                  (i + 1 < 97 ? std::to_string(i % 3) + "." + std::to_string(i * 101) + "," +
                                    std::to_string(i * 13)
                              : std::string("-12.5 7"));
    curves += "\nz";
    hostapp::svg::PlainPathData long_;
    ASSERT_TRUE(hostapp::svg::ScanPlainPathData(curves, long_));
    std::vector<Subpath> read;
    PathDataError err;
    ASSERT_TRUE(ParsePathData(curves, read, err)) << err.reason;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(long_.segments, read[0].segments.size());
    EXPECT_EQ(long_.segments, 97u); // the last anchor dropped
    // A subpath longer than a path may be is left to the reader's refusal.
    std::string lines = "M0 0";
    for (int i = 1; i < kVtgMaxSegments; ++i)
        lines += " 1 1";
    hostapp::svg::PlainPathData plain;
    EXPECT_TRUE(hostapp::svg::ScanPlainPathData(lines, plain));
    EXPECT_FALSE(hostapp::svg::ScanPlainPathData(lines + " 2 2", plain));
}

// How numbers are cut from the text: the longest prefix of the number
// grammar (an exponent only with digits), each to the nearest double;
// what is not a number is refused where it stands.
TEST(SvgPathGrammar, NumbersAreReadToTheNearestDouble) {
    struct NumberCase {
        const char* d;
        std::vector<double> values; // x, y of each anchor
        size_t offset = 0;          // where a refused string fails
    };
    const NumberCase cases[] = {
        {"M.5-.5e-3", {0.5, -0.0005}},
        {"M1.5.5", {1.5, 0.5}},
        {"M-.5e-3+.5", {-0.0005, 0.5}},
        {"M1E+2 1e-2", {100, 0.01}},
        {"M1.e5 0", {100000, 0}},
        {"M1-1", {1, -1}},
        {"M.1.2.3.4", {0.1, 0.2, 0.3, 0.4}},
        {"M00012 -0", {12, 0}},
        {"M0 1e0000000000000000000000000009", {0, 1e9}},
        {"M1e-320 0", {1e-320, 0}}, // subnormal, still a number
        {"M999999999.9999999 0", {999999999.9999999, 0}},
        {"M0.0000000000000000000000000000000000001 5", {1e-37, 5}},
        {"M 1 , 2", {1, 2}},
        {"M1e 2", {}, 2}, // "1", then "e 2" is no number
        {"M1e+ 2", {}, 2},
        {"M1 2E3.5", {}, 8},
        {"M.e5 0", {}, 1},
        {"M+-1 0", {}, 1},
        {"M- 1 0", {}, 1},
        {"M1,,2", {}, 3},
        {"Minf 0", {}, 1},
        {"Mnan 0", {}, 1},
        {"M0x10 0", {}, 2},
        {"M1e400 0", {}, 1},  // overflows a double
        {"M1e-400 0", {}, 1}, // underflows it
        {"M1000000000.0000001 0", {}, 1},
    };
    for (const NumberCase& c : cases) {
        std::vector<Subpath> out;
        PathDataError err;
        const bool ok = ParsePathData(c.d, out, err);
        EXPECT_EQ(ok, !c.values.empty()) << c.d << ": " << err.reason;
        if (!ok) {
            EXPECT_EQ(err.offset, c.offset) << c.d << ": " << err.reason;
            continue;
        }
        std::vector<double> got;
        for (const Subpath& sp : out)
            for (const PathSegment& g : sp.segments)
                got.insert(got.end(), {g.anchor.x, g.anchor.y});
        EXPECT_EQ(got, c.values) << c.d;
    }
}

// Every number reads as std::from_chars reads it, bit for bit: short and
// long mantissas, leading and trailing zeros, points anywhere, exponents
// near and past the powers of ten a double holds exactly.
TEST(SvgPathGrammar, NumbersReadAsFromCharsReadsThem) {
    std::mt19937_64 random(7);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
    for (int i = 0; i < 20000; ++i) {
        std::string text = pick(4) == 0 ? "-" : "";
        const int length = 1 + pick(i % 3 == 0 ? 24 : 9);
        const int point = pick(length + 2) - 1; // -1: none
        for (int k = 0; k < length; ++k) {
            if (k == point)
                text += '.';
            text += static_cast<char>('0' + (pick(3) == 0 ? 0 : pick(10)));
        }
        if (pick(3) == 0)
            text += "e" + std::to_string(pick(60) - 30);
        double expected = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
        // At the end of the text, and with more text after it (digits are
        // read eight bytes at a time where there are eight).
        for (const char* rest : {" 0", ",12345678 90123456 7"}) {
            std::vector<Subpath> out;
            PathDataError err;
            const std::string d = "M" + text + rest;
            if (std::fabs(expected) > hostapp::svg::kMaxCoordinate) {
                EXPECT_FALSE(ParsePathData(d, out, err)) << d;
                continue;
            }
            ASSERT_TRUE(ParsePathData(d, out, err)) << d << ": " << err.reason;
            EXPECT_EQ(std::bit_cast<uint64_t>(out[0].segments[0].anchor.x),
                      std::bit_cast<uint64_t>(expected))
                << d;
            EXPECT_EQ(out[0].segments[0].anchor.y, rest[1] == '0' ? 0 : 12345678) << d;
        }
    }
}

// A point is smooth when its handles point in opposite directions to
// within 1e-6 of a turn's sine, at any scale; near that limit, at tiny and
// huge lengths, the answer is the plain formula's.
TEST(SvgPathGrammar, SmoothPointsAreThoseWhoseHandlesLineUp) {
    const auto plain = [](const PathSegment& s) {
        const double ix = s.anchor.x - s.in.x, iy = s.anchor.y - s.in.y;
        const double ox = s.out.x - s.anchor.x, oy = s.out.y - s.anchor.y;
        const double li = std::hypot(ix, iy), lo = std::hypot(ox, oy);
        if (li == 0 || lo == 0)
            return 1;
        const double cross = (ix * oy - iy * ox) / (li * lo);
        return std::fabs(cross) < 1e-6 && ix * ox + iy * oy > 0 ? 0 : 1;
    };
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    const double scales[] = {1e-160, 1e-60, 1e-3, 1, 1e3, 1e60, 1e160};
    const double turns[] = {0, 0.999e-6, 1e-6, 1.001e-6, 1e-3, 3.14159};
    int smooth = 0;
    for (int i = 0; i < 20000; ++i) {
        const double a = unit(random) * 6.283185307179586;
        const double turn = turns[i % 6] * (1 + (unit(random) - 0.5) * 2e-3);
        const double li = scales[random() % 7] * (0.5 + unit(random));
        const double lo = scales[random() % 7] * (0.5 + unit(random));
        const VtgPoint p{unit(random) * 100, unit(random) * 100};
        const PathSegment s{p,
                            {p.x - li * std::cos(a), p.y - li * std::sin(a)},
                            {p.x + lo * std::cos(a + turn), p.y + lo * std::sin(a + turn)},
                            0};
        EXPECT_EQ(hostapp::svg::SmoothCorner(s), plain(s)) << i;
        smooth += plain(s) == 0 ? 1 : 0;
    }
    EXPECT_GT(smooth, 1000);
    EXPECT_LT(smooth, 19000);
}

// A handle within rounding of its anchor is written on it, so the piece is
// written as the line it reads back as (it was a curve that read back as a
// line, and the next save differed).
TEST(SvgPathGrammar, HandlesThatRoundOntoTheirAnchorsMakeLines) {
    const std::vector<PathSegment> g = {{{0, 0}, {0, 0}, {4.9e-324, 1e-7}, 1},
                                        {{10, 0}, {10 - 1e-8, 0}, {10, 0}, 1},
                                        {{10, 5}, {10, 4.9}, {10, 5}, 1}};
    std::string out;
    hostapp::svg::AppendPathData(out, g, false);
    EXPECT_EQ(out, "M0 0 L10 0 C10 0 10 4.9 10 5");
}

TEST(SvgPathGrammar, NumbersHaveAtMostSixDecimals) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {1.0 / 3, "0.333333"},
        {2.0000004, "2"},
        {-0.0000001, "0"},
        {123456.7, "123456.7"},
        {1e6, "1000000"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(hostapp::svg::FormatNumber(v), text) << v;
}

// The shortest form is the text std::to_chars gives, character for
// character: both notations and the choice between them, at every length of
// digits and power of ten, and random values of every magnitude.
TEST(SvgPathGrammar, ShortestNumbersAreTheTextToCharsGives) {
    const auto expected = [](double v) {
        if (v == 0 || !std::isfinite(v))
            return std::string("0");
        char buf[400];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.1,
                                  0.5,
                                  1e5,
                                  1e4,
                                  123456,
                                  1e-4,
                                  1e-5,
                                  1e-7,
                                  1.5e-7,
                                  0.001,
                                  0.0012,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e22,
                                  1e23,
                                  1e100,
                                  1e-100,
                                  1e300,
                                  5e-324,
                                  1.7976931348623157e308,
                                  0x1p53,
                                  0x1p53 - 1,
                                  -0x1p53,
                                  4503599627370496.5,
                                  0.1 + 0.2,
                                  123.45678901234567,
                                  9007199254740991,
                                  1e21,
                                  100,
                                  120,
                                  1200000,
                                  12345678901234567.0,
                                  std::numeric_limits<double>::infinity(),
                                  std::nan("")};
    // Every power of ten, and a few digits at each.
    for (int e = -320; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        for (double m : {1.0, 1.5, 2.25, 9.999, 3.14159265358979, 7.0 / 3})
            values.push_back(m * p), values.push_back(-m * p);
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-5000, 5000);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(coordinate(random));
        values.push_back(std::round(coordinate(random) * 1000) / 1000);
        // Whole numbers, with trailing zeros too.
        values.push_back(std::round(coordinate(random)) * std::pow(10.0, i % 16));
        values.push_back(std::bit_cast<double>(random()));
    }
    for (double v : values) {
        std::string text;
        hostapp::svg::AppendShortest(text, v);
        ASSERT_EQ(text, expected(v)) << std::hexfloat << v;
    }
}

// Numbers with a few decimals are rounded as to_chars rounds the exact value
// (halves that a double holds exactly go to the even digit), with trailing
// zeros dropped, for every count of decimals.
TEST(SvgPathGrammar, FixedNumbersAreRoundedAsToCharsRoundsThem) {
    const auto expected = [](double v, int decimals) {
        static constexpr double kHalf[] = {0.5, 0.05, 0.005, 5e-4, 5e-5, 5e-6, 5e-7};
        if (std::fabs(v) < kHalf[decimals] || !std::isfinite(v))
            v = 0;
        char buf[400];
        std::string t(
            buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr);
        if (decimals > 0) {
            while (t.back() == '0')
                t.pop_back();
            if (t.back() == '.')
                t.pop_back();
        }
        return t == "-0" ? std::string("0") : t;
    };
    std::vector<double> values = {0.0625,
                                  0.125,
                                  2.5,
                                  3.5,
                                  -0.5,
                                  1.0005,
                                  0.0005,
                                  -0.0005,
                                  4.5e-7,
                                  0x1p52,
                                  0x1p52 - 0.5,
                                  1e15 + 0.5,
                                  1e9,
                                  -1e9,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::infinity(),
                                  std::nan("")};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> coordinate(-5000, 5000);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(coordinate(random));
        // Halves and near-halves of every place a double holds exactly.
        const double k = std::ldexp(static_cast<double>(random() % 4096), -(int)(random() % 24));
        values.push_back(k), values.push_back(-k), values.push_back(std::nextafter(k, 0.0));
        values.push_back(std::bit_cast<double>(random()));
    }
    for (int decimals = 0; decimals <= 6; ++decimals)
        for (double v : values) {
            std::string text;
            hostapp::svg::AppendNumber(text, v, decimals);
            ASSERT_EQ(text, expected(v, decimals)) << std::hexfloat << v << " " << decimals;
        }
}

// The shown result of live effects is written to a thousandth: a handle
// that rounds onto its anchor there makes a line, and a closed path's last
// piece ends on the first anchor as written.
TEST(SvgPathGrammar, ThreeDecimalsDecideLinesByTheTextWritten) {
    struct Case {
        std::vector<PathSegment> g;
        bool closed;
        const char* text;
    };
    const Case cases[] = {
        {{{{0, 0}, {0, 0}, {0.0004, -0.0004}, 1}, {{1, 1}, {1.0004, 1}, {1, 1}, 1}},
         false,
         "M0 0 L1 1"},
        {{{{0, 0}, {0, 0}, {0.0006, 0}, 1}, {{1, 1}, {1, 1}, {1, 1}, 1}},
         false,
         "M0 0 C0.001 0 1 1 1 1"},
        {{{{-0.0004, 2.5}, {0, 2.5}, {0, 2.5}, 1}, {{1.23456, 2}, {1.2346, 2}, {1.5, 2}, 1}},
         true,
         "M0 2.5 L1.235 2 C1.5 2 0 2.5 0 2.5 Z"},
        {{{{5, 5}, {5, 5}, {5, 5}, 1}}, true, "M5 5 L5 5 Z"},
    };
    for (const Case& c : cases) {
        std::string out;
        hostapp::svg::AppendPathData(out, c.g, c.closed, 3);
        EXPECT_EQ(out, c.text);
    }
}

// Long path data is handed on while it is written, and the pieces make
// the same text as one go.
TEST(SvgPathGrammar, LongPathDataIsHandedOnInPieces) {
    std::vector<PathSegment> g;
    for (int i = 0; i < 1000; ++i) {
        const double x = i * 1.25, y = (i % 7) * 0.1;
        g.push_back({{x, y}, {x - 0.3, y}, {x + 0.3, y}, 0});
    }
    std::string whole;
    hostapp::svg::AppendPathData(whole, g, true, hostapp::svg::kShortest);
    std::string pieces, out;
    int taken = 0;
    hostapp::svg::PathDataSpill spill;
    spill.at = 4096;
    spill.take = [&](std::string& text) {
        EXPECT_GE(text.size(), spill.at);
        pieces += text;
        text.clear();
        ++taken;
    };
    hostapp::svg::AppendPathData(out, g, true, hostapp::svg::kShortest, &spill);
    pieces += out;
    EXPECT_GT(taken, 3);
    EXPECT_EQ(pieces, whole);
}

TEST(SvgPathGrammar, WritingGivesOneCurvePerPiece) {
    std::vector<PathSegment> g = {{{0, 0}, {0, 0}, {1, 0}, 1}, {{2, 2}, {2, 1}, {3, 3}, 0}};
    std::string open, closed;
    hostapp::svg::AppendPathData(open, g, false);
    hostapp::svg::AppendPathData(closed, g, true);
    EXPECT_EQ(open, "M0 0 C1 0 2 1 2 2");
    EXPECT_EQ(closed, "M0 0 C1 0 2 1 2 2 C3 3 0 0 0 0 Z");
    // Reading the closed form back gives the same two segments.
    std::vector<Subpath> back;
    PathDataError err;
    ASSERT_TRUE(ParsePathData(closed, back, err));
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].segments.size(), 2u);
    EXPECT_TRUE(back[0].closed);
    EXPECT_EQ(back[0].segments[1].out.x, 3);
    EXPECT_EQ(back[0].segments[0].in.x, 0);
}

} // namespace
