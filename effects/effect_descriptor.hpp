// effect_descriptor.hpp - what a live effect tells the shared machinery
// about itself: its descriptor (host names, settings block, controller).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "host/api/vtg_base.h"
#include "host/api/vtg_messages.h"

namespace vtg {

struct PluginGlobals;
struct PresetType;
class EffectCtrlr;

// An effect as the host registers it.
struct EffectRegistration {
    const char* category;
    const char* name;
    const char* title; // also the effect's display title
    const char* menuTitle;
    int32_t styleFlags;
    const char* undoText; // after "Go Live", behind "VERTiGON6: "
};

// The filter an effect also serves as, in the host's filter menu.
struct EffectFilter {
    const char* category;
    const char* menuTitle;
    const char* name;     // the filter's internal name
    const char* undoText; // behind "VERTiGON6: "
    const char* feature;  // its entry in the features listing
    // Registers the filter's recordable action; may be null.
    ErrorCode (*registerAction)(PluginRef plugin);
};

// One live effect, described once in its own folder and named in the
// effects list (effects/effects.cpp).
struct EffectDescriptor {
    // The stable index (EffectIndex): its slot in the globals and its place
    // in the effects list, which is the registration order.
    int index;
    // The effect's place among the effects in the features listing.
    int listingRank;
    EffectRegistration registration;
    // The parameter table: fields, keys, defaults, block and preset file.
    const PresetType* type;
    // The effect's settings block in the globals.
    void* (*settings)(PluginGlobals& globals);
    // The effect's controller over its settings block.
    std::unique_ptr<EffectCtrlr> (*makeController)(void* settings);
    // The filter the effect also serves as, or null; one effect at most.
    const EffectFilter* filter = nullptr;
    // Scales the settings of an instance when the host scales its art
    // (setting `message.scaled` when it did); null: nothing scales.
    ErrorCode (*scaleParameters)(LiveEffectScaleMessage& message) = nullptr;
};

// Every effect, in index order (defined by the effects list).
std::span<const EffectDescriptor* const> Effects();

// The effect of `index`, or null for no effect.
inline const EffectDescriptor* EffectOf(int index) {
    const std::span<const EffectDescriptor* const> effects = Effects();
    return index >= 0 && static_cast<std::size_t>(index) < effects.size() ? effects[index]
                                                                          : nullptr;
}

// The effect that also serves as the filter, or null.
inline const EffectDescriptor* FilterEffect() {
    for (const EffectDescriptor* effect : Effects())
        if (effect->filter != nullptr)
            return effect;
    return nullptr;
}

// The controller factory of an effect whose controller `Ctrlr` takes a
// `Params` block.
template <class Ctrlr, class Params>
std::unique_ptr<EffectCtrlr> MakeEffectController(void* settings) {
    return std::make_unique<Ctrlr>(static_cast<Params*>(settings));
}

} // namespace vtg
