// rotate3d_descriptor.hpp - the Live 3D Rotate tool as the tool machinery
// knows it, named once in the tools list. It has no record of its own: it
// turns the selected Live 3D Path object and stays while that panel is open.
#pragma once

#include "params/live_params.hpp"
#include "tools/rotate3d/rotate3d_tool.hpp"
#include "tools/tool_descriptor.hpp"

namespace vtg {

inline constexpr ToolDescriptor kRotate3DTool{
    .index = kTool3DRotate,
    .name = "VERTiGON6: Live 3D回転 ツール",
    .darkIconId = 21008,
    .lightIconId = 20008,
    .cursorId = kCursor3DRotate,
    .options = 129,
    .groupOf = 0,
    .setOf = -1,
    .type = nullptr,
    .makeController = [](PanelHandle, FlyoutHandle) -> std::unique_ptr<ToolCtrlr> {
        return std::make_unique<Rotate3DToolCtrlr>();
    },
    .keptByPanelOf = kKind3DPath,
    .listingLine = "3drotate  Live 3D Rotate tool  (no block of its own: it turns the "
                   "preRotation, postRotation and centreRatio of the live-3dpath block)\n",
};

} // namespace vtg
