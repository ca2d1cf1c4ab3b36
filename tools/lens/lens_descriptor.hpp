// lens_descriptor.hpp - the Lens tool as the tool machinery knows it,
// named once in the tools list.
#pragma once

#include "params/tool_params.hpp"
#include "tools/lens/lens_tool.hpp"
#include "tools/tool_descriptor.hpp"

namespace vtg {

inline constexpr ToolDescriptor kLensTool{
    .index = 2,
    .name = "VERTiGON6: レンズ ツール",
    .darkIconId = 21002,
    .lightIconId = 20002,
    .cursorId = 16057,
    .options = 1,
    .groupOf = 0,
    .setOf = 1,
    .type = &kLensToolType,
    .makeController = &MakeToolController<LensToolCtrlr>,
    .helpRow = 33,
};

} // namespace vtg
