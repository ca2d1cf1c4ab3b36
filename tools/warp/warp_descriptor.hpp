// warp_descriptor.hpp - the Perspective Warp tool as the tool machinery knows it,
// named once in the tools list.
#pragma once

#include "params/tool_params.hpp"
#include "tools/tool_descriptor.hpp"
#include "tools/warp/warp_tool.hpp"

namespace vtg {

inline constexpr ToolDescriptor kWarpTool{
    .index = 0,
    .name = "VERTiGON6: 遠近法ワープ ツール",
    .darkIconId = 21000,
    .lightIconId = 20000,
    .cursorId = 0,
    .options = 1,
    .groupOf = -1,
    .setOf = -1,
    .type = &kWarpToolType,
    .makeController = &MakeToolController<WarpToolCtrlr>,
    .helpRow = 31,
};

} // namespace vtg
