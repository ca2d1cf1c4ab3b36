// Live Symbol Path through the host: instances along small paths against
// numbers worked out by hand (positions, turns, scales), the end fittings,
// the fade, a seeded regeneration, degenerate inputs and damaged records as
// tables, the symbol list in the object's dictionary, Apply's rules, a
// symbol edited or deleted in the document, and the library in SVG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/suite_set.hpp"
#include "core/vertigon_plugin.hpp"
#include "host/api/vtg_dictionary_suite.h"
#include "host/doc/art.hpp"
#include "host/doc/symbols.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "live/live_object.hpp"
#include "live/symbolpath/symbolpath_ctrlr.hpp"
#include "live/symbolpath/symbolpath_generator.hpp"
#include "params/live_storage.hpp"
#include "support/document_fixture.hpp"
#include "support/ui_driver.hpp"

namespace {

using hostapp::doc::ArtNode;
using hostapp::doc::DocStore;
using hostapp::doc::SymbolNode;
using vtg::MetaBrushPGParams;

constexpr double kPi = std::numbers::pi;

// One placed instance: its symbol, the matrix from the definition to the
// document and its opacity.
struct Placed {
    std::string symbol;
    VtgMatrix m;
    double opacity;
};

class LiveSymbolPath : public vtgtest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        vtg::SetKindDefaults(vtg::kKindSymbolPath, &record_);
        record_.endAdjust = 0;
    }
    // A symbol whose definition is a w x h rectangle centred on the origin,
    // filled, without stroke.
    SymbolNode* MakeSymbol(const std::string& name, double w, double h) {
        SymbolNode* s = host().docs().newSymbol(*doc_, name);
        ArtNode* r = nullptr;
        EXPECT_EQ(
            hostapp::doc::CreateArt(*doc_, kVtgArtPath, kVtgPlaceInsideOnTop, s->definition, r),
            kNoErr);
        r->s.segments = {vtgtest::Corner(-w / 2, -h / 2), vtgtest::Corner(w / 2, -h / 2),
                         vtgtest::Corner(w / 2, h / 2), vtgtest::Corner(-w / 2, h / 2)};
        r->s.closed = true;
        r->s.style.fill.on = 1;
        r->s.style.fill.color.kind = kVtgColorRGB;
        r->s.style.fill.color.c[0] = 1;
        r->s.style.stroke.on = 0;
        hostapp::doc::Commit(*doc_);
        return s;
    }
    std::vector<SymbolHandle> Abc() {
        return {DocStore::handle(MakeSymbol("A", 10, 10)),
                DocStore::handle(MakeSymbol("B", 20, 10)),
                DocStore::handle(MakeSymbol("C", 30, 10))};
    }
    // An open (or closed) path through `points` with straight pieces.
    ArtNode* Line(const std::vector<VtgPoint>& points, bool closed = false, double stroke = 0) {
        ArtNode* a = nullptr;
        EXPECT_EQ(hostapp::doc::CreateArt(*doc_, kVtgArtPath, kVtgPlaceInsideOnBottom, nullptr, a),
                  kNoErr);
        for (VtgPoint p : points)
            a->s.segments.push_back(vtgtest::Corner(p.x, p.y));
        a->s.closed = closed;
        a->s.style.fill.on = 0;
        a->s.style.stroke.on = stroke > 0 ? 1 : 0;
        a->s.style.stroke.width = stroke;
        a->s.name = "line";
        hostapp::doc::Commit(*doc_);
        return a;
    }
    // Runs the generator on a copy of `path` in a fresh result group and
    // returns the instances in the order they were placed.
    std::vector<Placed> Generate(ArtNode* path, const std::vector<SymbolHandle>& symbols,
                                 ErrorCode expected = kNoErr) {
        ArtNode* result = nullptr;
        ArtNode* g = nullptr;
        EXPECT_EQ(
            hostapp::doc::CreateArt(*doc_, kVtgArtGroup, kVtgPlaceInsideOnBottom, nullptr, result),
            kNoErr);
        EXPECT_EQ(hostapp::doc::CreateArt(*doc_, kVtgArtGroup, kVtgPlaceInsideOnTop, result, g),
                  kNoErr);
        ArtNode* copy = nullptr;
        EXPECT_EQ(hostapp::doc::DuplicateArt(path, kVtgPlaceInsideOnTop, g, copy), kNoErr);
        MetaBrushPGParams work = record_;
        EXPECT_EQ(
            vtg::GenerateSymbolPath(DocStore::handle(result), DocStore::handle(g), work, symbols),
            expected);
        instanceCount_ = work.instanceCount;
        lastResult_ = result;
        std::vector<Placed> out;
        for (ArtNode* child : result->s.children) {
            if (child == g)
                continue;
            std::vector<Placed> one;
            hostapp::doc::Walk(child, false, [&](ArtNode* a) {
                if (a->s.kind == kVtgArtSymbolInstance)
                    one.push_back(
                        {a->s.symbolId, hostapp::doc::InstancePlacement(a), a->s.opacity});
                else if (a->s.kind == kVtgArtPath && a != child)
                    one.push_back({"path", hostapp::doc::kIdentity, a->s.opacity});
                return a == child || a->s.kind == kVtgArtGroup;
            });
            // Each copy is placed above the one before: front-most first.
            std::reverse(one.begin(), one.end());
            out.insert(out.end(), one.begin(), one.end());
        }
        return out;
    }
    MetaBrushPGParams record_{};
    int16_t instanceCount_ = 0;
    ArtNode* lastResult_ = nullptr;
};

