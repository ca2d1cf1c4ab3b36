// wave_descriptor.hpp - the Multiwave tool as the tool machinery knows it,
// named once in the tools list.
#pragma once

#include "params/tool_params.hpp"
#include "tools/tool_descriptor.hpp"
#include "tools/wave/wave_tool.hpp"

namespace vtg {

inline constexpr ToolDescriptor kWaveTool{
    .index = 1,
    .name = "VERTiGON6: マルチウェーブ ツール",
    .darkIconId = 21001,
    .lightIconId = 20001,
    .cursorId = 0,
    .options = 1,
    .groupOf = 0,
    .setOf = 0,
    .type = &kWaveToolType,
    .makeController = &MakeToolController<WaveToolCtrlr>,
    .helpRow = 32,
};

} // namespace vtg
