// frame_kind.hpp - Live Frame as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/frame/frame_ctrlr.hpp"
#include "live/frame/frame_generator.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kFrameAction;

inline constexpr LiveKindDescriptor kFrameKind{
    .index = kKindFrame,
    .registrationRank = 6,
    .groupPrefix = "VERTiGON4 Frame ",
    .description = "VERTiGON6 ライブ フレーム",
    .menuName = "Live フレーム",
    .type = &kFrameType,
    .ops = &FrameKindOps,
    .action = &kFrameAction,
    .makeController = &MakeKindController<FramePGCtrlr>,
    .helpRow = 26,
};

} // namespace vtg
