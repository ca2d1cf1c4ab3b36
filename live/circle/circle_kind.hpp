// circle_kind.hpp - Live Circle as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/circle/circle_ctrlr.hpp"
#include "live/circle/circle_generator.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kCircleAction;

inline constexpr LiveKindDescriptor kCircleKind{
    .index = kKindCircle,
    .registrationRank = 2,
    .groupPrefix = "VERTiGON4 Circle ",
    .description = "VERTiGON6 ライブ サークル",
    .menuName = "Live サークル",
    .type = &kCircleType,
    .ops = &CircleKindOps,
    .action = &kCircleAction,
    .makeController = &MakeKindController<CirclePGCtrlr>,
    .helpRow = 19,
};

} // namespace vtg
