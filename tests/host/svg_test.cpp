// SVG documents: coordinates and transforms, round trips of the fixtures and
// of the host's own data, and bad input.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/doc/art.hpp"
#include "host/doc/symbols.hpp"
#include "host/svg/svg.hpp"
#include "platform/file_write.hpp"
#include "support/svg_text.hpp"

namespace {

using hostapp::doc::ArtNode;
using hostapp::doc::DocStore;
using hostapp::doc::Document;
using hostapp::svg::ReadSvgText;
using hostapp::svg::SvgError;
using hostapp::svg::WriteSvgText;

using vtgtest::Find;
using vtgtest::Read;
using vtgtest::Slurp;
using vtgtest::SourceDir;
using vtgtest::Svg;

TEST(Svg, CoordinatesFlipWithTheViewBoxAndTransformsNest) {
    struct Case {
        const char* root;
        const char* body;
        VtgPoint first; // document point of the path's first anchor
    };
    const Case cases[] = {
        {"viewBox=\"0 0 100 50\"", "<path id=\"p\" d=\"M10 5\"/>", {10, 45}},
        {"viewBox=\"-20 10 100 50\"", "<path id=\"p\" d=\"M10 15\"/>", {30, 45}},
        {"width=\"100\" height=\"50\"", "<path id=\"p\" d=\"M0 0\"/>", {0, 50}},
        {"width=\"1in\" height=\"2in\"", "<path id=\"p\" d=\"M0 0\"/>", {0, 192}},
        {"viewBox=\"0 0 100 50\"",
         "<g transform=\"translate(10 20)\"><path id=\"p\" d=\"M1 1\"/></g>",
         {11, 29}},
        {"viewBox=\"0 0 100 50\"",
         "<g transform=\"translate(10) scale(2)\"><path id=\"p\" d=\"M1 1\"/></g>",
         {12, 48}},
        {"viewBox=\"0 0 100 50\"",
         "<g transform=\"scale(2) translate(10)\"><path id=\"p\" d=\"M1 1\"/></g>",
         {22, 48}},
        {"viewBox=\"0 0 100 50\"",
         "<g transform=\"rotate(90)\"><g transform=\"translate(5,0)\"><path id=\"p\" d=\"M0 "
         "0\"/></g></g>",
         {0, 45}},
        {"viewBox=\"0 0 100 50\"",
         "<path id=\"p\" transform=\"rotate(180 10 10)\" d=\"M0 0\"/>",
         {20, 30}},
        {"viewBox=\"0 0 100 50\"",
         "<path id=\"p\" transform=\"matrix(1 0 0 1 3 4) skewX(45)\" d=\"M0 10\"/>",
         {13, 36}},
        {"viewBox=\"0 0 100 50\"",
         "<path id=\"p\" transform=\"skewY(45)\" d=\"M10 0\"/>",
         {10, 40}},
    };
    for (const Case& c : cases) {
        DocStore store;
        Document* d = Read(store, Svg(c.body, c.root));
        ASSERT_NE(d, nullptr) << c.body;
        ArtNode* p = Find(*d, "p");
        ASSERT_NE(p, nullptr) << c.body;
        ASSERT_FALSE(p->s.segments.empty());
        EXPECT_NEAR(p->s.segments[0].anchor.x, c.first.x, 1e-9) << c.root << c.body;
        EXPECT_NEAR(p->s.segments[0].anchor.y, c.first.y, 1e-9) << c.root << c.body;
    }
}

TEST(Svg, ShapesStylesAndKinds) {
    DocStore store;
    Document* d =
        Read(store, Svg("<g fill=\"red\" stroke-width=\"3\" style=\"stroke:#00f\">"
                        "<rect id=\"r\" x=\"1\" y=\"2\" width=\"10\" height=\"5\" rx=\"2\"/>"
                        "<circle id=\"c\" cx=\"50\" cy=\"25\" r=\"10\" "
                        "style=\"fill:none;stroke-linecap:round\"/>"
                        "<path id=\"holes\" d=\"M0 0H10V10H0Z M2 2V8H8V2Z\" fill-rule=\"evenodd\" "
                        "stroke-dasharray=\"1 2 3\"/>"
                        "</g>"
                        "<text id=\"t\" x=\"1\" y=\"2\">Hi</text><image id=\"i\" width=\"4\" "
                        "height=\"4\" href=\"a.png\"/>"
                        "<use id=\"u\" href=\"#sym\"/><desc id=\"keep\">text</desc>"));
    ASSERT_NE(d, nullptr);
    ArtNode* r = Find(*d, "r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->s.kind, kVtgArtPath);
    EXPECT_EQ(r->s.segments.size(), 8u); // four corners of two anchors each
    EXPECT_TRUE(r->s.closed);
    EXPECT_EQ(r->s.style.fill.on, 1);
    EXPECT_EQ(r->s.style.fill.color.c[0], 1);
    EXPECT_EQ(r->s.style.stroke.color.c[2], 1);
    EXPECT_EQ(r->s.style.stroke.width, 3);
    ArtNode* c = Find(*d, "c");
    EXPECT_EQ(c->s.style.fill.on, 0);
    EXPECT_EQ(c->s.style.stroke.cap, kVtgCapRound);
    EXPECT_EQ(c->s.segments.size(), 4u);
    EXPECT_EQ(c->s.segments[0].corner, 0); // smooth
    ArtNode* h = Find(*d, "holes");
    EXPECT_EQ(h->s.kind, kVtgArtCompoundPath);
    ASSERT_EQ(h->s.children.size(), 2u);
    EXPECT_EQ(h->s.style.fill.evenOdd, 1);
    EXPECT_EQ(h->s.style.stroke.dashCount, 6); // an odd list repeats
    EXPECT_EQ(Find(*d, "t")->s.kind, kVtgArtTextFrame);
    EXPECT_EQ(Find(*d, "i")->s.kind, kVtgArtPlaced);
    EXPECT_EQ(Find(*d, "u")->s.kind, kVtgArtSymbolInstance);
    EXPECT_EQ(Find(*d, "u")->s.symbolId, "sym");
    // A top-level description is no art: it stays outside the layer.
    EXPECT_EQ(Find(*d, "keep"), nullptr);
    EXPECT_NE(WriteSvgText(*d).find("<desc id=\"keep\">text</desc>"), std::string::npos);
    // Front-most first: the last art element of the file is the first child.
    EXPECT_EQ(d->layers[0]->group->s.children.front()->s.name, "u");
}

// A symbol's parts keep their stacking: front-most first in the library, as
// in a layer, and written back in the file's order on every save.
TEST(Svg, SymbolPartsKeepTheirOrder) {
    DocStore store;
    const std::string text =
        Svg("<defs><symbol id=\"s\"><path id=\"back\" d=\"M0 0L1 1\"/>"
            "<path id=\"middle\" d=\"M0 0L2 2\"/><path id=\"front\" d=\"M0 0L3 3\"/>"
            "</symbol></defs><use id=\"u\" href=\"#s\"/>");
    Document* d = Read(store, text);
    ASSERT_NE(d, nullptr);
    const hostapp::doc::SymbolNode* s = hostapp::doc::FindSymbol(*d, "s");
    ASSERT_NE(s, nullptr);
    std::vector<std::string> names;
    for (const ArtNode* a : s->definition->s.children)
        names.push_back(a->s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"front", "middle", "back"}));
    const std::string first = WriteSvgText(*d);
    EXPECT_LT(first.find("id=\"back\""), first.find("id=\"front\""));
    Document* again = Read(store, first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(WriteSvgText(*again), first);
}

// What stands around the root element comes back in its order: the
// document type, a style sheet's processing instruction, comments (the
// editor's "Created with" line) and what follows the root. A document type
// with declarations of its own is left out.
TEST(Svg, WhatStandsAroundTheRootComesBack) {
    const std::string prolog = "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                               "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
                               "<?xml-stylesheet type=\"text/css\" href=\"a.css\"?>\n"
                               "<!-- Created with Inkscape (http://www.inkscape.org/) -->\n";
    DocStore store;
    Document* d =
        Read(store, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n" + prolog +
                        Svg("<rect id=\"r\" width=\"9\" height=\"9\"/>") + "\n<!-- the end -->\n");
    ASSERT_NE(d, nullptr);
    const std::string saved = WriteSvgText(*d);
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog + "<svg ", 0), 0u)
        << saved;
    EXPECT_NE(saved.find("</svg>\n<!-- the end -->\n"), std::string::npos) << saved;
    Document* back = Read(store, saved);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WriteSvgText(*back), saved);

    Document* declared = Read(store, "<!DOCTYPE svg [<!ENTITY e \"x\">]>\n" +
                                         Svg("<rect width=\"9\" height=\"9\"/>"));
    ASSERT_NE(declared, nullptr);
    EXPECT_EQ(WriteSvgText(*declared).find("DOCTYPE"), std::string::npos);
}

