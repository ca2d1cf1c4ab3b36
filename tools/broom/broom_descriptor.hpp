// broom_descriptor.hpp - the Broom tool as the tool machinery knows it,
// named once in the tools list.
#pragma once

#include "params/tool_params.hpp"
#include "tools/broom/broom_tool.hpp"
#include "tools/tool_descriptor.hpp"

namespace vtg {

inline constexpr ToolDescriptor kBroomTool{
    .index = 6,
    .name = "VERTiGON6: ほうき ツール",
    .darkIconId = 21005,
    .lightIconId = 20005,
    .cursorId = 16068,
    .options = 1,
    .groupOf = 0,
    .setOf = 5,
    .type = &kBroomToolType,
    .makeController = &MakeToolController<BroomToolCtrlr>,
    .helpRow = 36,
};

} // namespace vtg
