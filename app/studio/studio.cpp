// The studio's bridge: page events to script lines on the host's thread, and
// the host's document, menus, panels and dialogs back to the page.
#include "app/studio/studio.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/doc/art.hpp"
#include "host/svg/svg.hpp"
#include "platform/file_write.hpp"
#include "platform/input.hpp"
#include "platform/window.hpp"

namespace app::studio {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The panel names a script knows, tried before the panel's own identifier.
const char* const kScriptPanels[] = {"live", "tool", "help"};

// The reverse of PanelWindowName for the three script panels. Any other identifier is returned
// unchanged, which the caller then uses as the panel's name.
std::string ScriptPanelName(const std::string& identifier) {
    for (const char* name : kScriptPanels)
        if (PanelWindowName(name) == identifier)
            return name;
    return identifier;
}

// Maps a window class to the short class name the page uses. Any value the switch does not list
// falls back to "static".
const char* ClassKey(platform::WindowClass cls) {
    using C = platform::WindowClass;
    switch (cls) {
    case C::TopLevel:
        return "frame";
    case C::Dialog:
        return "dialog";
    case C::Edit:
        return "edit";
    case C::PushButton:
        return "push";
    case C::CheckBox:
        return "check";
    case C::RadioButton:
        return "radio";
    case C::BitmapButton:
        return "bitmap";
    case C::Static:
        return "static";
    case C::ComboBox:
        return "combo";
    case C::ListBox:
        return "list";
    case C::DragListBox:
        return "draglist";
    case C::Trackbar:
        return "slider";
    case C::UpDown:
        return "spin";
    case C::OwnerDrawStatic:
        return "ownerdraw";
    case C::HtmlView:
        return "html";
    }
    return "static";
}

// A file name the script's word syntax and the page can carry.
bool PlainPath(const std::string& path) {
    // Only an absolute path with no control characters passes, so the path can be quoted into one
    // script word and carried in a JSON event.
    if (path.empty() || path[0] != '/')
        return false;
    return std::none_of(path.begin(), path.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

// The extension check ignores case, so both "a.SVG" and "a.svg" pass.
bool HasSvgSuffix(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// A finite number of the event, or nullopt.
std::optional<double> Number(const json& event, const char* key) {
    // A missing key, a value that is not a number, or an infinite or NaN value all yield nullopt.
    auto it = event.find(key);
    if (it == event.end() || !it->is_number())
        return std::nullopt;
    const double v = it->get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Shortest text of a move distance (points), which the script reads back exactly.
std::string Distance(double v) {
    // Tries 1 to 17 significant digits and keeps the first text that strtod reads back as the same
    // double. For example, 0.5 prints "0.5", while 1/3 needs all 17 digits. Since 17 digits always
    // reproduce a double, the loop ends with an exact text either way.
    char buffer[32];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
        if (std::strtod(buffer, nullptr) == v)
            break;
    }
    return buffer;
}

bool ArtId(const std::string& id) {
    // Accepts only ids that stand as one unquoted script word: no control characters, spaces,
    // double quotes or '#'.
    return !id.empty() && std::none_of(id.begin(), id.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || c == ' ' || c == '"' || c == '#';
    });
}

} // namespace

Studio::Studio(hostapp::Host& host, StudioOptions options)
    : host_(host), options_(std::move(options)), runner_(host, "studio") {
    // A document given at start becomes the first queued line. It is of kind Open, so its success
    // sets the saved baseline that dirty compares against.
    if (!options_.openPath.empty())
        pending_.push_back({"open " + ScriptRunner::Quote(options_.openPath), LineKind::Open});
}

// May be called from another thread: the lock guards inbox_, and the notify wakes a waitForMessage
// blocked on arrived_.
void Studio::post(std::string message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        inbox_.push_back(std::move(message));
    }
    arrived_.notify_one();
}

// Counts Ctrl+C presses under the same lock. waitForMessage reports the count in preference to any
// queued message.
void Studio::interrupt() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++interrupts_;
    }
    arrived_.notify_one();
}

