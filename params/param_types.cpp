/*
 * Gathers the program's preset types into one ordered list and looks them up by preset file name,
 * by feature name or by live-object kind. AllTypes builds the list once, on first use, from the
 * live kinds, then the effects ordered by listing rank, then the tools that have a type, then the
 * global settings. Each lookup walks that list in order, so the first match wins. A file name
 * starting with the 3D prefix is mapped to the 3D Path type before any walk. InitParamBlock zeroes
 * a block, stamps the type's file name into its header and then applies the type's defaults.
 */
#include "params/param_types.hpp"

#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "core/text_util.hpp"
#include "effects/effect_descriptor.hpp"
#include "live/live_kind.hpp"
#include "params/effect_params.hpp"
#include "params/global_params.hpp"
#include "params/live_params.hpp"
#include "params/tool_params.hpp"
#include "platform/system.hpp"
#include "tools/tool_descriptor.hpp"

namespace vtg {
namespace {

// Every preset type, in the order the features are listed: the kinds' in
// the kinds list's order, the effects' by their listing rank, the tools' in
// the tools list's order, then the global settings.
const std::vector<const PresetType*>& AllTypes() {
    static const std::vector<const PresetType*> types = [] {
        std::vector<const PresetType*> all;
        for (const LiveKindDescriptor* kind : LiveKinds())
            all.push_back(kind->type);
        const std::span<const EffectDescriptor* const> effects = Effects();
        // The outer loop over ranks 0 to count-1 places the effects in ascending listingRank: an
        // effect whose rank is negative or not below the effect count is never added, and effects
        // sharing a rank keep their order in Effects().
        for (int rank = 0; rank < static_cast<int>(effects.size()); ++rank)
            for (const EffectDescriptor* effect : effects)
                if (effect->listingRank == rank)
                    all.push_back(effect->type);
        for (const ToolDescriptor* tool : Tools())
            if (tool->type != nullptr)
                all.push_back(tool->type);
        all.push_back(&kPrefsType);
        return all;
    }();
    return types;
}

constexpr std::string_view k3DFilePrefix = "VERTiGON4_PST_3D";

} // namespace

PresetContext& CurrentPresetContext() {
    static PresetContext context;
    return context;
}

int32_t NewSeed() {
    // Masking off the top bit keeps the seed non-negative; a tick count of 0x80000005, for
    // example, gives 5.
    return static_cast<int32_t>(platform::TickCount() & 0x7FFFFFFFu);
}

void SetDocumentWhite(ColorSpec& colour) {
    const PresetContext& context = CurrentPresetContext();
    if (context.documentWhite != nullptr)
        context.documentWhite(&colour);
}

std::span<const PresetType* const> AllPresetTypes() {
    return AllTypes();
}

const PresetType* FindPresetType(std::string_view presetFile) {
    // Every 3D variant file shares this one type, so the prefix test comes before the exact-name
    // comparisons.
    if (presetFile.starts_with(k3DFilePrefix))
        return &k3DPathType;
    for (const PresetType* type : AllTypes())
        if (presetFile == type->presetFile)
            return type;
    return nullptr;
}

const PresetType* PresetTypeOfKind(int kind) {
    const LiveKindDescriptor* descriptor = LiveKindOf(kind);
    return descriptor != nullptr ? descriptor->type : nullptr;
}

const PresetType* PresetTypeOfFeature(std::string_view feature) {
    for (const PresetType* type : AllTypes())
        if (feature == type->feature)
            return type;
    return nullptr;
}

const KeyField* FindKey(const PresetType& type, std::string_view key) {
    for (const KeyField& f : type.keys)
        if (f.key != nullptr && key == f.key)
            return &f;
    return nullptr;
}

void SetHeaderText(char (&field)[kPresetTextSize], std::string_view text) {
    CopyText(field, sizeof field, text);
}

void InitParamBlock(const PresetType& type, void* block) {
    // Zeroing first makes every field the defaults leave alone, and the unused tail of the header
    // text, read as zero; setDefaults runs last and already sees the file name.
    std::memset(block, 0, type.blockSize);
    auto& header = *static_cast<ParamHeader*>(block);
    SetHeaderText(header.presetFile, type.presetFile);
    type.setDefaults(block);
}

} // namespace vtg
