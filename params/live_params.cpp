// The live-object kinds' defaults, key tables and reader rules.
#include "params/live_params.hpp"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "params/key_table.hpp"
#include "params/preset_text.hpp"

namespace vtg {
namespace {

// KF and the other short aliases are macros, so the anonymous namespace does not scope them. They
// stay defined to the end of this file, while KJ is undefined right after its table.
#define KF VTG_KEY
// KE adds index times the element size to the array's offset, so preRotation at index 2 lands two
// elements past the start of preRotation.
#define KE VTG_KEY_AT
// KN lets a nested member such as random.anchor.hOn go under a flat name like "anchorRadialOn"
// instead of the stringized member path that KF would give.
#define KN VTG_KEY_NAMED

// Types with a random seed: -1 when its key is missing, and the seed-fixed
// flag is always 1 after reading.
// The random group switched off, every amount off at its default h, v.
RandomHandles RandomHandlesOff(double h, double v) {
    // The same amounts record is copied into all three middle members, and the first and last
    // members of RandomHandles are zero. For example, Circle passes h 0.1 and v Deg(5), about
    // 0.0873 rad, and Frame passes 0.1 for both.
    const RandomAmounts amounts{0, 0, h, v};
    return {0, amounts, amounts, amounts, 0};
}

// Reading the seed key before the rest of the record makes it the reader's first lookup. When Read
// returns false, the field is set to -1 instead of keeping what the block already held.
void ReadSeedFirst(RecordReader& r, const char* seedKey) {
    if (!r.Read(seedKey))
        r.Set(seedKey, -1);
}

// --- 3D Path -------------------------------------------------------------------

using P3 = _3DTFilterParams;
// The six rotation keys are array elements addressed through KE. Their unit is None, and
// Set3DVariantDefaults copies them in plain degrees without passing them through Deg.
const KeyField k3DKeys[] = {
    KF(P3, "A", Int16, variant, None, "0 .. 11"),
    KF(P3, "C", Double, param1, None, "by variant"),
    KF(P3, "D", Double, param2, None, "by variant"),
    KF(P3, "E", Double, param3, None, "by variant"),
    KF(P3, "F", Double, param4, None, "by variant"),
    KE(P3, "G", Double, preRotation, 0, "preRotation.x", None, "-360 .. 360 deg"),
    KE(P3, "H", Double, preRotation, 1, "preRotation.y", None, "-360 .. 360 deg"),
    KE(P3, "I", Double, preRotation, 2, "preRotation.z", None, "-360 .. 360 deg"),
    KE(P3, "J", Double, postRotation, 0, "postRotation.X", None, "-360 .. 360 deg"),
    KE(P3, "K", Double, postRotation, 1, "postRotation.Y", None, "-360 .. 360 deg"),
    KE(P3, "L", Double, postRotation, 2, "postRotation.Z", None, "-360 .. 360 deg"),
    KF(P3, "M", Double, perspective, None, "0 .. 100 %"),
    KF(P3, "N", Int16, transformed, None, "0, 1"),
    KF(P3, "O", Bool, reservedFlag, None, ""),
    KF(P3, "P", Point, centreRatio, Percent, "-20000 .. 20000 % each"),
};

// Set3DVariantDefaults fills every value field of variant 0 but not p.variant itself, so that
// field keeps whatever the block already held.
void Defaults3D(void* block) {
    Set3DVariantDefaults(As<P3>(block), 0);
}

// n equal to kRecordDefault marks the default record, which this reader never parses. Any other
// value is read through the key table.
void Read3D(std::string_view record, void* block, int n) {
    P3& p = As<P3>(block);
    // The values come from the variant the current preset context holds, so the same default
    // record yields different blocks depending on that context.
    if (n == kRecordDefault) {
        // The built-in values of the panel's current variant; nothing is read.
        int variant = CurrentPresetContext().current3DVariant;
        // Out-of-range variants fall back to 0, so a context holding -1 or k3DVariantCount gives
        // the first table entry. Set3DVariantDefaults clamps the same way, but clamping here also
        // keeps p.variant in range.
        if (variant < 0 || variant >= k3DVariantCount)
            variant = 0;
        p.variant = static_cast<int16_t>(variant);
        Set3DVariantDefaults(p, variant);
        // The whole name buffer is zeroed, not just its first byte, so no stale characters remain
        // after the terminator.
        std::memset(p.header.presetName, 0, sizeof p.header.presetName);
        return;
    }
    // A temporary reader parses the full record. Unlike most kinds here, 3D applies no fallbacks
    // for missing keys afterwards.
    RecordReader(record, block, k3DPathType).ReadRest();
}

// When liveObject is set, the fields are always written. For preset files, the block's variant
// must match the variant of the file it names.
void Write3D(std::string& text, const void* block, bool liveObject) {
    const P3& p = As<P3>(block);
    // A preset file holds only its own variant's records; live-object data
    // always carries the fields.
    if (!liveObject) {
        // strnlen caps the length at kPresetTextSize, so a name buffer that lacks a terminator
        // still gives a bounded view.
        std::string_view file(p.header.presetFile, strnlen(p.header.presetFile, kPresetTextSize));
        // Example: variant 1 stored with the twist file name maps to index 1 and is written. The
        // same block with the rotate file name maps to 0, so nothing is appended, and an unknown
        // name maps to -1 and also appends nothing.
        if (p.variant < 0 || ThreeDVariantOfFile(file) != p.variant)
            return;
    }
    // Only a matching variant or a live object reaches here, and every field in k3DKeys is
    // written.
    WriteAllFields(text, block, k3DPathType);
}

// --- Border --------------------------------------------------------------------

using PB = BorderPGParams;
// Keys L and M are the two that ReadBorder fills when they are absent.
const KeyField kBorderKeys[] = {
    KF(PB, "A", Double, gradeCurve, Percent, "-100 .. 100 %"),
    KF(PB, "B", Bool, invertGrade, None, ""),
    KF(PB, "C", Int, stepMode, None, "0 .. 3"),
    KF(PB, "D", Int, stepCount, None, "1 .. 32767"),
    KF(PB, "E", Double, eccentricity, Percent, "0 .. 20000 %"),
    KF(PB, "F", Double, eccentricAngle, Degrees, "-180 .. 180 deg"),
    KF(PB, "G", Int, style, None, "0, 1"),
    KF(PB, "H", Bool, shadowOn, None, ""),
    KF(PB, "I", Double, shadowDensity, Percent, "0 .. 100 %"),
    KF(PB, "J", Double, shadowOffset, None, "0 .. 20000 pt"),
    KF(PB, "K", Double, lightAngle, Degrees, "-180 .. 180 deg"),
    KF(PB, "L", Bool, autoLineStyle, None, ""),
    KF(PB, "M", Bool, mergeOverlaps, None, ""),
};

// Degree fields are kept in radians here: Deg(-45) is about -0.785 and Deg(135) is about 2.356,
// well inside the table's -180 .. 180 deg range once converted.
void DefaultsBorder(void* block) {
    PB& p = As<PB>(block);
    p.mergeOverlaps = 0;
    p.gradeCurve = 0;
    p.invertGrade = 0;
    p.stepMode = 1;
    p.autoLineStyle = 1;
    p.stepCount = 3;
    p.eccentricity = 0;
    p.eccentricAngle = Deg(-45);
    p.style = 0;
    p.shadowOn = 0;
    p.shadowDensity = 1.0;
    p.shadowOffset = 1.0;
    p.lightAngle = Deg(135);
}

// The default record is parsed like any other before two flags are adjusted. Most other kinds
// instead return early for the default record.
void ReadBorder(std::string_view record, void* block, int n) {
    RecordReader r(record, block, kBorderType);
    r.ReadRest();
    // For the default record, L and M are forced to 1 and 0 even when stored. For other records
    // they only fill gaps, so a stored L of 0 stays 0.
    if (!r.Found("L") || n == kRecordDefault)
        r.Set("L", 1);
    if (!r.Found("M") || n == kRecordDefault)
        r.Set("M", 0);
}

// --- Circle --------------------------------------------------------------------

using PC = CirclePGParams;
// The key-less last entry puts seedFixed in the table with no text key of its own. The letter U is
// not used.
const KeyField kCircleKeys[] = {
    KF(PC, "A", Int, copies, None, "2 .. 32767"),
    KF(PC, "B", Bool, keepAngle, None, ""),
    KF(PC, "C", Int, referencePoint, None, "0 .. 8"),
    KF(PC, "D", Double, offsetH, None, "-18000 .. 18000 pt"),
    KF(PC, "E", Double, offsetV, None, "-18000 .. 18000 pt"),
    KF(PC, "F", Bool, showCentre, None, ""),
    KF(PC, "G", Double, heightRatio, Percent, "1 .. 20000 %"),
    KN(PC, "H", Bool, random.anchor.hOn, "anchorRadialOn", None, ""),
    KN(PC, "I", Bool, random.anchor.vOn, "anchorAngleOn", None, ""),
    KN(PC, "J", Double, random.anchor.h, "anchorRadial", Percent, "0 .. 4000 %"),
    KN(PC, "K", Double, random.anchor.v, "anchorAngle", Degrees, "0 .. 360 deg"),
    KN(PC, "L", Bool, random.in.hOn, "inRadialOn", None, ""),
    KN(PC, "M", Bool, random.in.vOn, "inAngleOn", None, ""),
    KN(PC, "N", Double, random.in.h, "inRadial", Percent, "0 .. 4000 %"),
    KN(PC, "O", Double, random.in.v, "inAngle", Degrees, "0 .. 360 deg"),
    KN(PC, "P", Bool, random.out.hOn, "outRadialOn", None, ""),
    KN(PC, "Q", Bool, random.out.vOn, "outAngleOn", None, ""),
    KN(PC, "R", Double, random.out.h, "outRadial", Percent, "0 .. 4000 %"),
    KN(PC, "S", Double, random.out.v, "outAngle", Degrees, "0 .. 360 deg"),
    KN(PC, "T", Bool, random.order, "randomOrder", None, ""),
    KF(PC, "V", Int, seed, None, "31-bit seed"),
    KF(PC, "W", Bool, reverseOrder, None, ""),
    KN(PC, "X", Bool, random.on, "randomOn", None, ""),
    KF(PC, nullptr, Int, seedFixed, None, "not stored"),
};

// Each call draws a new seed through NewSeed, so two fresh Circle blocks need not share a seed.
// The other values match the fallbacks ReadCircle applies to records with missing keys.
void DefaultsCircle(void* block) {
    PC& p = As<PC>(block);
    p.copies = 12;
    p.keepAngle = 0;
    p.referencePoint = 3;
    p.offsetH = -36;
    p.offsetV = 0;
    p.showCentre = 1;
    p.heightRatio = 1.0;
    p.reverseOrder = 0;
    p.random = RandomHandlesOff(0.1, Deg(5));
    p.seedFixed = 1;
    p.seed = NewSeed();
}

// The default record is never parsed: it gets the same values as a fresh block, including a newly
// drawn seed.
void ReadCircle(std::string_view record, void* block, int n) {
    PC& p = As<PC>(block);
    if (n == kRecordDefault) {
        DefaultsCircle(block);
        return;
    }
    RecordReader r(record, block, kCircleType);
    // The seed is read first, so a record without V ends up with seed -1, not the value
    // DefaultsCircle would draw.
    ReadSeedFirst(r, "V");
    r.ReadRest();
    // Missing on-flags, random order, reverse order and the random switch fall back to 0. This is
    // the same off state that RandomHandlesOff gives fresh blocks.
    for (const char* key : {"H", "I", "L", "M", "P", "Q", "T", "W", "X"})
        r.SetIfMissing(key, 0);
    // Missing radial amounts fall back to 0.1 and missing angles to Deg(5), about 0.0873 rad.
    // These are the values DefaultsCircle passes to RandomHandlesOff.
    for (const char* key : {"J", "N", "R"})
        r.SetIfMissing(key, 0.1);
    for (const char* key : {"K", "O", "S"})
        r.SetIfMissing(key, Deg(5));
    // seedFixed has no key, so it is set here whatever the record holds.
    p.seedFixed = 1;
}

// --- Cutout, Shadow, Emboss, Reflections, Generation ---------------------------

using PCu = CutoutPGParams;
// kCutoutType has no reader or writer hook of its own, so these four keys map straight onto
// fields.
const KeyField kCutoutKeys[] = {
    KF(PCu, "A", Double, shade, Percent, "0 .. 100 %"),
    KF(PCu, "B", Double, offset, None, "0 .. 16383 pt"),
    KF(PCu, "C", Double, lightAngle, Degrees, "-180 .. 180 deg"),
    KF(PCu, "D", Int, steps, None, "1 .. 32767"),
};

// The light angle is stored in radians, Deg(135) being about 2.356. Steps 5 lies within the
// table's 1 .. 32767.
void DefaultsCutout(void* block) {
    PCu& p = As<PCu>(block);
    p.shade = 0.6667;
    p.offset = 5.0;
    p.lightAngle = Deg(135);
    p.steps = 5;
}

using PS = ShadowPGParams;
// Same layout as Cutout for keys A to C, with D holding transparency in place of steps.
const KeyField kShadowKeys[] = {
    KF(PS, "A", Double, shade, Percent, "0 .. 100 %"),
    KF(PS, "B", Double, offset, None, "0 .. 16383 pt"),
    KF(PS, "C", Double, lightAngle, Degrees, "-180 .. 180 deg"),
    KF(PS, "D", Double, transparency, Percent, "0 .. 100 %"),
};

// Shade 0.3333 and offset 10.0 differ from Cutout's 0.6667 and 5.0; the light angle is the same
// Deg(135).
void DefaultsShadow(void* block) {
    PS& p = As<PS>(block);
    p.shade = 0.3333;
    p.offset = 10.0;
    p.lightAngle = Deg(135);
    p.transparency = 0;
}

using PE = EmbossPGParams;
// Emboss keys. The A style field ranges 0 .. 2, and steps must be at least 1.
const KeyField kEmbossKeys[] = {
    KF(PE, "A", Int, embossStyle, None, "0 .. 2"),
    KF(PE, "B", Double, contrast, Percent, "0 .. 100 %"),
    KF(PE, "C", Double, offset, None, "0 .. 16383 pt"),
    KF(PE, "D", Double, lightAngle, Degrees, "-180 .. 180 deg"),
    KF(PE, "E", Bool, reverse, None, ""),
    KF(PE, "F", Int, steps, None, "1 .. 32767"),
};

// A single step and offset 1.0, with contrast 0.6667 and the shared Deg(135) light angle.
void DefaultsEmboss(void* block) {
    PE& p = As<PE>(block);
    p.embossStyle = 0;
    p.contrast = 0.6667;
    p.offset = 1.0;
    p.lightAngle = Deg(135);
    p.reverse = 0;
    p.steps = 1;
}

using PR = ReflectionsPGParams;
// Reflection axis keys. Both offsets are signed point values, unlike the non-negative offsets of
// the effects above.
const KeyField kReflectionsKeys[] = {
    KF(PR, "A", Int, axisStyle, None, "0 .. 3"),
    KF(PR, "B", Double, offsetH, None, "-16383 .. 16383 pt"),
    KF(PR, "C", Double, offsetV, None, "-16383 .. 16383 pt"),
    KF(PR, "D", Int, axisCount, None, "1 .. 32767"),
};

// The chained assignment zeroes both offsets, and the style and axis count start at 1 and 3.
void DefaultsReflections(void* block) {
    PR& p = As<PR>(block);
    p.axisStyle = 1;
    p.offsetH = p.offsetV = 0;
    p.axisCount = 3;
}

using PG = GenerationPGParams;
// The meaning of C depends on B: a percentage in mode 0 and points in mode 1, as the range text
// records.
const KeyField kGenerationKeys[] = {
    KF(PG, "A", Int, count, None, "2 .. 32767"),
    KF(PG, "B", Int, feedMode, None, "0, 1"),
    KF(PG, "C", Double, distance, None, "-20000 .. 20000 % (mode 0), -16383 .. 16383 pt (mode 1)"),
    KF(PG, "D", Double, rate, Percent, "-20000 .. 20000 %"),
    KF(PG, "E", Double, direction, Degrees, "-180 .. 180 deg"),
    KF(PG, "F", Double, directionChange, Degrees, "-36000 .. 36000 deg"),
    KF(PG, "G", Int, stacking, None, "0, 1"),
};

// Distance 1.0 goes with feed mode 0. ReadGeneration re-derives this pair for the default record.
void DefaultsGeneration(void* block) {
    PG& p = As<PG>(block);
    p.count = 20;
    p.feedMode = 0;
    p.distance = 1.0;
    p.rate = 0.9;
    p.direction = 0;
    p.directionChange = Deg(15);
    p.stacking = 0;
}

// The default record's keys are all read, and then only distance is replaced. Example: a stored
// feed mode of 1, or any other nonzero mode, gives 30.0, and mode 0 gives 1.0.
void ReadGeneration(std::string_view record, void* block, int n) {
    RecordReader r(record, block, kGenerationType);
    r.ReadRest();
    // The default record's distance follows the feed mode it holds.
    if (n == kRecordDefault)
        As<PG>(block).distance = As<PG>(block).feedMode != 0 ? 30.0 : 1.0;
}

// --- Explosion -----------------------------------------------------------------

using PX = ExplosionPGParams;
const KeyField kExplosionKeys[] = {
    KF(PX, "A", Int, pieces, None, "1 .. 32767"),
    KF(PX, "B", Bool, keepAngle, None, ""),
    KF(PX, "C", Double, directionJitter, Degrees, "0 .. 360 deg"),
    KF(PX, "D", Double, centreRadius, None, "-16383 .. 16383 pt"),
    KF(PX, "E", Double, spread, None, "-16383 .. 16383 pt"),
    KF(PX, "F", Int, spacing, None, "0 .. 2"),
    KF(PX, "G", Bool, showCentre, None, ""),
    KF(PX, "H", Double, tipSize, Percent, "-20000 .. 20000 %"),
    KF(PX, "J", Int, seed, None, "31-bit seed"),
    KF(PX, "K", Int, fadeMode, None, "0 .. 2"),
    KF(PX, "L", Double, opacity, Percent, "0 .. 100 %"),
    KF(PX, nullptr, Int, seedFixed, None, "not stored"),
};

// directionJitter Deg(360) is 2π, about 6.283, the top of its 0 .. 360 deg range. Fresh blocks get
// a newly drawn seed.
void DefaultsExplosion(void* block) {
    PX& p = As<PX>(block);
    p.pieces = 200;
    p.keepAngle = 0;
    p.directionJitter = Deg(360);
    p.centreRadius = 30;
    p.spread = 150;
    p.spacing = 2;
    p.showCentre = 0;
    p.tipSize = 2.0;
    p.fadeMode = 0;
    p.opacity = 0;
    p.seedFixed = 1;
    p.seed = NewSeed();
}

// As in ReadCircle, the default record takes fresh defaults and a new seed, and nothing is parsed
// from it.
void ReadExplosion(std::string_view record, void* block, int n) {
    if (n == kRecordDefault) {
        DefaultsExplosion(block);
        return;
    }
    RecordReader r(record, block, kExplosionType);
    // A record without J leaves seed -1.
    ReadSeedFirst(r, "J");
    r.ReadRest();
    // A missing fade mode and opacity fall back to 0, the same values DefaultsExplosion sets.
    r.SetIfMissing("K", 0);
    r.SetIfMissing("L", 0);
    // seedFixed has no key and is set after every parse.
    As<PX>(block).seedFixed = 1;
}

// --- Frame ---------------------------------------------------------------------

using PF = FramePGParams;
// J holds legacyOrder, and its value decides whether ReadFrame overrides reverseOrder. The letter
// X is unused, and a lowercase "a" follows "Z".
const KeyField kFrameKeys[] = {
    KF(PF, "A", Int, hCount, None, "1 .. 32767"),
    KF(PF, "B", Int, vCount, None, "1 .. 32767"),
    KF(PF, "C", Bool, keepAngle, None, ""),
    KF(PF, "D", Int, feedMode, None, "0, 1"),
    KF(PF, "E", Double, sideFeed, None, "0 .. 20000 % (mode 0), 0 .. 16383 pt (mode 1)"),
    KF(PF, "F", Double, cornerFeed, None, "as sideFeed"),
    KF(PF, "G", Double, cornerOffset, Percent, "-100 .. 100 %"),
    KF(PF, "H", Bool, placeCorners, None, ""),
    KF(PF, "I", Int, direction, None, "0, 1"),
    KF(PF, "J", Int, legacyOrder, None, ""),
    KN(PF, "K", Bool, random.anchor.hOn, "anchorHOn", None, ""),
    KN(PF, "L", Bool, random.anchor.vOn, "anchorVOn", None, ""),
    KN(PF, "M", Double, random.anchor.h, "anchorH", Percent, "0 .. 100 %"),
    KN(PF, "N", Double, random.anchor.v, "anchorV", Percent, "0 .. 100 %"),
    KN(PF, "O", Bool, random.in.hOn, "inHOn", None, ""),
    KN(PF, "P", Bool, random.in.vOn, "inVOn", None, ""),
    KN(PF, "Q", Double, random.in.h, "inH", Percent, "0 .. 100 %"),
    KN(PF, "R", Double, random.in.v, "inV", Percent, "0 .. 100 %"),
    KN(PF, "S", Bool, random.out.hOn, "outHOn", None, ""),
    KN(PF, "T", Bool, random.out.vOn, "outVOn", None, ""),
    KN(PF, "U", Double, random.out.h, "outH", Percent, "0 .. 100 %"),
    KN(PF, "V", Double, random.out.v, "outV", Percent, "0 .. 100 %"),
    KN(PF, "W", Bool, random.order, "randomOrder", None, ""),
    KF(PF, "Y", Int, seed, None, "31-bit seed"),
    KF(PF, "Z", Bool, reverseOrder, None, ""),
    KN(PF, "a", Bool, random.on, "randomOn", None, ""),
    KF(PF, nullptr, Int, seedFixed, None, "not stored"),
};

// Fresh blocks pair legacyOrder 1 with reverseOrder 0, the combination that ReadFrame leaves
// untouched.
void DefaultsFrame(void* block) {
    PF& p = As<PF>(block);
    p.hCount = 12;
    p.vCount = 8;
    p.keepAngle = 0;
    p.feedMode = 0;
    p.sideFeed = p.cornerFeed = 1.0;
    p.cornerOffset = 0;
    p.placeCorners = 1;
    p.direction = 1;
    p.legacyOrder = 1;
    p.reverseOrder = 0;
    p.random = RandomHandlesOff(0.1, 0.1);
    p.seedFixed = 1;
    p.seed = NewSeed();
}

// The default record returns early with fresh values, so the legacy rule below applies only to
// parsed records.
void ReadFrame(std::string_view record, void* block, int n) {
    PF& p = As<PF>(block);
    if (n == kRecordDefault) {
        DefaultsFrame(block);
        return;
    }
    RecordReader r(record, block, kFrameType);
    // A record without Y leaves seed -1.
    ReadSeedFirst(r, "Y");
    r.ReadRest();
    // J falls back to 1, so records without it count as the newer order and keep their Z value. A
    // stored J of 0 instead forces reverseOrder to 1 below, overriding any Z that was read.
    r.SetIfMissing("J", 1);
    for (const char* key : {"K", "L", "O", "P", "S", "T", "W", "Z", "a"})
        r.SetIfMissing(key, 0);
    // The amounts fall back to 0.1, which matches RandomHandlesOff(0.1, 0.1) in DefaultsFrame.
    for (const char* key : {"M", "N", "Q", "R", "U", "V"})
        r.SetIfMissing(key, 0.1);
    // Records of the older order kept the reversed stacking in "J".
    if (p.legacyOrder == 0)
        p.reverseOrder = 1;
    // seedFixed has no key and is set last, after the legacy rule.
    p.seedFixed = 1;
}

// --- Galaxy --------------------------------------------------------------------

using PGa = GalaxyPGParams;
// The letter P is skipped, and seedFixed has no key.
const KeyField kGalaxyKeys[] = {
    KF(PGa, "A", Int, arms, None, "1 .. 32767"),
    KF(PGa, "B", Double, directionJitter, Degrees, "0 .. 360 deg"),
    KF(PGa, "C", Bool, keepAngle, None, ""),
    KF(PGa, "D", Int, elements, None, "1 .. 32767"),
    KF(PGa, "E", Double, kinkJitter, Degrees, "0 .. 36000 deg"),
    KF(PGa, "F", Double, twist, Degrees, "-36000 .. 36000 deg"),
    KF(PGa, "G", Double, twistJitter, Degrees, "0 .. 36000 deg"),
    KF(PGa, "H", Double, centreRadius, None, "-16383 .. 16383 pt"),
    KF(PGa, "I", Double, radiusJitter, None, "0 .. 16383 pt"),
    KF(PGa, "J", Double, spread, None, "-16383 .. 16383 pt"),
    KF(PGa, "K", Double, spreadJitter, None, "0 .. 16383 pt"),
    KF(PGa, "L", Bool, showCentre, None, ""),
    KF(PGa, "M", Double, sizeJitter, Percent, "0 .. 20000 %"),
    KF(PGa, "N", Double, tipSize, Percent, "-20000 .. 20000 %"),
    KF(PGa, "O", Int, stacking, None, "0, 1"),
    KF(PGa, "Q", Int, seed, None, "31-bit seed"),
    KF(PGa, nullptr, Int, seedFixed, None, "not stored"),
};

// Twist Deg(90) is about 1.571 rad, and every jitter starts at 0.
void DefaultsGalaxy(void* block) {
    PGa& p = As<PGa>(block);
    p.arms = 8;
    p.directionJitter = 0;
    p.keepAngle = 0;
    p.elements = 16;
    p.kinkJitter = 0;
    p.twist = Deg(90);
    p.twistJitter = 0;
    p.centreRadius = 50;
    p.radiusJitter = 0;
    p.spread = 150;
    p.spreadJitter = 0;
    p.showCentre = 1;
    p.sizeJitter = 0;
    p.tipSize = 0.1;
    p.stacking = 0;
    p.seedFixed = 1;
    p.seed = NewSeed();
}

// The record index is unnamed and ignored, so the default record is parsed like any other. Unlike
// Circle or Frame, Galaxy applies no fallbacks beyond the seed.
void ReadGalaxy(std::string_view record, void* block, int) {
    RecordReader r(record, block, kGalaxyType);
    // A record without Q leaves seed -1.
    ReadSeedFirst(r, "Q");
    r.ReadRest();
    As<PGa>(block).seedFixed = 1;
}

// --- Symbol Path ---------------------------------------------------------------

using PM = MetaBrushPGParams;
// KJ stringizes the array and index, so KJ("Z", Int16, jitterSource, 3) names its field
// "jitterSource[3]". It always uses unit None and an empty range.
#define KJ(key, vt, arr, i) KE(PM, key, vt, arr, i, #arr "[" #i "]", None, "")
// The keys run through single letters and then two-character ones such as "A2" and "S4". Each of
// the four jitter arrays has eleven keyed rows, 0 to 10, and reproduceRandom has no key.
const KeyField kSymbolPathKeys[] = {
    KF(PM, "A", Int16, directionMode, None, "0 .. 2"),
    KF(PM, "B", Int16, stackingMode, None, "0 .. 3"),
    KF(PM, "C", Bool, pathTransparent, None, ""),
    KF(PM, "D", Int16, fadeMode, None, "0 .. 2"),
    KF(PM, "E", Int16, fadeSteps, None, "1 .. 32767"),
    KF(PM, "F", ColorSpec, fadeColour, None, ""),
    KF(PM, "G", Double, spacing, Percent, "0 .. 20000 %"),
    KF(PM, "H", Bool, evenSpacing, None, ""),
    KF(PM, "I", Int16, endAdjust, None, "0 .. 2"),
    KF(PM, "J", Bool, sizeByStroke, None, ""),
    KF(PM, "K", Double, referenceWidth, None, "1 .. 1000 pt"),
    KF(PM, "L", Bool, expandInstances, None, ""),
    KF(PM, "M", Int16, instanceCount, None, "live-object data only"),
    KF(PM, "O", Double, size, Percent, "-20000 .. 20000 %"),
    KF(PM, "P", Double, angle, Degrees, "-180 .. 180 deg"),
    KF(PM, "Q", Bool, scaleStrokes, None, ""),
    KF(PM, "R", Point, jitterSpacing, Percent, "-20000 .. 20000 % each"),
    KF(PM, "S", Point, jitterSize, Percent, "-20000 .. 20000 % each"),
    KF(PM, "T", Point, jitterShear, Percent, "-20000 .. 20000 % each"),
    KF(PM, "U", Double, jitterAngle, Degrees, "-180 .. 180 deg"),
    KF(PM, "V", Point, jitterDistortion, Percent, "-20000 .. 20000 % each"),
    KJ("W", Int16, jitterSource, 0),
    KJ("X", Int16, jitterSource, 1),
    KJ("Y", Int16, jitterSource, 2),
    KJ("Z", Int16, jitterSource, 3),
    KJ("a", Int16, jitterSource, 4),
    KJ("b", Int16, jitterSource, 5),
    KJ("c", Int16, jitterSource, 6),
    KJ("d", Int16, jitterSource, 7),
    KJ("e", Int16, jitterSource, 8),
    KJ("f", Int16, jitterSource, 9),
    KJ("g", Int16, jitterSource, 10),
    KJ("h", Bool, jitterRandom, 0),
    KJ("i", Bool, jitterRandom, 1),
    KJ("j", Bool, jitterRandom, 2),
    KJ("k", Bool, jitterRandom, 3),
    KJ("l", Bool, jitterRandom, 4),
    KJ("m", Bool, jitterRandom, 5),
    KJ("n", Bool, jitterRandom, 6),
    KJ("o", Bool, jitterRandom, 7),
    KJ("p", Bool, jitterRandom, 8),
    KJ("q", Bool, jitterRandom, 9),
    KJ("r", Bool, jitterRandom, 10),
    KJ("s", Bool, jitterPlusMinus, 0),
    KJ("t", Bool, jitterPlusMinus, 1),
    KJ("u", Bool, jitterPlusMinus, 2),
    KJ("v", Bool, jitterPlusMinus, 3),
    KJ("w", Bool, jitterPlusMinus, 4),
    KJ("x", Bool, jitterPlusMinus, 5),
    KJ("y", Bool, jitterPlusMinus, 6),
    KJ("z", Bool, jitterPlusMinus, 7),
    KJ("A2", Bool, jitterPlusMinus, 8),
    KJ("B2", Bool, jitterPlusMinus, 9),
    KJ("C2", Bool, jitterPlusMinus, 10),
    KJ("D2", Bool, jitterInvert, 0),
    KJ("E2", Bool, jitterInvert, 1),
    KJ("F2", Bool, jitterInvert, 2),
    KJ("G2", Bool, jitterInvert, 3),
    KJ("H2", Bool, jitterInvert, 4),
    KJ("I2", Bool, jitterInvert, 5),
    KJ("J2", Bool, jitterInvert, 6),
    KJ("K2", Bool, jitterInvert, 7),
    KJ("L2", Bool, jitterInvert, 8),
    KJ("M2", Bool, jitterInvert, 9),
    KJ("N2", Bool, jitterInvert, 10),
    KF(PM, "O2", Double, directionShift, Degrees, "-180 .. 180 deg"),
    KF(PM, "Q2", UInt32, periodCount, None, "2 .. 32767"),
    KF(PM, "S2", Double, randomness, Percent, "0 .. 100 %"),
    KF(PM, "S4", Int, seed, None, "31-bit seed"),
    KF(PM, "T2", Int16, separateSizes, None, "0, 1"),
    KF(PM, "V2", Int16, colourModel, None, "0 .. 2"),
    KF(PM, "W2", Bool, fillJitter, None, ""),
    KF(PM, "X2", Bool, strokeJitter, None, ""),
    KE(PM, "Y2", Double, colourJitter, 0, "colourJitter[0]", Percent, "0 .. 100 %"),
    KE(PM, "Z2", Double, colourJitter, 1, "colourJitter[1]", Percent, "0 .. 100 %"),
    KE(PM, "a2", Double, colourJitter, 2, "colourJitter[2]", Percent, "0 .. 100 %"),
    KE(PM, "b2", Double, colourJitter, 3, "colourJitter[3]", Percent, "0 .. 100 %"),
    KE(PM, "c2", Double, colourJitter, 4, "colourJitter[4]", Percent, "0 .. 100 %"),
    KE(PM, "d2", Double, colourJitter, 5, "colourJitter[5]", Percent, "0 .. 100 %"),
    KE(PM, "e2", Double, colourJitter, 6, "colourJitter[6]", Percent, "0 .. 100 %"),
    KE(PM, "f2", Double, colourJitter, 7, "colourJitter[7]", Percent, "0 .. 100 %"),
    KF(PM, "f3", Bool, fadeOpacity, None, ""),
    KF(PM, "f4", Bool, fadeToColour, None, ""),
    KF(PM, nullptr, Int, reproduceRandom, None, "not stored"),
};
#undef KJ

// Fresh blocks take fadeOpacity 1 and fadeToColour 0. ReadSymbolPath's fallbacks for those two
// keys are the reverse.
void DefaultsSymbolPath(void* block) {
    PM& p = As<PM>(block);
    p.directionMode = 0;
    p.stackingMode = 0;
    p.pathTransparent = 0;
    p.fadeMode = 0;
    p.fadeSteps = 32;
    p.fadeOpacity = 1;
    p.fadeToColour = 0;
    // The fade colour starts as the document's white, which SetDocumentWhite gives.
    SetDocumentWhite(p.fadeColour);
    p.instanceCount = 0;
    p.spacing = 1.0;
    p.evenSpacing = 0;
    p.expandInstances = 0;
    p.endAdjust = 1;
    p.sizeByStroke = 0;
    p.referenceWidth = 10.0;
    p.size = 1.0;
    p.angle = 0;
    p.scaleStrokes = 1;
    p.jitterSpacing = p.jitterSize = p.jitterShear = p.jitterDistortion = VtgPoint{0, 0};
    p.jitterAngle = 0;
    // The loop runs to kJitterRows. Only rows 8 and 9 start with random on, and only row 0 starts
    // with plus-minus on.
    for (int i = 0; i < kJitterRows; ++i) {
        p.jitterSource[i] = 0;
        p.jitterRandom[i] = (i == 8 || i == 9) ? 1 : 0;
        p.jitterPlusMinus[i] = i == 0 ? 1 : 0;
        p.jitterInvert[i] = 0;
    }
    p.directionShift = 0;
    p.periodCount = 8;
    p.randomness = 1.0;
    p.reproduceRandom = 1;
    p.seed = NewSeed();
    p.separateSizes = 0;
    p.colourModel = 2;
    p.fillJitter = p.strokeJitter = 0;
    // The range-for zeroes every colourJitter element, whatever the array's length.
    for (double& c : p.colourJitter)
        c = 0;
}

// The default record returns early with fresh defaults and a new seed.
void ReadSymbolPath(std::string_view record, void* block, int n) {
    if (n == kRecordDefault) {
        DefaultsSymbolPath(block);
        return;
    }
    RecordReader r(record, block, kSymbolPathType);
    // The instance count is read before the seed. A record without M gets -1, which is what preset
    // files produce, since WriteSymbolPath leaves M out of them.
    if (!r.Read("M"))
        r.Set("M", -1);
    // A record without S4 leaves seed -1.
    ReadSeedFirst(r, "S4");
    r.ReadRest();
    // Records lacking f3 or f4 get fadeOpacity 0 and fadeToColour 1, the reverse of a fresh
    // block's 1 and 0. Missing keys therefore do not read like fresh defaults.
    r.SetIfMissing("f3", 0);
    r.SetIfMissing("f4", 1);
    // reproduceRandom has no key and is set after every parse.
    As<PM>(block).reproduceRandom = 1;
}

// The last argument lists keys to skip. Only preset files drop M, and live-object data keeps the
// full table.
void WriteSymbolPath(std::string& text, const void* block, bool liveObject) {
    // The instance count belongs to one object: preset files never carry it.
    if (liveObject)
        WriteAllFields(text, block, kSymbolPathType);
    else
        WriteAllFields(text, block, kSymbolPathType, {"M"});
}

// --- Neon ----------------------------------------------------------------------

using PN = NeonPGParams;
// Note the E step count starts at 2 here, unlike Border's 1.
const KeyField kNeonKeys[] = {
    KF(PN, "A", Int, trackCount, None, "1 .. 32767"),
    KF(PN, "B", Double, gradeCurve, Percent, "-100 .. 100 %"),
    KF(PN, "C", Double, contrast, Percent, "0 .. 20000 %"),
    KF(PN, "D", Int, stepMode, None, "0 .. 3"),
    KF(PN, "E", Int, stepCount, None, "2 .. 32767"),
    KF(PN, "F", Double, eccentricity, Percent, "0 .. 20000 %"),
    KF(PN, "G", Double, eccentricAngle, Degrees, "-180 .. 180 deg"),
    KF(PN, "H", Bool, shadowOn, None, ""),
    KF(PN, "I", Double, shadowDensity, Percent, "0 .. 100 %"),
    KF(PN, "J", Bool, shadowInvert, None, ""),
    KF(PN, "K", Double, shadowOffset, None, "0 .. 16383 pt"),
    KF(PN, "L", Double, lightAngle, Degrees, "-180 .. 180 deg"),
    KF(PN, "M", Bool, autoLineStyle, None, ""),
    KF(PN, "N", Bool, glowOn, None, ""),
    KF(PN, "O", Double, glowWidth, Percent, "0 .. 20000 %"),
    KF(PN, "P", Double, glowCurve, Percent, "-100 .. 100 %"),
    KF(PN, "Q", Double, glowContrast, Percent, "0 .. 100 %"),
    KF(PN, "R", Bool, mergeOverlaps, None, ""),
};

// Glow starts on, with width and contrast 0.5. Eccentric angle and light angle both start at
// Deg(135).
void DefaultsNeon(void* block) {
    PN& p = As<PN>(block);
    p.mergeOverlaps = 0;
    p.trackCount = 1;
    p.gradeCurve = 0;
    p.contrast = 1.0;
    p.stepMode = 1;
    p.autoLineStyle = 1;
    p.stepCount = 3;
    p.eccentricity = 0;
    p.eccentricAngle = Deg(135);
    p.glowOn = 1;
    p.glowWidth = 0.5;
    p.glowCurve = 0;
    p.glowContrast = 0.5;
    p.shadowOn = 0;
    p.shadowDensity = 1.0;
    p.shadowInvert = 0;
    p.shadowOffset = 1.0;
    p.lightAngle = Deg(135);
}

// The default record returns early with DefaultsNeon's values.
void ReadNeon(std::string_view record, void* block, int n) {
    if (n == kRecordDefault) {
        DefaultsNeon(block);
        return;
    }
    RecordReader r(record, block, kNeonType);
    r.ReadRest();
    // The fallbacks match DefaultsNeon except N: a record without it gets glowOn 0, while fresh
    // blocks have 1.
    r.SetIfMissing("M", 1);
    r.SetIfMissing("N", 0);
    r.SetIfMissing("O", 0.5);
    r.SetIfMissing("P", 0);
    r.SetIfMissing("Q", 0.5);
    r.SetIfMissing("R", 0);
}

// --- Tiling --------------------------------------------------------------------

using PT = TilingPGParams;
// F2 holds overlapV next to F for overlapH. The D and E spacing values are fractions in mode 0 and
// points in mode 1. seedFixed is absent; reproduceRandom has no key.
const KeyField kTilingKeys[] = {
    KF(PT, "A", Int, columns, None, "1 .. 32767"),
    KF(PT, "B", Int, rows, None, "1 .. 32767"),
    KF(PT, "C", Int, spacingMode, None, "0, 1"),
    KF(PT, "D", Double, spacingH, None, "fraction (mode 0) or points (mode 1)"),
    KF(PT, "E", Double, spacingV, None, "fraction (mode 0) or points (mode 1)"),
    KF(PT, "F", Int, overlapH, None, "0, 1"),
    KF(PT, "F2", Int, overlapV, None, "0, 1"),
    KF(PT, "G", Double, scaleH, Percent, ""),
    KF(PT, "H", Double, scaleV, Percent, ""),
    KF(PT, "I", Double, rotateH, Degrees, ""),
    KF(PT, "J", Double, rotateV, Degrees, ""),
    KF(PT, "K", Bool, resizeSpacing, None, ""),
    KF(PT, "L", Bool, checkerboard, None, ""),
    KF(PT, "M", Double, offset, Percent, ""),
    KF(PT, "N", Int, offsetDirection, None, "0, 1"),
    KF(PT, "O", Bool, cumulative, None, ""),
    KF(PT, "P", Bool, jitterOffsetHOn, None, ""),
    KF(PT, "Q", Double, jitterOffsetH, Percent, "0 .. 100 %"),
    KF(PT, "R", Bool, jitterOffsetVOn, None, ""),
    KF(PT, "S", Double, jitterOffsetV, Percent, "0 .. 100 %"),
    KF(PT, "T", Bool, jitterAngleOn, None, ""),
    KF(PT, "U", Double, jitterAngle, Degrees, "0 .. 180 deg"),
    KF(PT, "V", Bool, jitterSizeHOn, None, ""),
    KF(PT, "W", Double, jitterSizeH, Percent, ""),
    KF(PT, "X", Bool, jitterSizeVOn, None, ""),
    KF(PT, "Y", Double, jitterSizeV, Percent, ""),
    KF(PT, "a", Bool, offsetOn, None, ""),
    KF(PT, "b", Bool, randomScaleOn, None, ""),
    KF(PT, "c", Double, randomScaleMin, Percent, ""),
    KF(PT, "d", Double, randomScaleMax, Percent, ""),
    KF(PT, "f", Int, seed, None, "31-bit seed"),
    KF(PT, "g", Bool, mask, None, ""),
    KF(PT, "h", Bool, scaleHOn, None, ""),
    KF(PT, "i", Bool, scaleVOn, None, ""),
    KF(PT, "j", Bool, rotateHOn, None, ""),
    KF(PT, "k", Bool, rotateVOn, None, ""),
    KF(PT, nullptr, Int, reproduceRandom, None, "not stored"),
};

// Columns and rows both start at 8. Spacing is 0 in fraction mode, and scale and rotate are held
// at 1.0 and 0 with their switches off.
void DefaultsTiling(void* block) {
    PT& p = As<PT>(block);
    p.columns = p.rows = 8;
    p.offset = 0.5;
    p.offsetDirection = 0;
    p.cumulative = 0;
    p.spacingMode = 0;
    p.spacingH = p.spacingV = 0;
    p.offsetOn = 0;
    p.randomScaleOn = 0;
    p.randomScaleMin = 0.5;
    p.randomScaleMax = 1.5;
    p.reproduceRandom = 1;
    p.seed = NewSeed();
    p.jitterOffsetHOn = p.jitterOffsetVOn = p.jitterSizeHOn = p.jitterSizeVOn = 0;
    p.jitterAngleOn = 0;
    p.jitterOffsetH = p.jitterOffsetV = p.jitterSizeH = p.jitterSizeV = p.jitterAngle = 0;
    p.overlapH = p.overlapV = 0;
    p.scaleHOn = p.scaleVOn = p.rotateHOn = p.rotateVOn = 0;
    p.scaleH = p.scaleV = 1.0;
    p.rotateH = p.rotateV = 0;
    p.resizeSpacing = 1;
    p.checkerboard = 0;
    p.mask = 0;
}

// The default record is parsed like any other. Its spacing is cleared only at the end, after the
// legacy step.
void ReadTiling(std::string_view record, void* block, int n) {
    PT& p = As<PT>(block);
    RecordReader r(record, block, kTilingType);
    // A record without f leaves seed -1.
    ReadSeedFirst(r, "f");
    r.ReadRest();
    // Without F2, vertical overlap copies the horizontal value just read.
    if (!r.Found("F2"))
        p.overlapV = p.overlapH;
    // A missing L marks the older layout, where both spacings were stored as a pitch.
    if (!r.Found("L")) {
        // The older layout stored the relative pitch, 1 + gap.
        p.checkerboard = 0;
        // Only mode 0 is converted, and point spacing in mode 1 is untouched. Example: a stored
        // 1.25 becomes a gap of 0.25, and a stored 1.0 becomes 0.
        if (p.spacingMode == 0) {
            p.spacingH -= 1.0;
            p.spacingV -= 1.0;
        }
    }
    // The M offset and c minimum fall back to 0.5, and the d maximum to 1.5, matching
    // DefaultsTiling.
    for (const char* key : {"M", "c"})
        r.SetIfMissing(key, 0.5);
    r.SetIfMissing("d", 1.5);
    for (const char* key :
         {"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "a", "b", "g"})
        r.SetIfMissing(key, 0);
    // These switches are derived from values already read, so this must come after ReadRest.
    // Example: a stored G of 1.0 turns h on, and a G of 0 leaves it off.
    r.SetIfMissing("h", p.scaleH != 0 ? 1 : 0);
    r.SetIfMissing("i", p.scaleV != 0 ? 1 : 0);
    r.SetIfMissing("j", p.rotateH != 0 ? 1 : 0);
    r.SetIfMissing("k", p.rotateV != 0 ? 1 : 0);
    // Zeroing after the legacy step keeps the default record at 0 instead of -1 when its L is
    // missing.
    if (n == kRecordDefault)
        p.spacingH = p.spacingV = 0;
    // reproduceRandom has no key and is set after every parse.
    p.reproduceRandom = 1;
}

// --- Trail ---------------------------------------------------------------------

using PTr = TrailPGParams;
// Both colours are ColorSpec fields, and the two offsets are Points with no range text.
const KeyField kTrailKeys[] = {
    KF(PTr, "A", Int, stacking, None, "0, 1"),
    KF(PTr, "B", Double, startDensity, Percent, "0 .. 100 %"),
    KF(PTr, "C", Int, steps, None, "1 .. 32767"),
    KF(PTr, "D", Int, spacing, None, "0 .. 2"),
    KF(PTr, "E", Int, fillTarget, None, "0 .. 3"),
    KF(PTr, "F", Int, strokeTarget, None, "0 .. 3"),
    KF(PTr, "G", ColorSpec, fillColour, None, ""),
    KF(PTr, "H", ColorSpec, strokeColour, None, ""),
    KF(PTr, "I", Double, endDensity, Percent, "0 .. 100 %"),
    KF(PTr, "J", Double, rotation, Degrees, "-36000 .. 36000 deg"),
    KF(PTr, "K", Point, endScale, Percent, "-20000 .. 20000 % each"),
    KF(PTr, "L", Double, centreAngle, Degrees, "-180 .. 180 deg"),
    KF(PTr, "M", Double, centreDistance, None, "0 .. 16383 pt"),
    KF(PTr, "N", Double, tailAngle, Degrees, "-180 .. 180 deg"),
    KF(PTr, "O", Double, tailDistance, None, "0 .. 16383 pt"),
    KF(PTr, "P", Point, centreOffset, None, ""),
    KF(PTr, "Q", Point, tailOffset, None, ""),
    KF(PTr, "R", Double, endOpacity, Percent, "0 .. 100 %"),
    KF(PTr, "S", Bool, showCentre, None, ""),
};

// tailOffset is derived from tailDistance 100 at tailAngle Deg(-45): 100·cos and 100·sin give
// about (70.71, -70.71).
void DefaultsTrail(void* block) {
    PTr& p = As<PTr>(block);
    p.stacking = 1;
    p.startDensity = 0.96;
    p.steps = 25;
    p.spacing = 0;
    p.fillTarget = p.strokeTarget = 2;
    SetDocumentWhite(p.fillColour);
    SetDocumentWhite(p.strokeColour);
    p.endDensity = 1.0;
    p.endOpacity = 1.0;
    p.rotation = 0;
    p.endScale = VtgPoint{1, 1};
    p.centreAngle = 0;
    p.centreDistance = 0;
    p.tailAngle = Deg(-45);
    p.tailDistance = 100;
    p.centreOffset = VtgPoint{0, 0};
    p.tailOffset = VtgPoint{100 * std::cos(Deg(-45)), 100 * std::sin(Deg(-45))};
    p.showCentre = 1;
}

// The record index is unused, so the default record is parsed like any other.
void ReadTrail(std::string_view record, void* block, int) {
    PTr& p = As<PTr>(block);
    RecordReader r(record, block, kTrailType);
    r.ReadRest();
    // A missing H resets both colours to white, including a fill colour already read from G.
    if (!r.Found("H")) {
        SetDocumentWhite(p.fillColour);
        SetDocumentWhite(p.strokeColour);
    }
    // A missing end opacity gives 1.0, and a missing S turns showing the centre on, as
    // DefaultsTrail does.
    r.SetIfMissing("R", 1.0);
    r.SetIfMissing("S", 1);
}

} // namespace

// --- the 3D variants -------------------------------------------------------------

const ThreeDVariant k3DVariants[k3DVariantCount] = {
    {"回転", "VERTiGON4_PST_3DRotate.txt", {0, 0, 0, 0}, {-70, 0, 0}, {0, 0, 0}, 35, {0.5, -0.5}},
    {"ツイスト", "VERTiGON4_PST_3DTwist.txt", {180, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, {0, 0}},
    {"扇形", "VERTiGON4_PST_3DArc.txt", {120, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, {0, -1.5}},
    {"スクリュー",
     "VERTiGON4_PST_3DScrew.txt",
     {720, 0, 100, 0},
     {0, 0, 0},
     {30, 0, 0},
     10,
     {0, 1.0}},
    {"スピン", "VERTiGON4_PST_3DTwirl.txt", {60, 1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, {0, 0}},
    {"ウェーブ (水平垂直)",
     "VERTiGON4_PST_3DWaveHV.txt",
     {20, 1, 20, 1},
     {0, 0, 0},
     {0, 0, 0},
     10,
     {0, 0}},
    {"ウェーブ (前後)",
     "VERTiGON4_PST_3DWaveZ.txt",
     {20, 1, 20, 1},
     {0, 0, 0},
     {0, 0, 0},
     10,
     {0, 0}},
    {"ウェーブ (同心円)",
     "VERTiGON4_PST_3DWaveR.txt",
     {20, 1, 0, 0},
     {0, 0, 0},
     {0, 0, 0},
     10,
     {0, 0}},
    {"球面", "VERTiGON4_PST_3DSphere.txt", {360, 90, 90, 100}, {0, 0, 0}, {15, 0, 0}, 10, {0, 2.0}},
    {"輪環面",
     "VERTiGON4_PST_3DTorus.txt",
     {360, 360, 0, 100},
     {0, 0, 0},
     {45, 0, 0},
     10,
     {0.05, 2.0}},
    {"らせん環面",
     "VERTiGON4_PST_3DSpiral.txt",
     {720, 360, 0, 200},
     {0, 0, 0},
     {-45, 90, 45},
     10,
     {0.1, 1.0}},
    {"円筒／円錐面",
     "VERTiGON4_PST_3DCylinder.txt",
     {360, 100, 0, 0},
     {90, 0, 0},
     {0, -45, 0},
     10,
     {0, 0.5}},
};

// A linear search compares names exactly, byte for byte. It returns the first matching index, or
// -1 when no variant's file matches, for example on an empty view.
int ThreeDVariantOfFile(std::string_view presetFile) {
    for (int i = 0; i < k3DVariantCount; ++i)
        if (presetFile == k3DVariants[i].presetFile)
            return i;
    return -1;
}

// The out-of-range fallback is variant 0, so -1 or k3DVariantCount both load the first entry's
// values.
void Set3DVariantDefaults(_3DTFilterParams& p, int variant) {
    if (variant < 0 || variant >= k3DVariantCount)
        variant = 0;
    const ThreeDVariant& v = k3DVariants[variant];
    p.param1 = v.params[0];
    p.param2 = v.params[1];
    p.param3 = v.params[2];
    p.param4 = v.params[3];
    for (int i = 0; i < 3; ++i) {
        p.preRotation[i] = v.preRotation[i];
        p.postRotation[i] = v.postRotation[i];
    }
    p.perspective = v.perspective;
    p.centreRatio = v.centreRatio;
    // Only variant 0 starts untransformed; each other variant sets 1.
    p.transformed = variant == 0 ? 0 : 1;
    p.reservedFlag = 0;
}

// Each PresetType lists an identifier, a label, the struct name, a default preset file, the block
// size, the key table, and then the defaults, reader and writer hooks and a kind. 3D's default
// file is the same one variant 0 names.
const PresetType k3DPathType = {"live-3dpath",
                                "Live 3D Path",
                                "_3DTFilterParams",
                                "VERTiGON4_PST_3DRotate.txt",
                                sizeof(_3DTFilterParams),
                                k3DKeys,
                                &Defaults3D,
                                &Read3D,
                                &Write3D,
                                kKind3DPath};
// Border has a reader but no writer hook, and the slot is null.
const PresetType kBorderType = {"live-border",
                                "Live Border",
                                "BorderPGParams",
                                "VERTiGON4_PST_Border.txt",
                                sizeof(BorderPGParams),
                                kBorderKeys,
                                &DefaultsBorder,
                                &ReadBorder,
                                nullptr,
                                kKindBorder};
const PresetType kCircleType = {"live-circle",
                                "Live Circle",
                                "CirclePGParams",
                                "VERTiGON4_PST_Circle.txt",
                                sizeof(CirclePGParams),
                                kCircleKeys,
                                &DefaultsCircle,
                                &ReadCircle,
                                nullptr,
                                kKindCircle};
// Cutout sets both the reader and writer slots to null, like Emboss, Reflections and Shadow.
const PresetType kCutoutType = {"live-cutout",
                                "Live Cutout",
                                "CutoutPGParams",
                                "VERTiGON4_PST_Cutout.txt",
                                sizeof(CutoutPGParams),
                                kCutoutKeys,
                                &DefaultsCutout,
                                nullptr,
                                nullptr,
                                kKindCutout};
const PresetType kEmbossType = {"live-emboss",
                                "Live Emboss",
                                "EmbossPGParams",
                                "VERTiGON4_PST_Emboss.txt",
                                sizeof(EmbossPGParams),
                                kEmbossKeys,
                                &DefaultsEmboss,
                                nullptr,
                                nullptr,
                                kKindEmboss};
const PresetType kExplosionType = {"live-explosion",
                                   "Live Explosion",
                                   "ExplosionPGParams",
                                   "VERTiGON4_PST_Explosion.txt",
                                   sizeof(ExplosionPGParams),
                                   kExplosionKeys,
                                   &DefaultsExplosion,
                                   &ReadExplosion,
                                   nullptr,
                                   kKindExplosion};
const PresetType kFrameType = {"live-frame",
                               "Live Frame",
                               "FramePGParams",
                               "VERTiGON4_PST_Frame.txt",
                               sizeof(FramePGParams),
                               kFrameKeys,
                               &DefaultsFrame,
                               &ReadFrame,
                               nullptr,
                               kKindFrame};
const PresetType kGalaxyType = {"live-galaxy",
                                "Live Galaxy",
                                "GalaxyPGParams",
                                "VERTiGON4_PST_Galaxy.txt",
                                sizeof(GalaxyPGParams),
                                kGalaxyKeys,
                                &DefaultsGalaxy,
                                &ReadGalaxy,
                                nullptr,
                                kKindGalaxy};
const PresetType kGenerationType = {"live-generation",
                                    "Live Generation",
                                    "GenerationPGParams",
                                    "VERTiGON4_PST_Generation.txt",
                                    sizeof(GenerationPGParams),
                                    kGenerationKeys,
                                    &DefaultsGeneration,
                                    &ReadGeneration,
                                    nullptr,
                                    kKindGeneration};
// Symbol Path is one of only two kinds with a writer hook, Live 3D Path being the other, and its
// default file name pattern differs from the rest.
const PresetType kSymbolPathType = {"live-symbolpath",         "Live Symbol Path",
                                    "MetaBrushPGParams",       "VERTiGON5_PST_SymbolPath.txt",
                                    sizeof(MetaBrushPGParams), kSymbolPathKeys,
                                    &DefaultsSymbolPath,       &ReadSymbolPath,
                                    &WriteSymbolPath,          kKindSymbolPath};
const PresetType kNeonType = {"live-neon",
                              "Live Neon",
                              "NeonPGParams",
                              "VERTiGON4_PST_Neon.txt",
                              sizeof(NeonPGParams),
                              kNeonKeys,
                              &DefaultsNeon,
                              &ReadNeon,
                              nullptr,
                              kKindNeon};
const PresetType kReflectionsType = {"live-reflections",
                                     "Live Reflections",
                                     "ReflectionsPGParams",
                                     "VERTiGON4_PST_Reflections.txt",
                                     sizeof(ReflectionsPGParams),
                                     kReflectionsKeys,
                                     &DefaultsReflections,
                                     nullptr,
                                     nullptr,
                                     kKindReflections};
const PresetType kShadowType = {"live-shadow",
                                "Live Shadow",
                                "ShadowPGParams",
                                "VERTiGON4_PST_Shadow.txt",
                                sizeof(ShadowPGParams),
                                kShadowKeys,
                                &DefaultsShadow,
                                nullptr,
                                nullptr,
                                kKindShadow};
// Tiling relies on its reader for the legacy spacing conversion. Its writer slot is null.
const PresetType kTilingType = {"live-tiling",
                                "Live Tiling",
                                "TilingPGParams",
                                "VERTiGON4_PST_Tiling.txt",
                                sizeof(TilingPGParams),
                                kTilingKeys,
                                &DefaultsTiling,
                                &ReadTiling,
                                nullptr,
                                kKindTiling};
// Trail has a reader for the colour and opacity fallbacks. Its writer slot is null.
const PresetType kTrailType = {"live-trail",
                               "Live Trail",
                               "TrailPGParams",
                               "VERTiGON4_PST_Trail.txt",
                               sizeof(TrailPGParams),
                               kTrailKeys,
                               &DefaultsTrail,
                               &ReadTrail,
                               nullptr,
                               kKindTrail};

} // namespace vtg
