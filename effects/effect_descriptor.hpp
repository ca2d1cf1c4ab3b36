// effect_descriptor.hpp - what a live effect tells the shared machinery
// about itself: its descriptor (host names, settings block, controller).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "host/api/vtg_base.h"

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
};

// Every effect, in index order (defined by the effects list).
std::span<const EffectDescriptor* const> Effects();

// The effect of `index`, or null for no effect.
inline const EffectDescriptor* EffectOf(int index) {
    const std::span<const EffectDescriptor* const> effects = Effects();
    return index >= 0 && static_cast<std::size_t>(index) < effects.size() ? effects[index]
                                                                          : nullptr;
}

// The controller factory of an effect whose controller `Ctrlr` takes a
// `Params` block.
template <class Ctrlr, class Params>
std::unique_ptr<EffectCtrlr> MakeEffectController(void* settings) {
    return std::make_unique<Ctrlr>(static_cast<Params*>(settings));
}

} // namespace vtg