std::string Sequence(const std::vector<Placed>& v) {
    std::string s;
    for (const Placed& p : v)
        s += p.symbol;
    return s;
}

// --- positions, turns and scales worked out by hand ----------------------------

// A 200-point line along x with symbols 10, 20 and 30 points wide. Centre
// distances are the mean of neighbouring widths: 15, 25, 20, 15, ...; "均等に"
// makes each 20 (their mean); spacing 0 % gives the 1-point minimum.
// "サイズで" stretches the 195 points the eleven instances cover to 200, the
// instances too; "間隔のみで" only the distances.
TEST_F(LiveSymbolPath, PositionsAlongAStraightLine) {
    const std::vector<SymbolHandle> abc = Abc();
    ArtNode* line = Line({{0, 0}, {200, 0}});
    struct Case {
        const char* what;
        int even, endAdjust;
        double spacing;
        std::vector<double> x; // the first centres
        size_t count;
        double scale;
    };
    const double e = 200.0 / 195.0;
    const Case cases[] = {
        {"widths", 0, 0, 1, {0, 15, 40, 60, 75, 100, 120, 135, 160, 180, 195}, 11, 1},
        {"even", 1, 0, 1, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}, 11, 1},
        {"spacing 0", 0, 0, 0, {0, 1, 2, 3}, 201, 1},
        {"by size", 0, 1, 1, {0, 15 * e, 40 * e, 60 * e}, 11, e},
        {"distances only", 0, 2, 1, {0, 15 * e, 40 * e, 60 * e}, 11, 1},
    };
    for (const Case& c : cases) {
        record_.evenSpacing = c.even;
        record_.endAdjust = static_cast<int16_t>(c.endAdjust);
        record_.spacing = c.spacing;
        const std::vector<Placed> placed = Generate(line, abc);
        ASSERT_EQ(placed.size(), c.count) << c.what;
        EXPECT_EQ(instanceCount_, static_cast<int16_t>(c.count)) << c.what;
        EXPECT_EQ(Sequence(placed).substr(0, 6), "ABCABC") << c.what;
        for (size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_NEAR(placed[i].m.tx, c.x[i], 1e-6) << c.what << " instance " << i;
            EXPECT_NEAR(placed[i].m.ty, 0, 1e-9) << c.what << " instance " << i;
            EXPECT_NEAR(placed[i].m.a, c.scale, 1e-9) << c.what << " instance " << i;
        }
        if (c.endAdjust == 1 || c.endAdjust == 2) {
            EXPECT_NEAR(placed.back().m.tx, 200, 1e-6) << c.what << ": the last on the end";
        }
    }
}

