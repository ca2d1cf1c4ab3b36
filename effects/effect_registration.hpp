// effect_registration.hpp - the live effects of the effects list and the
// filter as the host knows them.
#pragma once

#include "core/plugin_globals.hpp"
#include "effects/effect_descriptor.hpp"
#include "host/api/vtg_base.h"

namespace vtg {

// Registers the live effects of the effects list and their menu items
// (handles to the globals). A failing registration returns its code.
ErrorCode RegisterLiveEffects(PluginRef plugin);

// Registers the filter of the effect that serves as one, with `token`
// (handle to the globals), then its action. Nothing without such an effect.
ErrorCode RegisterEffectFilter(PluginRef plugin, void* token);

// The effect index of a handle, -1 when it is none of the effects.
int EffectIndexOf(LiveEffectHandle effect);

} // namespace vtg
