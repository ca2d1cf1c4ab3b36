// cutout_kind.hpp - Live Cutout and Live Shadow as the live-object machinery knows it: one
// descriptor per kind, named once in the kinds list.
#pragma once

#include "live/cutout/cutout_ctrlr.hpp"
#include "live/cutout/cutout_generator.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kCutoutAction;
extern const LiveAction kShadowAction;

inline constexpr LiveKindDescriptor kCutoutKind{
    .index = kKindCutout,
    .registrationRank = 3,
    .groupPrefix = "VERTiGON4 Cutout ",
    .description = "VERTiGON6 ライブ カットアウト",
    .menuName = "Live カットアウト",
    .type = &kCutoutType,
    .ops = &CutoutKindOps,
    .action = &kCutoutAction,
    .makeController = &MakeKindController<CutoutPGCtrlr>,
    .helpRow = 17,
};

inline constexpr LiveKindDescriptor kShadowKind{
    .index = kKindShadow,
    .registrationRank = 12,
    .groupPrefix = "VERTiGON4 DropShadow ",
    .description = "VERTiGON6 ライブ シャドウ",
    .menuName = "Live シャドウ",
    .type = &kShadowType,
    .ops = &ShadowKindOps,
    .action = &kShadowAction,
    .makeController = &MakeKindController<ShadowPGCtrlr>,
    .helpRow = 21,
};

} // namespace vtg
