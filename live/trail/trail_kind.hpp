// trail_kind.hpp - Live Trail as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/live_kind.hpp"
#include "live/trail/trail_ctrlr.hpp"
#include "live/trail/trail_generator.hpp"
#include "params/live_params.hpp"

namespace vtg {

inline constexpr LiveKindDescriptor kTrailKind{
    .index = kKindTrail,
    .registrationRank = 14,
    .groupPrefix = "VERTiGON4 Trail ",
    .description = "VERTiGON6 ライブ トレイル",
    .menuName = "Live トレイル",
    .type = &kTrailType,
    .ops = &TrailKindOps,
    .action = nullptr,
    .makeController = &MakeKindController<TrailPGCtrlr>,
    .helpRow = 24,
};

} // namespace vtg