// Installs ask as the host's asker, so a question raised while a line runs goes to the page. serve
// then pulls lines from nextLine until it gets nullopt and reports each line's result to lineDone.
// The asker is removed before "bye" is sent, so the host does not keep calling back into this
// studio.
int Studio::run(std::function<void(std::string)> send) {
    send_ = std::move(send);
    host_.user().setAsker(
        [this](const std::string& question, hostapp::Answer::Kind wanted,
               const std::string& initial) { return ask(question, wanted, initial); });
    runner_.serve([this] { return nextLine(); },
                  [this](bool ok, const std::string& reason) { lineDone(ok, reason); });
    host_.user().setAsker(nullptr);
    say({{"t", "bye"}});
    return 0;
}

// Queued lines come first. Each is appended to record_ and its index pushed onto running_, with
// its kind alongside, so that lineDone and ask can find it later. With nothing queued, the method
// publishes the state and blocks until a page message or an interrupt arrives.
std::optional<std::string> Studio::nextLine() {
    for (;;) {
        if (quitting_)
            return std::nullopt;
        if (!pending_.empty()) {
            Line line = std::move(pending_.front());
            pending_.pop_front();
            running_.push_back(record_.size());
            runningKinds_.push_back(line.kind);
            record_.push_back(line.text);
            return line.text;
        }
        publish();
        std::string message;
        int interrupts = 0;
        if (!waitForMessage(message, interrupts)) {
            // Ctrl+C: with unsaved changes the page asks, and a second one quits.
            if (!dirty() || askedToQuit_ || interrupts > 1) {
                quitting_ = true;
            } else {
                askedToQuit_ = true;
                std::fprintf(stderr, "vertigon: studio: the document has unsaved changes: save "
                                     "or discard them in the page, or press Ctrl+C again to quit "
                                     "without saving\n");
                say({{"t", "ask-quit"}});
            }
            continue;
        }
        // handle may queue lines, which the next turn of the loop hands out.
        handle(message);
    }
}

bool Studio::waitForMessage(std::string& message, int& interrupts) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count is reset so each press is reported only once. A message that is queued alongside
    // interrupts stays in the inbox for a later call.
    arrived_.wait(lock, [&] { return !inbox_.empty() || interrupts_ > 0; });
    interrupts = interrupts_;
    interrupts_ = 0;
    if (interrupts > 0)
        return false;
    message = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
}