// A path the file gives no paint (nor do its ancestors) is written without
// one while its paint is the default, so that a <use> of it can still paint
// it (the editor's clones with unset fill); paint a feature sets, or one a
// group handed down, is written.
TEST(Svg, UnsetPaintStaysUnset) {
    DocStore store;
    Document* d = Read(store, Svg("<path id=\"bare\" d=\"M0 0 L9 9\"/>"
                                  "<g fill=\"red\"><path id=\"given\" d=\"M0 0 L9 9\"/></g>"
                                  "<use href=\"#bare\" fill=\"yellow\"/>"));
    ASSERT_NE(d, nullptr);
    const auto tagOf = [](const std::string& text, const std::string& id) {
        const size_t at = text.find("id=\"" + id + "\"");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('>', at) - at);
    };
    hostapp::doc::TransformArt(Find(*d, "bare"), {1, 0, 0, 1, 2, 0}, 1, kVtgTransformAll);
    const std::string moved = WriteSvgText(*d);
    EXPECT_EQ(tagOf(moved, "bare").find("fill"), std::string::npos) << moved;
    EXPECT_EQ(tagOf(moved, "bare").find("stroke"), std::string::npos) << moved;
    EXPECT_NE(tagOf(moved, "given").find("fill=\"#ff0000\""), std::string::npos) << moved;
    Document* back = Read(store, moved);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WriteSvgText(*back), moved);

    ArtNode* bare = Find(*d, "bare");
    bare->s.style.fill.color.c[0] = 1;
    bare->s.style.stroke.on = 1;
    bare->s.style.stroke.color = bare->s.style.fill.color;
    const std::string painted = WriteSvgText(*d);
    EXPECT_NE(tagOf(painted, "bare").find("fill=\"#ff0000\""), std::string::npos) << painted;
    EXPECT_NE(tagOf(painted, "bare").find("stroke=\"#ff0000\""), std::string::npos) << painted;
}

// An element kept with its attributes (use, image, text) carries its
// opacity once: as the art's, however the file gave it.
TEST(Svg, OpacityIsWrittenOnce) {
    DocStore store;
    Document* d = Read(store, Svg("<path id=\"p\" d=\"M0 0 L9 9\"/>"
                                  "<use id=\"a\" href=\"#p\" opacity=\"0.85000\"/>"
                                  "<use id=\"b\" href=\"#p\" style=\"opacity:0.4\"/>"
                                  "<text id=\"c\" opacity=\"0.5\" x=\"1\" y=\"9\">t</text>"));
    ASSERT_NE(d, nullptr);
    const std::string saved = WriteSvgText(*d);
    for (const char* id : {"a", "b", "c"}) {
        const size_t at = saved.find("id=\"" + std::string(id) + "\"");
        ASSERT_NE(at, std::string::npos) << id;
        const std::string tag = saved.substr(at, saved.find('>', at) - at);
        EXPECT_EQ(tag.find(" opacity="), tag.rfind(" opacity=")) << tag;
    }
    Document* back = Read(store, saved);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Find(*back, "a")->s.opacity, 0.85);
    EXPECT_EQ(WriteSvgText(*back), saved);
}

