// SVG as other programs write it: <switch>, art beside the layers,
// compressed files, symbols that show themselves, deep nesting and paint
// references that outlive the writer's own definitions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <zlib.h>

#include "host/doc/art.hpp"
#include "host/svg/svg.hpp"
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

// Saves, reopens and saves again: both saves must be the same text.
std::string StableSave(DocStore& store, const Document& d) {
    const std::string once = WriteSvgText(d);
    Document* back = Read(store, once);
    if (back == nullptr)
        return once;
    EXPECT_EQ(WriteSvgText(*back), once);
    return once;
}

TEST(SvgRealFiles, SwitchIsTheGroupOfItsFirstChildThatRenders) {
    struct Case {
        const char* children;
        const char* shown; // id of the child read as art
    };
    const Case cases[] = {
        {"<path id=\"a\" d=\"M0 0H5\"/><path id=\"b\" d=\"M0 0H5\"/>", "a"},
        {"<foreignObject requiredExtensions=\"urn:x\"/><g id=\"b\"/>", "b"},
        {"<desc>x</desc><rect id=\"b\" width=\"1\" height=\"1\"/>", "b"},
        {"<text id=\"a\" systemLanguage=\"fr\">x</text><text id=\"b\" systemLanguage=\"de, en-GB\">"
         "y</text>",
         "b"},
    };
    for (const Case& c : cases) {
        DocStore store;
        Document* d = Read(store, Svg(std::string("<switch id=\"s\">") + c.children + "</switch>"));
        ASSERT_NE(d, nullptr);
        ArtNode* s = Find(*d, "s");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->s.kind, kVtgArtGroup) << c.children;
        for (ArtNode* child : s->s.children)
            EXPECT_EQ(child->s.kind == kVtgArtForeign, child->s.name != c.shown)
                << c.children << ": " << child->s.name;
        const std::string saved = StableSave(store, *d);
        EXPECT_NE(saved.find("<switch id=\"s\">"), std::string::npos) << saved;
        EXPECT_NE(saved.find("</switch>"), std::string::npos) << saved;
    }
}

TEST(SvgRealFiles, ArtBesideTheLayersIsArtWrittenBackWhereItWas) {
    const std::string root = "viewBox=\"0 0 100 50\" "
                             "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"";
    DocStore store;
    Document* d = Read(
        store, Svg("<rect id=\"r0\" width=\"1\" height=\"1\"/>"
                   "<g id=\"L1\" inkscape:groupmode=\"layer\"><path id=\"p\" d=\"M0 0H1\"/></g>"
                   "<rect id=\"r1\" width=\"2\" height=\"2\"/><defs id=\"d\"/>"
                   "<circle id=\"r2\" r=\"3\"/>"
                   "<g id=\"L2\" inkscape:groupmode=\"layer\" vtg:current=\"1\"/>",
                   root + " xmlns:vtg=\"urn:vertigon:host\""));
    ASSERT_NE(d, nullptr);
    for (const char* id : {"r0", "r1", "r2"}) {
        ArtNode* a = Find(*d, id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->s.kind, kVtgArtPath) << id;
    }
    // Each run of art beside the layers is one bare layer; the current layer
    // stays one of the file's.
    ASSERT_EQ(d->layers.size(), 5u);
    EXPECT_FALSE(d->currentLayer->bare);
    EXPECT_EQ(d->currentLayer->group->s.name, "L2");
    const std::string saved = StableSave(store, *d);
    const size_t r0 = saved.find("id=\"r0\""), l1 = saved.find("id=\"L1\""),
                 r1 = saved.find("id=\"r1\""), defs = saved.find("<defs id=\"d\"/>"),
                 r2 = saved.find("id=\"r2\""), l2 = saved.find("id=\"L2\"");
    ASSERT_NE(l2, std::string::npos) << saved;
    EXPECT_TRUE(r0 < l1 && l1 < r1 && r1 < defs && defs < r2 && r2 < l2) << saved;
    // None of them was put into a layer, nor a group, of its own.
    EXPECT_EQ(saved.find("<g"), l1 - 3) << saved;
    EXPECT_EQ(saved.find("<g", l1), l2 - 3) << saved;
}

// The writer's paint definitions go on reading; a definition of theirs that
// a reference kept as written names stays, so that the file reopens as saved.
TEST(SvgRealFiles, PaintReferencesKeptAsWrittenKeepWhatTheyName) {
    for (const char* name :
         {"svg_roundtrip_Url_paint_min.svg", "svg_fuzz_roundtrip_Url_paint_full.svg"}) {
        DocStore store;
        const std::string text =
            Slurp(SourceDir() + "/tests/fuzz/corpus/svg_fuzz/" + std::string(name));
        ASSERT_FALSE(text.empty()) << name;
        Document* d = nullptr;
        SvgError err;
        if (!ReadSvgText(store, text, "test.svg", d, err)) {
            // The larger one has broken art beside its layers: refused whole.
            EXPECT_EQ(err.message.find('\n'), std::string::npos);
            EXPECT_NE(err.message.find("broken path data"), std::string::npos) << err.message;
            continue;
        }
        const std::string saved = StableSave(store, *d);
        if (saved.find("Url(#vtg-paint-1)") != std::string::npos) {
            EXPECT_NE(saved.find("<linearGradient id=\"vtg-paint-1\""), std::string::npos) << saved;
        }
    }
}

