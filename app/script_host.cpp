// Script commands that act on the host's menus and toolbox.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/script.hpp"
#include "app/tools_app.hpp"
#include "host/code_text.hpp"
#include "platform/system.hpp"

namespace app {

namespace {

// The script's panel names and the identifiers the plug-in creates them under.
const std::map<std::string, std::string> kPanelIdentifiers = {
    {"live", "__QrLw_VERTiGON4PG_v46_PrefsPrefix__"},
    {"tool", "__QrLw_VERTiGON4Tool_v46_PrefsPrefix__"},
    {"help", "__QrLw_VERTiGON4Help_v46_PrefsPrefix__"}};

// Reads the whole word as a double with strtod. It is true only when the text is non-empty and
// strtod consumed every character, so "12" passes while "12px" and "" fail. value is written even
// when the parse fails.
bool ParseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}

// A failure the plug-in reported; cancelling is not one.
bool Succeeded(ErrorCode err, std::string& reason) {
    // A cancelled action counts as success, so a script line whose dialog was cancelled does not
    // fail. Any other code puts the host's answer text for that code into reason.
    if (err == kNoErr || err == kCancelledErr)
        return true;
    reason = hostapp::AnswerText(err);
    return false;
}

// The modifier bits of the keys the script holds down.
uint32_t HeldModifiers() {
    // Reads the platform's current key state, which the script's "hold" command sets. This lets
    // tool mouse events carry the keys a script holds down.
    uint32_t bits = 0;
    if (platform::IsKeyDown(platform::Modifier::Ctrl))
        bits |= kModifierCtrl;
    if (platform::IsKeyDown(platform::Modifier::Shift))
        bits |= kModifierShift;
    if (platform::IsKeyDown(platform::Modifier::Alt))
        bits |= kModifierAlt;
    return bits;
}

} // namespace

// Maps a script panel word to the identifier the plug-in registers that panel under. Any other
// text is returned unchanged, so "tool" becomes its identifier while "foo" stays "foo".
std::string PanelWindowName(const std::string& name) {
    auto it = kPanelIdentifiers.find(name);
    return it != kPanelIdentifiers.end() ? it->second : name;
}

// Returns false when the first word is not menu, flyout, resize, tool, down, drag or up, so the
// caller can try another handler. Otherwise it returns true and sets ok, putting the cause in
// reason on failure. w must not be empty because w[0] is read first.
bool ScriptRunner::executeHost(const std::vector<std::string>& w, std::string& reason, bool& ok) {
    const std::string& command = w[0];
    if (command == "menu") {
        if (w.size() != 2) {
            reason = "usage: menu KEY";
            // The comma expression sets ok to false and then returns true, meaning the command was
            // recognised but did not succeed.
            return (ok = false), true;
        }
        ErrorCode err = host_.chooseMenu(w[1]);
        if (err == kNotFoundErr) {
            reason = "no menu item with the key \"" + w[1] + "\"";
            return (ok = false), true;
        }
        ok = Succeeded(err, reason);
        return true;
    }
    if (command == "flyout") {
        auto it = w.size() == 3 ? kPanelIdentifiers.find(w[1]) : kPanelIdentifiers.end();
        double item = 0;
        // One test covers three cases: a wrong word count (which leaves it at end()), an unknown
        // panel word, and a non-numeric item number.
        if (it == kPanelIdentifiers.end() || !ParseNumber(w[2], item)) {
            reason = "usage: flyout live | tool | help N";
            return (ok = false), true;
        }
        // The cast truncates toward zero, so an item word of "2.7" selects item 2.
        ErrorCode err = host_.chooseFlyoutItem(it->second, static_cast<int32_t>(item));
        if (err == kNotFoundErr)
            reason = "panel \"" + w[1] + "\" is not open";
        else if (err == kBadParameterErr)
            reason = "the flyout menu has no enabled item " + w[2];
        // Here only kNoErr counts as success, so a cancel makes the flyout command fail too.
        ok = err == kNoErr;
        return true;
    }
    if (command == "resize") {
        auto it = w.size() == 4 ? kPanelIdentifiers.find(w[1]) : kPanelIdentifiers.end();
        double width = 0, height = 0;
        if (it == kPanelIdentifiers.end() || !ParseNumber(w[2], width) ||
            !ParseNumber(w[3], height)) {
            reason = "usage: resize live | tool | help WIDTH HEIGHT";
            return (ok = false), true;
        }
        ErrorCode err = host_.resizePanel(it->second, width, height);
        if (err == kNotFoundErr)
            reason = "panel \"" + w[1] + "\" is not open";
        ok = Succeeded(err, reason);
        return true;
    }
    if (command == "tool") {
        // Only a two-word line is looked up in ToolTitles. The matching title, not the script
        // word, is what selectTool receives.
        auto it = w.size() == 2 ? ToolTitles().find(w[1]) : ToolTitles().end();
        if (it == ToolTitles().end()) {
            reason = "usage: tool warp|wave|lens|craft|roughen|broom|3drotate";
            return (ok = false), true;
        }
        ok = Succeeded(host_.selectTool(it->second), reason);
        return true;
    }
    if (command == "down" || command == "drag" || command == "up") {
        VtgPoint p{};
        if (w.size() != 3 || !ParseNumber(w[1], p.x) || !ParseNumber(w[2], p.y)) {
            reason = "usage: " + command + " X Y";
            return (ok = false), true;
        }
        // The same coordinate parsing serves all three mouse phases; the command word only picks
        // the selector sent to the tool.
        const char* selector = command == "down"   ? kSelectorMouseDown
                               : command == "drag" ? kSelectorMouseDrag
                                                   : kSelectorMouseUp;
        // Modifiers are read at each event, so a "hold" between "down" and "up" changes what later
        // events carry.
        ErrorCode err = host_.toolMouse(selector, p, HeldModifiers());
        // For mouse events the host reports a missing tool selection as a bad parameter.
        if (err == kBadParameterErr) {
            reason = "no tool is selected";
            return (ok = false), true;
        }
        ok = Succeeded(err, reason);
        return true;
    }
    // Not a host command, so another handler gets a chance to run it.
    return false;
}

} // namespace app