// The turn: along the path (a line going up turns by 90°), fixed at 0, and
// the added angle; sizes and the list inverted.
TEST_F(LiveSymbolPath, TurnsAndSizes) {
    const std::vector<SymbolHandle> abc = Abc();
    ArtNode* up = Line({{50, 0}, {50, 100}});
    struct Case {
        int16_t direction;
        double angle, size;
        int invert;
        double phi;
        const char* order;
    };
    const Case cases[] = {
        {0, 0, 1, 0, kPi / 2, "ABC"},
        {1, 0, 1, 0, 0, "ABC"},
        {0, kPi / 6, 2, 0, kPi / 2 + kPi / 6, "ABC"},
        {1, 0, 1, 1, 0, "CBA"},
        {2, 0, 1, 0, 0, "ABC"}, // the held direction stays 0
    };
    for (const Case& c : cases) {
        record_.directionMode = c.direction;
        record_.angle = c.angle;
        record_.size = c.size;
        record_.jitterInvert[0] = c.invert;
        const std::vector<Placed> placed = Generate(up, abc);
        ASSERT_GE(placed.size(), 3u);
        EXPECT_EQ(Sequence(placed).substr(0, 3), c.order);
        const Placed& first = placed[0];
        EXPECT_NEAR(first.m.a, c.size * std::cos(c.phi), 1e-9) << c.direction;
        EXPECT_NEAR(first.m.b, c.size * std::sin(c.phi), 1e-9) << c.direction;
        EXPECT_NEAR(first.m.tx, 50, 1e-9);
        EXPECT_NEAR(first.m.ty, 0, 1e-9);
        // The second centre lies half the two widths (times the size) up.
        const double w0 = c.invert ? 30 : 10, w1 = 20;
        EXPECT_NEAR(placed[1].m.ty, c.size * (w0 + w1) / 2, 1e-6) << c.direction;
    }
}