std::optional<hostapp::Answer>
Studio::ask(const std::string& question, hostapp::Answer::Kind wanted, const std::string& initial) {
    using Kind = hostapp::Answer::Kind;
    // The question shows as a question, not again as an alert.
    alertsShown_ = host_.user().alerts().size();
    publish();
    // Yes, Ok and Text map to their own page kinds; any other wanted kind is asked as a folder
    // choice.
    const char* kind = wanted == Kind::Yes    ? "yesno"
                       : wanted == Kind::Ok   ? "okcancel"
                       : wanted == Kind::Text ? "text"
                                              : "folder";
    const json request = {{"t", "ask"},
                          {"text", question},
                          {"kind", kind},
                          {"initial", initial},
                          {"folder", options_.folder}};
    say(request);
    for (;;) {
        std::string message;
        int interrupts = 0;
        // This wait runs inside a line, so the host stays blocked until the page answers the
        // question, quits, or an interrupt arrives.
        if (!waitForMessage(message, interrupts)) {
            quitting_ = true; // Ctrl+C while a question is open ends the session
            return std::nullopt;
        }
        json event = json::parse(message, nullptr, false);
        const std::string type =
            event.is_object() && event.contains("t") && event["t"].is_string() ? event["t"] : "";
        // A page that reconnects gets the full state and the open question again.
        if (type == "hello") {
            publish();
            say(request);
            continue;
        }
        if (type == "list") {
            // A malformed folder request is ignored so that the open question stays open.
            try {
                listFolder(event);
            } catch (const json::exception&) {
            }
            continue;
        }
        if (type == "quit") {
            quitting_ = true;
            return std::nullopt;
        }
        // No line can run while the question waits, so other events are refused with an error
        // rather than queued.
        if (type != "answer") {
            errors_.push_back("answer the open question first");
            publish();
            continue;
        }
        const std::string said = event.value("answer", std::string());
        const bool always =
            event.contains("always") && event["always"].is_boolean() && event["always"].get<bool>();
        const std::string text = event.contains("text") && event["text"].is_string()
                                     ? event["text"].get<std::string>()
                                     : std::string();
        hostapp::Answer a;
        std::string line;
        // Yes/no and ok/cancel are taken whatever the question's kind. Text and folder answers
        // must match the kind asked, and a folder must be a plain absolute path.
        if (said == "yes" || said == "no") {
            a.kind = said == "yes" ? Kind::Yes : Kind::No;
            a.always = always;
            line = "answer " + said + (always ? "-always" : "");
        } else if (said == "ok" || said == "cancel") {
            a.kind = said == "ok" ? Kind::Ok : Kind::Cancel;
            line = "answer " + said;
        } else if (said == "text" && wanted == Kind::Text) {
            a.kind = Kind::Text;
            a.text = text;
            line = "answer text " + ScriptRunner::Quote(text);
        } else if (said == "folder" && wanted == Kind::Folder && PlainPath(text)) {
            a.kind = Kind::Folder;
            a.text = text;
            line = "answer folder " + ScriptRunner::Quote(text);
        } else {
            errors_.push_back("that is no answer to the question");
            say(request);
            continue;
        }
        // A script queues the answer before the line that asks.
        if (!running_.empty()) {
            record_.insert(record_.begin() + static_cast<std::ptrdiff_t>(running_.back()), line);
            ++running_.back();
        } else {
            record_.push_back(line);
        }
        writeRecord();
        return a;
    }
}

void Studio::lineDone(bool ok, const std::string& reason) {
    // Pops the innermost running line; a call with nothing running does nothing.
    if (running_.empty())
        return;
    const std::size_t at = running_.back();
    const LineKind kind = runningKinds_.back();
    running_.pop_back();
    runningKinds_.pop_back();
    if (!ok) {
        // A line that changed nothing is left out of the record.
        if (at + 1 == record_.size())
            record_.pop_back();
        errors_.push_back(reason);
        // Clearing the queue stops the remaining lines of the same event. For example, when a
        // "close" fails, the "open" queued after it never runs.
        pending_.clear();
    } else if (kind != LineKind::Plain) {
        // An open or save that succeeded makes the next publish take the document's SVG as the
        // saved baseline.
        baselinePending_ = true;
    }
    writeRecord();
}

void Studio::writeRecord() {
    if (options_.recordPath.empty())
        return;
    // The whole record is rewritten on every change; its text starts with a header comment line.
    std::string text = "# A session of vertigon studio: run it with vertigon run.\n";
    for (const std::string& line : record_)
        text += line + "\n";
    // A write failure is queued as an error and shown on the next publish.
    if (std::string why = platform::WriteWholeFile(options_.recordPath, text); !why.empty())
        errors_.push_back("--record: " + why);
}

void Studio::handle(const std::string& message) {
    // A field of the wrong type is the page's mistake: said, never fatal.
    try {
        handleEvent(message);
    } catch (const json::exception& e) {
        errors_.push_back(std::string("the page sent a malformed event: ") + e.what());
    }
}

