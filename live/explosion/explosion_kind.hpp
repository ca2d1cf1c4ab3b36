// explosion_kind.hpp - Live Explosion as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/explosion/explosion_ctrlr.hpp"
#include "live/explosion/explosion_generator.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kExplosionAction;

inline constexpr LiveKindDescriptor kExplosionKind{
    .index = kKindExplosion,
    .registrationRank = 5,
    .groupPrefix = "VERTiGON4 Explosion ",
    .description = "VERTiGON6 ライブ エクスプロージョン",
    .menuName = "Live エクスプロージョン",
    .type = &kExplosionType,
    .ops = &ExplosionKindOps,
    .action = &kExplosionAction,
    .makeController = &MakeKindController<ExplosionPGCtrlr>,
    .helpRow = 15,
};

} // namespace vtg