// A closed square of 400 points with "均等に" and "サイズで": equal distances
// all round, the gap from the last instance back to the first included.
TEST_F(LiveSymbolPath, ClosedPathFilledEvenly) {
    const std::vector<SymbolHandle> abc = Abc();
    ArtNode* square = Line({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    record_.evenSpacing = 1;
    record_.endAdjust = 1;
    const std::vector<Placed> placed = Generate(square, abc);
    ASSERT_GE(placed.size(), 19u);
    const double d = 400.0 / static_cast<double>(placed.size());
    // Along the perimeter from (0, 0): right, up, left, down.
    auto along = [](double t) -> VtgPoint {
        if (t <= 100)
            return {t, 0};
        if (t <= 200)
            return {100, t - 100};
        if (t <= 300)
            return {300 - t, 100};
        return {0, 400 - t};
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        const VtgPoint want = along(d * static_cast<double>(i));
        EXPECT_NEAR(placed[i].m.tx, want.x, 1e-6) << i;
        EXPECT_NEAR(placed[i].m.ty, want.y, 1e-6) << i;
    }
}

// The fade: "する" multiplies the opacities by 1, 1 - 1/n, ..., 1/n;
// "ステップ:" 4 reaches 0 from the fifth instance on.
TEST_F(LiveSymbolPath, FadeOverInstancesAndSteps) {
    const std::vector<SymbolHandle> abc = Abc();
    ArtNode* line = Line({{0, 0}, {200, 0}});
    record_.evenSpacing = 1;
    record_.fadeMode = 1;
    std::vector<Placed> placed = Generate(line, abc);
    ASSERT_EQ(placed.size(), 11u);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_NEAR(placed[i].opacity, 1 - static_cast<double>(i) / 11, 1e-9) << i;
    record_.fadeMode = 2;
    record_.fadeSteps = 4;
    placed = Generate(line, abc);
    const double want[] = {1, 0.75, 0.5, 0.25, 0, 0, 0};
    for (size_t i = 0; i < std::size(want); ++i)
        EXPECT_NEAR(placed[i].opacity, want[i], 1e-9) << i;
}

// The same seed repeats every variation; another seed changes them.
TEST_F(LiveSymbolPath, SameSeedSameInstances) {
    const std::vector<SymbolHandle> abc = Abc();
    ArtNode* line = Line({{0, 0}, {60, 40}, {200, 0}});
    record_.jitterSize = {0.5, 0};
    record_.jitterRandom[3] = 1;
    record_.jitterAngle = 0.5;
    record_.jitterRandom[7] = 1;
    record_.jitterRandom[0] = 1;
    record_.seed = 12345;
    auto matrices = [&] {
        std::vector<double> v;
        for (const Placed& p : Generate(line, abc))
            for (double d : {p.m.a, p.m.b, p.m.c, p.m.d, p.m.tx, p.m.ty})
                v.push_back(d);
        return v;
    };
    const std::vector<double> first = matrices();
    EXPECT_EQ(matrices(), first);
    record_.seed = 54321;
    EXPECT_NE(matrices(), first);
}

// --- degenerate input and damaged records -------------------------------------

// Every case gives finite instances; the clamped stored values act as their
// clamped selves.
TEST_F(LiveSymbolPath, DegenerateInputsGiveFiniteResults) {
    std::vector<SymbolHandle> abc = Abc();
    SymbolNode* flat = MakeSymbol("flat", 20, 0);
    ArtNode* line = Line({{0, 0}, {200, 0}}, false, 4);
    struct Case {
        const char* what;
        void (*set)(MetaBrushPGParams&);
        bool flatSymbol;
        std::vector<VtgPoint> path;
        size_t count; // 0: any
    };
    const Case cases[] = {
        {"flat symbol sized by stroke",
         [](MetaBrushPGParams& p) { p.sizeByStroke = 1; },
         true,
         {{0, 0}, {200, 0}},
         0},
        {"size 0 with distortion",
         [](MetaBrushPGParams& p) {
             p.size = 0;
             p.expandInstances = 1;
             p.jitterDistortion = {0.5, 0.5};
         },
         false,
         {{0, 0}, {200, 0}},
         0},
        {"zero-length path", [](MetaBrushPGParams&) {}, false, {{5, 5}, {5, 5}}, 1},
        {"one anchor", [](MetaBrushPGParams&) {}, false, {{7, 9}}, 1},
        {"shear of a flat symbol",
         [](MetaBrushPGParams& p) {
             p.jitterShear = {1, 1};
         },
         true,
         {{0, 0}, {200, 0}},
         0},
        {"not a number",
         [](MetaBrushPGParams& p) {
             p.angle = std::numeric_limits<double>::quiet_NaN();
             p.spacing = std::numeric_limits<double>::infinity();
         },
         false,
         {{0, 0}, {200, 0}},
         0},
    };
    for (const Case& c : cases) {
        vtg::SetKindDefaults(vtg::kKindSymbolPath, &record_);
        c.set(record_);
        ArtNode* path = Line(c.path, false, 4);
        const std::vector<SymbolHandle> list =
            c.flatSymbol ? std::vector<SymbolHandle>{DocStore::handle(flat)} : abc;
        const std::vector<Placed> placed = Generate(path, list);
        if (c.count != 0) {
            EXPECT_EQ(placed.size(), c.count) << c.what;
        }
        EXPECT_FALSE(placed.empty()) << c.what;
        bool finite = true;
        hostapp::doc::Walk(lastResult_, false, [&](ArtNode* a) {
            for (double v : {a->s.matrix.a, a->s.matrix.b, a->s.matrix.c, a->s.matrix.d,
                             a->s.matrix.tx, a->s.matrix.ty})
                finite = finite && std::isfinite(v);
            for (const PathSegment& s : a->s.segments)
                for (double v : {s.anchor.x, s.anchor.y, s.in.x, s.in.y, s.out.x, s.out.y})
                    finite = finite && std::isfinite(v);
            return true;
        });
        EXPECT_TRUE(finite) << c.what;
        if (c.flatSymbol && record_.sizeByStroke != 0) {
            EXPECT_NEAR(placed[0].m.a, 1, 1e-9) << "a flat symbol keeps its size";
        }
    }
    (void)line;
}

// Stored periods below 2 act as 2 (the period source would divide by zero
// or by 0 - 1); an empty list makes no instances and succeeds.
TEST_F(LiveSymbolPath, DamagedPeriodAndEmptyList) {
    const std::vector<SymbolHandle> abc = Abc();
    ArtNode* line = Line({{0, 0}, {200, 0}});
    record_.jitterSource[0] = 3;
    record_.jitterSource[3] = 3;
    record_.jitterSize = {0.5, 0};
    record_.periodCount = 2;
    const std::string two = Sequence(Generate(line, abc));
    for (uint32_t stored : {0u, 1u}) {
        record_.periodCount = stored;
        EXPECT_EQ(Sequence(Generate(line, abc)), two) << stored;
    }
    EXPECT_TRUE(Generate(line, {}).empty());
    EXPECT_EQ(instanceCount_, 0);
}

// The path's instance table cannot be had: the generation says so.
TEST_F(LiveSymbolPath, NoRoomForTheInstanceTable) {
    const std::vector<SymbolHandle> abc = Abc();
    ArtNode* line = Line({{0, 0}, {200, 0}});
    host().memory().failName(vtg::kSymbolInstancesBlock);
    EXPECT_TRUE(Generate(line, abc, kOutOfMemoryErr).empty());
    host().memory().clearFaults();
}

// The symbol list in the object's dictionary: stored counts out of range
// and entries whose symbol is gone.
TEST_F(LiveSymbolPath, SymbolListFromDamagedEntries) {
    std::vector<SymbolHandle> many;
    for (int i = 0; i < 18; ++i)
        many.push_back(DocStore::handle(MakeSymbol("s" + std::to_string(i), 10, 10)));
    ArtNode* holder = Line({{0, 0}, {10, 0}});
    const ArtHandle h = DocStore::handle(holder);
    // At most 16 are kept.
    ASSERT_EQ(vtg::StoreSymbolList(h, many), kNoErr);
    std::vector<SymbolHandle> read;
    ASSERT_EQ(vtg::LoadSymbolList(h, read), kNoErr);
    EXPECT_EQ(read.size(), 16u);
    struct Case {
        int32_t count;
        size_t expected;
    };
    for (const Case& c : {Case{17, 16}, Case{-1, 0}, Case{0, 0}, Case{3, 3}, Case{100, 16}}) {
        holder->s.dictionary[vtg::kSymbolCountKey].integer = c.count;
        ASSERT_EQ(vtg::LoadSymbolList(h, read), kNoErr);
        EXPECT_EQ(read.size(), c.expected) << c.count;
    }
    // An entry of a deleted symbol is skipped; the others keep their order.
    holder->s.dictionary[vtg::kSymbolCountKey].integer = 3;
    hostapp::doc::DeleteSymbol(*doc_, hostapp::doc::FindSymbol(*doc_, "s1"));
    ASSERT_EQ(vtg::LoadSymbolList(h, read), kNoErr);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], many[0]);
    EXPECT_EQ(read[1], many[2]);
    // A missing count: no list.
    holder->s.dictionary.erase(vtg::kSymbolCountKey);
    ASSERT_EQ(vtg::LoadSymbolList(h, read), kNoErr);
    EXPECT_TRUE(read.empty());
}