void Studio::handleEvent(const std::string& message) {
    // Parses with exceptions turned off; bad JSON gives a discarded value, which the next test
    // catches.
    json event = json::parse(message, nullptr, false);
    if (event.is_discarded() || !event.is_object() || !event.contains("t") ||
        !event["t"].is_string()) {
        errors_.push_back("the page sent a message that is not an event");
        return;
    }
    const std::string type = event["t"].get<std::string>();
    if (type == "hello") {
        // A new page connection: clearing shownSvg_ makes the next state carry the SVG again.
        // alertsShown_ is clamped so it never points past the alerts that exist.
        shownSvg_.clear();
        alertsShown_ = std::min(alertsShown_, host_.user().alerts().size());
        return;
    }
    if (type == "quit") {
        quitting_ = true;
        return;
    }
    if (type == "list") {
        listFolder(event);
        return;
    }
    std::string error;
    // An empty result means the event was refused, with error set, or blank when the event type
    // was not recognised.
    std::vector<std::string> lines = LinesFor(event, error);
    if (lines.empty()) {
        errors_.push_back(error.empty() ? "unknown event \"" + type + "\"" : error);
        return;
    }
    // Only the last line of an event carries Open or Save. For an open, the preceding "close"
    // therefore stays Plain, and the baseline is set only when the open itself succeeds.
    const LineKind kind = type == "open"   ? LineKind::Open
                          : type == "save" ? LineKind::Save
                                           : LineKind::Plain;
    for (std::string& line : lines) {
        const bool last = &line == &lines.back();
        pending_.push_back({std::move(line), last ? kind : LineKind::Plain});
    }
}

