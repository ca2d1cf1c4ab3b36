// tool_descriptor.hpp - what a tool tells the shared machinery about itself:
// its descriptor (host names, icons, place, parameter table, controller).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "host/api/vtg_base.h"
#include "host/api/vtg_panel_suite.h"

namespace vtg {

struct PresetType;
class ToolCtrlr;

// One tool, described once in its own folder and named in the tools list
// (tools/tools.cpp); registration, selection, the options panel, presets and
// the listing reach the tool through this record alone.
struct ToolDescriptor {
    // The stable index: the tool's slot in the globals. The list holds the
    // tools in registration order, their indices rising.
    std::int16_t index;
    // Title, tooltip and undo text.
    const char* name;
    std::int32_t darkIconId, lightIconId;
    // The cursor set on selection; 0: the tool keeps the previous cursor.
    std::int32_t cursorId;
    std::int32_t options;
    // The tool whose group it joins and the tool whose set it joins (their
    // indices, listed before it); -1 starts a new group or set.
    std::int16_t groupOf, setOf;
    // The parameter table, or null for a tool without a record of its own:
    // such a tool has no options panel and needs no first-use set-up.
    const PresetType* type;
    // The controller; a tool with a record gets the one tool panel.
    std::unique_ptr<ToolCtrlr> (*makeController)(PanelHandle panel, FlyoutHandle flyout);
    // The help page row the options panel's "?" opens; -1 for none.
    int helpRow = -1;
    // The live-object kind whose open panel keeps the tool selected when the
    // host deselects it; -1 for none.
    int keptByPanelOf = -1;
    // The features listing's entry of a tool without a parameter table;
    // null for none.
    const char* listingLine = nullptr;
};

// Every tool, in registration order (defined by the tools list).
std::span<const ToolDescriptor* const> Tools();

// The tool of `index`, or null for no tool.
const ToolDescriptor* ToolOf(int index);
// The tool registered as `tool` (handles in the globals), or null.
const ToolDescriptor* ToolOf(ToolHandle tool);

// The controller factory of a tool with an options panel.
template <class Ctrlr>
std::unique_ptr<ToolCtrlr> MakeToolController(PanelHandle panel, FlyoutHandle flyout) {
    return std::make_unique<Ctrlr>(panel, flyout);
}

} // namespace vtg