// The art of a symbol that nothing changed is written as the file had it,
// under a turned group too, rather than made again with rounding noise.
TEST(Svg, SymbolArtComesBackAsWritten) {
    DocStore store;
    const std::string rect = "<rect x=\"5\" y=\"2\" width=\"10\" height=\"16\" rx=\"4\"";
    Document* d = Read(store, Svg("<defs><symbol id=\"leaf\" viewBox=\"0 0 20 20\">"
                                  "<g transform=\"rotate(30 10 10)\">" +
                                  rect + " fill=\"green\"/></g></symbol></defs>"));
    ASSERT_NE(d, nullptr);
    const std::string first = WriteSvgText(*d);
    EXPECT_NE(first.find(rect), std::string::npos) << first;
    Document* again = Read(store, first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(WriteSvgText(*again), first);
}

// A path with holes under turned and skewed groups keeps its data as the
// file wrote it, save after save, instead of gathering rounding noise.
TEST(Svg, PathsWithHolesComeBackAsWritten) {
    DocStore store;
    const std::string d = "M0 0 h10 v10 h-10 z M2 2 h3 v3 h-3 z";
    Document* doc = Read(store, Svg("<g transform=\"translate(8 10) rotate(30)\">"
                                    "<g transform=\"scale(2, 0.5) skewX(10)\">"
                                    "<path id=\"holes\" d=\"" +
                                    d + "\"/></g></g>"));
    ASSERT_NE(doc, nullptr);
    const std::string first = WriteSvgText(*doc);
    EXPECT_NE(first.find("d=\"" + d + "\""), std::string::npos) << first;
    Document* again = Read(store, first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(WriteSvgText(*again), first);
}

// Path data is kept as written without a copy of its own: a file that is
// mostly path data stays in memory for it, while one that is mostly other
// text (here a long description) gives the kept attributes a text of their
// own. Either way they are written back as read, long after reading.
TEST(Svg, KeptPathDataHoldsOnlyWhatItNeeds) {
    const std::string paths = "<path id=\"a\" d=\"M1.000 2.000 L30.500 4.250 L7 48 Z\"/>"
                              "<path id=\"b\" d=\"M5 5 C10,10 20,&#x31;0 30 5\" "
                              "transform=\"translate(1 2)\"/>";
    std::string longer = "M0 0";
    for (int i = 1; i <= 60; ++i)
        longer += " L" + std::to_string(i) + " " + std::to_string(i % 7);
    const std::string all = paths + "<path id=\"c\" d=\"" + longer + "\"/>";
    for (const bool mostlyPaths : {true, false}) {
        const std::string text =
            Svg((mostlyPaths ? "" : "<desc>" + std::string(4000, 'x') + "</desc>") + all);
        DocStore store;
        Document* doc = Read(store, text);
        ASSERT_NE(doc, nullptr);
        ArtNode *a = Find(*doc, "a"), *b = Find(*doc, "b");
        ASSERT_TRUE(a != nullptr && b != nullptr && a->s.source && b->s.source);
        EXPECT_EQ(a->s.source->text, b->s.source->text) << mostlyPaths; // one text for both
        const auto* held = static_cast<const std::string*>(a->s.source->text.get());
        if (mostlyPaths)
            EXPECT_GT(held->size(), text.size()) << "the file itself, with its end mark";
        else
            EXPECT_LT(held->size(), 1000u) << "only the kept values";
        const std::string written = WriteSvgText(*doc);
        EXPECT_NE(written.find("d=\"M1.000 2.000 L30.500 4.250 L7 48 Z\""), std::string::npos)
            << written;
        EXPECT_NE(written.find("d=\"M5 5 C10,10 20,10 30 5\" transform=\"translate(1 2)\""),
                  std::string::npos)
            << written;
        EXPECT_NE(written.find("d=\"" + longer + "\""), std::string::npos) << written;
    }
}

TEST(Svg, FixturesRoundTripByteForByte) {
    const std::string dir = SourceDir() + "/tests/fixtures";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".svg")
            continue;
        ++seen;
        DocStore store;
        Document* d = nullptr;
        SvgError err;
        ASSERT_TRUE(hostapp::svg::ReadSvgFile(store, entry.path().string(), d, err)) << err.message;
        const std::string first = WriteSvgText(*d);
        Document* again = Read(store, first);
        ASSERT_NE(again, nullptr) << entry.path();
        const std::string second = WriteSvgText(*again);
        EXPECT_EQ(first, second) << entry.path();
    }
    EXPECT_GE(seen, 4);
}

// CSS properties of a style attribute that are no plain attribute names, or
// that the element or the reader uses already, stay in a style attribute;
// the root's style properties go to the art. The saved file reads back and
// saves the same again.
TEST(Svg, StyleDeclarationsSaveAsValidXml) {
    struct Case {
        std::string body, root, written;
    };
    const Case cases[] = {
        {"<path d=\"M0 0L1 1\" style=\"-x-stroke:none;fill:red\"/>", "",
         "style=\"-x-stroke: none\""},
        {"<path d=\"M0 0L1 1\" style=\"\xC3\xBF stroke: none\"/>", "",
         "style=\"\xC3\xBF stroke: none\""},
        {"<path d=\"M0 0L1 1\" style=\"d: x; --v: 1; mask: none\"/>", "",
         "mask=\"none\" style=\"d: x; --v: 1\""},
        {"<g kind=\"a\" style=\"kind: b; c: 1; c: 2\"><path d=\"M0 0L1 1\"/></g>", "",
         "kind=\"a\" c=\"1\" style=\"kind: b; c: 2\""},
        {"<path d=\"M0 0L1 1\"/>", " style=\"foo: 1\"", "style=\"foo: 1\" viewBox"},
        // The root's style goes to the art alone, which may override it.
        {"<path d=\"M0 0L1 1\" stroke=\"red\" stroke-width=\"1\" stroke-linecap=\"butt\"/>",
         " stroke-width=\"3\" style=\"stroke-linecap: round; foo: bar\"",
         "height=\"50\" style=\"foo: bar\" viewBox"},
    };
    for (const Case& c : cases) {
        DocStore store;
        Document* d = Read(store, Svg(c.body, "viewBox=\"0 0 100 50\"" + c.root));
        ASSERT_NE(d, nullptr) << c.body;
        const std::string first = WriteSvgText(*d);
        EXPECT_NE(first.find(c.written), std::string::npos) << first;
        Document* again = Read(store, first);
        ASSERT_NE(again, nullptr) << first;
        EXPECT_EQ(WriteSvgText(*again), first);
    }
}

