/*
 * Sets a tool's option fields by imitating a user on the plug-in's tool panel, and runs "vertigon
 * drag" from start to end. DragCommand reads the SVG, renders its live effects, selects the given
 * ids, picks the tool by its registered title and sets its fields through SetToolFields. It then
 * queues a Yes answer, replays the drag through RunToolGesture and saves only when no effect
 * render or regeneration failed. SetToolFields uses the per-tool table in ToolFields to map each
 * field name to control ids under the panel window, and the field's Way chooses the gesture.
 */
#include "app/tools_app.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/effects_app.hpp"
#include "app/field_names.hpp"
#include "app/progress.hpp"
#include "host/code_text.hpp"
#include "host/doc/art.hpp"
#include "host/effects/live_effects.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "platform/input.hpp"
#include "platform/window.hpp"

namespace app {
namespace {

// The panel window is looked up by this name once per SetToolFields call.
constexpr const char* kToolPanel = "__QrLw_VERTiGON4Tool_v46_PrefsPrefix__";

// How a user sets a tool field: a click on one of a row of buttons, a
// toggle of a check box, a choice in a combo box or typing into an edit.
struct ToolField {
    const char* field;
    // The Way picks both the check on VALUE and the gesture used to set it.
    enum class Way { Choose, Toggle, Combo, Type } way;
    // For Choose, VALUE n clicks ids[n], so the list order is the value order.
    std::vector<int> ids; // Choose: one id per value; otherwise the control
};
using W = ToolField::Way;

// Range(1040, 4) gives {1040, 1041, 1042, 1043}; a count of zero or less gives an empty list.
std::vector<int> Range(int first, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

// Gives 22 ids: 1282 to 1299, then 1230 to 1233. So warp's "type" takes 0 to 21, and 18 clicks
// 1230.
std::vector<int> WarpTypeButtons() {
    std::vector<int> ids = Range(1282, 18);
    for (int id : Range(1230, 4))
        ids.push_back(id);
    return ids;
}

// Built once, on first use. A tool with no entry here, such as 3drotate, accepts no settings.
const std::map<std::string, std::vector<ToolField>>& ToolFields() {
    static const std::map<std::string, std::vector<ToolField>> fields = {
        {"roughen",
         {{"shape", W::Choose, {1274, 1275}},
          {"radius", W::Type, {1272}},
          {"trace", W::Toggle, {1269}},
          {"traceMode", W::Combo, {1271}},
          {"steps", W::Type, {1273}},
          {"changeRandom", W::Toggle, {1270}}}},
        {"lens",
         {{"lensKind", W::Choose, Range(1062, 4)},
          {"fishEyeAmount", W::Type, {1071}},
          {"lupeAmount", W::Type, {1072}},
          {"twirlAmount", W::Type, {1077}},
          {"twirlCycle", W::Type, {1078}},
          {"opticalH", W::Type, {1073}},
          {"opticalV", W::Type, {1074}},
          {"group", W::Toggle, {1066}},
          {"width", W::Type, {1069}},
          {"height", W::Type, {1070}},
          {"trace", W::Toggle, {1067}},
          {"traceMode", W::Combo, {1068}},
          {"interval", W::Type, {1075}},
          {"steps", W::Type, {1076}}}},
        {"craft",
         {{"brushMode", W::Choose, Range(1040, 4)},
          {"resistance", W::Combo, {1045}},
          {"radius", W::Type, {1047}},
          {"trace", W::Toggle, {1044}},
          {"traceMode", W::Combo, {1046}},
          {"interval", W::Type, {1048}},
          {"steps", W::Type, {1049}}}},
        {"broom",
         {{"brushMode", W::Choose, Range(1023, 4)},
          {"resistance", W::Combo, {1029}},
          {"radius", W::Type, {1031}},
          {"group", W::Toggle, {1027}},
          {"trace", W::Toggle, {1028}},
          {"traceMode", W::Combo, {1030}},
          {"interval", W::Type, {1032}},
          {"steps", W::Type, {1033}}}},
        {"warp",
         {{"type", W::Choose, WarpTypeButtons()},
          {"margin", W::Type, {1307}},
          {"perspective", W::Toggle, {1304}},
          {"trace", W::Toggle, {1305}},
          {"traceMode", W::Combo, {1306}},
          {"interval", W::Type, {1308}},
          {"steps", W::Type, {1309}}}},
        {"wave",
         {{"style", W::Choose, Range(1315, 5)},
          {"cycle", W::Type, {1322}},
          {"trace", W::Toggle, {1320}},
          {"traceMode", W::Combo, {1321}},
          {"interval", W::Type, {1323}},
          {"steps", W::Type, {1324}}}},
    };
    return fields;
}

// Only whole decimal text from -1000000 to 1000000 passes: "12a" and "" fail. strtol skips leading
// spaces, so " 5" passes.
bool Integer(const std::string& text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0' || v < -1000000 || v > 1000000)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

const std::map<std::string, std::string>& ToolTitles() {
    static const std::map<std::string, std::string> titles = {
        {"warp", "VERTiGON6: 遠近法ワープ ツール"},   {"wave", "VERTiGON6: マルチウェーブ ツール"},
        {"lens", "VERTiGON6: レンズ ツール"},         {"craft", "VERTiGON6: クラフト ツール"},
        {"roughen", "VERTiGON6: ラフ ツール"},        {"broom", "VERTiGON6: ほうき ツール"},
        {"3drotate", "VERTiGON6: Live 3D回転 ツール"}};
    return titles;
}

bool SetToolFields(const std::string& tool,
                   const std::vector<std::pair<std::string, std::string>>& settings,
                   std::string& reason) {
    auto table = ToolFields().find(tool);
    // A tool without a field table still succeeds when nothing is asked of it.
    if (table == ToolFields().end()) {
        if (!settings.empty()) {
            reason = "the tool \"" + tool + "\" has no options to set";
            return false;
        }
        return true;
    }
    Settings named;
    // A name PanelFieldNames rejects stops the call before any gesture is made.
    if (std::string why = PanelFieldNames(tool, settings, named); !why.empty()) {
        reason = why;
        return false;
    }
    // A panel of 0 makes the control lambda return 0 for every id, and that 0 is handed to the
    // gesture.
    const platform::WindowId panel = platform::FindNamedWindow(kToolPanel);
    for (const auto& [name, value] : named) {
        const ToolField* field = nullptr;
        // The scan keeps the last entry with a matching name.
        for (const ToolField& f : table->second)
            if (name == f.field)
                field = &f;
        if (field == nullptr) {
            reason = "the " + tool + " tool has no field \"" + name + "\"";
            return false;
        }
        auto control = [&](int id) { return panel != 0 ? platform::FindDescendant(panel, id) : 0; };
        std::string problem;
        int n = 0;
        switch (field->way) {
        case W::Choose:
            // The check bounds n by the number of buttons. For roughen's two shape buttons, "2" is
            // refused with "a number from 0 to 1".
            if (!Integer(value, n) || n < 0 || n >= static_cast<int>(field->ids.size())) {
                reason = name + ": a number from 0 to " + std::to_string(field->ids.size() - 1);
                return false;
            }
            problem = platform::user::Click(control(field->ids[static_cast<std::size_t>(n)]));
            break;
        case W::Toggle:
            if (value != "0" && value != "1") {
                reason = name + ": 0 or 1";
                return false;
            }
            // The box is clicked only when its state differs from VALUE, so asking for its current
            // state leaves it alone.
            if (platform::IsChecked(control(field->ids[0])) != (value == "1"))
                problem = platform::user::Click(control(field->ids[0]));
            break;
        case W::Combo:
            if (!Integer(value, n)) {
                reason = name + ": an item number";
                return false;
            }
            // Only Integer's range is checked here. Whether item n exists is left to Choose, whose
            // failure text becomes the reason.
            problem = platform::user::Choose(control(field->ids[0]), n);
            break;
        case W::Type: {
            double number = 0;
            // The value is only checked as a number. The text is typed as given, so the edit shows
            // what the user wrote.
            if (!TypedNumber(value, number, true)) {
                reason = name + ": \"" + value + "\" is not a number";
                return false;
            }
            problem = platform::user::Type(control(field->ids[0]), value);
            break;
        }
        }
        // The first failed gesture ends the call, and fields already set keep their new values.
        if (!problem.empty()) {
            reason = name + ": " + problem;
            return false;
        }
    }
    return true;
}

ErrorCode RunToolGesture(hostapp::Host& host, const std::vector<VtgPoint>& path,
                         uint32_t modifiers) {
    if (path.empty())
        return kBadParameterErr;
    // If the press fails, the call returns at once and no release is sent.
    ErrorCode err = host.toolMouse(kSelectorMouseDown, path.front(), modifiers);
    if (err != kNoErr)
        return err;
    // A failed drag stops the remaining drags, but the release below still runs, so the tool is
    // not left pressed.
    for (std::size_t i = 1; i < path.size(); ++i)
        if ((err = host.toolMouse(kSelectorMouseDrag, path[i], modifiers)) != kNoErr)
            break;
    ErrorCode up = host.toolMouse(kSelectorMouseUp, path.back(), modifiers);
    // The first error wins: a drag error is reported even if the release then succeeds.
    return err != kNoErr ? err : up;
}

int DragCommand(hostapp::Host& host, const CommandOptions& options) {
    const std::string& tool = options.feature;
    auto title = ToolTitles().find(tool);
    if (title == ToolTitles().end())
        return Fail("drag: unknown tool \"" + tool +
                    "\" (warp wave lens craft roughen broom 3drotate)");
    hostapp::doc::Document* d = nullptr;
    hostapp::svg::SvgError error;
    ProgressStage("reading " + options.in);
    if (!hostapp::svg::ReadSvgFile(host.docs(), options.in, d, error))
        return Fail(error.message);
    ProgressStage("dragging " + tool);
    if (std::string why = TellDocumentOpened(host, options.in); !why.empty())
        return Fail("drag: " + why);
    hostapp::effects::RenderDocument(host, *d);
    std::string reason;
    if (!SelectByIds(*d, options.ids, reason))
        return Fail("drag: " + reason);
    // The host is told the selection changed before the tool is chosen and used.
    host.notify("Host Art Selection Changed Notifier", nullptr);
    if (ErrorCode err = host.selectTool(title->second); err != kNoErr)
        return Fail("drag: selecting the tool failed: " + hostapp::DescribeCode(err));
    if (!SetToolFields(tool, options.settings, reason))
        return Fail("drag: " + reason);
    // A trace asks before it makes copies: the user says yes.
    host.user().queue({hostapp::Answer::Kind::Yes, {}});
    ErrorCode err = RunToolGesture(host, options.path, options.modifiers);
    // A cancelled gesture is not a failure: the document is still checked and saved.
    if (err != kNoErr && err != kCancelledErr)
        return Fail("drag: the tool failed: " + hostapp::DescribeCode(err));
    // A result that could not be made is never saved as if it were.
    std::vector<std::string> failed = hostapp::effects::RenderDocumentFailures(host, *d);
    for (std::string& line : hostapp::FailedRegenerations(host, *d))
        failed.push_back(std::move(line));
    if (!failed.empty())
        return Fail("drag: " + failed.front());
    return SaveResult(*d, options);
}

} // namespace app