// --- Apply, symbol changes and files ----------------------------------------------

class SymbolPathObjects : public LiveSymbolPath {
protected:
    ArtNode* ApplyTo(ArtNode* source, const std::vector<std::string>& symbols) {
        std::string reason;
        EXPECT_TRUE(hostapp::doc::SelectSymbols(*doc_, symbols, reason)) << reason;
        Select({source});
        EXPECT_EQ(vtg::MakeSymbolPathObjects(record_), kNoErr);
        EXPECT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
        hostapp::doc::Commit(*doc_);
        return TopLevel().at(0);
    }
    // The fill colours of the paths in an object's result, in order.
    static std::string Fills(const ArtNode* live) {
        std::string s;
        hostapp::doc::Walk(live->s.plugin.result, false, [&](ArtNode* a) {
            if (a->s.kind == kVtgArtPath && a->s.style.fill.on != 0)
                s += std::to_string(a->s.style.fill.color.c[1]) + " ";
            return true;
        });
        return s;
    }
};

// Without a symbol selected Apply says so and makes nothing; with one it
// makes an object that keeps the list.
TEST_F(SymbolPathObjects, ApplyNeedsASelectedSymbol) {
    Abc();
    ArtNode* line = Line({{0, 0}, {200, 0}});
    const std::size_t alerts = host().user().errorAlerts();
    ArtNode* same = ApplyTo(line, {});
    EXPECT_EQ(same, line);
    EXPECT_EQ(host().user().errorAlerts(), alerts + 1);
    EXPECT_EQ(host().user().lastAlert().value_or(""), vtg::kNoSymbolMessage);
    ArtNode* live = ApplyTo(line, {"C", "A"});
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    EXPECT_EQ(live->s.dictionary.at(vtg::kSymbolCountKey).integer, 2);
    // Library order: A before C.
    EXPECT_EQ(live->s.dictionary.at(vtg::SymbolEntryKey(0)).text, "A");
    EXPECT_EQ(live->s.dictionary.at(vtg::SymbolEntryKey(1)).text, "C");
}

