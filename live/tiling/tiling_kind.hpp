// tiling_kind.hpp - Live Tiling as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/live_kind.hpp"
#include "live/tiling/tiling_ctrlr.hpp"
#include "live/tiling/tiling_generator.hpp"
#include "params/live_params.hpp"

namespace vtg {

inline constexpr LiveKindDescriptor kTilingKind{
    .index = kKindTiling,
    .registrationRank = 13,
    .groupPrefix = "VERTiGON4 Tiling ",
    .description = "VERTiGON6 ライブ タイリング",
    .menuName = "Live タイリング",
    .type = &kTilingType,
    .ops = &TilingKindOps,
    .action = nullptr,
    .makeController = &MakeKindController<TilingPGCtrlr>,
    .helpRow = 23,
};

} // namespace vtg
