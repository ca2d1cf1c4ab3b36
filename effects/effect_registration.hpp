// effect_registration.hpp - the four live effects and the Fractalize
// filter as the host knows them.
#pragma once

#include "core/plugin_globals.hpp"
#include "effects/effect_descriptor.hpp"
#include "host/api/vtg_base.h"

namespace vtg {

// Registers the live effects of the effects list and their menu items
// (handles to the globals). A failing registration returns its code.
ErrorCode RegisterLiveEffects(PluginRef plugin);

// The filter's undo text, behind "VERTiGON6: ".
inline constexpr const char* kFractalizeFilterUndoText = "フラクタル化 フィルター";

// Registers the Fractalize filter with `token` (handle to the globals).
ErrorCode RegisterFractalizeFilter(PluginRef plugin, void* token);

// The effect index of a handle, -1 when it is none of the four.
int EffectIndexOf(LiveEffectHandle effect);

} // namespace vtg
