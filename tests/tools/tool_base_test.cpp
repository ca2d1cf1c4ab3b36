// The tool base: cursors by tool, type and modifiers, selecting and
// deselecting with the options panel, presets through the flyout, panel
// resizing and the messages that change nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/vertigon_plugin.hpp"
#include "effects/warp/warp_effect.hpp"
#include "help/help_ctrlr.hpp"
#include "params/preset_library.hpp"
#include "params/tool_params.hpp"
#include "platform/resources.hpp"
#include "support/document_fixture.hpp"
#include "tools/roughen/rough_tool.hpp"
#include "tools/tool_ctrlr.hpp"
#include "tools/tool_descriptor.hpp"
#include "tools/tool_drag.hpp"
#include "tools/tool_table.hpp"
#include "tools/warp/warp_tool.hpp"
#include "tools/wave/wave_tool.hpp"

namespace {

// Name the options panel is registered under; the host's panel list, window lookup and flyout
// choices all use it.
constexpr const char* kPanel = "__QrLw_VERTiGON4Tool_v46_PrefsPrefix__";
// Tool names given to selectTool; the options panel takes the selected tool's name as its title.
constexpr const char* kWarp = "VERTiGON6: 遠近法ワープ ツール";
constexpr const char* kWave = "VERTiGON6: マルチウェーブ ツール";
constexpr const char* kRoughen = "VERTiGON6: ラフ ツール";

// Helpers that read back what the host and plugin show after a message: the tool's cursor, panel
// controls, the active controller and the panel title.
class ToolBaseTest : public vtgtest::DocumentTest {
protected:
    // Sends a track-cursor mouse message at (10, 10) with the given modifiers and returns the
    // cursor id the current tool then set, so the answer depends on the selected tool and its
    // present parameters.
    int32_t CursorAt(uint32_t modifiers) {
        host().toolMouse(kSelectorTrackCursor, {10, 10}, modifiers);
        return host().registry().currentTool->cursorId;
    }
    // Finds the panel window by name, then the child with this control id; a control the current
    // tool's view lacks gives 0.
    platform::WindowId Control(int id) {
        return platform::FindDescendant(platform::FindNamedWindow(kPanel), id);
    }
    // The controller of the selected tool, reached through the global plugin object.
    vtg::ToolCtrlr* Tool() {
        return static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin())->toolController();
    }
    // Empty when no panel is registered under kPanel, so a missing panel fails title comparisons
    // instead of crashing.
    std::string PanelTitle() {
        char title[256] = {};
        auto* panel = host().panels().find(kPanel);
        return panel != nullptr ? panel->title : std::string(title);
    }
};

// Cursor ids are checked as exact numbers, so changing a tool's cursor table means changing these.
TEST_F(ToolBaseTest, CursorsFollowTheToolItsTypeAndTheModifiers) {
    const uint32_t alt = kModifierAlt, shiftAlt = kModifierAlt | kModifierShift;
    ASSERT_EQ(host().selectTool(kRoughen), kNoErr);
    EXPECT_EQ(CursorAt(0), 16056);
    EXPECT_EQ(CursorAt(alt), 16050);
    EXPECT_EQ(CursorAt(shiftAlt), 16510);
    ASSERT_EQ(host().selectTool(kWarp), kNoErr);
    EXPECT_EQ(CursorAt(0), 16100);
    EXPECT_EQ(CursorAt(alt), 16101);
    // For the warp tool, Shift+Alt gives the same cursor as Alt, while the roughen tool above
    // gives each a cursor of its own.
    EXPECT_EQ(CursorAt(shiftAlt), 16101);
    // The parameters are changed directly, with no new selection; the next track message already
    // gives another cursor, so the cursor is chosen from the parameters on each track.
    static_cast<vtg::WarpToolParams*>(vtg::gGlobals->toolParams)->type = 21;
    EXPECT_EQ(CursorAt(0), 17000);
    ASSERT_EQ(host().selectTool(kWave), kNoErr);
    // Wave style 3 with Alt gives the next id up, as the warp tool's Alt cursor does.
    static_cast<vtg::WaveToolParams*>(vtg::gGlobals->toolParams)->style = 3;
    EXPECT_EQ(CursorAt(0), 17040);
    EXPECT_EQ(CursorAt(alt), 17041);
}