// Point text in the selection with a Symbol Path object: nothing is asked,
// released or made (the object keeps its data and list). Another object
// selected: "no" leaves it, "yes" replaces it with the new list.
TEST_F(SymbolPathObjects, ReplacingObjects) {
    Abc();
    ArtNode* live = ApplyTo(Line({{0, 0}, {200, 0}}), {"A"});
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    ArtNode* text = nullptr;
    ASSERT_EQ(
        hostapp::doc::CreateArt(*doc_, kVtgArtPointText, kVtgPlaceInsideOnBottom, nullptr, text),
        kNoErr);
    const std::string before = hostapp::svg::WriteSvgText(*doc_);
    std::string reason;
    ASSERT_TRUE(hostapp::doc::SelectSymbols(*doc_, {"B"}, reason));
    Select({live, text});
    const std::size_t asked = host().user().alerts().size();
    EXPECT_EQ(vtg::MakeSymbolPathObjects(record_), kNoErr);
    EXPECT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(host().user().alerts().size(), asked);
    EXPECT_EQ(hostapp::svg::WriteSvgText(*doc_), before);

    Select({live});
    host().user().queue({hostapp::Answer::Kind::No, "", false});
    EXPECT_EQ(vtg::MakeSymbolPathObjects(record_), kNoErr);
    EXPECT_EQ(host().user().lastAlert().value_or(""), vtg::kReplaceSymbolsQuestion);
    EXPECT_EQ(hostapp::svg::WriteSvgText(*doc_), before);

    host().user().queue({hostapp::Answer::Kind::Yes, "", false});
    EXPECT_EQ(vtg::MakeSymbolPathObjects(record_), kNoErr);
    EXPECT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    ArtNode* now = TopLevel().at(0);
    ASSERT_NE(now, live);
    ASSERT_EQ(now->s.kind, kVtgArtPlugin);
    EXPECT_EQ(now->s.dictionary.at(vtg::SymbolEntryKey(0)).text, "B");
}

// Editing a symbol's definition rebuilds the objects that use it (their
// expanded copies take the new paint); a deleted symbol drops out of the
// object's list, which then makes no instances.
TEST_F(SymbolPathObjects, EditedAndDeletedSymbols) {
    Abc();
    record_.expandInstances = 1;
    ArtNode* live = ApplyTo(Line({{0, 0}, {200, 0}}), {"B"});
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    const std::string red = Fills(live);
    ASSERT_FALSE(red.empty());
    VtgColor green{};
    green.kind = kVtgColorRGB;
    green.c[1] = 1;
    hostapp::doc::FillSymbol(*hostapp::doc::FindSymbol(*doc_, "B"), green);
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    const std::string after = Fills(live);
    EXPECT_NE(after, red);
    EXPECT_NE(after.find("1.000000"), std::string::npos);
    // A symbol the object does not use leaves it as it is.
    const std::string saved = hostapp::svg::WriteSvgText(*doc_);
    hostapp::doc::FillSymbol(*hostapp::doc::FindSymbol(*doc_, "A"), green);
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(Fills(live), after);

    hostapp::doc::DeleteSymbol(*doc_, hostapp::doc::FindSymbol(*doc_, "B"));
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_TRUE(Fills(live).empty());
    EXPECT_TRUE(hostapp::FailedRegenerations(host(), *doc_).empty());
    (void)saved;
}

// A deleted symbol leaves the list of every object that used it, so a
// symbol made later under its name does not come back into the list.
TEST_F(SymbolPathObjects, ADeletedSymbolLeavesTheListForGood) {
    Abc();
    ArtNode* live = ApplyTo(Line({{0, 0}, {200, 0}}), {"A", "B", "C"});
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    hostapp::doc::DeleteSymbol(*doc_, hostapp::doc::FindSymbol(*doc_, "B"));
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    const auto& d = live->s.dictionary;
    EXPECT_EQ(d.at(vtg::kSymbolCountKey).integer, 2);
    EXPECT_EQ(d.at(vtg::SymbolEntryKey(0)).text, "A");
    EXPECT_EQ(d.at(vtg::SymbolEntryKey(1)).text, "C");
    EXPECT_EQ(d.count(vtg::SymbolEntryKey(2)), 0u);

    MakeSymbol("B", 20, 10);
    ASSERT_EQ(hostapp::UpdateAllPluginArt(host(), *doc_), kNoErr);
    std::vector<SymbolHandle> read;
    ASSERT_EQ(vtg::LoadSymbolList(DocStore::handle(live), read), kNoErr);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1], DocStore::handle(hostapp::doc::FindSymbol(*doc_, "C")));
}