// Turns one page event into the script lines that reproduce it, checking it against the host's
// current state. On refusal it returns no lines and sets error. Each "return error = ..., lines"
// first sets error and then returns the vector, which is still empty at that point.
std::vector<std::string> Studio::LinesFor(const json& event, std::string& error) {
    const std::string type = event.value("t", "");
    std::vector<std::string> lines;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = event.find(key);
        if (it == event.end() || !it->is_string())
            return std::nullopt;
        return it->get<std::string>();
    };

    if (type == "undo" || type == "redo") {
        if (host_.docs().current() == nullptr)
            return error = type + ": no document is open", lines;
        lines.push_back(type);
        return lines;
    }
    if (type == "menu") {
        auto key = text("key");
        // Only an existing item without a sub-menu, whose key is usable as a script word, can be
        // chosen.
        const MenuItemHandleOpaque* item = key ? host_.registry().findMenuItem(*key) : nullptr;
        if (item == nullptr || item->subMenu != nullptr || !ArtId(*key))
            return error = "no menu item to choose", lines;
        lines.push_back("menu " + *key);
        return lines;
    }
    if (type == "flyout") {
        auto panel = text("panel");
        auto item = Number(event, "item");
        // The item must be a whole number of at least 1 on one of the three script panels, since
        // the "flyout" command accepts no other panel names.
        if (!panel || !item || *item < 1 || *item != std::floor(*item) ||
            std::find_if(std::begin(kScriptPanels), std::end(kScriptPanels),
                         [&](const char* n) { return *panel == n; }) == std::end(kScriptPanels))
            return error = "flyout: no such panel menu item", lines;
        lines.push_back("flyout " + *panel + " " + std::to_string(static_cast<int>(*item)));
        return lines;
    }
    if (type == "popup") {
        if (platform::CurrentPopupMenu() == nullptr)
            return error = "no pop-up menu is open", lines;
        if (event.value("dismiss", false)) {
            lines.push_back("popup dismiss");
            return lines;
        }
        auto id = Number(event, "id");
        if (!id)
            return error = "popup: no item", lines;
        // The id is truncated to an int and sent as a number word, which "popup" looks up by
        // command id.
        lines.push_back("popup " + std::to_string(static_cast<int>(*id)));
        return lines;
    }
    if (type == "select") {
        auto it = event.find("ids");
        if (it == event.end() || !it->is_array() || host_.docs().current() == nullptr)
            return error = "select: no document or no list of ids", lines;
        std::string line = "select";
        for (const json& id : *it) {
            if (!id.is_string() || !ArtId(id.get<std::string>()))
                return error = "select: an art without a usable id", lines;
            line += " " + id.get<std::string>();
        }
        // An empty id list becomes "select none".
        lines.push_back(it->empty() ? "select none" : line);
        return lines;
    }
    if (type == "move") {
        auto it = event.find("ids");
        auto dx = Number(event, "dx"), dy = Number(event, "dy");
        if (it == event.end() || !it->is_array() || !dx || !dy || host_.docs().current() == nullptr)
            return error = "move: no document, ids or distance", lines;
        // One "move" line per id, each with the same distances in their shortest exact text.
        for (const json& id : *it) {
            if (!id.is_string() || !ArtId(id.get<std::string>()))
                return error = "move: an art without a usable id", std::vector<std::string>{};
            lines.push_back("move " + id.get<std::string>() + " " + Distance(*dx) + " " +
                            Distance(*dy));
        }
        return lines;
    }
    if (type == "open" || type == "save") {
        auto path = text("path");
        if (!path || !PlainPath(*path) || !HasSvgSuffix(*path))
            return error = type + ": choose an .svg file in the file dialog", lines;
        // lexically_normal removes "." and ".." segments without reading the disk.
        const fs::path p = fs::path(*path).lexically_normal();
        std::error_code ec;
        if (type == "open" && !fs::is_regular_file(p, ec))
            return error = "open: " + p.string() + " is no file", lines;
        if (type == "save") {
            if (host_.docs().current() == nullptr)
                return error = "save: no document is open", lines;
            // An existing target must be a regular file and not a symlink. is_regular_file follows
            // links, hence the separate is_symlink test.
            if (fs::exists(p, ec) && (!fs::is_regular_file(p, ec) || fs::is_symlink(p, ec)))
                return error = "save: " + p.string() + " is not a plain file", lines;
            if (!fs::is_directory(p.parent_path(), ec))
                return error = "save: no folder " + p.parent_path().string(), lines;
        }
        // The studio shows one document: the one open closes first.
        if (type == "open" && host_.docs().current() != nullptr)
            lines.push_back("close");
        lines.push_back(type + " " + ScriptRunner::Quote(p.string()));
        return lines;
    }

    // Gestures on a control of the open dialog or of a panel.
    static const char* const kGestures[] = {"type",     "click",  "spin", "slide",
                                            "dblclick", "choose", "key"};
    if (std::find_if(std::begin(kGestures), std::end(kGestures),
                     [&](const char* g) { return type == g; }) == std::end(kGestures))
        return error = "unknown event \"" + type + "\"", lines;
    auto top = Number(event, "top");
    auto wid = Number(event, "wid");
    // A missing top or wid number becomes 0, which the next test rejects. A key gesture does not
    // need a control window.
    const auto topId = static_cast<platform::WindowId>(top.value_or(0));
    const auto control = static_cast<platform::WindowId>(wid.value_or(0));
    if (topId == 0 || !platform::IsWindow(topId) || (type != "key" && !platform::IsWindow(control)))
        return error = "the window is gone", lines;
    const platform::WindowId modal = platform::CurrentModalDialog();
    // While a dialog is open, only events on that dialog are accepted. Otherwise the window must
    // be a shown panel, and a "panel" line is put first whenever the runner may be addressing
    // another panel.
    if (modal != 0) {
        if (topId != modal)
            return error = "a dialog is open: it takes the input first", lines;
    } else {
        const PanelHandleOpaque* panel = nullptr;
        for (const auto& p : host_.panels().panels)
            if (p->window == topId && p->shown)
                panel = p.get();
        if (panel == nullptr)
            return error = "the panel is not open", lines;
        const std::string name = ScriptPanelName(panel->identifier);
        // The runner's panel is re-addressed both when the name differs and when the window found
        // by that name is no longer this one, as after a panel reopens.
        if (name != panel_ || platform::FindNamedWindow(PanelWindowName(name)) != topId) {
            lines.push_back("panel " + ScriptRunner::Quote(name));
            panel_ = name;
        }
    }
    if (type == "key") {
        auto key = text("key");
        if (!key || (*key != "return" && *key != "escape"))
            return error = "key: return or escape", std::vector<std::string>{};
        lines.push_back("key " + *key);
        return lines;
    }
    const int id = platform::GetControlId(control);
    // Scripts name controls by id, so the control must be the very window FindDescendant returns
    // for that id. A control whose id leads to another window could not be replayed.
    if (platform::FindDescendant(topId, id) != control)
        return error = "the control has no id of its own in its window", std::vector<std::string>{};
    const std::string ids = std::to_string(id);
    if (type == "type") {
        auto value = text("text");
        if (!value)
            return error = "type: no text", std::vector<std::string>{};
        lines.push_back("text " + ids + " " + ScriptRunner::Quote(*value));
    } else if (type == "click") {
        lines.push_back("click " + ids);
    } else if (type == "spin") {
        // Any "dir" value other than "down" spins up.
        lines.push_back("spin " + ids + (event.value("dir", "") == "down" ? " down" : " up"));
    } else {
        const char* key = type == "slide" ? "pos" : "index";
        auto n = Number(event, key);
        // Only whole numbers within ±1e9 are taken, so the long cast and the script's int parse
        // both hold the value exactly.
        if (!n || *n != std::floor(*n) || std::fabs(*n) > 1e9)
            return error = type + ": no " + key, std::vector<std::string>{};
        // Both "choose" and "dblclick" send an "index"; "dblclick" becomes the script's
        // "double-click".
        const std::string command = type == "slide"    ? "slide"
                                    : type == "choose" ? "choose"
                                                       : "double-click";
        lines.push_back(command + " " + ids + " " + std::to_string(static_cast<long>(*n)));
    }
    return lines;
}

