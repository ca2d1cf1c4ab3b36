// The preset text: every type's round trip and the reader rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "params/effect_params.hpp"
#include "params/feature_list.hpp"
#include "params/global_params.hpp"
#include "params/live_params.hpp"
#include "params/preset_text.hpp"
#include "params/tool_params.hpp"
#include "platform/system.hpp"

namespace vtg {
namespace {

// A zeroed block of a type with its preset file in the header.
struct Block {
    // Sizes the vector by element count, so the buffer holds blockSize + 16 elements of
    // max_align_t, well over blockSize bytes, and the vector zeroes them. With `defaults` false
    // only the header's preset file is set and every field stays zero, so a reader that leaves a
    // field alone shows up as a zero.
    explicit Block(const PresetType& t, bool defaults = true) : type(t), bytes(t.blockSize + 16) {
        if (defaults)
            InitParamBlock(t, data());
        else
            SetHeaderText(header().presetFile, t.presetFile);
    }
    void* data() { return bytes.data(); }
    ParamHeader& header() { return *reinterpret_cast<ParamHeader*>(bytes.data()); }
    // Reinterprets the start of the buffer as a type's parameter struct; the buffer is aligned for
    // any object type, so the cast's alignment holds. Callers must pick the struct that matches
    // `type`.
    template <typename T> T& as() { return *reinterpret_cast<T*>(bytes.data()); }
    // Held by reference, so a Block must not outlive the PresetType it was built from; the tests
    // only pass the global type tables.
    const PresetType& type;
    std::vector<std::max_align_t> bytes;
};

// A number inside [low, high] that prints exactly with six decimals, for
// the field at index i.
double InRange(double low, double high, int i) {
    // Steps down from the floored upper end by 0.5 per index so neighbouring fields differ, e.g.
    // low 0, high 10, i 3 gives 8.5. Multiples of 0.5 print exactly with six decimals.
    double v = std::floor(high) - 0.5 * i;
    // Below the range, takes the first multiple of 0.5 at or above low: low 0.01, high 1, i 4
    // gives -1, then ceil(0.02)/2 = 0.5.
    if (v < low)
        v = std::ceil(low * 2) / 2;
    // When even that multiple overshoots, as with low 0.3 and high 0.4 giving 0.5, the exact low
    // end is used instead.
    return v > high ? low : v;
}

// Gives every stored field a value unlike its default. With `inPanelRange`
// a number that has a panel range gets a value inside it (the readers that
// bring stored values into the panel range keep exactly those); with
// `decimalsOnly` only decimal numbers and points do (live objects' records
// hold only those to their ranges).
void Perturb(Block& b, bool inPanelRange = false, bool decimalsOnly = false) {
    // Counts every table entry, keyless ones included, so a field's value depends on its position
    // in the key table and stays the same from run to run.
    int i = 0;
    char* base = reinterpret_cast<char*>(b.data());
    for (const KeyField& f : b.type.keys) {
        ++i;
        // Entries without a key are never written or read, so they keep whatever the block already
        // holds.
        if (f.key == nullptr)
            continue;
        char* field = base + f.offset;
        double low = 0, high = 0;
        const bool decimal = f.type == ValueType::Double || f.type == ValueType::Point;
        // Bools are left to the flip below even in panel-range mode, because a bool has no range
        // to clamp into.
        if (inPanelRange && f.type != ValueType::Bool && (decimal || !decimalsOnly) &&
            FieldRange(f, low, high)) {
            const double v = InRange(low, high, i);
            if (f.type == ValueType::Int16) {
                // Integers step down one per index from the high end and never go below low, e.g.
                // high 100, i 5 gives 95.
                const auto n = static_cast<int16_t>(std::max(low, high - i));
                std::memcpy(field, &n, sizeof n);
            } else if (f.type == ValueType::Double) {
                std::memcpy(field, &v, sizeof v);
            } else if (f.type == ValueType::Point) {
                // The second coordinate uses the next index so x and y differ and a swapped pair
                // would be caught.
                const VtgPoint pt{v, InRange(low, high, i + 1)};
                std::memcpy(field, &pt, sizeof pt);
            } else {
                // A ranged field of any other type has no in-range rule here, so the test reports
                // it instead of writing a value the reader would change.
                ADD_FAILURE() << b.type.feature << " " << f.key << ": no in-range value";
            }
            continue;
        }
        switch (f.type) {
        case ValueType::Int16: {
            // Negative and per-index, so it cannot match a default and shows a lost sign.
            int16_t v = static_cast<int16_t>(-100 - i);
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case ValueType::Int: {
            int32_t v = 100000 + i;
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case ValueType::UInt32: {
            // Above INT32_MAX, so a writer or reader that went through a signed 32-bit value would
            // not give it back.
            uint32_t v = 4000000000u + static_cast<uint32_t>(i);
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case ValueType::Bool: {
            int32_t v;
            // Reads the current bool and writes its opposite, so the field always differs from its
            // default whatever that default is.
            std::memcpy(&v, field, sizeof v);
            v = v != 0 ? 0 : 1;
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case ValueType::Double: {
            // Quarters and halves are exact in binary and in six-decimal text, so the round trip
            // can be compared bit for bit.
            double v = -1234.25 + i * 0.5;
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case ValueType::Point: {
            VtgPoint v{i + 0.125, -i - 0.375};
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case ValueType::ColorSpec: {
            // Kind 1 is used because ColorSpecKinds shows the reader fills all four components for
            // it; kinds 5 and 6 would drop components.
            ColorSpec v{1, {0.25, 0.5, 0.75, i * 0.0625}};
            std::memcpy(field, &v, sizeof v);
            break;
        }
        }
    }
}

// Byte widths used when fields are compared by memcmp and when bounds are checked in
// TablesAreConsistent; an unlisted type gives 0, so memcmp would compare nothing.
std::size_t ValueSize(ValueType t) {
    switch (t) {
    case ValueType::Int16:
        return 2;
    case ValueType::Int:
    case ValueType::UInt32:
    case ValueType::Bool:
        return 4;
    case ValueType::Double:
        return 8;
    case ValueType::Point:
        return 16;
    case ValueType::ColorSpec:
        return sizeof(ColorSpec);
    }
    return 0;
}

void ExpectSameFields(Block& a, Block& b, bool liveObject) {
    const char* pa = reinterpret_cast<const char*>(a.data());
    const char* pb = reinterpret_cast<const char*>(b.data());
    for (const KeyField& f : a.type.keys) {
        // Symbol Path's "M" is never written to a preset file (see ReaderRules), so it is only
        // compared for live-object records.
        if (f.key == nullptr ||
            (!liveObject && a.type.liveKind == kKindSymbolPath && std::strcmp(f.key, "M") == 0))
            continue;
        // Colours are compared member by member rather than with memcmp, so only the kind and the
        // four components count.
        if (f.type == ValueType::ColorSpec) {
            ColorSpec ca, cb;
            std::memcpy(&ca, pa + f.offset, sizeof ca);
            std::memcpy(&cb, pb + f.offset, sizeof cb);
            EXPECT_EQ(ca.kind, cb.kind) << f.name;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(ca.c[i], cb.c[i]) << f.name;
            continue;
        }
        // The other types are compared byte for byte over their width, so even a double that
        // printed the same but changed in its last bit would fail.
        EXPECT_EQ(std::memcmp(pa + f.offset, pb + f.offset, ValueSize(f.type)), 0)
            << a.type.feature << " key " << f.key << " (" << f.name << ")";
    }
}

bool IsToolType(const PresetType& type) {
    // Matches by address against the six tool tables, so only these exact global objects count as
    // tools.
    for (const PresetType* tool : {&kWarpToolType, &kWaveToolType, &kLensToolType, &kCraftToolType,
                                   &kRoughToolType, &kBroomToolType})
        if (&type == tool)
            return true;
    return false;
}

TEST(PresetText, EveryTypeRoundTripsEveryField) {
    for (const PresetType* type : AllPresetTypes()) {
        SCOPED_TRACE(type->feature);
        Block written(*type);
        // Tools and live objects hold stored numbers to their panel ranges on reading.
        Perturb(written, IsToolType(*type) || type->liveKind >= 0, type->liveKind >= 0);
        if (type == &k3DPathType) {
            // The record of a preset file belongs to its variant's file.
            written.as<_3DTFilterParams>().variant = 3;
            SetHeaderText(written.header().presetFile, "VERTiGON4_PST_3DScrew.txt");
        }
        SetHeaderText(written.header().presetName, "名前 1");
        std::string text;
        // The true argument puts the preset name on the "$" line; WriterFormatsAndKeyOrder passes
        // false and gets an empty name.
        WritePresetRecord(text, written.data(), true);
        ASSERT_FALSE(text.empty());
        // rfind with position 0 tests only for a prefix: the record must begin with the header
        // line and its name.
        EXPECT_EQ(text.rfind("$\t名前 1\r\n", 0), 0u);

        // A block with no defaults makes every field the reader skips stay zero, so
        // ExpectSameFields catches it.
        Block read(*type, false);
        // The preset file has to match the written one, since for 3D Path it is the Screw file
        // rather than the table's default.
        SetHeaderText(read.header().presetFile, written.header().presetFile);
        ASSERT_TRUE(ReadPresetRecord(text, read.data(), 0));
        ExpectSameFields(written, read, false);

        if (type->liveKind >= 0) {
            WriteLiveObjectRecord(text, written.data(), type->liveKind);
            // Live-object records carry no preset name: their header line is always "$", TAB and
            // the line end.
            EXPECT_EQ(text.rfind("$\t\r\n", 0), 0u);
            Block live(*type, false);
            ASSERT_TRUE(ReadLiveObjectRecord(text, live.data(), type->liveKind));
            ExpectSameFields(written, live, true);
        }
    }
}

TEST(PresetText, WriterFormatsAndKeyOrder) {
    Block b(kLensToolType);
    auto& p = b.as<LensToolParams>();
    p.lensKind = -3;
    // Six decimals round rather than truncate: 0.1234567 prints as 0.123457.
    p.fishEyeAmount = 0.1234567;
    p.opticalAmount = {1.5, -2};
    std::string text;
    WritePresetRecord(text, b.data(), false);
    // Keys come out in table order, A through L. Fields not set here print their defaults, and a
    // point prints as its two numbers separated by a comma.
    EXPECT_EQ(text, "$\t\r\nA\t-3\r\nB\t0.123457\r\nC\t2.000000\r\nD\t3.141593\r\nE\t1\r\n"
                    "F\t1.500000,-2.000000\r\nG\t1\r\nH\t100.000000,100.000000\r\nI\t0\r\n"
                    "J\t1\r\nK\t10.000000\r\nL\t4.000000\r\n");
    Block f(kFractalizeType);
    // The largest 32-bit unsigned value must print unsigned, not as -1.
    f.as<FractalizeParams>().generator = 4294967295u;
    WritePresetRecord(text, f.data(), false);
    EXPECT_NE(text.find("A\t4294967295\r\n"), std::string::npos);
}

TEST(PresetText, ReadParamFieldLineRules) {
    struct Case {
        const char* record;
        const char* key;
        bool found;
        double value; // read as Double; unchanged field stays 7
    };
    const Case cases[] = {
        {"$\tn\r\nA\t1.5\r\nB\t2\r\n", "B", true, 2},
        {"$\tn\nA\t1.5\nB\t2\n", "B", true, 2},                 // LF-only lines
        {"$\tn\r\nA\t1\r\n$\tnext\r\nB\t3\r\n", "B", false, 7}, // key of the next record
        {"$\tn\r\nA\t1\r\nA\t9\r\n", "A", true, 1},             // the first line wins
        {"$\tn\r\nBB\t5\r\nB\t6", "B", true, 6},                // last line without line end
        {"$\tn\r\nB", "B", false, 7},                           // key without TAB at the end
        {"$\tn\r\nB\t", "B", true, 7},                          // empty value converts to nothing
        {"$\tn\r\nB\t  12abc\r\n", "B", true, 12},              // formatted-input rules
        {"", "B", false, 7},
        {"$", "B", false, 7},
        {"$\tB\t4\r\n", "B", false, 7}, // the header line has an empty key
    };
    for (const Case& c : cases) {
        double v = 7;
        // The same double starts as 7 in every case, so a case that finds nothing, or finds an
        // empty value, must leave it at 7.
        EXPECT_EQ(ReadParamField(c.record, c.key, ValueType::Double, &v), c.found) << c.record;
        EXPECT_EQ(v, c.value) << c.record;
    }
    // A key far longer than usual is not found even when the record holds it exactly.
    std::string longKey = "$\t\r\n" + std::string(300, 'K') + "\t1\r\n";
    double v = 7;
    EXPECT_FALSE(ReadParamField(longKey, std::string(300, 'K').c_str(), ValueType::Double, &v));
}

TEST(PresetText, BoolAndIntegerValues) {
    struct Case {
        const char* value;
        int32_t expected;
    };
    // Only the exact text "0" reads as false; an empty value, "00", "-0" and any other text read
    // as true.
    const Case bools[] = {{"0", 0}, {"01", 1}, {"", 1}, {"1", 1}, {"00", 1}, {"x", 1}, {"-0", 1}};
    for (const Case& c : bools) {
        std::string record = std::string("$\t\r\nA\t") + c.value + "\r\n";
        int32_t field = 5;
        ASSERT_TRUE(ReadParamField(record, "A", ValueType::Bool, &field));
        EXPECT_EQ(field, c.expected) << '"' << c.value << '"';
    }
    int16_t s = 0;
    ReadParamField("$\t\r\nA\t70000\r\n", "A", ValueType::Int16, &s);
    // 70000 does not fit in 16 bits and keeps only its low 16 bits: 70000 & 0xFFFF is 4464.
    EXPECT_EQ(s, static_cast<int16_t>(70000 & 0xFFFF));
    uint32_t u = 0;
    ReadParamField("$\t\r\nA\t-1\r\n", "A", ValueType::UInt32, &u);
    // "-1" into an unsigned 32-bit field wraps to 0xFFFFFFFF instead of failing.
    EXPECT_EQ(u, 0xFFFFFFFFu);
    VtgPoint p{9, 9};
    ReadParamField("$\t\r\nA\t1.5\r\n", "A", ValueType::Point, &p);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, 9) << "a missing second number leaves y";
}

TEST(PresetText, ColorSpecKinds) {
    std::string text;
    ColorSpec c{5, {0.1, 0.2, 0.3, 0.9}};
    WriteParamField(text, "G", ValueType::ColorSpec, &c);
    // Kind 5 writes its first three components and always writes 0 as the fourth, whatever it
    // holds.
    EXPECT_EQ(text, "G\t5,0.100000,0.200000,0.300000,0.000000\r\n");
    ColorSpec back{0, {7, 7, 7, 7}};
    ReadParamField("$\t\r\n" + text, "G", ValueType::ColorSpec, &back);
    EXPECT_EQ(back.kind, 5);
    EXPECT_DOUBLE_EQ(back.c[2], 0.3);
    // Reading kind 5 back also sets the fourth component to 0, not the stored 0.9.
    EXPECT_EQ(back.c[3], 0.0);

    ColorSpec six{6, {0.5, 0.5, 0.5, 0.5}};
    text.clear();
    WriteParamField(text, "G", ValueType::ColorSpec, &six);
    EXPECT_EQ(text, "G\t6,0.000000,0.000000,0.000000,0.000000\r\n");
    ColorSpec keep{0, {1, 2, 3, 4}};
    ReadParamField("$\t\r\n" + text, "G", ValueType::ColorSpec, &keep);
    EXPECT_EQ(keep.kind, 6);
    EXPECT_EQ(keep.c[0], 1);
    EXPECT_EQ(keep.c[3], 4);

    ColorSpec gray{0, {0.25, 9, 9, 9}};
    text.clear();
    WriteParamField(text, "G", ValueType::ColorSpec, &gray);
    // Kind 0 writes only its first component; the other three print as zeros.
    EXPECT_EQ(text, "G\t0,0.250000,0.000000,0.000000,0.000000\r\n");

    // The kind is widened from 16 bits: no bytes of an earlier -1 remain.
    ColorSpec wide{-1, {0, 0, 0, 0}};
    ReadParamField("$\t\r\nG\t1,0.1,0.2,0.3,0.4\r\n", "G", ValueType::ColorSpec, &wide);
    EXPECT_EQ(wide.kind, 1);
    EXPECT_DOUBLE_EQ(wide.c[3], 0.4);
    // A negative kind survives the widening, so the kind is read as a signed value.
    ReadParamField("$\t\r\nG\t-1,0,0,0,0\r\n", "G", ValueType::ColorSpec, &wide);
    EXPECT_EQ(wide.kind, -1);
}

TEST(PresetText, ThreeDPathWriterAndReader) {
    Block b(k3DPathType);
    auto& p = b.as<_3DTFilterParams>();
    p.variant = 8;
    Set3DVariantDefaults(p, 8);
    std::string text;
    // The header names the Rotate file: a preset-file record is refused...
    WritePresetRecord(text, b.data(), true);
    EXPECT_TRUE(text.empty());
    // ...but live-object data always carries the fields.
    WriteLiveObjectRecord(text, b.data(), kKind3DPath);
    // The variant's defaults include no "B" line in the live-object record.
    EXPECT_EQ(text.find("\r\nB\t"), std::string::npos);
    Block back(k3DPathType, false);
    ASSERT_TRUE(ReadLiveObjectRecord(text, back.data(), kKind3DPath));
    ExpectSameFields(b, back, true);
    EXPECT_EQ(back.as<_3DTFilterParams>().variant, 8);
    EXPECT_EQ(back.as<_3DTFilterParams>().param1, 360);

    p.variant = -1;
    WriteLiveObjectRecord(text, b.data(), kKind3DPath);
    // A negative variant is still written, as plain "A\t-1".
    EXPECT_NE(text.find("A\t-1\r\n"), std::string::npos);

    // A "B" line is ignored; record -2 takes the current variant's defaults.
    Block d(k3DPathType);
    SetHeaderText(d.header().presetName, "Default Setting");
    // Record 0 ignores the "B" line and still reads C, giving 99.
    ASSERT_TRUE(ReadPresetRecord("$\tx\r\nB\t5\r\nC\t99\r\n", d.data(), 0));
    EXPECT_EQ(d.as<_3DTFilterParams>().param1, 99);
    // Global context read by the -2 record; it is reset at the end of this test so other tests see
    // variant 0.
    CurrentPresetContext().current3DVariant = 11;
    // Set beforehand so the clearing by the -2 record is visible.
    d.as<_3DTFilterParams>().reservedFlag = 1;
    ASSERT_TRUE(ReadPresetRecord("$\tx\r\nC\t99\r\n", d.data(), kRecordDefault));
    EXPECT_EQ(d.as<_3DTFilterParams>().variant, 11);
    // The -2 record ignores C 99 and takes the variant-11 default of 360.
    EXPECT_EQ(d.as<_3DTFilterParams>().param1, 360);
    EXPECT_EQ(d.as<_3DTFilterParams>().transformed, 1);
    EXPECT_EQ(d.as<_3DTFilterParams>().reservedFlag, 0);
    EXPECT_STREQ(d.header().presetName, "");
    CurrentPresetContext().current3DVariant = 40;
    // With a context variant of 40 and an empty record, the reader still succeeds, with variant 0
    // and transformed 0.
    ASSERT_TRUE(ReadPresetRecord("", d.data(), kRecordDefault));
    EXPECT_EQ(d.as<_3DTFilterParams>().variant, 0);
    EXPECT_EQ(d.as<_3DTFilterParams>().transformed, 0);
    CurrentPresetContext().current3DVariant = 0;
}

// Supplies the document's white as kind 5 with components 1, 1, 1, 0 and reports success; the
// Symbol Path and Trail rules read their white through it.
bool TestWhite(ColorSpec* c) {
    *c = ColorSpec{5, {1, 1, 1, 0}};
    return true;
}

// One reader rule per row: the record, the record number and what the
// block must hold afterwards.
TEST(PresetText, ReaderRules) {
    // Fixed tick value: the seed rules below derive 0x1234 from it, so the seeds can be checked
    // exactly.
    platform::SetTickSource([] { return 0x80001234u; });
    CurrentPresetContext().documentWhite = &TestWhite;

    { // Border: "L" missing gives 1, "M" missing 0; record -2 forces both.
        Block b(kBorderType);
        b.as<BorderPGParams>().autoLineStyle = 0;
        b.as<BorderPGParams>().mergeOverlaps = 1;
        // Record 0 supplies L and M only when the lines are missing: 1 and 0 replace the 0 and 1
        // set above.
        ReadPresetRecord("$\tx\r\nA\t0.5\r\n", b.data(), 0);
        EXPECT_EQ(b.as<BorderPGParams>().autoLineStyle, 1);
        EXPECT_EQ(b.as<BorderPGParams>().mergeOverlaps, 0);
        // kRecordDefault (-2) forces 1 and 0 even though the record says L 0 and M 1.
        ReadPresetRecord("$\tx\r\nL\t0\r\nM\t1\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(b.as<BorderPGParams>().autoLineStyle, 1);
        EXPECT_EQ(b.as<BorderPGParams>().mergeOverlaps, 0);
        // Record -1 is neither case, so the record's own values are read.
        ReadPresetRecord("$\tx\r\nL\t0\r\nM\t1\r\n", b.data(), -1);
        EXPECT_EQ(b.as<BorderPGParams>().autoLineStyle, 0);
        EXPECT_EQ(b.as<BorderPGParams>().mergeOverlaps, 1);
    }
    { // Circle: missing keys and the seed; -2 is not read.
        Block b(kCircleType);
        auto& p = b.as<CirclePGParams>();
        p.random.anchor.hOn = 1;
        p.random.anchor.h = 3;
        p.random.anchor.v = 3;
        p.seedFixed = 0;
        p.copies = 5;
        ReadPresetRecord("$\tx\r\nB\t1\r\n", b.data(), 0);
        EXPECT_EQ(p.copies, 5) << "A missing leaves the field";
        EXPECT_EQ(p.random.anchor.hOn, 0);
        EXPECT_DOUBLE_EQ(p.random.anchor.h, 0.1);
        // The missing v takes 5 degrees stored in radians; FeatureListing shows it as "5 deg".
        EXPECT_DOUBLE_EQ(p.random.anchor.v, 5 * std::numbers::pi / 180);
        EXPECT_EQ(p.seed, -1);
        EXPECT_EQ(p.seedFixed, 1);
        ReadPresetRecord("$\tx\r\nA\t99\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(p.copies, 12);
        // The -2 record ignores A 99 and takes the default of 12 copies; the seed comes from the
        // fixed tick.
        EXPECT_EQ(p.seed, 0x1234);
    }
    { // Explosion: "K", "L" missing give 0; -2 gives defaults.
        Block b(kExplosionType);
        auto& p = b.as<ExplosionPGParams>();
        p.fadeMode = 2;
        p.opacity = 0.5;
        ReadPresetRecord("$\tx\r\nJ\t77\r\n", b.data(), 0);
        EXPECT_EQ(p.fadeMode, 0);
        EXPECT_EQ(p.opacity, 0);
        // "J" carries the seed, read as given.
        EXPECT_EQ(p.seed, 77);
        ReadPresetRecord("$\tx\r\nA\t3\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(p.pieces, 200);
    }
    { // Frame: "J" 0 (older order) turns "Z" on; missing values.
        Block b(kFrameType);
        auto& p = b.as<FramePGParams>();
        // J 0 turns reverse order on even though the record sets Z to 0.
        ReadPresetRecord("$\tx\r\nJ\t0\r\nZ\t0\r\n", b.data(), 0);
        EXPECT_EQ(p.reverseOrder, 1);
        ReadPresetRecord("$\tx\r\nZ\t0\r\n", b.data(), 0);
        // With no J line at all, the older order is assumed and reverse order stays off.
        EXPECT_EQ(p.legacyOrder, 1);
        EXPECT_EQ(p.reverseOrder, 0);
        EXPECT_DOUBLE_EQ(p.random.out.v, 0.1);
        EXPECT_EQ(p.seed, -1);
    }
    { // Galaxy: only the seed rule; -2 reads the record.
        Block b(kGalaxyType);
        // Unlike most types, the -2 record is read here, and the seed still becomes -1.
        ReadPresetRecord("$\tx\r\nA\t3\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(b.as<GalaxyPGParams>().arms, 3);
        EXPECT_EQ(b.as<GalaxyPGParams>().seed, -1);
    }
    { // Generation: record -2's distance follows its feed mode.
        Block b(kGenerationType);
        ReadPresetRecord("$\tx\r\nB\t1\r\nC\t5\r\n", b.data(), kRecordDefault);
        // C 5 is ignored for -2: the distance is 30 with feed mode 1 and 1 with mode 0; record 0
        // reads 5.
        EXPECT_EQ(b.as<GenerationPGParams>().distance, 30.0);
        ReadPresetRecord("$\tx\r\nB\t0\r\nC\t5\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(b.as<GenerationPGParams>().distance, 1.0);
        ReadPresetRecord("$\tx\r\nB\t1\r\nC\t5\r\n", b.data(), 0);
        EXPECT_EQ(b.as<GenerationPGParams>().distance, 5.0);
    }
    { // Symbol Path: "M" and "S4" missing give -1, "f3" 0, "f4" 1.
        Block b(kSymbolPathType);
        auto& p = b.as<MetaBrushPGParams>();
        p.fadeToColour = 0;
        // Only A is present, so M, the seed, f3 and f4 all take their missing-key values.
        ReadPresetRecord("$\tx\r\nA\t2\r\n", b.data(), 0);
        EXPECT_EQ(p.instanceCount, -1);
        EXPECT_EQ(p.seed, -1);
        EXPECT_EQ(p.fadeOpacity, 0);
        EXPECT_EQ(p.fadeToColour, 1);
        EXPECT_EQ(p.directionMode, 2);
        ReadPresetRecord("$\tx\r\nA\t2\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(p.directionMode, 0);
        // The -2 colour comes from the documentWhite hook, i.e. TestWhite's kind 5.
        EXPECT_EQ(p.fadeColour.kind, 5) << "the document's white";
        EXPECT_EQ(p.jitterRandom[8], 1);
        EXPECT_EQ(p.jitterPlusMinus[0], 1);
        std::string text;
        WritePresetRecord(text, b.data(), true);
        // The preset writer leaves out M, but the live-object writer includes it, here with value
        // 0.
        EXPECT_EQ(text.find("\r\nM\t"), std::string::npos) << "never in a preset file";
        WriteLiveObjectRecord(text, b.data(), kKindSymbolPath);
        EXPECT_NE(text.find("\r\nM\t0\r\n"), std::string::npos);
    }
    { // Neon: -2 reads nothing; missing values.
        Block b(kNeonType);
        auto& p = b.as<NeonPGParams>();
        ReadPresetRecord("$\tx\r\nA\t4\r\n", b.data(), 0);
        EXPECT_EQ(p.trackCount, 4);
        EXPECT_EQ(p.glowOn, 0);
        EXPECT_EQ(p.glowWidth, 0.5);
        // The -2 record ignores A 4 and gives the defaults, one track with the glow on.
        ReadPresetRecord("$\tx\r\nA\t4\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(p.trackCount, 1);
        EXPECT_EQ(p.glowOn, 1);
    }
    { // Tiling: older layout without "L", "F2" copied, -2 zero spacing.
        Block b(kTilingType);
        auto& p = b.as<TilingPGParams>();
        // Without "L" the record is read in the older layout: D 1.25 and E 1.5 come out as
        // spacings 0.25 and 0.5.
        ReadPresetRecord("$\tx\r\nC\t0\r\nD\t1.25\r\nE\t1.5\r\nF\t1\r\nG\t2\r\nI\t0\r\n", b.data(),
                         0);
        EXPECT_EQ(p.spacingH, 0.25);
        EXPECT_EQ(p.spacingV, 0.5);
        EXPECT_EQ(p.overlapV, 1);
        EXPECT_EQ(p.scaleHOn, 1);
        EXPECT_EQ(p.rotateHOn, 0);
        EXPECT_EQ(p.randomScaleMax, 1.5);
        // With L present, the same keys are taken as written: D 3 is spacing 3.
        ReadPresetRecord("$\tx\r\nC\t1\r\nD\t3\r\nE\t4\r\nL\t1\r\n", b.data(), 0);
        EXPECT_EQ(p.spacingH, 3);
        EXPECT_EQ(p.checkerboard, 1);
        // The -2 record reads L but gives zero spacing on both axes.
        ReadPresetRecord("$\tx\r\nC\t1\r\nD\t3\r\nE\t4\r\nL\t1\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(p.spacingH, 0);
        EXPECT_EQ(p.spacingV, 0);
    }
    { // Trail: "H" missing gives both colours the document's white.
        Block b(kTrailType);
        auto& p = b.as<TrailPGParams>();
        p.fillColour = ColorSpec{1, {1, 1, 1, 1}};
        p.endOpacity = 0.2;
        p.showCentre = 0;
        // H is missing, so both colours become the document's white, replacing both the colour
        // read from G and the one set above.
        ReadPresetRecord("$\tx\r\nG\t1,0.5,0.5,0.5,0.5\r\n", b.data(), 0);
        EXPECT_EQ(p.fillColour.kind, 5);
        EXPECT_EQ(p.strokeColour.kind, 5);
        EXPECT_EQ(p.endOpacity, 1.0);
        EXPECT_EQ(p.showCentre, 1);
    }
    { // Fractalize: a new seed and "N" from "E" when missing.
        Block b(kFractalizeType);
        auto& p = b.as<FractalizeParams>();
        ReadPresetRecord("$\tx\r\nE\t12\r\nG\t1\r\n", b.data(), 0);
        // A fresh seed from the tick is given even for record 0.
        EXPECT_EQ(p.seed, 0x1234);
        EXPECT_EQ(p.uneven_f, 1);
        EXPECT_EQ(p.reverseH, 1);
        EXPECT_EQ(p.unevenGen_f, 0);
        // The -2 record gives the defaults: a height of 100 with unevenGen_f on, ignoring B 50.
        ReadPresetRecord("$\tx\r\nB\t50\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(p.genHeight, 100);
        EXPECT_EQ(p.unevenGen_f, 1);
    }
    { // Effects: -2 keeps "A"; Warp "F" missing or -2 gives 1.
        Block b(kWarpEffectType);
        auto& p = b.as<WarpEffectParams>();
        p.style = 7;
        // The -2 record keeps the current style, forces perspective to 1 over F 0, and still reads
        // C.
        ReadPresetRecord("$\tx\r\nA\t3\r\nF\t0\r\nC\t0.5\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(p.style, 7);
        EXPECT_EQ(p.perspective_f, 1);
        EXPECT_EQ(p.marginRatio, 0.5);
        ReadPresetRecord("$\tx\r\nA\t3\r\nF\t0\r\n", b.data(), 0);
        EXPECT_EQ(p.style, 3);
        EXPECT_EQ(p.perspective_f, 0);
        Block w(kWaveEffectType);
        w.as<WaveEffectParams>().style = 2;
        // The same rule for the wave effect: A 4 is ignored and style 2 stays.
        ReadPresetRecord("$\tx\r\nA\t4\r\n", w.data(), kRecordDefault);
        EXPECT_EQ(w.as<WaveEffectParams>().style, 2);
    }
    { // Tools: -2 keeps the mode and sets the steps to 4.
        Block b(kWarpToolType);
        auto& p = b.as<WarpToolParams>();
        p.type = 9;
        // The -2 record keeps the mode, forces perspective on over C 0, and gives 4 steps over G
        // 99.
        ReadPresetRecord("$\tx\r\nA\t2\r\nC\t0\r\nG\t99\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(p.type, 9);
        EXPECT_EQ(p.perspective, 1);
        EXPECT_EQ(p.steps, 4.0);
        ReadPresetRecord("$\tx\r\nA\t2\r\nG\t99\r\n", b.data(), 0);
        EXPECT_EQ(p.type, 2);
        EXPECT_EQ(p.perspective, 1) << "missing C";
        EXPECT_EQ(p.steps, 99);
        Block c(kCraftToolType);
        ReadPresetRecord("$\tx\r\nA\t1\r\nE\t5\r\n", c.data(), 0);
        // Mode 1 traces by the drag, so E 5 is overridden to 0.
        EXPECT_EQ(c.as<CraftToolParams>().traceMode, 0) << "the sweep mode traces by the drag";
        Block br(kBroomToolType);
        // The -2 record gives brush mode 0 over A 1 and 4 steps over I 9, yet reads F 5.
        ReadPresetRecord("$\tx\r\nA\t1\r\nF\t5\r\nI\t9\r\n", br.data(), kRecordDefault);
        EXPECT_EQ(br.as<BroomToolParams>().brushMode, 0);
        EXPECT_EQ(br.as<BroomToolParams>().traceMode, 5);
        EXPECT_EQ(br.as<BroomToolParams>().steps, 4.0);
        Block r(kRoughToolType);
        // Roughen's -2 record reads A, yet still sets 4 steps over F 9.
        ReadPresetRecord("$\tx\r\nA\t1\r\nF\t9\r\n", r.data(), kRecordDefault);
        EXPECT_EQ(r.as<RoughToolParams>().shape, 1) << "Roughen reads every key";
        EXPECT_EQ(r.as<RoughToolParams>().steps, 4.0);
    }
    { // Global settings: missing or -2 give 0.
        Block b(kPrefsType);
        ReadPresetRecord("$\tx\r\nA\t1\r\nB\t1\r\n", b.data(), 0);
        EXPECT_EQ(b.as<PrefsParams>().flagA, 1);
        EXPECT_EQ(b.as<PrefsParams>().flagC, 0);
        // The -2 record zeroes the flags even when the record sets A to 1.
        ReadPresetRecord("$\tx\r\nA\t1\r\n", b.data(), kRecordDefault);
        EXPECT_EQ(b.as<PrefsParams>().flagA, 0);
    }
    // Restores both globals so later tests see no hook and the normal tick source.
    CurrentPresetContext().documentWhite = nullptr;
    platform::SetTickSource({});
}

// A tool's stored number outside its panel range reads as the nearer end
// of the range, whichever side it lies on; one inside stays as it was.
TEST(PresetText, ToolNumbersOutsideThePanelRangeReadAsItsEnds) {
    int checked = 0;
    for (const PresetType* type : AllPresetTypes()) {
        if (!IsToolType(*type))
            continue;
        for (const KeyField& f : type->keys) {
            double low = 0, high = 0;
            if (f.key == nullptr || f.type == ValueType::Bool || !FieldRange(f, low, high))
                continue;
            SCOPED_TRACE(std::string(type->feature) + " " + f.key);
            const bool point = f.type == ValueType::Point;
            // One value far below and one far above every range, written to both coordinates of a
            // point.
            for (const char* stored : {"-30000", "30000"}) {
                Block b(*type);
                const std::string value = point ? std::string(stored) + "," + stored : stored;
                ASSERT_TRUE(ReadPresetRecord(
                    "$\tx\r\n" + std::string(f.key) + "\t" + value + "\r\n", b.data(), 0));
                const char* field = reinterpret_cast<const char*>(b.data()) + f.offset;
                // A negative stored value must land on low, a positive one on high.
                const double end = stored[0] == '-' ? low : high;
                if (f.type == ValueType::Int16) {
                    int16_t v = 0;
                    std::memcpy(&v, field, sizeof v);
                    EXPECT_EQ(v, end) << stored;
                } else if (point) {
                    VtgPoint v{};
                    std::memcpy(&v, field, sizeof v);
                    EXPECT_EQ(v.x, end) << stored;
                    EXPECT_EQ(v.y, end) << stored;
                } else {
                    double v = 0;
                    std::memcpy(&v, field, sizeof v);
                    EXPECT_EQ(v, end) << stored;
                }
            }
            ++checked;
        }
    }
    // Guards against the loop silently checking nothing if the tables or FieldRange change.
    EXPECT_GE(checked, 30);
    // The Multi-wave tool's cycle: 0 is the panel's 0.1, 2.5 stays.
    Block wave(kWaveToolType);
    // kRecordLast applies the same clamping: a cycle of 0 becomes the panel's minimum of 0.1.
    ASSERT_TRUE(ReadPresetRecord("$\tx\r\nB\t0\r\n", wave.data(), kRecordLast));
    EXPECT_EQ(wave.as<WaveToolParams>().cycle, 0.1);
    // In range, 2.5 is kept; 4001 steps are one past the panel's 4000 and clamp to it.
    ASSERT_TRUE(ReadPresetRecord("$\tx\r\nB\t2.5\r\nF\t4001\r\n", wave.data(), kRecordLast));
    EXPECT_EQ(wave.as<WaveToolParams>().cycle, 2.5);
    EXPECT_EQ(wave.as<WaveToolParams>().steps, 4000);
}

TEST(PresetText, UnknownTypesAndKinds) {
    // Zeroed and only as large as a header rounded up to whole max_align_t elements, so no struct
    // fields lie behind it.
    std::vector<std::max_align_t> raw(sizeof(ParamHeader) / sizeof(std::max_align_t) + 1);
    auto& header = *reinterpret_cast<ParamHeader*>(raw.data());
    // This file name is not one of the preset types' files, so both writers and readers must
    // refuse the block.
    SetHeaderText(header.presetFile, "VERTiGON4_PST_TrailTool.txt");
    std::string text = "stale";
    // A refused write empties the string instead of leaving "stale" in it.
    WritePresetRecord(text, raw.data(), true);
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(ReadPresetRecord("$\t\r\nA\t1\r\n", raw.data(), 0));
    WriteLiveObjectRecord(text, raw.data(), -1);
    EXPECT_TRUE(text.empty());
    // Kinds -1 and 15 are refused by the live-object writer and reader.
    EXPECT_FALSE(ReadLiveObjectRecord("$\t\r\n", raw.data(), 15));
}

TEST(PresetText, TablesAreConsistent) {
    for (const PresetType* type : AllPresetTypes()) {
        SCOPED_TRACE(type->feature);
        // Each lookup must return the same table object, compared by address.
        EXPECT_EQ(FindPresetType(type->presetFile), type);
        EXPECT_EQ(PresetTypeOfFeature(type->feature), type);
        for (std::size_t i = 0; i < type->keys.size(); ++i) {
            const KeyField& f = type->keys[i];
            // Every field must end inside the block and begin after the header, so no field
            // overlaps the header text.
            EXPECT_LE(f.offset + ValueSize(f.type), type->blockSize) << f.name;
            EXPECT_GE(f.offset, sizeof(ParamHeader)) << f.name;
            // Keys must be unique among entries that have one; keyless entries are skipped on both
            // sides.
            for (std::size_t j = i + 1; j < type->keys.size() && f.key != nullptr; ++j)
                if (type->keys[j].key != nullptr) {
                    EXPECT_STRNE(f.key, type->keys[j].key);
                }
        }
    }
    for (int k = 0; k < kLiveObjectKindCount; ++k)
        EXPECT_EQ(PresetTypeOfKind(k)->liveKind, k);
    // Several preset files map to the one 3D Path type; the Cylinder file is one of them.
    EXPECT_EQ(FindPresetType("VERTiGON4_PST_3DCylinder.txt"), &k3DPathType);
}

} // namespace
} // namespace vtg

namespace vtg {
namespace {

TEST(FeatureListing, NamesEveryFeatureAndToolOfTheCommandLine) {
    std::string text = AllFeaturesListing();
    for (const char* name : {"live-3dpath",
                             "live-explosion",
                             "live-emboss",
                             "live-cutout",
                             "live-galaxy",
                             "live-circle",
                             "live-generation",
                             "live-shadow",
                             "live-symbolpath",
                             "live-tiling",
                             "live-trail",
                             "live-neon",
                             "live-frame",
                             "live-border",
                             "live-reflections",
                             "effect-multiwave",
                             "effect-lens",
                             "effect-warp",
                             "effect-fractalize",
                             "filter-fractalize",
                             "warp",
                             "wave",
                             "lens",
                             "craft",
                             "roughen",
                             "broom",
                             "3drotate"}) {
        // Each name must start a line and be followed by two spaces, so a name that is only a
        // prefix of a longer one does not count.
        std::string head = std::string(name) + "  ";
        EXPECT_TRUE(text.rfind(head, 0) == 0 || text.find("\n" + head) != std::string::npos)
            << name;
    }
    // Defaults are shown in the panel's unit.
    std::string circle = FeatureListing(kCircleType);
    EXPECT_NE(circle.find("anchorAngle"), std::string::npos);
    // The anchor angle is stored in radians (see ReaderRules) but listed in degrees.
    EXPECT_NE(circle.find("5 deg"), std::string::npos);
    EXPECT_NE(FeatureListing(kTilingType).find("150 %"), std::string::npos);
}

// Presets and stored records may hold "nan" or "inf": a number that is not
// finite becomes the field's nearest valid value (an infinity the end of
// the panel range on its side, NaN the default), so that no geometry is
// made from it.
TEST(PresetText, NonFiniteNumbersBecomeValidValues) {
    Block defaults(kCircleType);
    const CirclePGParams& d = defaults.as<CirclePGParams>();
    using Field = double (*)(const CirclePGParams&);
    struct Case {
        const char* line;
        Field field;
        double expected;
    };
    // Each case reads its expected field through a small accessor, so one table can cover fields
    // of different types.
    const Field offsetH = [](const CirclePGParams& p) { return p.offsetH; };
    const Field offsetV = [](const CirclePGParams& p) { return p.offsetV; };
    const Case cases[] = {
        {"D\tnan\r\n", offsetH, d.offsetH},
        {"D\t-nan\r\n", offsetH, d.offsetH},
        {"E\tinf\r\n", offsetV, 18000},
        {"E\t-infinity\r\n", offsetV, -18000},
        {"G\t-inf\r\n", [](const CirclePGParams& p) { return p.heightRatio; }, 0.01},
        {"K\tinf\r\n", [](const CirclePGParams& p) { return p.random.anchor.v; },
         2 * std::numbers::pi},
        {"J\t1e999\r\n", [](const CirclePGParams& p) { return p.random.anchor.h; }, 40},
    };
    for (const Case& c : cases) {
        // The preset reader and the live-object reader must give the same answers for every case.
        for (bool live : {false, true}) {
            Block b(kCircleType);
            const std::string text = std::string("$\tx\r\n") + c.line;
            ASSERT_TRUE(live ? ReadLiveObjectRecord(text, b.data(), kKindCircle)
                             : ReadPresetRecord(text, b.data(), 0));
            EXPECT_DOUBLE_EQ(c.field(b.as<CirclePGParams>()), c.expected) << c.line;
        }
    }
    // Points: each coordinate on its own.
    Block lens(kLensEffectType);
    const VtgPoint initial = lens.as<LensEffectParams>().centerRatio;
    // Each coordinate is handled on its own: x inf goes to the upper end 200 while y nan keeps its
    // default, and in I, -inf clamps to 0.01 while 2 is read as is.
    ASSERT_TRUE(ReadPresetRecord("$\tx\r\nH\tinf,nan\r\nI\t-inf,2\r\n", lens.data(), 0));
    EXPECT_DOUBLE_EQ(lens.as<LensEffectParams>().centerRatio.x, 200);
    EXPECT_DOUBLE_EQ(lens.as<LensEffectParams>().centerRatio.y, initial.y);
    EXPECT_DOUBLE_EQ(lens.as<LensEffectParams>().sizeRatio.x, 0.01);
    EXPECT_DOUBLE_EQ(lens.as<LensEffectParams>().sizeRatio.y, 2);
}

} // namespace
} // namespace vtg
