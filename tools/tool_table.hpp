// tool_table.hpp - registration of the tools of the tools list with the host.
#pragma once

#include "host/api/vtg_base.h"

namespace vtg {

// Registers the tools in list order, each in its group and set; the handles
// go to the globals by tool index. Stops at the first failure.
ErrorCode RegisterTools(PluginRef plugin);

} // namespace vtg
