// neon_kind.hpp - Live Neon as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "live/neon/neon_ctrlr.hpp"
#include "live/neon/neon_generator.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kNeonAction;

inline constexpr LiveKindDescriptor kNeonKind{
    .index = kKindNeon,
    .registrationRank = 10,
    .groupPrefix = "VERTiGON4 Neon ",
    .description = "VERTiGON6 ライブ ネオン",
    .menuName = "Live ネオン",
    .type = &kNeonType,
    .ops = &NeonKindOps,
    .action = &kNeonAction,
    .makeController = &MakeKindController<NeonPGCtrlr>,
    .helpRow = 25,
};

} // namespace vtg
