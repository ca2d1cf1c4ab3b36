// field_names.cpp - the listing's names of the fields beside the panel's,
// and the panel ranges of the listing.
#include "app/field_names.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/command_options.hpp"

namespace app {
namespace {

// A listing name and the panel field it sets; a point sets two (`second`).
struct FieldName {
    // The same listed name can map differently per feature: opticalAmount becomes
    // opticalAmount.h/.v for effect-lens but opticalH/opticalV for lens.
    const char* feature;
    // The name as the listing writes it and as a user gives it to --set.
    const char* listed;
    // The panel field that takes the value, or the H part of a point.
    const char* field;
    // The V part of a point, or nullptr for a single value; when set, the value must be "H,V".
    const char* second;
};

// Read both ways: PanelFieldNames goes from the listed name to the panel field, and RangeWarnings
// goes from a field or second back to the listed name. A name missing here is the same in the
// listing and the panel.
const FieldName kFieldNames[] = {
    {"live-symbolpath", "directionMode", "direction", nullptr},
    {"live-symbolpath", "stackingMode", "stacking", nullptr},
    {"live-symbolpath", "fadeMode", "fade", nullptr},
    {"live-symbolpath", "periodCount", "period", nullptr},
    {"live-symbolpath", "jitterSpacing", "spacingH", "spacingV"},
    {"live-symbolpath", "jitterSize", "sizeH", "sizeV"},
    {"live-symbolpath", "jitterShear", "shearH", "shearV"},
    {"live-symbolpath", "jitterAngle", "turn", nullptr},
    {"live-symbolpath", "jitterDistortion", "distortionH", "distortionV"},
    // The rows of the jitter table, in the listing's order.
    {"live-symbolpath", "jitterSource[0]", "switchSource", nullptr},
    {"live-symbolpath", "jitterSource[1]", "spacingHSource", nullptr},
    {"live-symbolpath", "jitterSource[2]", "spacingVSource", nullptr},
    {"live-symbolpath", "jitterSource[3]", "sizeHSource", nullptr},
    {"live-symbolpath", "jitterSource[4]", "sizeVSource", nullptr},
    {"live-symbolpath", "jitterSource[5]", "shearHSource", nullptr},
    {"live-symbolpath", "jitterSource[6]", "shearVSource", nullptr},
    {"live-symbolpath", "jitterSource[7]", "turnSource", nullptr},
    {"live-symbolpath", "jitterSource[8]", "distortionHSource", nullptr},
    {"live-symbolpath", "jitterSource[9]", "distortionVSource", nullptr},
    {"live-symbolpath", "jitterSource[10]", "colourSource", nullptr},
    {"live-symbolpath", "jitterRandom[0]", "switchRandom", nullptr},
    {"live-symbolpath", "jitterRandom[1]", "spacingHRandom", nullptr},
    {"live-symbolpath", "jitterRandom[2]", "spacingVRandom", nullptr},
    {"live-symbolpath", "jitterRandom[3]", "sizeHRandom", nullptr},
    {"live-symbolpath", "jitterRandom[4]", "sizeVRandom", nullptr},
    {"live-symbolpath", "jitterRandom[5]", "shearHRandom", nullptr},
    {"live-symbolpath", "jitterRandom[6]", "shearVRandom", nullptr},
    {"live-symbolpath", "jitterRandom[7]", "turnRandom", nullptr},
    {"live-symbolpath", "jitterRandom[10]", "colourRandom", nullptr},
    {"live-symbolpath", "jitterPlusMinus[1]", "spacingHPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[2]", "spacingVPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[3]", "sizeHPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[4]", "sizeVPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[5]", "shearHPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[6]", "shearVPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[7]", "turnPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[8]", "distortionHPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[9]", "distortionVPlusMinus", nullptr},
    {"live-symbolpath", "jitterPlusMinus[10]", "colourPlusMinus", nullptr},
    {"live-symbolpath", "jitterInvert[0]", "switchInvert", nullptr},
    {"live-symbolpath", "jitterInvert[1]", "spacingHInvert", nullptr},
    {"live-symbolpath", "jitterInvert[2]", "spacingVInvert", nullptr},
    {"live-symbolpath", "jitterInvert[3]", "sizeHInvert", nullptr},
    {"live-symbolpath", "jitterInvert[4]", "sizeVInvert", nullptr},
    {"live-symbolpath", "jitterInvert[5]", "shearHInvert", nullptr},
    {"live-symbolpath", "jitterInvert[6]", "shearVInvert", nullptr},
    {"live-symbolpath", "jitterInvert[7]", "turnInvert", nullptr},
    {"live-symbolpath", "jitterInvert[8]", "distortionHInvert", nullptr},
    {"live-symbolpath", "jitterInvert[9]", "distortionVInvert", nullptr},
    {"live-symbolpath", "jitterInvert[10]", "colourInvert", nullptr},
    // The colour channels (C, M, Y, K, R, G, B, gray).
    {"live-symbolpath", "colourJitter[0]", "colourC", nullptr},
    {"live-symbolpath", "colourJitter[1]", "colourM", nullptr},
    {"live-symbolpath", "colourJitter[2]", "colourY", nullptr},
    {"live-symbolpath", "colourJitter[3]", "colourK", nullptr},
    {"live-symbolpath", "colourJitter[4]", "colourR", nullptr},
    {"live-symbolpath", "colourJitter[5]", "colourG", nullptr},
    {"live-symbolpath", "colourJitter[6]", "colourB", nullptr},
    {"live-symbolpath", "colourJitter[7]", "colourGray", nullptr},
    {"live-3dpath", "preRotation.x", "preX", nullptr},
    {"live-3dpath", "preRotation.y", "preY", nullptr},
    {"live-3dpath", "preRotation.z", "preZ", nullptr},
    {"live-3dpath", "postRotation.X", "postX", nullptr},
    {"live-3dpath", "postRotation.Y", "postY", nullptr},
    {"live-3dpath", "postRotation.Z", "postZ", nullptr},
    {"live-3dpath", "centreRatio", "centreH", "centreV"},
    {"live-trail", "fillTarget", "fill", nullptr},
    {"live-trail", "strokeTarget", "stroke", nullptr},
    {"live-trail", "endScale", "scaleH", "scaleV"},
    {"effect-lens", "opticalAmount", "opticalAmount.h", "opticalAmount.v"},
    {"effect-lens", "centerRatio", "centerRatio.h", "centerRatio.v"},
    {"effect-lens", "sizeRatio", "sizeRatio.h", "sizeRatio.v"},
    {"lens", "opticalAmount", "opticalH", "opticalV"},
    {"lens", "group_f", "group", nullptr},
    {"lens", "lensSize", "width", "height"},
    {"broom", "group_f", "group", nullptr},
};

// Points per unit of a length typed with a unit, as the panels read it; 0
// for a unit they do not know.
double PointsPer(std::string unit) {
    // Lowercased first, so "MM" and "mm" read the same.
    for (char& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Unit {
        const char* name;
        double points;
    };
    // Matched as whole words: "10 mm" is 10 × 72 / 25.4 ≈ 28.35 points, "q" and "h" are both a
    // quarter millimetre, and "mms" gives 0.
    static const Unit kUnits[] = {
        {"pt", 1},   {"px", 1},    {"in", 72},           {"inch", 72},         {"\"", 72},
        {"pc", 12},  {"pica", 12}, {"mm", 72 / 25.4},    {"cm", 72 / 2.54},    {"m", 72 / 0.0254},
        {"ft", 864}, {"yd", 2592}, {"q", 72 / 25.4 / 4}, {"h", 72 / 25.4 / 4},
    };
    for (const Unit& u : kUnits)
        if (unit == u.name)
            return u.points;
    return 0;
}

// Trims spaces only; empty or all-space text gives an empty text.
std::string Trim(const std::string& text) {
    const std::size_t a = text.find_first_not_of(' ');
    const std::size_t b = text.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// The panel range of a listing field: "LO .. HI", an optional unit, and
// "each" for a point. False when the listing gives none in numbers.
struct Range {
    // lo and hi are read from `text`, which is shown in a warning as it stands; `unit` is whatever
    // follows hi.
    double lo = 0, hi = 0;
    std::string text, unit;
};

// Finds the feature's block, a line starting with FEATURE and two spaces up to the next blank
// line, then the row "  NAME " inside it, and reads its range column. The code's own example "-200
// .. 200 % (edit -20000 .. 20000 %)" gives lo -20000, hi 20000 and unit "%".
bool ListedRange(const std::string& listing, const std::string& feature, const std::string& name,
                 Range& range) {
    const std::string head = feature + "  ";
    // The head counts only at the start of the listing or of a line, never in the middle of one.
    std::size_t at = listing.rfind(head, 0) == 0 ? 0 : listing.find("\n" + head);
    if (at == std::string::npos)
        return false;
    // In the last block there is no blank line, end is npos, and the check below accepts any later
    // row.
    const std::size_t end = listing.find("\n\n", at + 1);
    const std::string row = "\n  " + name + " ";
    at = listing.find(row, at);
    // A row found past the blank line belongs to another feature's block.
    if (at == std::string::npos || at > end)
        return false;
    const std::size_t lineEnd = listing.find('\n', at + 1);
    std::string line = listing.substr(at + 1, lineEnd - at - 1);
    // NAME KEY TYPE, then the range up to the gap before the default.
    std::size_t pos = 0;
    // Skips NAME, KEY and TYPE; a line with fewer than four words has no range.
    for (int word = 0; word < 3; ++word) {
        pos = line.find_first_not_of(' ', pos);
        pos = pos == std::string::npos ? pos : line.find(' ', pos);
        if (pos == std::string::npos)
            return false;
    }
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string::npos)
        return false;
    // The range ends at the first double space, so the single spaces inside "LO .. HI unit" are
    // kept.
    const std::size_t gap = line.find("  ", pos);
    std::string text = line.substr(pos, gap == std::string::npos ? std::string::npos : gap - pos);
    // "-200 .. 200 % (edit -20000 .. 20000 %)": the slider's range, and the
    // edit's, which is what a typed value is limited to.
    if (const std::size_t edit = text.find("(edit "); edit != std::string::npos)
        text = text.substr(edit + 6, text.find(')', edit) - edit - 6);
    // A point's two parts share one range; " each" is removed so that the unit parses cleanly.
    if (text.ends_with(" each"))
        text.resize(text.size() - 5);
    char* end1 = nullptr;
    range.lo = std::strtod(text.c_str(), &end1);
    // " .. " must follow lo exactly; "0..5" or a range in words gives false.
    if (end1 == text.c_str() || std::string(end1).rfind(" .. ", 0) != 0)
        return false;
    const char* hiText = end1 + 4;
    char* end2 = nullptr;
    range.hi = std::strtod(hiText, &end2);
    if (end2 == hiText)
        return false;
    // Empty when nothing follows hi.
    range.unit = Trim(end2);
    range.text = text;
    return true;
}

// %g gives "20000", "0.5" or "1e+06"; an empty unit or "per" shows the number alone.
std::string Shown(double v, const std::string& unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return unit.empty() || unit == "per" ? std::string(text) : std::string(text) + " " + unit;
}

} // namespace

// Names that are not in the table pass through unchanged, and a point splits into its two fields.
// On a bad point value the reason is returned, and `out` keeps the settings mapped before it.
std::string PanelFieldNames(const std::string& feature, const Settings& settings, Settings& out) {
    out.clear();
    for (const auto& [name, value] : settings) {
        const FieldName* known = nullptr;
        for (const FieldName& f : kFieldNames)
            if (feature == f.feature && name == f.listed)
                known = &f;
        if (known == nullptr) {
            out.emplace_back(name, value);
        } else if (known->second == nullptr) {
            out.emplace_back(known->field, value);
        } else {
            const std::size_t comma = value.find(',');
            // Exactly one comma: for lens, lensSize=100, 50 gives width=100 and height=50, while
            // "100" or "1,2,3" fail.
            if (comma == std::string::npos || value.find(',', comma + 1) != std::string::npos)
                return name + " takes two values H,V (" + known->field + " and " + known->second +
                       "), not \"" + value + "\"";
            out.emplace_back(known->field, Trim(value.substr(0, comma)));
            out.emplace_back(known->second, Trim(value.substr(comma + 1)));
        }
    }
    return {};
}

// Returns one line for each setting that lies outside its listed numeric range; settings without
// such a range, or whose value is not a number, are passed over in silence, and no value is
// changed.
std::vector<std::string> RangeWarnings(const std::string& listing, const std::string& feature,
                                       const Settings& settings) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : settings) {
        std::string listed = name;
        // Both halves of a point map back to the same listed name, so each half is checked against
        // the shared range.
        for (const FieldName& f : kFieldNames)
            if (feature == f.feature &&
                (name == f.field || (f.second != nullptr && name == f.second)))
                listed = f.listed;
        Range range;
        double v = 0;
        // A unit is allowed here, so "10 mm" passes; an infinity falls beyond either bound.
        if (!ListedRange(listing, feature, listed, range) || !TypedNumber(value, v, true))
            continue;
        char* end = nullptr;
        // Parsed again only to find where the unit starts.
        std::strtod(value.c_str(), &end);
        const std::string unit = Trim(end);
        if (!unit.empty()) {
            // A length with a unit, against a range in points.
            const double per = PointsPer(unit);
            // A unit is converted only against a range in points; a "%" range with a unit, or an
            // unknown unit, is skipped.
            if (range.unit != "pt" || per == 0)
                continue;
            v *= per;
        }
        // Both bounds are inclusive.
        if (v >= range.lo && v <= range.hi)
            continue;
        const bool below = v < range.lo;
        // For x=300 against "-200 .. 200 %": "x=300 is above the panel's range -200 .. 200 %; 200
        // % used".
        lines.push_back(name + "=" + value + " is " + (below ? "below" : "above") +
                        " the panel's range " + range.text + "; " +
                        Shown(below ? range.lo : range.hi, range.unit) + " used");
    }
    return lines;
}

} // namespace app
