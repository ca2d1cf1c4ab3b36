// reflections_kind.hpp - Live Reflections as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "live/reflections/reflections_ctrlr.hpp"
#include "live/reflections/reflections_generator.hpp"
#include "params/live_params.hpp"

namespace vtg {

extern const LiveAction kReflectionsAction;

inline constexpr LiveKindDescriptor kReflectionsKind{
    .index = kKindReflections,
    .registrationRank = 11,
    .groupPrefix = "VERTiGON4 Reflections ",
    .description = "VERTiGON6 ライブ リフレクション",
    .menuName = "Live リフレクション",
    .type = &kReflectionsType,
    .ops = &ReflectionsKindOps,
    .action = &kReflectionsAction,
    .makeController = &MakeKindController<ReflectionsPGCtrlr>,
    .helpRow = 28,
};

} // namespace vtg
