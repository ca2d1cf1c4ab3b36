/*
 * Builds a plain-text listing of each preset type's parameter fields: a header with the feature,
 * title, block name and preset file, then one row per key field with its name, key, value type,
 * panel range and the default read from a freshly initialised block. The 3D path type also lists
 * its variants' defaults and gets a preset file name pattern. AllFeaturesListing joins the
 * listings of all preset types, adds a second listing for the type the filter effect uses under
 * the filter's feature name, and appends the listing lines of tools without a table of their own.
 */
#include "params/feature_list.hpp"

#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <span>

#include "effects/effect_descriptor.hpp"
#include "params/effect_params.hpp"
#include "params/live_params.hpp"
#include "params/tool_params.hpp"
#include "tools/tool_descriptor.hpp"

namespace vtg {
namespace {

// An unknown type gives an empty name.
const char* TypeName(ValueType t) {
    switch (t) {
    case ValueType::Int16:
        return "Int16";
    case ValueType::Int:
        return "Int";
    case ValueType::UInt32:
        return "UInt32";
    case ValueType::Bool:
        return "Bool";
    case ValueType::Double:
        return "Double";
    case ValueType::Point:
        return "Point";
    case ValueType::ColorSpec:
        return "ColorSpec";
    }
    return "";
}

// A held value in the unit its panel shows.
std::string Shown(double v, Unit unit) {
    char text[64];
    // Percent fields hold fractions and degree fields radians: 0.25 shows as "25 %", pi / 2 as "90
    // deg"; %g keeps six significant digits.
    if (unit == Unit::Percent)
        std::snprintf(text, sizeof text, "%g %%", v * 100);
    else if (unit == Unit::Degrees)
        std::snprintf(text, sizeof text, "%g deg", v * 180 / std::numbers::pi);
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string DefaultText(const KeyField& f, const char* block) {
    const char* p = block + f.offset;
    // The seed is listed as a new one whatever the initialised block holds.
    if (std::strcmp(f.name, "seed") == 0)
        return "a new seed";
    switch (f.type) {
    case ValueType::Int16: {
        int16_t v;
        // memcpy reads from the byte offset without relying on its alignment.
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case ValueType::Int:
    // Bool fields are read as 32-bit integers.
    case ValueType::Bool: {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case ValueType::UInt32: {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case ValueType::Double: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return Shown(v, f.unit);
    }
    case ValueType::Point: {
        VtgPoint v;
        std::memcpy(&v, p, sizeof v);
        return "(" + Shown(v.x, f.unit) + ", " + Shown(v.y, f.unit) + ")";
    }
    case ValueType::ColorSpec:
        return "white of the document's colour model";
    }
    return "";
}

std::string Pad(std::string text, std::size_t width) {
    // Text is padded to the width and always followed by one space; longer text is not cut, so the
    // rest of its row shifts right.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text + " ";
}

// The entries of the tools without a table of their own that follow the tool
// of `type` in the tools list.
std::string ToolsWithoutTableAfter(const PresetType* type) {
    std::string out;
    const std::span<const ToolDescriptor* const> tools = Tools();
    // Each tool of the type starts a run of the following tools whose type is null; the run ends
    // at the next tool with a type, and only entries with a listing line add one.
    for (std::size_t i = 0; i < tools.size(); ++i) {
        if (tools[i]->type != type)
            continue;
        for (std::size_t j = i + 1; j < tools.size() && tools[j]->type == nullptr; ++j)
            if (tools[j]->listingLine != nullptr)
                out += std::string("\n") + tools[j]->listingLine;
    }
    return out;
}

} // namespace

std::string FeatureListing(const PresetType& type, const char* feature) {
    // blockSize / sizeof(max_align_t) + 1 zeroed elements give at least blockSize bytes aligned
    // for any field, before InitParamBlock writes the defaults.
    std::unique_ptr<std::max_align_t[]> storage(
        new std::max_align_t[type.blockSize / sizeof(std::max_align_t) + 1]());
    InitParamBlock(type, storage.get());
    const char* block = reinterpret_cast<const char*>(storage.get());

    // A given feature name replaces the type's own, as for the filter's listing.
    std::string out = feature != nullptr ? feature : type.feature;
    out += "  ";
    out += type.title;
    out += "  (block \"";
    out += type.blockName;
    out += "\", preset file \"";
    out += &type == &k3DPathType ? "VERTiGON4_PST_3D<variant>.txt" : type.presetFile;
    out += "\")\n";
    out += "  " + Pad("field", 22) + Pad("key", 4) + Pad("type", 9) + Pad("panel range", 44) +
           "default\n";
    for (const KeyField& f : type.keys) {
        // A missing key or an empty range shows as "-".
        out += "  " + Pad(f.name, 22) + Pad(f.key != nullptr ? f.key : "-", 4) +
               Pad(TypeName(f.type), 9) + Pad(*f.range != '\0' ? f.range : "-", 44) +
               DefaultText(f, block) + "\n";
    }
    if (&type == &k3DPathType) {
        out += "  defaults by variant (param1 .. param4; preRotation; postRotation; perspective; "
               "centreRatio):\n";
        for (int i = 0; i < k3DVariantCount; ++i) {
            const ThreeDVariant& v = k3DVariants[i];
            char line[256];
            std::snprintf(line, sizeof line,
                          "    %2d %s: %g, %g, %g, %g; %g, %g, %g; %g, %g, %g; %g; %g, %g\n", i,
                          v.displayName, v.params[0], v.params[1], v.params[2], v.params[3],
                          v.preRotation[0], v.preRotation[1], v.preRotation[2], v.postRotation[0],
                          v.postRotation[1], v.postRotation[2], v.perspective, v.centreRatio.x,
                          v.centreRatio.y);
            out += line;
        }
    }
    return out;
}

std::string AllFeaturesListing() {
    std::string out;
    for (const PresetType* type : AllPresetTypes()) {
        // Each listing ends in a newline, so this leaves a blank line between types.
        if (!out.empty())
            out += "\n";
        out += FeatureListing(*type);
        // Without a filter effect, or when it uses another type, no second listing is added.
        if (const EffectDescriptor* effect = FilterEffect();
            effect != nullptr && effect->type == type)
            out += "\n" + FeatureListing(*type, effect->filter->feature);
        out += ToolsWithoutTableAfter(type);
    }
    return out;
}

} // namespace vtg