TEST(Svg, HostDataReopensExactly) {
    DocStore store;
    Document* d = store.newDocument(300, 200);
    d->rulerUnits = kVtgUnitMillimeters;
    d->colorModel = kVtgColorModelCMYK;
    ArtNode* p = nullptr;
    ASSERT_EQ(hostapp::doc::CreateArt(*d, kVtgArtPath, kVtgPlaceAboveAll, nullptr, p), kNoErr);
    p->s.name = "p";
    p->s.segments = {{{1.25, 2.5}, {0.5, 2}, {2, 3}, 0},
                     {{10, 10}, {9, 9}, {11, 12}, 1},
                     {{20, 5}, {19, 5}, {21, 5}, 1}};
    p->s.attributes = kVtgArtLocked | kVtgArtGuide | kVtgArtHidden;
    p->s.opacity = 0.25;
    p->s.style.fill.on = 1;
    p->s.style.fill.color.kind = kVtgColorProcess;
    p->s.style.fill.color.c[0] = 0.1;
    p->s.style.fill.color.c[3] = 0.3;
    p->s.style.stroke.color.kind = kVtgColorSpot;
    p->s.style.stroke.color.tint = 0.4;
    p->s.style.stroke.color.spotKind = kVtgColorRGB;
    std::strcpy(p->s.style.stroke.color.spotName, "特色 1");
    p->s.style.stroke.width = 1.0 / 3;
    p->s.dictionary["seed"] = {kVtgEntryInteger, 12345, 0, ""};
    p->s.dictionary["ratio"] = {kVtgEntryReal, 0, 0.1 + 0.2, ""};
    p->s.dictionary["text"] = {kVtgEntryString, 0, 0, "a \"quoted\" <line>\nnext"};
    p->s.tags["randSeed"] = "42";
    p->s.effects.push_back({"VERTiGON5_Lens", {{"transform", {kVtgEntryInteger, 3, 0, ""}}}});
    ArtNode* live = nullptr;
    ASSERT_EQ(hostapp::doc::CreateArt(*d, kVtgArtPlugin, kVtgPlaceAboveAll, nullptr, live), kNoErr);
    live->s.plugin.groupName = "VERTiGON5 Circle ver5 ";
    live->s.plugin.dataMajor = 1;
    live->s.plugin.data = {'a', 0, 0xFF, '\n'};
    ArtNode* src = nullptr;
    ASSERT_EQ(
        hostapp::doc::CreateArt(*d, kVtgArtPath, kVtgPlaceInsideOnTop, live->s.plugin.edit, src),
        kNoErr);
    src->s.name = "source";
    src->s.segments = {{{0, 0}, {0, 0}, {0, 0}, 1}};
    hostapp::doc::LayerNode* top = store.newLayer(*d, "上のレイヤー");
    d->layers.insert(d->layers.begin(), top);
    top->locked = true;
    top->visible = false;
    top->color[0] = 1;

    const std::string first = WriteSvgText(*d);
    Document* back = Read(store, first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WriteSvgText(*back), first);
    ArtNode* q = Find(*back, "p");
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->s.segments.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q->s.segments[i].anchor.x, p->s.segments[i].anchor.x);
        EXPECT_EQ(q->s.segments[i].anchor.y, p->s.segments[i].anchor.y);
        EXPECT_EQ(q->s.segments[i].corner, p->s.segments[i].corner) << i;
    }
    EXPECT_EQ(q->s.segments[0].in.x, 0.5); // the open ends' handles come back
    EXPECT_EQ(q->s.segments[2].out.x, 21);
    EXPECT_EQ(q->s.attributes, p->s.attributes);
    EXPECT_EQ(q->s.opacity, 0.25);
    EXPECT_EQ(q->s.style.fill.color.kind, kVtgColorProcess);
    EXPECT_EQ(q->s.style.fill.color.c[3], 0.3);
    EXPECT_EQ(q->s.style.stroke.color.kind, kVtgColorSpot);
    EXPECT_STREQ(q->s.style.stroke.color.spotName, "特色 1");
    EXPECT_EQ(q->s.style.stroke.width, 1.0 / 3);
    EXPECT_EQ(q->s.dictionary, p->s.dictionary);
    EXPECT_EQ(q->s.tags, p->s.tags);
    ASSERT_EQ(q->s.effects.size(), 1u);
    EXPECT_EQ(q->s.effects[0].parameters, p->s.effects[0].parameters);
    ArtNode* l2 = nullptr;
    for (ArtNode* a : back->layers.back()->group->s.children)
        if (a->s.kind == kVtgArtPlugin)
            l2 = a;
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l2->s.plugin.groupName, "VERTiGON5 Circle ver5 ");
    EXPECT_EQ(l2->s.plugin.data, live->s.plugin.data);
    EXPECT_EQ(l2->s.plugin.dataMajor, 1);
    ASSERT_EQ(l2->s.plugin.edit->s.children.size(), 1u);
    EXPECT_EQ(l2->s.plugin.edit->s.children[0]->s.name, "source");
    EXPECT_EQ(l2->s.plugin.edit->s.attributes & kVtgArtHidden, 0);
    ASSERT_EQ(back->layers.size(), 2u);
    EXPECT_EQ(back->layers[0]->name, "上のレイヤー");
    EXPECT_TRUE(back->layers[0]->locked);
    EXPECT_FALSE(back->layers[0]->visible);
    EXPECT_EQ(back->layers[0]->color[0], 1);
    EXPECT_EQ(back->rulerUnits, kVtgUnitMillimeters);
    EXPECT_EQ(back->colorModel, kVtgColorModelCMYK);
    // The edit art is written hidden, the result shows.
    EXPECT_NE(first.find("<g vtg:part=\"edit\" display=\"none\""), std::string::npos);
}

// A closed square path at the bottom of `into`.
ArtNode* Square(Document& d, ArtNode* into, const std::string& id, double x, double y, double size,
                int32_t kind = kVtgArtPath) {
    ArtNode* a = nullptr;
    EXPECT_EQ(hostapp::doc::CreateArt(d, kind, kVtgPlaceInsideOnBottom, into, a), kNoErr);
    a->s.name = id;
    a->s.style = hostapp::doc::DefaultPathStyle();
    auto corner = [](double px, double py) { return PathSegment{{px, py}, {px, py}, {px, py}, 1}; };
    if (kind == kVtgArtPath) {
        a->s.segments = {corner(x, y), corner(x + size, y), corner(x + size, y + size),
                         corner(x, y + size)};
        a->s.closed = true;
    }
    return a;
}

ArtNode* ClippingGroup(Document& d, ArtNode* into, const std::string& id) {
    ArtNode* g = nullptr;
    EXPECT_EQ(hostapp::doc::CreateArt(d, kVtgArtGroup, kVtgPlaceInsideOnBottom, into, g), kNoErr);
    g->s.name = id;
    hostapp::doc::SetAttributes(g, kVtgArtClipping, true);
    return g;
}