// The library in SVG: an editor's <symbol> in <defs> and <use> instances
// read into the library; saved as <symbol> and <use href>; reopened and
// saved again to the same bytes; a Symbol Path object regenerates to them.
TEST_F(SymbolPathObjects, SymbolsInFiles) {
    const std::string text =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "viewBox=\"0 0 400 200\"><defs id=\"defs1\"><symbol id=\"dot\"><circle r=\"5\" "
        "fill=\"red\"/></symbol></defs><g id=\"layer1\"><use xlink:href=\"#dot\" x=\"10\" "
        "transform=\"translate(100 50)\"/><path id=\"p\" d=\"M 20 100 L 380 100\" "
        "stroke=\"black\"/></g></svg>";
    hostapp::doc::Document* d = nullptr;
    hostapp::svg::SvgError error;
    ASSERT_TRUE(hostapp::svg::ReadSvgText(host().docs(), text, "in.svg", d, error))
        << error.message;
    doc_ = d;
    host().notify(kNotifyDocumentOpened, nullptr);
    ASSERT_EQ(d->symbols.size(), 1u);
    EXPECT_EQ(d->symbols[0]->name, "dot");
    // The instance shows the circle at (110, 150) of the page, y up.
    ArtNode* use = nullptr;
    hostapp::doc::Walk(d->layers[0]->group, false, [&](ArtNode* a) {
        if (a->s.kind == kVtgArtSymbolInstance)
            use = a;
        return true;
    });
    ASSERT_NE(use, nullptr);
    VtgRect box{};
    ASSERT_TRUE(hostapp::doc::Bounds(use, hostapp::doc::kIdentity, kVtgBoundsGeometry, box));
    EXPECT_NEAR((box.left + box.right) / 2, 110, 1e-6);
    EXPECT_NEAR((box.top + box.bottom) / 2, 150, 1e-6);

    ArtNode* path = nullptr;
    hostapp::doc::Walk(d->layers[0]->group, false, [&](ArtNode* a) {
        if (a->s.name == "p")
            path = a;
        return true;
    });
    ASSERT_NE(path, nullptr);
    ApplyTo(path, {"dot"});
    const std::string saved = hostapp::svg::WriteSvgText(*d);
    EXPECT_NE(saved.find("<symbol id=\"dot\">"), std::string::npos);
    EXPECT_NE(saved.find("<use href=\"#dot\""), std::string::npos);
    EXPECT_EQ(saved.find("<symbol id=\"dot\">"), saved.rfind("<symbol id=\"dot\">"));

    hostapp::doc::Document* again = nullptr;
    ASSERT_TRUE(hostapp::svg::ReadSvgText(host().docs(), saved, "saved.svg", again, error))
        << error.message;
    ASSERT_EQ(hostapp::UpdateAllPluginArt(host(), *again), kNoErr);
    EXPECT_EQ(hostapp::svg::WriteSvgText(*again), saved);
}

