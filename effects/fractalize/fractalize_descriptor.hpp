// fractalize_descriptor.hpp - the Fractalize effect as the live-effect machinery
// knows it, named once in the effects list.
#pragma once

#include "core/plugin_globals.hpp"
#include "effects/effect_descriptor.hpp"
#include "effects/fractalize/fractalize_ctrlr.hpp"
#include "host/api/vtg_live_effect_suite.h"
#include "params/effect_params.hpp"

namespace vtg {

// The filter form of Fractalize, with its menu entry, undo text and the action that
// RegisterFractalizeAction sets up for it.
inline constexpr EffectFilter kFractalizeFilter{
    .category = "VERTiGON6",
    .menuTitle = "フラクタル化...",
    .name = "QrLw Fractalize Filter",
    .undoText = "フラクタル化 フィルター",
    .feature = "filter-fractalize",
    .registerAction = &RegisterFractalizeAction,
};

// The live effect is flagged as a pre-effect with scalable parameters, so the host can scale its
// density through ScaleFractalizeParameters. Its settings are the globals' fractalizeParams, and
// its controller is a FractalizeEffectCtrlr over them.
inline constexpr EffectDescriptor kFractalizeEffect{
    .index = kEffectFractalize,
    .listingRank = 3,
    .registration = {"VERTiGON6", "VERTiGON4", "VERTiGON6 フラクタル化...", "フラクタル化...",
                     kEffectPreEffect | kEffectScalableParams, "フラクタル化 効果"},
    .type = &kFractalizeType,
    .settings = [](PluginGlobals& g) -> void* { return &g.fractalizeParams; },
    .makeController = &MakeEffectController<FractalizeEffectCtrlr, FractalizeParams>,
    .filter = &kFractalizeFilter,
    .scaleParameters = &ScaleFractalizeParameters,
};

} // namespace vtg
