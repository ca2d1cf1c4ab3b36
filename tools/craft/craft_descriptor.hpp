// craft_descriptor.hpp - the Craft tool as the tool machinery knows it,
// named once in the tools list.
#pragma once

#include "params/tool_params.hpp"
#include "tools/craft/craft_tool.hpp"
#include "tools/tool_descriptor.hpp"

namespace vtg {

inline constexpr ToolDescriptor kCraftTool{
    .index = 4,
    .name = "VERTiGON6: クラフト ツール",
    .darkIconId = 21003,
    .lightIconId = 20003,
    .cursorId = 16054,
    .options = 1,
    .groupOf = 0,
    .setOf = -1,
    .type = &kCraftToolType,
    .makeController = &MakeToolController<CraftToolCtrlr>,
    .helpRow = 34,
};

} // namespace vtg