bool Studio::dirty() {
    // With no document open, nothing counts as unsaved.
    hostapp::doc::Document* d = host_.docs().current();
    if (d == nullptr)
        return false;
    // Compares the document's current SVG text with the baseline taken after the last successful
    // open or save.
    std::string text = hostapp::svg::WriteSvgText(*d);
    return text != savedSvg_;
}

json Studio::menus() {
    // The plug-in's menus: each group with its items, sub-menus nested.
    host_.updateMenus();
    const auto& reg = host_.registry();
    // A std::function lets group call itself for each item's sub-menu, nesting them as deep as the
    // registry goes.
    std::function<json(const std::string&)> group = [&](const std::string& name) {
        json items = json::array();
        for (const auto& item : reg.menuItems) {
            if (item->group != name)
                continue;
            json entry = {{"key", item->key},
                          {"text", item->text},
                          {"enabled", item->enabled},
                          {"checked", item->checked},
                          {"separator", item->options != 0}};
            if (item->subMenu != nullptr)
                entry["items"] = group(item->subMenu->name);
            items.push_back(std::move(entry));
        }
        return items;
    };
    json out = json::array();
    // Only groups without a parent start a top-level menu; the rest appear as sub-menus inside it.
    for (const auto& g : reg.menuGroups)
        if (g->parent == nullptr)
            out.push_back({{"name", g->name}, {"near", g->nearGroup}, {"items", group(g->name)}});
    return out;
}