void MakeClipping(ArtNode* a) {
    a->s.style.clip = 1;
    a->s.style.fill.on = 0;
    a->s.style.stroke.on = 0;
    hostapp::doc::SetAttributes(a, kVtgArtClipping, true);
}

// The value of attribute `name` of the element whose id is `id`.
std::string AttributeOf(const std::string& svg, const std::string& id, const std::string& name) {
    const size_t at = svg.find("id=\"" + id + "\"");
    if (at == std::string::npos)
        return "";
    const size_t end = svg.find('>', at);
    const size_t a = svg.find(" " + name + "=\"", at);
    if (a == std::string::npos || a > end)
        return "";
    const size_t from = a + name.size() + 3;
    return svg.substr(from, svg.find('"', from) - from);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(Svg, ClippingGroupsCarryAClipAnyViewerAppliesAndReadingDropsIt) {
    DocStore store;
    Document* d = store.newDocument(100, 100);
    // An outer clipping group (whose id is the writer's first choice) clipped
    // by an even-odd frame, holding a square and a clipping group of its own.
    ArtNode* outer = ClippingGroup(*d, nullptr, "vtg-clip-1");
    ArtNode* frame = Square(*d, outer, "frame", 0, 0, 0, kVtgArtCompoundPath);
    Square(*d, frame, "", 10, 10, 80);
    Square(*d, frame, "", 30, 30, 40);
    frame->s.style.fill.evenOdd = 1;
    MakeClipping(frame);
    Square(*d, outer, "content", 0, 0, 100)->s.style.stroke.width = 8;
    ArtNode* inner = ClippingGroup(*d, outer, "inner");
    ArtNode* small = Square(*d, inner, "small", 20, 20, 10);
    MakeClipping(small);
    Square(*d, inner, "under", 15, 15, 20);
    // A clipping group without a clipping path, and one that refers to a
    // clip of its own, get none from the writer.
    Square(*d, ClippingGroup(*d, nullptr, "bare"), "lone", 0, 0, 5);
    ArtNode* own = ClippingGroup(*d, nullptr, "own");
    own->s.extra = {{"clip-path", "url(#theirs)"}};
    MakeClipping(Square(*d, own, "ownclip", 0, 0, 5));

    const std::string first = WriteSvgText(*d);
    EXPECT_EQ(Count(first, "<clipPath"), 2u) << first;
    EXPECT_EQ(AttributeOf(first, "vtg-clip-1", "clip-path"), "url(#vtg-clip-2)");
    EXPECT_EQ(AttributeOf(first, "inner", "clip-path"), "url(#vtg-clip-3)");
    EXPECT_EQ(AttributeOf(first, "bare", "clip-path"), "");
    EXPECT_EQ(AttributeOf(first, "own", "clip-path"), "url(#theirs)");
    // Each clip holds a copy of its clipping path's geometry and fill rule.
    EXPECT_NE(first.find("<clipPath id=\"vtg-clip-2\" vtg:kind=\"clip\"><path d=\"" +
                         AttributeOf(first, "frame", "d") + "\" clip-rule=\"evenodd\"/>"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("<clipPath id=\"vtg-clip-3\" vtg:kind=\"clip\"><path d=\"" +
                         AttributeOf(first, "small", "d") + "\"/>"),
              std::string::npos)
        << first;

    // Reopened, the clips are gone again: the groups hold what they held.
    Document* back = Read(store, first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WriteSvgText(*back), first);
    for (const char* id : {"vtg-clip-1", "inner", "bare", "own"}) {
        ArtNode* g = Find(*back, id);
        ASSERT_NE(g, nullptr) << id;
        EXPECT_EQ(g->s.kind, kVtgArtGroup) << id;
        EXPECT_NE(g->s.attributes & kVtgArtClipping, 0) << id;
        for (const ArtNode* c : g->s.children)
            EXPECT_NE(c->s.kind, kVtgArtForeign) << id;
    }
    EXPECT_TRUE(Find(*back, "vtg-clip-1")->s.extra.empty());
    EXPECT_EQ(Find(*back, "vtg-clip-1")->s.children.size(), 3u);
    EXPECT_EQ(Find(*back, "inner")->s.children.size(), 2u);
    EXPECT_EQ(Find(*back, "own")->s.extra,
              (std::vector<hostapp::doc::XmlAttr>{{"clip-path", "url(#theirs)"}}));
    EXPECT_EQ(Find(*back, "frame")->s.style.clip, 1);

    // Text clips by its glyphs: the clip holds the text as written.
    Document* text =
        Read(store, Svg("<g id=\"tg\" vtg:clip=\"1\" xmlns:vtg=\"urn:vertigon:host\">"
                        "<text id=\"t\" x=\"5\" y=\"20\" font-size=\"12\" "
                        "vtg:clip=\"1\">Hi</text><rect width=\"9\" height=\"9\"/></g>"));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(Find(*text, "tg")->s.children.size(), 2u);
    const std::string withText = WriteSvgText(*text);
    EXPECT_EQ(AttributeOf(withText, "tg", "clip-path"), "url(#vtg-clip-1)");
    EXPECT_NE(withText.find("<clipPath id=\"vtg-clip-1\" vtg:kind=\"clip\"><text x=\"5\" y=\"20\" "
                            "font-size=\"12\">Hi</text></clipPath>"),
              std::string::npos)
        << withText;
    Document* textBack = Read(store, withText);
    ASSERT_NE(textBack, nullptr);
    EXPECT_EQ(Find(*textBack, "tg")->s.children.size(), 2u);
    EXPECT_EQ(WriteSvgText(*textBack), withText);
}

TEST(Svg, ForeignClipPathsStayAsWritten) {
    const std::string text =
        Svg("<defs><clipPath id=\"c\"><rect width=\"50\" height=\"20\"/></clipPath></defs>"
            "<g id=\"g\" clip-path=\"url(#c)\"><rect id=\"r\" width=\"80\" height=\"40\"/></g>"
            "<g id=\"h\"><clipPath id=\"local\"><circle r=\"9\"/></clipPath>"
            "<path id=\"p\" d=\"M0 0H9V9Z\" clip-path=\"url(#local)\"/></g>");
    DocStore store;
    Document* d = Read(store, text);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Find(*d, "g")->s.extra,
              (std::vector<hostapp::doc::XmlAttr>{{"clip-path", "url(#c)"}}));
    EXPECT_EQ(Find(*d, "p")->s.extra,
              (std::vector<hostapp::doc::XmlAttr>{{"clip-path", "url(#local)"}}));
    ASSERT_EQ(Find(*d, "h")->s.children.size(), 2u);
    EXPECT_EQ(Find(*d, "h")->s.children.back()->s.kind, kVtgArtForeign);
    const std::string first = WriteSvgText(*d);
    EXPECT_NE(first.find("<clipPath id=\"c\"><rect width=\"50\" height=\"20\"/></clipPath>"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("<clipPath id=\"local\"><circle r=\"9\"/></clipPath>"), std::string::npos);
    EXPECT_EQ(AttributeOf(first, "g", "clip-path"), "url(#c)");
    EXPECT_EQ(first.find("vtg:kind=\"clip\""), std::string::npos);
    Document* back = Read(store, first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WriteSvgText(*back), first);
}

// A kept clip lies in the user space of the element that refers to it: a
// changed or moved path, or a moved group, is written in that space, moved
// as the art was, so that the clip still falls where the art is.
TEST(Svg, ForeignClipsFollowTheArtThatKeepsThem) {
    const std::string text =
        Svg("<defs><clipPath id=\"c\"><circle cx=\"60\" cy=\"60\" r=\"40\"/></clipPath></defs>"
            "<rect id=\"r\" x=\"20\" y=\"20\" width=\"80\" height=\"80\" "
            "transform=\"translate(120,30)\" clip-path=\"url(#c)\"/>"
            "<g id=\"g\" transform=\"translate(10,0)\" clip-path=\"url(#c)\">"
            "<rect id=\"in\" x=\"20\" y=\"20\" width=\"80\" height=\"80\"/></g>");
    const VtgMatrix move{1, 0, 0, 1, 5, -7}; // in document space, y up
    struct Case {
        const char* what;
        const char* id;    // the art changed
        bool moved;        // moved as a whole, else one anchor changed
        const char* frame; // the transform it is written with
    };
    for (const Case& c : {Case{"a path changed in place", "r", false, "translate(120,30)"},
                          Case{"a path moved", "r", true, "matrix(1 0 0 1 125 37)"},
                          Case{"a group moved", "g", true, "matrix(1 0 0 1 15 7)"}}) {
        SCOPED_TRACE(c.what);
        DocStore store;
        Document* d = Read(store, text);
        ASSERT_NE(d, nullptr);
        ArtNode* art = Find(*d, c.id);
        if (c.moved)
            hostapp::doc::TransformArt(art, move, 1, kVtgTransformAll);
        else
            art->s.segments[0].anchor.x += 2;
        const ArtNode* path = Find(*d, c.moved && c.id == std::string("g") ? "in" : "r");
        const std::vector<PathSegment> made = path->s.segments;
        const std::string saved = WriteSvgText(*d);
        EXPECT_EQ(AttributeOf(saved, c.id, "transform"), c.frame) << saved;
        EXPECT_EQ(AttributeOf(saved, c.id, "clip-path"), "url(#c)");
        Document* back = Read(store, saved);
        ASSERT_NE(back, nullptr);
        const std::vector<PathSegment>& read = Find(*back, path->s.name)->s.segments;
        ASSERT_EQ(read.size(), made.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_NEAR(read[i].anchor.x, made[i].anchor.x, 1e-9);
            EXPECT_NEAR(read[i].anchor.y, made[i].anchor.y, 1e-9);
        }
        EXPECT_EQ(WriteSvgText(*back), saved);
    }
}

// Plain path data is parsed when its points are first used, into the
// points reading it at once gives, and the path is written as read until
// its points change.
TEST(Svg, PathDataIsReadOnFirstUse) {
    // The same points twice: plain data, and data that is read at once (its
    // last point relative).
    const char* plainData = "M10 20 C12 22 14 26 18 30 L40 30 Z";
    const std::string text = Svg(
        std::string("<g transform=\"translate(5 7) rotate(30)\">") + "<path id=\"plain\" d=\"" +
        plainData + "\"/>" + "<path id=\"eager\" d=\"M10 20 C12 22 14 26 18 30 l22 0 z\"/></g>");
    DocStore store;
    Document* d = Read(store, text);
    ASSERT_NE(d, nullptr);
    ArtNode* plain = Find(*d, "plain");
    const ArtNode* eager = Find(*d, "eager");
    ASSERT_TRUE(plain->s.segments.pending());
    ASSERT_FALSE(eager->s.segments.pending());
    EXPECT_EQ(plain->s.segments.size(), 3u); // known before parsing
    EXPECT_TRUE(plain->s.closed);
    const hostapp::doc::ArtState asRead = plain->s;
    EXPECT_EQ(AttributeOf(WriteSvgText(*d), "plain", "d"), plainData);
    EXPECT_TRUE(plain->s.segments.pending()); // saving did not parse it

    const std::vector<PathSegment>& made = plain->s.segments;
    const std::vector<PathSegment>& want = eager->s.segments;
    ASSERT_EQ(made.size(), want.size());
    for (size_t i = 0; i < made.size(); ++i) {
        const double a[] = {made[i].anchor.x, made[i].anchor.y, made[i].in.x,
                            made[i].in.y,     made[i].out.x,    made[i].out.y};
        const double b[] = {want[i].anchor.x, want[i].anchor.y, want[i].in.x,
                            want[i].in.y,     want[i].out.x,    want[i].out.y};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(a[k], b[k]) << "segment " << i << ", value " << k;
        EXPECT_EQ(made[i].corner, want[i].corner) << "segment " << i;
    }
    EXPECT_EQ(AttributeOf(WriteSvgText(*d), "plain", "d"), plainData); // looked at, not changed

    plain->s.segments[1].anchor.x += 1;
    EXPECT_NE(AttributeOf(WriteSvgText(*d), "plain", "d"), plainData);
    plain->s = asRead; // as undo puts it back
    EXPECT_EQ(AttributeOf(WriteSvgText(*d), "plain", "d"), plainData);
    EXPECT_TRUE(plain->s.segments.pending());
}

TEST(Svg, BadInputGivesOneErrorWithFileAndPosition) {
    struct Case {
        const char* text;
        const char* expected; // part of the message after the file name
    };
    const Case cases[] = {
        {"this is not xml", "test.svg:1:16: not well-formed XML"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\"><g></svg>", "test.svg:1:"},
        {"<html/>", "test.svg:1:1: the root element is <html>, not <svg>"},
        {"<svg viewBox=\"0 0 10\"/>", "bad viewBox"},
        {"<svg viewBox=\"0 0 -5 10\"/>", "page size out of range"},
        {"<svg viewBox=\"0 0 1e9 10\"/>", "page size out of range"},
        {"<svg/>", "no page size"},
        {"<svg viewBox=\"0 0 10 10\">\n  <path d=\"M0 0 L5\"/></svg>",
         "test.svg:2:3: broken path data at character 8"},
        {"<svg viewBox=\"0 0 10 10\"><path d=\"M0 0 L1e300 0\"/></svg>", "number out of range"},
        {"<svg viewBox=\"0 0 10 10\"><g transform=\"rotate(1,2)\"/></svg>", "bad transform"},
        {"<svg viewBox=\"0 0 10 10\"><g transform=\"spin(3)\"/></svg>", "unknown transform"},
        {"<svg viewBox=\"0 0 10 10\"><rect width=\"-1\" height=\"2\"/></svg>",
         "negative rectangle"},
        {"<svg viewBox=\"0 0 10 10\"><circle r=\"abc\"/></svg>", "bad number"},
        {"<svg viewBox=\"0 0 10 10\"><path fill=\"#12\" d=\"M0 0\"/></svg>", "bad colour"},
        {"<svg viewBox=\"0 0 10 10\"><path fill=\"te\nal\" d=\"M0 0\"/></svg>",
         "1:26: bad colour 'te al' in fill"}, // the message stays one line
        {"<svg viewBox=\"0 0 10 10\"><path stroke-width=\"-2\" d=\"M0 0\"/></svg>",
         "bad stroke-width"},
        {"<svg viewBox=\"0 0 10 10\"><polygon points=\"1 2 3\"/></svg>", "bad points"},
        // Numbers a saved file could not hold.
        {"<svg viewBox=\"0 0 10 10\"><path vtg:stroke-width=\"1e400\" d=\"M0 0\"/></svg>",
         "bad vtg:stroke-width '1e400'"},
        {"<svg viewBox=\"0 0 10 10\"><g transform=\"scale(1e9)\"><path d=\"M0 0L1e9 "
         "1\"/></g></svg>",
         "1:52: the transforms put the path out of range"},
        {"<svg viewBox=\"0 0 10 10\"><g transform=\"scale(1e9)\">"
         "<path stroke-width=\"1e9\" d=\"M0 0\"/></g></svg>",
         "the transforms put the stroke width or dashes out of range"},
        {"<svg viewBox=\"0 0 10 10\"><g transform=\"scale(1e9)\"><g transform=\"scale(1e9)\">"
         "<desc/></g></g></svg>",
         "1:52: the transforms put the art out of range"},
    };
    std::string deep = "<svg viewBox=\"0 0 10 10\">";
    for (int i = 0; i < 5000; ++i)
        deep += "<g>";
    for (int i = 0; i < 5000; ++i)
        deep += "</g>";
    deep += "</svg>";
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({deep.c_str(), "nested more than 256 deep"});
    for (const Case& c : all) {
        DocStore store;
        Document* keep = store.newDocument(10, 10);
        Document* d = nullptr;
        SvgError err;
        EXPECT_FALSE(ReadSvgText(store, c.text, "test.svg", d, err)) << c.text;
        EXPECT_EQ(d, nullptr);
        EXPECT_NE(err.message.find(c.expected), std::string::npos) << err.message;
        EXPECT_EQ(err.message.find('\n'), std::string::npos);
        EXPECT_EQ(store.current(), keep); // the failed read left no document behind
        EXPECT_EQ(store.openDocuments().size(), 1u);
    }
}

// A fill or stroke that names a pattern of the file, or something that is
// not a usable gradient, is kept as written while the art's paint is that
// reference; a gradient becomes the art's own paint, written back as the
// file's reference while nothing changed it; paint set since is what is
// saved.
TEST(Svg, PaintReferencesStandOnlyWhileThePaintIsThem) {
    const std::string file =
        Svg("<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
            "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
            "<pattern id=\"p\" width=\"4\" height=\"4\"/></defs>"
            "<path id=\"a\" d=\"M0 0H9V9Z\" fill=\"url(#g)\"/>"
            "<path id=\"b\" d=\"M0 0H9V9Z\" fill=\"red\" stroke=\"url(#p)\"/>"
            "<g fill=\"url(#g)\"><path id=\"c\" d=\"M0 0H9V9Z\"/></g>"
            "<path id=\"d\" d=\"M0 0H9V9Z\" style=\"fill:url(#nowhere)\"/>");
    DocStore store;
    Document* d = Read(store, file);
    ASSERT_NE(d, nullptr);
    struct Reference {
        const char* id;
        bool fill; // which paint names the file's art
        int32_t kind;
        bool own; // read as the art's own gradient
    } references[] = {{"a", true, kVtgColorGradient, true},
                      {"b", false, kVtgColorPattern, false},
                      {"c", true, kVtgColorGradient, true},
                      {"d", true, kVtgColorPattern, false}};
    for (const Reference& r : references) {
        const VtgPathStyle& st = Find(*d, r.id)->s.style;
        const int32_t on = r.fill ? st.fill.on : st.stroke.on;
        const VtgColor& c = r.fill ? st.fill.color : st.stroke.color;
        EXPECT_EQ(on, 1) << r.id;
        EXPECT_EQ(c.kind, r.kind) << r.id;
        EXPECT_EQ(c.gradient != nullptr, r.own) << r.id;
        EXPECT_EQ(c.pattern, nullptr) << r.id;
    }
    const std::string saved = WriteSvgText(*d);
    // Nothing changed the gradients: the file's references stand for them.
    EXPECT_EQ(AttributeOf(saved, "a", "fill"), "url(#g)");
    EXPECT_EQ(AttributeOf(saved, "b", "stroke"), "url(#p)");
    EXPECT_EQ(AttributeOf(saved, "c", "fill"), "url(#g)");
    EXPECT_EQ(saved.find("vtg-paint-"), std::string::npos) << saved;
    EXPECT_EQ(WriteSvgText(*Read(store, saved)), saved);

    // Paint set since: what it became is saved, the reference is gone.
    VtgColor blue{};
    blue.kind = kVtgColorRGB;
    blue.c[2] = 1;
    struct Change {
        const char* id;
        const char* attribute;
        void (*change)(VtgPathStyle&, const VtgColor&);
        const char* expected;
    } changes[] = {
        {"a", "fill", [](VtgPathStyle& s, const VtgColor& c) { s.fill.color = c; }, "#0000ff"},
        {"c", "fill", [](VtgPathStyle& s, const VtgColor&) { s.fill.on = 0; }, "none"},
        {"b", "stroke", [](VtgPathStyle& s, const VtgColor& c) { s.stroke.color = c; }, "#0000ff"},
    };
    for (const Change& c : changes)
        c.change(Find(*d, c.id)->s.style, blue);
    const std::string changed = WriteSvgText(*d);
    for (const Change& c : changes) {
        EXPECT_EQ(AttributeOf(changed, c.id, c.attribute), c.expected) << c.id;
        const size_t at = changed.find("id=\"" + std::string(c.id) + "\"");
        EXPECT_EQ(changed.substr(at, changed.find('>', at) - at).find("url("), std::string::npos)
            << c.id;
    }
    // The one reference left stands.
    EXPECT_EQ(AttributeOf(changed, "d", "fill"), "url(#nowhere)");
}

// A document larger than the pieces the writer hands to its file: the
// file is the text WriteSvgText gives, with or without paint definitions
// (which go before the layers); a failed piece, a value found unwritable
// after pieces were written, or a file larger than files are opened at,
// keeps the old file and leaves no temporary.
TEST(Svg, LargeDocumentsAreSavedInPiecesAndFailuresKeepTheOldFile) {
    DocStore store;
    Document* d = store.newDocument(1000, 1000);
    for (int p = 0; p < 300; ++p) {
        ArtNode* a = nullptr;
        hostapp::doc::CreateArt(*d, kVtgArtPath, kVtgPlaceInsideOnBottom, nullptr, a);
        a->s.closed = true;
        for (int i = 0; i < 200; ++i) {
            const VtgPoint q{p + i * 0.123456789, p * 0.5 + i * 0.987654321};
            a->s.segments.push_back({q, {q.x - 1.1, q.y}, {q.x + 1.1, q.y}, 0});
        }
    }
    const std::string text = WriteSvgText(*d);
    ASSERT_GT(text.size(), size_t{3} << 20);
    const auto dir = std::filesystem::temp_directory_path() / "vtg_svg_pieces_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "out.svg").string();
    const auto others = [&] {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            n += e.path().filename() != "out.svg" ? 1 : 0;
        return n;
    };
    SvgError err;
    int writes = 0;
    platform::SetFileWriteFault([&](const char* step) {
        writes += std::strcmp(step, "write") == 0 ? 1 : 0;
        return 0;
    });
    ASSERT_TRUE(hostapp::svg::WriteSvgFile(*d, file, err)) << err.message;
    EXPECT_EQ(Slurp(file), text);
    EXPECT_GE(writes, 3);

    std::ofstream(file, std::ios::binary) << "the old document";
    platform::SetFileWriteFault([n = 0](const char* step) mutable {
        return std::strcmp(step, "write") == 0 && ++n == 2 ? ENOSPC : 0;
    });
    EXPECT_FALSE(hostapp::svg::WriteSvgFile(*d, file, err));
    EXPECT_NE(err.message.find("No space left on device"), std::string::npos) << err.message;
    platform::SetFileWriteFault(nullptr);
    EXPECT_EQ(Slurp(file), "the old document");
    EXPECT_EQ(others(), 0u);
    // A file larger than the reader opens is refused, also once pieces of it
    // were handed on.
    const auto tooLarge = [&] {
        EXPECT_FALSE(hostapp::svg::WriteSvgFile(*d, file, err, size_t{2} << 20));
        EXPECT_NE(err.message.find("cannot save: the file would be larger than the limit of 2 MB"),
                  std::string::npos)
            << err.message;
        EXPECT_EQ(Slurp(file), "the old document");
        EXPECT_EQ(others(), 0u);
    };
    tooLarge();

    // A gradient paint of the last path written: its definition goes before
    // the layers, so the document is held whole and saved the same.
    ArtNode* last = d->layers[0]->group->s.children.front();
    hostapp::doc::GradientNode* g = store.newGradient(*d);
    VtgGradientStop stop{};
    stop.midpoint = 0.5;
    stop.opacity = 1;
    stop.color = last->s.style.fill.color;
    stop.color.kind = kVtgColorRGB;
    g->stops = {stop, stop};
    g->stops[1].offset = 1;
    last->s.style.fill.on = 1;
    last->s.style.fill.color.kind = kVtgColorGradient;
    last->s.style.fill.color.gradient = DocStore::handle(g);
    last->s.style.fill.color.paintMatrix = hostapp::doc::kIdentity;
    const std::string painted = WriteSvgText(*d);
    ASSERT_NE(painted.find("<linearGradient"), std::string::npos);
    ASSERT_TRUE(hostapp::svg::WriteSvgFile(*d, file, err)) << err.message;
    EXPECT_EQ(Slurp(file), painted);
    std::ofstream(file, std::ios::binary) << "the old document";
    tooLarge();

    // The last path written (the bottom one) cannot be read back.
    d->layers[0]->group->s.children.front()->s.segments[5].anchor.x = std::nan("");
    EXPECT_FALSE(hostapp::svg::WriteSvgFile(*d, file, err));
    EXPECT_NE(err.message.find("cannot save"), std::string::npos) << err.message;
    EXPECT_EQ(Slurp(file), "the old document");
    EXPECT_EQ(others(), 0u);
    std::filesystem::remove_all(dir);
}

TEST(Svg, AFailedWriteLeavesNoFile) {
    DocStore store;
    Document* d = store.newDocument(10, 10);
    SvgError err;
    const std::string bad = "/nonexistent-folder/out.svg";
    EXPECT_FALSE(hostapp::svg::WriteSvgFile(*d, bad, err));
    EXPECT_NE(err.message.find(bad), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(bad));
    const auto dir = std::filesystem::temp_directory_path() / "vtg_svg_write_test";
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "out.svg").string();
    ASSERT_TRUE(hostapp::svg::WriteSvgFile(*d, good, err)) << err.message;
    EXPECT_EQ(Slurp(good), WriteSvgText(*d));
    EXPECT_FALSE(std::filesystem::exists(good + ".tmp~"));
    std::filesystem::remove_all(dir);
}

} // namespace
