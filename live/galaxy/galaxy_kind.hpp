// galaxy_kind.hpp - Live Galaxy as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/galaxy/galaxy_ctrlr.hpp"
#include "live/galaxy/galaxy_generator.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kGalaxyAction;

inline constexpr LiveKindDescriptor kGalaxyKind{
    .index = kKindGalaxy,
    .registrationRank = 7,
    .groupPrefix = "VERTiGON4 Galaxy ",
    .description = "VERTiGON6 ライブ ギャラクシー",
    .menuName = "Live ギャラクシー",
    .type = &kGalaxyType,
    .ops = &GalaxyKindOps,
    .action = &kGalaxyAction,
    .makeController = &MakeKindController<GalaxyPGCtrlr>,
    .helpRow = 18,
};

} // namespace vtg