json Studio::windowTree(platform::WindowId w) {
    using namespace platform;
    const WindowClass cls = GetClass(w);
    const Rect r = GetRect(w);
    const std::uint32_t style = GetStyle(w);
    // Every node carries its window handle, control id, class, text, rectangle and enabled/shown
    // state. Style flags are added only when set, to keep the tree small.
    json node = {{"wid", w},           {"id", GetControlId(w)}, {"cls", ClassKey(cls)},
                 {"text", GetText(w)}, {"x", r.left},           {"y", r.top},
                 {"w", r.width()},     {"h", r.height()},       {"enabled", IsEnabled(w)},
                 {"shown", IsShown(w)}};
    if (style & kStyleDefault)
        node["default"] = true;
    if (style & kStylePushLike)
        node["pushlike"] = true;
    if (style & kStyleSeparator)
        node["separator"] = true;
    if (style & kStyleBorder)
        node["border"] = true;
    if (std::string tip = GetTooltip(w); !tip.empty())
        node["tip"] = tip;
    // Class-specific state: checks for toggles, pressed for push buttons, range for sliders and
    // spinners, and items with the selection for lists and combos.
    switch (cls) {
    case WindowClass::CheckBox:
    case WindowClass::RadioButton:
        node["checked"] = IsChecked(w);
        break;
    case WindowClass::PushButton:
        node["pressed"] = IsPressed(w);
        break;
    case WindowClass::Trackbar:
    case WindowClass::UpDown: {
        const RangeState range = GetRange(w);
        node["min"] = range.minimum;
        node["max"] = range.maximum;
        node["pos"] = range.position;
        break;
    }
    case WindowClass::ComboBox:
    case WindowClass::ListBox:
    case WindowClass::DragListBox:
        node["items"] = GetItems(w);
        node["sel"] = GetSelection(w);
        if (style & kStyleMultiSelect)
            node["selected"] = GetSelectedIndices(w);
        break;
    default:
        break;
    }
    // What the window layer paints of its own is shown as its picture.
    if (IsShown(w) && (cls == WindowClass::OwnerDrawStatic || cls == WindowClass::BitmapButton ||
                       (style & kStyleOwnerDraw) != 0))
        node["picture"] = RenderSvg(w);
    json children = json::array();
    for (WindowId child : GetChildren(w))
        children.push_back(windowTree(child));
    node["children"] = std::move(children);
    return node;
}

// Sends one "state" message to the page. It holds the SVG when it changed, the document details,
// menus when no dialog or pop-up is open, each shown panel, the modal dialog, the pop-up, alerts
// not yet sent, and the errors gathered since the last publish, which are then cleared.
void Studio::publish() {
    json state = {{"t", "state"}};
    hostapp::doc::Document* d = host_.docs().current();
    std::string svg;
    if (d != nullptr) {
        hostapp::svg::SvgError error;
        // A failed export is reported as an error, and whatever text came back is still compared
        // and sent.
        if (!hostapp::svg::WriteSvgText(*d, svg, error))
            errors_.push_back(error.message);
        // The baseline is taken from this SVG right after a successful open or save.
        if (baselinePending_) {
            savedSvg_ = svg;
            baselinePending_ = false;
        }
    }
    // With no document, the empty "svg" is sent every time, so the page clears its view.
    if (svg != shownSvg_ || d == nullptr) {
        state["svg"] = svg;
        shownSvg_ = svg;
    }
    json doc = nullptr;
    if (d != nullptr) {
        // The selected art by id; a live object, which has none, by its source's.
        json selected = json::array();
        // named records a selected art's own name. An unnamed, selected live object instead
        // contributes the names found in its edit group.
        auto named = [&](hostapp::doc::ArtNode* a) {
            if (a->s.name.empty())
                return true;
            selected.push_back(a->s.name);
            return false;
        };
        for (hostapp::doc::LayerNode* l : d->layers)
            hostapp::doc::Walk(l->group, false, [&](hostapp::doc::ArtNode* a) {
                // Art with a layer, and art that is not selected, adds nothing here.
                if (a->layer != nullptr || (a->s.attributes & kVtgArtSelected) == 0)
                    return true;
                if (!a->s.name.empty())
                    return named(a);
                if (a->s.kind == kVtgArtPlugin && a->s.plugin.edit != nullptr) {
                    hostapp::doc::Walk(a->s.plugin.edit, false, named);
                    return false;
                }
                return true;
            });
        auto undoText = [](const hostapp::doc::Transaction& t, bool undo) {
            return undo ? t.undoText : t.redoText;
        };
        json undo = nullptr, redo = nullptr;
        // An open pending transaction is offered for undo ahead of the top of the undo stack.
        if (!d->pending.empty())
            undo = undoText(d->pending, true);
        else if (!d->undoStack.empty())
            undo = undoText(d->undoStack.back(), true);
        if (!d->redoStack.empty())
            redo = undoText(d->redoStack.back(), false);
        doc = {{"path", d->path},
               {"selected", selected},
               {"undo", undo},
               {"redo", redo},
               {"dirty", svg != savedSvg_}};
    }
    state["doc"] = doc;
    const platform::WindowId modal = platform::CurrentModalDialog();
    const auto* popup = platform::CurrentPopupMenu();
    // Menus are left out while a dialog or pop-up holds the input, since the page then cannot
    // choose from them.
    if (modal == 0 && popup == nullptr)
        state["menus"] = menus();
    json panels = json::array();
    for (const auto& p : host_.panels().panels) {
        // Panels that are hidden, have no window, or whose window is gone are skipped.
        if (!p->shown || p->window == 0 || !platform::IsWindow(p->window))
            continue;
        json flyout = json::array();
        if (p->flyout != nullptr)
            for (const auto& item : p->flyout->items)
                flyout.push_back({{"text", item.text},
                                  {"enabled", item.enabled},
                                  {"checked", item.checked},
                                  {"separator", item.text == "-" || item.text.empty()}});
        const std::string name = ScriptPanelName(p->identifier);
        panels.push_back({{"name", name},
                          {"title", p->title},
                          {"flyout", name == p->identifier ? json::array() : flyout},
                          {"window", windowTree(p->window)}});
    }
    state["panels"] = panels;
    state["modal"] = modal != 0 ? windowTree(modal) : json(nullptr);
    if (popup != nullptr) {
        json items = json::array();
        for (const platform::MenuItem& item : *popup)
            items.push_back({{"id", item.id}, {"text", item.text}, {"enabled", item.enabled}});
        state["popup"] = {{"items", items}, {"owner", platform::PopupMenuOwner()}};
    } else {
        state["popup"] = nullptr;
    }
    const auto& alerts = host_.user().alerts();
    json fresh = json::array();
    // Only alerts added since the last publish are sent, and the counter then moves to the end.
    for (std::size_t i = alertsShown_; i < alerts.size(); ++i)
        fresh.push_back(alerts[i]);
    alertsShown_ = alerts.size();
    state["alerts"] = fresh;
    state["errors"] = errors_;
    errors_.clear();
    state["recording"] = !options_.recordPath.empty();
    say(state);
}

