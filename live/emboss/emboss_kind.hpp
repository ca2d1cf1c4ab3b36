// emboss_kind.hpp - Live Emboss as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/emboss/emboss_ctrlr.hpp"
#include "live/emboss/emboss_generator.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kEmbossAction;

inline constexpr LiveKindDescriptor kEmbossKind{
    .index = kKindEmboss,
    .registrationRank = 4,
    .groupPrefix = "VERTiGON4 Emboss ",
    .description = "VERTiGON6 ライブ エンボス",
    .menuName = "Live エンボス",
    .type = &kEmbossType,
    .ops = &EmbossKindOps,
    .action = &kEmbossAction,
    .makeController = &MakeKindController<EmbossPGCtrlr>,
    .helpRow = 16,
};

} // namespace vtg