TEST(SvgRealFiles, SymbolsThatShowThemselvesAreRefusedByName) {
    const std::string xl = "viewBox=\"0 0 10 10\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    struct Case {
        const char* body;
        const char* expected;
    };
    const Case cases[] = {
        {"<defs><symbol id=\"c\"><use xlink:href=\"#c\"/></symbol></defs>",
         "test.svg:1:" /* at the symbol */},
        {"<defs><symbol id=\"c\"><g><g><use href=\"#c\"/></g></g></symbol></defs>",
         "symbol \"c\" uses itself"},
        {"<symbol id=\"a\"><use href=\"#b\"/></symbol><symbol id=\"b\"><use href=\"#c\"/>"
         "</symbol><symbol id=\"c\"><use href=\"#a\"/></symbol>",
         "symbol \"a\" uses itself through \"b\", \"c\""},
    };
    for (const Case& c : cases) {
        DocStore store;
        Document* keep = store.newDocument(10, 10);
        Document* d = nullptr;
        SvgError err;
        EXPECT_FALSE(ReadSvgText(store, Svg(c.body, xl), "test.svg", d, err)) << c.body;
        EXPECT_EQ(d, nullptr);
        EXPECT_EQ(store.current(), keep);
        EXPECT_NE(err.message.find(c.expected), std::string::npos) << err.message;
        EXPECT_NE(err.message.find("uses itself"), std::string::npos) << err.message;
    }
    // Symbols that share others without a cycle read as before.
    DocStore store;
    EXPECT_NE(Read(store, Svg("<symbol id=\"a\"><use href=\"#b\"/><use href=\"#b\"/></symbol>"
                              "<symbol id=\"b\"><path d=\"M0 0H1\"/></symbol><use href=\"#a\"/>",
                              xl)),
              nullptr);
}

TEST(SvgRealFiles, NestingFarBeyondTheLimitIsRefusedBeforeAnyWalk) {
    // Deeper than any recursive walk of the reader would survive.
    for (int levels : {259, 60000}) {
        std::string deep = "<svg viewBox=\"0 0 10 10\"><defs>";
        for (int i = 0; i < levels; ++i)
            deep += "<g>";
        for (int i = 0; i < levels; ++i)
            deep += "</g>";
        deep += "</defs></svg>";
        DocStore store;
        Document* d = nullptr;
        SvgError err;
        EXPECT_FALSE(ReadSvgText(store, deep, "deep.svg", d, err)) << levels;
        EXPECT_NE(err.message.find("deep.svg:1:"), std::string::npos) << err.message;
        EXPECT_NE(err.message.find("elements nested more than 256 deep"), std::string::npos)
            << err.message;
    }
    // The deepest art the reader reads still reads.
    std::string ok = "<svg viewBox=\"0 0 10 10\">";
    for (int i = 0; i < 256; ++i)
        ok += "<g>";
    ok += "<path id=\"p\" d=\"M0 0H1\"/>";
    for (int i = 0; i < 256; ++i)
        ok += "</g>";
    ok += "</svg>";
    DocStore store;
    EXPECT_NE(Read(store, ok), nullptr);
}

std::string Gzip(const std::string& text) {
    std::string out(compressBound(static_cast<uLong>(text.size())) + 64, '\0');
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(SvgRealFiles, CompressedFilesReadAndWriteWithinTheLimits) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vtg_svgz_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string plain = Svg("<path id=\"p\" d=\"M0 0 L5 5\"/>");
    DocStore store;
    Document* d = nullptr;
    SvgError err;
    // Read from a text and a file; positions count on the decompressed text.
    ASSERT_TRUE(ReadSvgText(store, Gzip(plain), "in.svgz", d, err)) << err.message;
    EXPECT_NE(Find(*d, "p"), nullptr);
    const std::string file = (dir / "in.svgz").string();
    std::ofstream(file, std::ios::binary) << Gzip(Svg("\n<path d=\"M0 0 L5\"/>"));
    EXPECT_FALSE(hostapp::svg::ReadSvgFile(store, file, d, err));
    EXPECT_NE(err.message.find(file + ":2:1: broken path data"), std::string::npos) << err.message;
    // Written compressed by name; what is read back is the same document.
    ASSERT_TRUE(ReadSvgText(store, plain, "in.svg", d, err));
    const std::string out = (dir / "out.svgz").string();
    ASSERT_TRUE(hostapp::svg::WriteSvgFile(*d, out, err)) << err.message;
    const std::string packed = Slurp(out);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
    Document* back = nullptr;
    ASSERT_TRUE(hostapp::svg::ReadSvgFile(store, out, back, err)) << err.message;
    EXPECT_EQ(WriteSvgText(*back), WriteSvgText(*d));
    // The limit holds for the decompressed text: a small file that grows
    // past it is refused, and a save beyond it keeps the old file.
    const std::string bomb = (dir / "bomb.svgz").string();
    std::ofstream(bomb, std::ios::binary) << Gzip(plain + std::string(5 << 20, ' '));
    EXPECT_FALSE(hostapp::svg::ReadSvgFile(store, bomb, back, err, 3 << 20));
    EXPECT_EQ(err.message, bomb + ": the file is larger than the limit of 3 MB once decompressed");
    EXPECT_FALSE(hostapp::svg::WriteSvgFile(*d, out, err, 10));
    EXPECT_NE(err.message.find("cannot save: the file would be larger than the limit"),
              std::string::npos)
        << err.message;
    EXPECT_EQ(Slurp(out), packed);
    // Damaged data: one line, no document.
    for (const std::string& bad :
         {packed.substr(0, packed.size() / 2), packed.substr(0, 12) + std::string(20, 'x')}) {
        EXPECT_FALSE(ReadSvgText(store, bad, "bad.svgz", back, err));
        EXPECT_EQ(err.message.rfind("bad.svgz: cannot decompress the file: ", 0), 0u)
            << err.message;
        EXPECT_EQ(err.message.find('\n'), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
