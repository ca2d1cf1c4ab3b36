// tools.cpp - the list of the tools: the one place that names them all.
// Adding a tool is its folder and one line here.
#include <cstddef>
#include <iterator>

#include "core/plugin_globals.hpp"
#include "tools/broom/broom_descriptor.hpp"
#include "tools/craft/craft_descriptor.hpp"
#include "tools/lens/lens_descriptor.hpp"
#include "tools/rotate3d/rotate3d_descriptor.hpp"
#include "tools/roughen/roughen_descriptor.hpp"
#include "tools/tool_descriptor.hpp"
#include "tools/warp/warp_descriptor.hpp"
#include "tools/wave/wave_descriptor.hpp"

namespace vtg {
namespace {

// In registration order, which is also the order of the listing; the
// indices rise along the list.
constexpr const ToolDescriptor* kToolList[] = {
    &kWarpTool, &kWaveTool, &kLensTool, &kCraftTool, &kRoughTool, &kBroomTool, &kRotate3DTool,
};

// Indices rising (so each is taken once) within the slots of the globals;
// a tool joins the group or set of a tool listed before it.
constexpr bool IndexesInOrder() {
    for (std::size_t i = 0; i < std::size(kToolList); ++i) {
        const ToolDescriptor& t = *kToolList[i];
        if (t.index < 0 || t.index >= kToolSlots)
            return false;
        if (i > 0 && t.index <= kToolList[i - 1]->index)
            return false;
    }
    return true;
}
constexpr bool ListedBefore(int index, std::size_t before) {
    for (std::size_t j = 0; j < before; ++j)
        if (kToolList[j]->index == index)
            return true;
    return false;
}
constexpr bool PlacesListedBefore() {
    for (std::size_t i = 0; i < std::size(kToolList); ++i) {
        const ToolDescriptor& t = *kToolList[i];
        if ((t.groupOf >= 0 && !ListedBefore(t.groupOf, i)) ||
            (t.setOf >= 0 && !ListedBefore(t.setOf, i)))
            return false;
    }
    return true;
}
static_assert(IndexesInOrder(), "tool indices rise along the list, within the slots");
static_assert(PlacesListedBefore(), "a tool joins the group or set of a tool listed before it");

} // namespace

std::span<const ToolDescriptor* const> Tools() {
    return kToolList;
}

const ToolDescriptor* ToolOf(int index) {
    for (const ToolDescriptor* tool : kToolList)
        if (tool->index == index)
            return tool;
    return nullptr;
}

const ToolDescriptor* ToolOf(ToolHandle tool) {
    if (tool == nullptr || gGlobals == nullptr)
        return nullptr;
    for (const ToolDescriptor* t : kToolList)
        if (gGlobals->tools[t->index] == tool)
            return t;
    return nullptr;
}

} // namespace vtg
