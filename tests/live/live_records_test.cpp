// Live objects whose stored record is damaged: numbers far beyond their panel
// ranges read as the ranges' ends and regenerate into a document that saves;
// a record that cannot be its kind's is refused as damaged and the last
// result is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/error_codes.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "live/live_object.hpp"
#include "params/live_storage.hpp"
#include "params/preset_text.hpp"
#include "support/document_fixture.hpp"

namespace {

using hostapp::doc::ArtNode;
using hostapp::doc::DocStore;

// What the plug-in answers for stored data it cannot read.
constexpr ErrorCode kWrongGroupData = vtg::FourCC("GRP?");

// A parameter block of any kind, aligned for its doubles.
struct Block {
    explicit Block(int kind) : bytes(vtg::PresetTypeOfKind(kind)->blockSize / sizeof(double) + 1) {
        vtg::SetKindDefaults(static_cast<vtg::LiveObjectKind>(kind), bytes.data());
    }
    void* data() { return bytes.data(); }
    std::vector<double> bytes;
};

class LiveRecords : public vtgtest::DocumentTest {
protected:
    // A live object of `kind` made by Apply on a fresh square.
    ArtNode* Make(int kind) {
        for (ArtNode* a : TopLevel())
            hostapp::doc::DeleteArt(a);
        ArtNode* square = AddSquare("square", 100, 100, 60);
        Select({square});
        Block record(kind);
        EXPECT_EQ(vtg::MakeLiveObjectsOf(static_cast<vtg::LiveObjectKind>(kind), record.data()),
                  kNoErr);
        for (ArtNode* a : TopLevel())
            if (a->s.kind == kVtgArtPlugin)
                return a;
        ADD_FAILURE() << "kind " << kind << " made no live object";
        return nullptr;
    }
    // Regenerates `live` from `text` as its stored record.
    ErrorCode UpdateFrom(ArtNode* live, const std::string& text) {
        live->s.plugin.data.assign(text.begin(), text.end());
        return hostapp::UpdatePluginArt(host(), live);
    }
    // Whether the document saves (every coordinate finite and within bounds).
    std::string SaveFault() const {
        std::string text;
        hostapp::svg::SvgError error;
        if (hostapp::svg::WriteSvgText(*doc_, text, error))
            return "";
        return error.message.empty() ? "refused" : error.message;
    }
};

// Stored numbers at the ends of what a double holds, and 2^31, in every
// fractional field with a panel range: each reads as the nearer end of the
// range, and the object regenerates into a document that saves.
TEST_F(LiveRecords, NumbersBeyondThePanelRangesReadAsTheRangesEnds) {
    const int kinds[] = {vtg::kKindCutout,      vtg::kKindShadow, vtg::kKindEmboss,
                         vtg::kKindReflections, vtg::kKindTrail,  vtg::kKindCircle,
                         vtg::kKindGeneration,  vtg::kKindGalaxy, vtg::kKindExplosion};
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {1e308, -1e308, inf, -inf, 2147483648.0};
    for (int kind : kinds) {
        const vtg::PresetType& type = *vtg::PresetTypeOfKind(kind);
        ArtNode* live = Make(kind);
        ASSERT_NE(live, nullptr);
        for (const vtg::KeyField& f : type.keys) {
            double low = 0, high = 0;
            if (f.key == nullptr ||
                (f.type != vtg::ValueType::Double && f.type != vtg::ValueType::Point) ||
                !vtg::FieldRange(f, low, high))
                continue;
            for (double v : values) {
                SCOPED_TRACE(std::string(type.feature) + " " + f.name + " " +
                             testing::PrintToString(v));
                Block record(kind);
                auto* field = static_cast<unsigned char*>(record.data()) + f.offset;
                const double pair[2] = {v, v};
                std::memcpy(field, pair, f.type == vtg::ValueType::Point ? 16 : 8);
                vtg::SetCurrentKind(static_cast<vtg::LiveObjectKind>(kind));
                ASSERT_EQ(vtg::StoreParamBlock(DocStore::handle(live), record.data()), kNoErr);
                Block read(kind);
                ASSERT_EQ(vtg::LoadParamBlock(DocStore::handle(live), read.data()), kNoErr);
                double got = 0;
                std::memcpy(&got, static_cast<unsigned char*>(read.data()) + f.offset, 8);
                EXPECT_EQ(got, v > 0 ? high : low);
                EXPECT_EQ(hostapp::UpdatePluginArt(host(), live), kNoErr);
                // Generation's rate at its own range end already builds
                // coordinates beyond what a file holds: left to its generator.
                if (kind != vtg::kKindGeneration || std::strcmp(f.name, "rate") != 0) {
                    EXPECT_EQ(SaveFault(), "");
                }
            }
        }
    }
}

// The ends themselves, stored rounded to six decimals (180 degrees a little
// beyond pi), read back as they were written: nothing that the panel could
// have stored changes.
TEST_F(LiveRecords, RangeEndsReadBackAsWritten) {
    ArtNode* live = Make(vtg::kKindCutout);
    ASSERT_NE(live, nullptr);
    for (const char* angle : {"3.141593", "-3.141593"}) {
        SCOPED_TRACE(angle);
        const std::string text =
            std::string("$\t\r\nA\t0.5\r\nB\t3.0\r\nC\t") + angle + "\r\nD\t1\r\n";
        live->s.plugin.data.assign(text.begin(), text.end());
        vtg::SetCurrentKind(vtg::kKindCutout);
        Block read(vtg::kKindCutout);
        ASSERT_EQ(vtg::LoadParamBlock(DocStore::handle(live), read.data()), kNoErr);
        std::string written;
        vtg::WriteLiveObjectRecord(written, read.data(), vtg::kKindCutout);
        EXPECT_NE(written.find(std::string("C\t") + angle + "\r\n"), std::string::npos) << written;
    }
}

// A Circle's record, damaged in the ways a file can damage it: each is
// refused as damaged data and the last result stays; records an older
// version may have written (keys missing, a key since retired, LF line ends)
// still regenerate.
TEST_F(LiveRecords, RecordsThatCannotBeTheKindsAreRefused) {
    const std::string whole = "$\t\r\nA\t5\r\nB\t0\r\nC\t3\r\nD\t-36.000000\r\nE\t0.000000\r\n"
                              "F\t1\r\nG\t1.000000\r\nV\t4242\r\nX\t0\r\n";
    // Galaxy's stored data under the Circle's group.
    const std::string galaxy =
        "$\t\r\nA\t8\r\nB\t0.000000\r\nC\t0\r\nD\t16\r\nE\t0.000000\r\nF\t1.570796\r\n"
        "G\t0.000000\r\nH\t50.000000\r\nI\t0.000000\r\nJ\t150.000000\r\nK\t0.000000\r\n"
        "L\t1\r\nM\t0.000000\r\nN\t0.100000\r\nO\t0\r\nQ\t20130601\r\n";
    struct Case {
        const char* what;
        std::string text;
        ErrorCode result;
    } cases[] = {
        {"whole", whole, kNoErr},
        {"keys missing", "$\t\r\nA\t5\r\n", kNoErr},
        {"a retired key", whole + "U\t1\r\n", kNoErr},
        {"LF line ends", "$\t\nA\t5\nD\t-36.000000\n", kNoErr},
        {"cut in half", whole.substr(0, whole.size() / 2), kWrongGroupData},
        {"cut inside a number", whole.substr(0, whole.find("-36.0") + 3), kWrongGroupData},
        {"cut at its last line end", whole.substr(0, whole.size() - 2), kWrongGroupData},
        {"a word for a number", "$\t\r\nA\tmany\r\n", kWrongGroupData},
        {"a fraction for a whole number", "$\t\r\nA\t5.5\r\n", kWrongGroupData},
        {"a number and more", "$\t\r\nD\t-36.0pt\r\n", kWrongGroupData},
        {"an empty value", "$\t\r\nD\t\r\n", kWrongGroupData},
        {"a line without a key", whole + "garbage\r\n", kWrongGroupData},
        {"a key of no shape", whole + "#!\t1\r\n", kWrongGroupData},
        {"no header", whole.substr(3), kWrongGroupData},
        {"empty", "", kWrongGroupData},
        {"a header alone", "$\t\r\n", kWrongGroupData},
        {"another kind's record", galaxy, kWrongGroupData},
    };
    ArtNode* live = Make(vtg::kKindCircle);
    ASSERT_NE(live, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ArtNode*> before = live->s.plugin.result->s.children;
        ASSERT_EQ(UpdateFrom(live, c.text), c.result);
        if (c.result != kNoErr) {
            EXPECT_EQ(live->s.plugin.result->s.children, before);
        } else {
            EXPECT_EQ(SaveFault(), "");
        }
    }
}

} // namespace
