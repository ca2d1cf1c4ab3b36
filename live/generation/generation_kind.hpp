// generation_kind.hpp - Live Generation as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/generation/generation_ctrlr.hpp"
#include "live/generation/generation_generator.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kGenerationAction;

inline constexpr LiveKindDescriptor kGenerationKind{
    .index = kKindGeneration,
    .registrationRank = 8,
    .groupPrefix = "VERTiGON4 Generation ",
    .description = "VERTiGON6 ライブ ジェネレーション",
    .menuName = "Live ジェネレーション",
    .type = &kGenerationType,
    .ops = &GenerationKindOps,
    .action = &kGenerationAction,
    .makeController = &MakeKindController<GenerationPGCtrlr>,
    .helpRow = 20,
};

} // namespace vtg
