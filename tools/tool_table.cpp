// Registration of the tools of the tools list with the host.
#include "tools/tool_table.hpp"

#include "core/plugin_globals.hpp"
#include "core/suite_set.hpp"
#include "tools/tool_descriptor.hpp"

namespace vtg {

// Title and tooltip both take the tool's name, and the group and set start new. A tool joining
// another's group or set looks up that tool's place by name. This works because tools.cpp asserts
// the named tool is listed earlier and is therefore already added.
ErrorCode RegisterTools(PluginRef plugin) {
    for (const ToolDescriptor* tool : Tools()) {
        ToolDefinition d{};
        d.title = tool->name;
        d.tooltip = tool->name;
        d.darkIconId = tool->darkIconId;
        d.lightIconId = tool->lightIconId;
        d.options = tool->options;
        d.group = kToolNewGroup;
        d.set = kToolNewSet;
        int32_t set = 0;
        if (tool->groupOf >= 0) {
            // Only the group is taken from this lookup and only the set from the next one, so a
            // tool can join one tool's group and another tool's set.
            ErrorCode err = sTool->GetToolPlace(ToolOf(tool->groupOf)->name, &d.group, &set);
            if (err != kNoErr)
                return err;
        }
        if (tool->setOf >= 0) {
            int32_t group = 0;
            ErrorCode err = sTool->GetToolPlace(ToolOf(tool->setOf)->name, &group, &d.set);
            if (err != kNoErr)
                return err;
        }
        ErrorCode err = sTool->AddTool(plugin, &d, &gGlobals->tools[tool->index]);
        if (err != kNoErr)
            return err;
    }
    return kNoErr;
}

} // namespace vtg