// Each listed tool: registered under its name, found by its handle, and
// selected with a controller of its own index and table (a controller that
// passed another tool's index to its base would load that tool's record).
TEST_F(ToolBaseTest, EveryListedToolSelectsItsOwnController) {
    // The handle stored at the descriptor's index must map back to the same descriptor through
    // both ToolOf overloads.
    for (const vtg::ToolDescriptor* tool : vtg::Tools()) {
        SCOPED_TRACE(tool->name);
        ToolHandle handle = vtg::gGlobals->tools[tool->index];
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(vtg::ToolOf(handle), tool);
        EXPECT_EQ(vtg::ToolOf(tool->index), tool);
        ASSERT_EQ(host().selectTool(tool->name), kNoErr);
        ASSERT_NE(Tool(), nullptr);
        EXPECT_EQ(Tool()->index(), tool->index);
        EXPECT_EQ(vtg::gGlobals->currentTool, tool->index);
        // Only tools whose descriptor names a type get a record; for the others the controller's
        // record stays null.
        if (tool->type != nullptr) {
            EXPECT_EQ(&Tool()->type(), tool->type);
            EXPECT_NE(Tool()->record(), nullptr);
        } else {
            EXPECT_EQ(Tool()->record(), nullptr);
        }
    }
}

// Both icon variants of each tool must load, have a width and be SVG text containing a path.
TEST_F(ToolBaseTest, EveryIconAndCursorTheToolsNameHasAPicture) {
    for (const vtg::ToolDescriptor* tool : vtg::Tools()) {
        SCOPED_TRACE(tool->name);
        for (int32_t id : {tool->lightIconId, tool->darkIconId}) {
            auto icon = platform::LoadImage(platform::ImageKind::Icon, id);
            ASSERT_TRUE(icon) << id;
            EXPECT_GT(icon->width, 0);
            EXPECT_NE(platform::ImageSvgText(*icon).find("<path"), std::string::npos);
        }
    }
    // Every cursor a tool can set: the table's, the shared ones, and each
    // warp type's and wave style's with its Alt variant.
    std::vector<int32_t> cursors = {vtg::kCursorCentre, vtg::kCursorAddAnchor, vtg::kCursorRoughen};
    // A cursor id of 0 in the table means the tool sets none of its own, so it is not checked.
    for (const vtg::ToolDescriptor* tool : vtg::Tools())
        if (tool->cursorId != 0)
            cursors.push_back(tool->cursorId);
    // Each warp type's cursor and the id one above it, its Alt variant.
    for (int32_t type = 0; type < vtg::kWarpStyles; ++type)
        cursors.insert(cursors.end(), {vtg::WarpTypeCursor(type), vtg::WarpTypeCursor(type) + 1});
    // Wave styles 0 to 4, inclusive, each with its Alt variant.
    for (int32_t style = 0; style <= 4; ++style)
        cursors.insert(cursors.end(),
                       {vtg::WaveStyleCursor(style), vtg::WaveStyleCursor(style) + 1});
    for (int32_t id : cursors)
        for (auto [scale, size] : {std::pair{1.0, 32}, std::pair{1.5, 48}, std::pair{2.0, 64}}) {
            const std::string name = platform::CursorResourceName(id, scale);
            auto cursor = platform::LoadCursor(name);
            ASSERT_TRUE(cursor) << name;
            EXPECT_EQ(cursor->width, size) << name;
            EXPECT_EQ(cursor->height, size) << name;
        }
    // Every listed icon and cursor file is there.
    for (int id : platform::ListedImages(platform::ImageKind::Icon))
        EXPECT_TRUE(platform::LoadImage(platform::ImageKind::Icon, id)) << id;
    for (int id : platform::ListedImages(platform::ImageKind::Cursor))
        EXPECT_TRUE(platform::LoadImage(platform::ImageKind::Cursor, id)) << id;
}

// The host's cursor image is found by the cursor id as file name, here 16101 for the warp tool
// with Alt.
TEST_F(ToolBaseTest, TheHostShowsThePictureOfTheCursorTheToolSets) {
    ASSERT_EQ(host().selectTool(kWarp), kNoErr);
    EXPECT_EQ(CursorAt(kModifierAlt), 16101);
    const std::string image = host().registry().currentTool->cursorImage;
    EXPECT_NE(image.find("cursors/16101.svg"), std::string::npos) << image;
}

