// warp_descriptor.hpp - the Warp effect as the live-effect machinery
// knows it, named once in the effects list.
#pragma once

#include "core/plugin_globals.hpp"
#include "effects/effect_descriptor.hpp"
#include "effects/warp/warp_ctrlr.hpp"
#include "host/api/vtg_live_effect_suite.h"
#include "params/effect_params.hpp"

namespace vtg {

inline constexpr EffectDescriptor kWarpEffect{
    .index = kEffectWarp,
    .listingRank = 2,
    .registration = {"VERTiGON6", "VERTiGON5_Warp", "VERTiGON6 遠近法ワープ...", "遠近法ワープ...",
                     kEffectPostEffect, "遠近法ワープ 効果"},
    .type = &kWarpEffectType,
    .settings = [](PluginGlobals& g) -> void* { return &g.warpParams; },
    .makeController = &MakeEffectController<WarpEffectCtrlr, WarpEffectParams>,
};

} // namespace vtg