void Studio::listFolder(const json& request) {
    // With no path given, the folder the studio started in is listed. "for" is echoed back so the
    // page can match the reply to its request.
    std::string path = request.value("path", "");
    if (path.empty())
        path = options_.folder;
    json reply = {{"t", "folder"}, {"for", request.value("for", "")}};
    std::error_code ec;
    const fs::path folder = fs::path(path).lexically_normal();
    // The raw path must be absolute with no control characters, and the normalised path must be an
    // existing directory.
    if (!PlainPath(path) || !fs::is_directory(folder, ec)) {
        reply["error"] = "no folder " + path;
        say(reply);
        return;
    }
    json entries = json::array();
    for (auto it =
             fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code e2;
        // A separate error code keeps one entry's failure from ending the loop; such an entry is
        // simply left out.
        const bool dir = it->is_directory(e2);
        if (dir || (HasSvgSuffix(name) && it->is_regular_file(e2)))
            entries.push_back({{"name", name}, {"dir", dir}});
    }
    // Folders come before files; within each group, names sort by plain byte order.
    std::sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
        if (a["dir"] != b["dir"])
            return a["dir"].get<bool>();
        return a["name"].get<std::string>() < b["name"].get<std::string>();
    });
    std::string shown = folder.string();
    // A trailing slash is trimmed everywhere except for the root itself.
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    reply["path"] = shown;
    // The root gets an empty parent, which tells the page there is no folder above it.
    reply["parent"] = folder.has_parent_path() && shown != "/" ? folder.parent_path().string() : "";
    reply["entries"] = entries;
    say(reply);
}

} // namespace app::studio