// The panel as a user drives it: the rules that enable controls, the
// toggles and choices stored in the record, counts held within range.
TEST_F(SymbolPathObjects, PanelRules) {
    Select({Line({{0, 0}, {200, 0}})});
    ASSERT_EQ(host().chooseMenu("VERTiGON6_08"), kNoErr);
    auto* plugin = static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin());
    ASSERT_NE(plugin->liveController(), nullptr);
    ASSERT_EQ(plugin->liveController()->kind(), vtg::kKindSymbolPath);
    vtgtest::UiDriver ui(&host().user());
    ui.address(plugin->liveController()->view()->window());
    auto& p =
        *static_cast<MetaBrushPGParams*>(vtg::gGlobals->liveObjectParams[vtg::kKindSymbolPath]);
    auto enabled = [&](int id) { return platform::IsEnabled(ui.control(id)); };
    // Fixed boxes: random of the distortion rows, "+ -" of the symbol row.
    for (int id : {1120, 1121, 1123}) {
        EXPECT_TRUE(platform::IsChecked(ui.control(id))) << id;
        EXPECT_FALSE(enabled(id)) << id;
    }
    // Without expansion the distortion and colour controls are off.
    ASSERT_EQ(p.expandInstances, 0);
    for (int id : {1147, 1157, 1158, 1226, 1250, 1222, 1107, 1108, 1148})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(enabled(1155)); // reference width needs sizeByStroke
    EXPECT_FALSE(enabled(1159)); // steps need fade 2
    p.scaleStrokes = 0;
    EXPECT_EQ(ui.click(1150), "");
    EXPECT_EQ(p.expandInstances, 1);
    EXPECT_EQ(p.scaleStrokes, 1) << "expanding checks 線幅も";
    EXPECT_TRUE(vtg::PatternWarningArmed());
    for (int id : {1147, 1157, 1158, 1226, 1222, 1107, 1108, 1148})
        EXPECT_TRUE(enabled(id)) << id;
    // The CMYK sliders show; they work only with 塗り or 線色.
    EXPECT_TRUE(platform::IsShown(ui.control(1175)));
    EXPECT_FALSE(platform::IsShown(ui.control(1179)));
    EXPECT_FALSE(enabled(1175));
    EXPECT_EQ(ui.click(1107), "");
    EXPECT_TRUE(enabled(1175));
    EXPECT_EQ(ui.choose(1148, 1), "");
    EXPECT_EQ(p.colourModel, 1);
    EXPECT_TRUE(platform::IsShown(ui.control(1179)));
    EXPECT_FALSE(platform::IsShown(ui.control(1175)));
    // Buttons and radio buttons.
    EXPECT_EQ(ui.click(1100), "");
    EXPECT_EQ(p.directionMode, 2);
    EXPECT_EQ(ui.click(1105), "");
    EXPECT_EQ(p.stackingMode, 3);
    EXPECT_EQ(ui.click(1268), "");
    EXPECT_EQ(p.fadeMode, 2);
    EXPECT_TRUE(enabled(1159));
    EXPECT_FALSE(enabled(1265)); // row 4's source needs separate sizes
    EXPECT_EQ(ui.click(1101), "");
    EXPECT_EQ(p.separateSizes, 1);
    EXPECT_TRUE(ui.expect(1101, "サイズH(%):"));
    EXPECT_EQ(ui.click(1265), "");
    EXPECT_EQ(p.jitterSource[4], 3);
    // 反転 of the symbol row only without its random box.
    EXPECT_EQ(ui.click(1112), "");
    EXPECT_EQ(p.jitterRandom[0], 1);
    EXPECT_FALSE(enabled(1134));
    // Counts within their ranges; percentages stored as fractions.
    EXPECT_EQ(ui.text(1154, "1"), "");
    EXPECT_EQ(p.periodCount, 2u);
    EXPECT_EQ(ui.text(1159, "40000"), "");
    EXPECT_EQ(p.fadeSteps, 32767);
    EXPECT_EQ(ui.text(1170, "150"), "");
    EXPECT_NEAR(p.spacing, 1.5, 1e-12);
    EXPECT_EQ(ui.text(1163, "45"), "");
    EXPECT_NEAR(p.jitterAngle, kPi / 4, 1e-12);
}

// The seed an object gets: the panel's while "ランダムを再現" holds, a fresh
// one per object for "乱数列変更".
TEST_F(SymbolPathObjects, SeedsOfObjects) {
    Abc();
    ArtNode* a = ApplyTo(Line({{0, 0}, {200, 0}}), {"A"});
    ApplyTo(Line({{0, 50}, {200, 50}}), {"A"});
    ArtNode* b = nullptr;
    for (ArtNode* art : TopLevel())
        if (art != a && art->s.kind == kVtgArtPlugin)
            b = art;
    ASSERT_NE(b, nullptr);
    auto seedOf = [&](ArtNode* art) {
        MetaBrushPGParams r{};
        vtg::SetCurrentKind(vtg::kKindSymbolPath);
        EXPECT_EQ(vtg::LoadParamBlock(DocStore::handle(art), &r), kNoErr);
        return r.seed;
    };
    record_.seed = 777;
    record_.reproduceRandom = 1;
    Select({a, b});
    ASSERT_EQ(vtg::UpdateSelectedLiveObjectsOf(vtg::kKindSymbolPath, &record_, 8), kNoErr);
    EXPECT_EQ(seedOf(a), 777);
    EXPECT_EQ(seedOf(b), 777);
    record_.reproduceRandom = 0;
    ASSERT_EQ(vtg::UpdateSelectedLiveObjectsOf(vtg::kKindSymbolPath, &record_, 8), kNoErr);
    EXPECT_NE(seedOf(a), seedOf(b));
    EXPECT_GE(seedOf(a), 0);
    EXPECT_GE(seedOf(b), 0);
}

} // namespace
