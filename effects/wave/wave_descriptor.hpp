// wave_descriptor.hpp - the Multiwave effect as the live-effect machinery
// knows it, named once in the effects list.
#pragma once

#include "core/plugin_globals.hpp"
#include "effects/effect_descriptor.hpp"
#include "effects/wave/wave_ctrlr.hpp"
#include "host/api/vtg_live_effect_suite.h"
#include "params/effect_params.hpp"

namespace vtg {

inline constexpr EffectDescriptor kWaveEffect{
    .index = kEffectWave,
    .listingRank = 0,
    .registration = {"VERTiGON6", "VERTiGON5_Wave", "VERTiGON6 マルチウェーブ...",
                     "マルチウェーブ...", kEffectPostEffect, "マルチウェーブ 効果"},
    .type = &kWaveEffectType,
    .settings = [](PluginGlobals& g) -> void* { return &g.waveParams; },
    .makeController = &MakeEffectController<WaveEffectCtrlr, WaveEffectParams>,
};

} // namespace vtg
