// lens_descriptor.hpp - the Lens effect as the live-effect machinery
// knows it, named once in the effects list.
#pragma once

#include "core/plugin_globals.hpp"
#include "effects/effect_descriptor.hpp"
#include "effects/lens/lens_ctrlr.hpp"
#include "host/api/vtg_live_effect_suite.h"
#include "params/effect_params.hpp"

namespace vtg {

inline constexpr EffectDescriptor kLensEffect{
    .index = kEffectLens,
    .listingRank = 1,
    .registration = {"VERTiGON6", "VERTiGON5_Lens", "VERTiGON6 レンズ...", "レンズ...",
                     kEffectPostEffect, "レンズ 効果"},
    .type = &kLensEffectType,
    .settings = [](PluginGlobals& g) -> void* { return &g.lensParams; },
    .makeController = &MakeEffectController<LensEffectCtrlr, LensEffectParams>,
};

} // namespace vtg