TEST_F(ToolBaseTest, SelectShowsTheOptionsAndDeselectKeepsTheValuesAsLastSetting) {
    ASSERT_EQ(host().selectTool(kRoughen), kNoErr);
    EXPECT_EQ(PanelTitle(), kRoughen);
    vtg::ToolCtrlr* first = Tool();
    ASSERT_NE(first, nullptr);
    // Typing 37.5 is read back formatted to four decimals with the point unit.
    EXPECT_EQ(platform::user::Type(Control(1272), "37.5"), "");
    EXPECT_EQ(platform::GetText(Control(1272)), "37.5000 pt");
    // Selecting it again keeps the controller and its values.
    ASSERT_EQ(host().send(kCallerTool, kSelectorSelect,
                          [&] {
                              // Static so the pointer the lambda returns still points at a live
                              // message when send uses it.
                              static ToolMessage m{};
                              m.tool = host().registry().currentTool;
                              return &m;
                          }()),
              kNoErr);
    // A second select of the same tool keeps the controller and its radius instead of making new
    // ones.
    EXPECT_EQ(Tool(), first);
    EXPECT_EQ(static_cast<vtg::RoughToolParams*>(vtg::gGlobals->toolParams)->radius, 37.5);
    // Another tool: the panel shows its options; back again, the value stayed.
    ASSERT_EQ(host().selectTool(kWarp), kNoErr);
    EXPECT_EQ(PanelTitle(), kWarp);
    // The warp view has control 1304 and lacks 1272, so the panel was rebuilt for the other tool.
    EXPECT_NE(Control(1304), 0u);
    EXPECT_EQ(Control(1272), 0u);
    ASSERT_EQ(host().selectTool(kRoughen), kNoErr);
    // The roughen value survives a trip through another tool.
    EXPECT_EQ(platform::GetText(Control(1272)), "37.5000 pt");
    // Trace enables its row of controls; the combo lists the six modes.
    EXPECT_FALSE(platform::IsEnabled(Control(1271)));
    // Clicking 1269 enables control 1271 and raises an alert.
    EXPECT_EQ(platform::user::Click(Control(1269)), "");
    EXPECT_TRUE(platform::IsEnabled(Control(1271)));
    EXPECT_TRUE(host().user().lastAlert().has_value()); // the trace warning
}

TEST_F(ToolBaseTest, WarpAndWaveViewsShowTheIntervalOrTheStepsRow) {
    ASSERT_EQ(host().selectTool(kWarp), kNoErr);
    // Clicking 1305 shows 1309 and hides 1308; choosing item 0 in 1306 swaps them back.
    EXPECT_EQ(platform::user::Click(Control(1305)), "");
    EXPECT_TRUE(platform::IsVisible(Control(1309))); // mode 1: steps
    EXPECT_FALSE(platform::IsVisible(Control(1308)));
    EXPECT_EQ(platform::user::Choose(Control(1306), 0), "");
    EXPECT_TRUE(platform::IsVisible(Control(1308)));
    EXPECT_FALSE(platform::IsVisible(Control(1309)));
    // Type 13 has no perspective.
    EXPECT_EQ(platform::user::Click(Control(1282 + 13)), "");
    EXPECT_FALSE(platform::IsEnabled(Control(1304)));
    EXPECT_EQ(platform::user::Choose(Control(1306), 4), "");
    // An entry of 0 is raised to 1 in the shown text.
    EXPECT_EQ(platform::user::Type(Control(1309), "0"), "");
    EXPECT_EQ(platform::GetText(Control(1309)), "1");
    ASSERT_EQ(host().selectTool(kWave), kNoErr);
    // In the wave view, 0.01 is raised to 0.1 and shown with three decimals.
    EXPECT_EQ(platform::user::Type(Control(1322), "0.01"), "");
    EXPECT_EQ(platform::GetText(Control(1322)), "0.100");
}

TEST_F(ToolBaseTest, FlyoutLoadsTheDefaultsAndUserPresets) {
    ASSERT_EQ(host().selectTool(kRoughen), kNoErr);
    auto& p = *static_cast<vtg::RoughToolParams*>(vtg::gGlobals->toolParams);
    p.radius = 55;
    p.steps = 9;
    // Answers the text prompt AddPreset raises, giving the preset its name.
    host().user().queue({hostapp::Answer::Kind::Text, "fifty-five"});
    ASSERT_EQ(vtg::AddPreset(&p, 0), kNoErr);
    // The flyout is rebuilt so the new preset appears at item 7.
    Tool()->RebuildPresetMenu();
    // Item 1 loads the defaults: radius 100 and steps 4, both shown in the panel.
    ASSERT_EQ(host().chooseFlyoutItem(kPanel, 1), kNoErr); // the defaults
    EXPECT_EQ(p.radius, 100);
    EXPECT_EQ(p.steps, 4);
    EXPECT_EQ(platform::GetText(Control(1272)), "100.0000 pt");
    ASSERT_EQ(host().chooseFlyoutItem(kPanel, 7), kNoErr); // the user preset
    EXPECT_EQ(p.radius, 55);
    EXPECT_EQ(platform::GetText(Control(1272)), "55.0000 pt");
}

