// roughen_descriptor.hpp - the Roughen tool as the tool machinery knows it,
// named once in the tools list.
#pragma once

#include "params/tool_params.hpp"
#include "tools/roughen/rough_tool.hpp"
#include "tools/tool_descriptor.hpp"

namespace vtg {

inline constexpr ToolDescriptor kRoughTool{
    .index = 5,
    .name = "VERTiGON6: ラフ ツール",
    .darkIconId = 21004,
    .lightIconId = 20004,
    .cursorId = 16056,
    .options = 1,
    .groupOf = 0,
    .setOf = 4,
    .type = &kRoughToolType,
    .makeController = &MakeToolController<RoughToolCtrlr>,
    .helpRow = 35,
};

} // namespace vtg
