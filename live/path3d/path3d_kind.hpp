// path3d_kind.hpp - Live 3D Path as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/live_kind.hpp"
#include "live/path3d/path3d_ctrlr.hpp"
#include "live/path3d/path3d_object.hpp"
#include "params/live_params.hpp"

namespace vtg {

inline constexpr LiveKindDescriptor kPath3DKind{
    .index = kKind3DPath,
    .registrationRank = 0,
    .groupPrefix = "VERTiGON4 3DPath ",
    .description = "VERTiGON6 ライブ 3Dパス",
    .menuName = "Live 3Dパス",
    .type = &k3DPathType,
    .ops = &Path3DKindOps,
    .action = nullptr,
    .makeController = &MakeKindController<Path3DPGCtrlr>,
    .helpRow = 13,
};

} // namespace vtg