// Each tool's flyout: item 1 reads the "Default Setting" record with the
// tool's own rules (Warp and Wave keep their type, the steps become 4).
TEST_F(ToolBaseTest, EachToolsFlyoutLoadsItsDefaults) {
    ASSERT_EQ(host().selectTool(kWarp), kNoErr);
    auto& warp = *static_cast<vtg::WarpToolParams*>(vtg::gGlobals->toolParams);
    // Type, margin and steps are set away from their defaults to see which ones item 1 resets.
    warp.type = 7;
    warp.margin = 2;
    warp.steps = 30;
    ASSERT_EQ(host().chooseFlyoutItem(kPanel, 1), kNoErr);
    EXPECT_EQ(warp.type, 7);
    EXPECT_EQ(warp.margin, 0.05);
    EXPECT_EQ(warp.steps, 4);
    // Margin 0.05 is shown as 5.000, so the edit shows the margin times 100.
    EXPECT_EQ(platform::GetText(Control(1307)), "5.000");
    ASSERT_EQ(host().selectTool(kWave), kNoErr);
    auto& wave = *static_cast<vtg::WaveToolParams*>(vtg::gGlobals->toolParams);
    wave.style = 2;
    wave.cycle = 9;
    // Wave keeps its style as warp keeps its type, while cycle returns to 1.
    ASSERT_EQ(host().chooseFlyoutItem(kPanel, 1), kNoErr);
    EXPECT_EQ(wave.style, 2);
    EXPECT_EQ(wave.cycle, 1);
    EXPECT_EQ(platform::GetText(Control(1322)), "1.000");
}

// A spin click steps the number in its edit and reads it again; "?" opens
// the tool's page in the help panel.
TEST_F(ToolBaseTest, SpinsStepTheirEditsAndHelpOpensTheToolsPage) {
    ASSERT_EQ(host().selectTool(kRoughen), kNoErr);
    // A spin of +1 on 1276 steps the radius edit from its default of 100 to 101 and also writes
    // the new value into the parameters.
    EXPECT_EQ(platform::user::Spin(Control(1276), 1), "");
    EXPECT_EQ(platform::GetText(Control(1272)), "101.0000 pt");
    EXPECT_EQ(static_cast<vtg::RoughToolParams*>(vtg::gGlobals->toolParams)->radius, 101);
    // Control 1055 is the help button; it must create the help controller.
    EXPECT_EQ(platform::user::Click(Control(1055)), "");
    auto* plugin = static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin());
    ASSERT_NE(plugin->helpController(), nullptr);
    EXPECT_EQ(plugin->helpController()->row(), 35); // tool_roughening
}

TEST_F(ToolBaseTest, ResizingBelowTheViewIsIgnoredAndLargerGrowsTheView) {
    ASSERT_EQ(host().selectTool(kRoughen), kNoErr);
    const platform::WindowId view = Tool()->view()->window();
    const platform::Rect before = platform::GetRect(view);
    auto* panel = host().panels().find(kPanel);
    ASSERT_NE(panel, nullptr);
    // Sizes are taken from the panel itself, so the first resize is 10 below both and the second
    // is beyond both.
    const double w = panel->width, h = panel->height;
    Tool()->OnPanelResize(w - 10, h - 10);
    // A size below the view's leaves its width as it was.
    EXPECT_EQ(platform::GetRect(view).width(), before.width());
    Tool()->OnPanelResize(w + 20, h + 30);
    EXPECT_GT(platform::GetRect(view).width(), before.width());
    EXPECT_GT(platform::GetRect(view).height(), before.height());
}

// Each of the three messages returns kNoErr without replacing the controller or moving the radius
// from its default of 100.
TEST_F(ToolBaseTest, ReselectAndDiameterMessagesChangeNothing) {
    ASSERT_EQ(host().selectTool(kRoughen), kNoErr);
    vtg::ToolCtrlr* before = Tool();
    for (const char* selector :
         {kSelectorReselect, kSelectorIncreaseDiameter, kSelectorDecreaseDiameter}) {
        ToolMessage m{};
        m.tool = host().registry().currentTool;
        EXPECT_EQ(host().send(kCallerTool, selector, &m), kNoErr);
    }
    EXPECT_EQ(Tool(), before);
    EXPECT_EQ(static_cast<vtg::RoughToolParams*>(vtg::gGlobals->toolParams)->radius, 100);
}

} // namespace
