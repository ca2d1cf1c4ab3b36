// symbolpath_kind.hpp - Live Symbol Path as the live-object machinery knows it: one descriptor
// per kind, named once in the kinds list.
#pragma once

#include "live/live_kind.hpp"
#include "live/symbolpath/symbolpath_ctrlr.hpp"
#include "live/symbolpath/symbolpath_generator.hpp"
#include "params/live_params.hpp"

namespace vtg {

inline constexpr LiveKindDescriptor kSymbolPathKind{
    .index = kKindSymbolPath,
    .registrationRank = 9,
    .groupPrefix = "VERTiGON4 MetaBrush ",
    .description = "VERTiGON6 ライブ シンボル・パス",
    .menuName = "Live シンボル・パス",
    .type = &kSymbolPathType,
    .ops = &SymbolPathKindOps,
    .action = nullptr,
    .makeController = &MakeKindController<MetaBrushPGCtrlr>,
    .helpRow = 22,
};

} // namespace vtg
