// border_kind.hpp - Live Border as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/border/border_ctrlr.hpp"
#include "live/border/border_generator.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kBorderAction;

inline constexpr LiveKindDescriptor kBorderKind{
    .index = kKindBorder,
    .registrationRank = 1,
    .groupPrefix = "VERTiGON4 Border ",
    .description = "VERTiGON6 ライブ ボーダー",
    .menuName = "Live ボーダー",
    .type = &kBorderType,
    .ops = &BorderKindOps,
    .action = &kBorderAction,
    .makeController = &MakeKindController<BorderPGCtrlr>,
    .helpRow = 27,
};

} // namespace vtg
