/*
 * Holds the host's record of plug-in actions and replays it. Plug-ins register actions by unique
 * name and get value blocks through handles that are one-based indices into blocks_. While
 * recording_ is set, recordEvent copies a block's values into events_. WriteActionFile turns those
 * events into the line-based text form described below, and ReadActionEvents parses that form back
 * into events. Host::playActions sends each event to its registering plug-in as a do-action
 * message with a fresh host block, committing the document around each one.
 */
#include "host/actions.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

#include "host/code_text.hpp"
#include "host/host.hpp"
#include "host/memory.hpp"

namespace hostapp {

// --- value blocks ----------------------------------------------------------------

const ActionValue* ValueBlock::find(uint32_t key) const {
    for (const ActionValue& v : values)
        if (v.key == key)
            return &v;
    return nullptr;
}

// A value with the same key is replaced where it stands, so the order of first insertion is kept;
// a new key is appended.
void ValueBlock::put(ActionValue value) {
    for (ActionValue& v : values)
        if (v.key == value.key) {
            v = std::move(value);
            return;
        }
    values.push_back(std::move(value));
}

// The comparison depends on order: two blocks holding the same values in a different order compare
// unequal.
bool ValueBlock::operator==(const ValueBlock& other) const {
    if (values.size() != other.values.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ActionValue& a = values[i];
        const ActionValue& b = other.values[i];
        if (a.key != b.key || a.type != b.type || a.integer != b.integer || a.text != b.text)
            return false;
        // Bitwise, so that a NaN compares equal to itself.
        if (a.real != b.real && !(std::isnan(a.real) && std::isnan(b.real)))
            return false;
    }
    return true;
}

// Frees the memory token of each block that disposeBlock has not already freed.
Actions::~Actions() {
    for (auto& slot : blocks_)
        if (slot != nullptr)
            memory_.free(slot->token);
}

ErrorCode Actions::registerAction(PluginRef plugin, const char* name, const char* title,
                                  int32_t version, const void* userData,
                                  const VtgActionParam* params, int32_t count,
                                  ActionHandle* action) {
    // Cleared first so that the caller sees null after any refusal.
    if (action != nullptr)
        *action = nullptr;
    if (plugin == nullptr || name == nullptr || *name == '\0' || title == nullptr ||
        action == nullptr || count < 0 || (count > 0 && params == nullptr))
        return kBadParameterErr;
    // Names are unique across all plug-ins: a second registration of a name is refused even when
    // it comes from another plug-in.
    if (find(name) != nullptr)
        return kBadParameterErr;
    auto a = std::make_unique<ActionHandleOpaque>();
    a->plugin = plugin;
    a->name = name;
    a->title = title;
    a->version = version;
    a->userData = userData;
    // A null label is stored as an empty one.
    for (int32_t i = 0; i < count; ++i)
        a->params.push_back(
            {params[i].key, params[i].type, params[i].label != nullptr ? params[i].label : ""});
    *action = a.get();
    actions_.push_back(std::move(a));
    return kNoErr;
}

ActionHandleOpaque* Actions::find(const std::string& name) const {
    for (const auto& a : actions_)
        if (a->name == name)
            return a.get();
    return nullptr;
}

ErrorCode Actions::newBlock(ValueBlockHandle* block, ValueBlock values) {
    if (block == nullptr)
        return kBadParameterErr;
    *block = nullptr;
    auto slot = std::make_unique<Slot>();
    // Each block also takes a host memory allocation of sizeof(Slot) under kValueBlockMemoryName,
    // released in disposeBlock or the destructor; on failure nothing is added and *block stays
    // null.
    if (ErrorCode e = memory_.allocate(kValueBlockMemoryName, sizeof(Slot), &slot->token))
        return e;
    slot->values = std::move(values);
    blocks_.push_back(std::move(slot));
    *block = reinterpret_cast<ValueBlockHandle>(static_cast<uintptr_t>(blocks_.size()));
    return kNoErr;
}

ErrorCode Actions::block(ValueBlockHandle handle, ValueBlock*& out) const {
    out = nullptr;
    if (handle == nullptr)
        return kBadParameterErr;
    const auto i = reinterpret_cast<uintptr_t>(handle);
    // Handle 0 is null and refused above; an index past the end or an emptied slot is dead.
    // Example: after three blocks, handle 4 is dead, and so is handle 2 once it has been disposed.
    if (i > blocks_.size() || blocks_[i - 1] == nullptr)
        return kDeadHandleErr;
    out = &blocks_[i - 1]->values;
    return kNoErr;
}

ErrorCode Actions::disposeBlock(ValueBlockHandle handle) {
    // Disposing null succeeds and does nothing; a second dispose of the same handle returns
    // kDeadHandleErr from block.
    if (handle == nullptr)
        return kNoErr;
    ValueBlock* values = nullptr;
    if (ErrorCode e = block(handle, values))
        return e;
    auto& slot = blocks_[reinterpret_cast<uintptr_t>(handle) - 1];
    memory_.free(slot->token);
    slot.reset();
    return kNoErr;
}

int Actions::liveBlocks() const {
    int n = 0;
    for (const auto& slot : blocks_)
        n += slot != nullptr ? 1 : 0;
    return n;
}

ErrorCode Actions::recordEvent(const char* name, ValueBlockHandle handle) {
    if (name == nullptr || handle == nullptr)
        return kBadParameterErr;
    // When not recording, any non-null handle succeeds without being checked.
    if (!recording_)
        return kNoErr;
    ValueBlock* values = nullptr;
    if (ErrorCode e = block(handle, values))
        return e;
    if (find(name) == nullptr)
        return kNotFoundErr;
    // The values are copied, so later changes to the block do not reach the recorded event.
    events_.push_back({name, *values});
    return kNoErr;
}

// --- the text form -----------------------------------------------------------------
//
// The save file is the output of `actions list` under a first line
// "VERTiGON actions 1":
//
//   VERTiGON actions 1
//   action NAME
//     KEY TYPE VALUE
//
// Blank lines and lines starting with "#" are skipped. TYPE is integer,
// boolean (0 or 1), enum (INDEX then the item text), real (VALUE then the
// unit) or string (the text). A text is the rest of the line after one blank,
// with "\\", "\n", "\r", "\t" and "\xHH" standing for a backslash and the
// control characters.

std::string FormatActionKey(uint32_t key) {
    // The key's bytes with the most significant first, which is the order ParseActionKey packs
    // four characters back in.
    char c[4] = {static_cast<char>(key >> 24), static_cast<char>(key >> 16),
                 static_cast<char>(key >> 8), static_cast<char>(key)};
    bool printable = true;
    for (char ch : c)
        printable = printable && ch > ' ' && ch < 0x7F;
    // A key that looks like the hex form or a comment is written in hex too.
    if (printable && !(c[0] == '0' && c[1] == 'x') && c[0] != '#')
        return std::string(c, 4);
    // Eleven bytes hold "0x", eight hex digits and the terminator; key 1, for example, is written
    // as 0x00000001.
    char buffer[11];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(key));
    return buffer;
}

bool ParseActionKey(const std::string& text, uint32_t& key) {
    // Exactly ten characters mark the hex form, and from_chars must then take all eight digits, in
    // either case. A four-character text that starts with 0x is read as characters, not as hex.
    if (text.size() == 10 && text[0] == '0' && text[1] == 'x') {
        uint32_t v = 0;
        const char* first = text.data() + 2;
        auto [end, ec] = std::from_chars(first, text.data() + text.size(), v, 16);
        if (ec != std::errc() || end != text.data() + text.size())
            return false;
        key = v;
        return true;
    }
    // Any other text must be four characters in the same printable range FormatActionKey checks,
    // 0x21 to 0x7E.
    if (text.size() != 4)
        return false;
    for (char ch : text)
        if (!(ch > ' ' && ch < 0x7F))
            return false;
    key = static_cast<uint32_t>(VTG_FOURCC(text[0], text[1], text[2], text[3]));
    return true;
}

const char* ActionTypeName(int32_t type) {
    switch (type) {
    case kVtgActionInteger:
        return "integer";
    case kVtgActionBoolean:
        return "boolean";
    case kVtgActionEnum:
        return "enum";
    case kVtgActionReal:
        return "real";
    case kVtgActionString:
        return "string";
    default:
        return "unknown";
    }
}

std::string FormatActionReal(double value) {
    char buffer[64];
    // to_chars without a format gives the shortest text that from_chars reads back to the same
    // double, so 0.1 is written as 0.1.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "nan";
    return std::string(buffer, end);
}

namespace {

std::string Escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays as it is. Control
        // characters other than the three named ones, and DEL, become \xHH with uppercase digits;
        // byte 1, for example, becomes \x01.
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\r')
            out += "\\r";
        else if (ch == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", u);
            out += buffer;
        } else
            out += ch;
    }
    return out;
}

// Accepts either case, so \x1f and \x1F read alike.
bool HexDigit(char ch, int& v) {
    if (ch >= '0' && ch <= '9')
        v = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
        v = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
        v = ch - 'A' + 10;
    else
        return false;
    return true;
}

bool ValidUtf8(const std::string& s);

// A text with its escapes replaced; \x escapes that leave no valid UTF-8
// are refused, as the writer could not save such a text back.
bool Unescape(const std::string& text, std::string& out, std::string& error) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch != '\\') {
            out += ch;
            continue;
        }
        // Moves to the character after the backslash; a backslash that is the last character has
        // none.
        if (++i == text.size()) {
            error = "a backslash ends the text";
            return false;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            int hi = 0, lo = 0;
            // Needs two characters after the x: with i at the x, i + 2 must still lie inside the
            // text. \x41 adds the byte 0x41, and i then moves past both digits.
            if (i + 2 >= text.size() || !HexDigit(text[i + 1], hi) || !HexDigit(text[i + 2], lo)) {
                error = "\\x needs two hex digits";
                return false;
            }
            const char byte = static_cast<char>(hi * 16 + lo);
            if (byte == '\0') {
                error = "a text cannot hold a NUL character";
                return false;
            }
            out += byte;
            i += 2;
            break;
        }
        default:
            error = std::string("unknown escape \\") + text[i];
            return false;
        }
    }
    // Checked once, on the whole result, because one \x escape may give a lead byte that a
    // following escape completes, as in \xC3\xA9.
    if (!ValidUtf8(out)) {
        error = "the \\x escapes leave text that is not valid UTF-8";
        return false;
    }
    return true;
}

bool ValidUtf8(const std::string& s) {
    std::size_t i = 0;
    // Each step reads a lead byte and its n continuation bytes; the lead byte's high bits give n,
    // and its remaining low bits start the code point.
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = 0;
        uint32_t cp = 0;
        // ASCII bytes, NUL included, take one byte each; ReadActionEvents refuses NUL separately.
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else
            return false;
        // The sequence must end inside the string: a lead byte at index i needs bytes up to index
        // i + n.
        if (i + static_cast<std::size_t>(n) >= s.size())
            return false;
        for (int k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses overlong forms, code points above the Unicode range and surrogates: C0 80
        // decodes to 0, which is below the two-byte least of 0x80, so it is refused.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

bool ParseInt32(const std::string& text, int32_t& value) {
    // Read into 64 bits so that a value just outside the 32-bit range still parses and is refused
    // by the range test: 2147483648 fails there, while a number beyond 64 bits fails in
    // from_chars.
    int64_t v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        return false;
    auto [end, ec] = std::from_chars(first, last, v);
    // The whole text must be the number: no blanks, no trailing characters, and not empty.
    if (ec != std::errc() || end != last || first == last)
        return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseReal(const std::string& text, double& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // isfinite refuses the inf and nan texts that from_chars would otherwise accept.
    return ec == std::errc() && end == last && first != last && std::isfinite(value);
}

// Splits off the first word (up to a blank) of `rest`; `rest` keeps what
// follows the single blank after it.
std::string TakeWord(std::string& rest) {
    // Example: "enum 2 Left" yields "enum" and leaves "2 Left". Only one blank is dropped, so from
    // "a  b" the rest is " b" and a text keeps its leading blanks; with no blank, the whole text
    // is the word and the rest is empty.
    const std::size_t blank = rest.find(' ');
    std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    return word;
}

} // namespace

std::string WriteActionEvents(const std::vector<RecordedEvent>& events) {
    std::ostringstream out;
    for (const RecordedEvent& e : events) {
        // Every line ends with a new line, which the reader requires of the last line too.
        out << "action " << Escape(e.action) << '\n';
        for (const ActionValue& v : e.values.values) {
            out << "  " << FormatActionKey(v.key) << ' ' << ActionTypeName(v.type);
            switch (v.type) {
            case kVtgActionInteger:
            case kVtgActionBoolean:
                out << ' ' << v.integer;
                break;
            case kVtgActionEnum:
                out << ' ' << v.integer;
                // The text is left off when it is empty; the reader then finds no rest and takes
                // an empty text.
                if (!v.text.empty())
                    out << ' ' << Escape(v.text);
                break;
            case kVtgActionReal:
                out << ' ' << FormatActionReal(v.real);
                if (!v.text.empty())
                    out << ' ' << Escape(v.text);
                break;
            // String values and any other type write only their text. An empty string gives the
            // line "  KEY string", which the reader turns back into an empty text.
            default:
                if (!v.text.empty())
                    out << ' ' << Escape(v.text);
                break;
            }
            out << '\n';
        }
    }
    return out.str();
}

std::string WriteActionFile(const std::vector<RecordedEvent>& events) {
    // The header stands on its own line, so the first line the reader sees is kActionFileHeader.
    return std::string(kActionFileHeader) + "\n" + WriteActionEvents(events);
}

bool ReadActionEvents(const std::string& text, std::vector<RecordedEvent>& events,
                      std::string& error) {
    // Events are built in a local list and handed over only on success, so on any failure `events`
    // is left as it was.
    std::vector<RecordedEvent> read;
    std::set<uint32_t> keys; // of the event being read
    bool header = false;
    // The one-based number of the current line, counting the header, blanks and comments, used as
    // the prefix of every error.
    std::size_t number = 0;
    std::size_t start = 0;
    auto fail = [&](const std::string& reason) {
        error = std::to_string(number) + ": " + reason;
        return false;
    };
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        ++number;
        // Every saved line ends with a new line: a file that ends inside one
        // was cut off (a full disk, an interrupted copy).
        if (end == std::string::npos)
            return fail("the file ends inside this line: the last event is incomplete");
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // CRLF line ends are accepted by dropping the carriage return.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Checked before parsing, so every later test sees a NUL-free, valid UTF-8 line; Unescape
        // still refuses \x00 on its own.
        if (line.find('\0') != std::string::npos)
            return fail("the line holds a NUL character");
        if (!ValidUtf8(line))
            return fail("the line is not valid UTF-8");
        if (!header) {
            // The header must be the very first line; no blank or comment line may come before it.
            if (line != kActionFileHeader)
                return fail(std::string("not a recorded action file (the first line must be \"") +
                            kActionFileHeader + "\")");
            header = true;
            continue;
        }
        // Only blanks count as indentation: a line starting with a tab has first == 0 and is read
        // as an event line, whose first word is then not "action".
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#')
            continue;
        if (first == 0) {
            // An unindented line starts an event; "action" with nothing after it leaves an empty
            // rest and is refused below for having no name.
            std::string rest = line;
            const std::string word = TakeWord(rest);
            if (word != "action")
                return fail("expected \"action NAME\" or an indented value, not \"" + word + "\"");
            std::string name;
            std::string why;
            if (!Unescape(rest, name, why))
                return fail(why);
            if (name.empty())
                return fail("the action has no name");
            // The name is not checked against the registered actions here; playActions reports an
            // unknown one.
            read.push_back({name, {}});
            // Keys need only be unique within one event, so the set starts again with each action
            // line.
            keys.clear();
            continue;
        }
        if (read.empty())
            return fail("a value before the first \"action\" line");
        std::string rest = line.substr(first);
        // Key, type and value are split at single blanks: "  size  integer 3" gives an empty type
        // and fails as an unknown type.
        const std::string keyText = TakeWord(rest);
        ActionValue v;
        if (!ParseActionKey(keyText, v.key))
            return fail("bad key \"" + keyText +
                        "\" (four printable characters or 0x and eight hex digits)");
        if (!keys.insert(v.key).second)
            return fail("the key " + keyText + " appears twice in the event");
        const std::string type = TakeWord(rest);
        std::string why;
        // Integer and boolean take the whole rest as the number, so any trailing blank or text
        // makes the value fail.
        if (type == "integer" || type == "boolean") {
            v.type = type == "integer" ? kVtgActionInteger : kVtgActionBoolean;
            if (!ParseInt32(rest, v.integer))
                return fail("bad " + type + " value \"" + rest + "\"");
            // A boolean is parsed as an integer first, so "2" passes ParseInt32 and is refused
            // here.
            if (v.type == kVtgActionBoolean && v.integer != 0 && v.integer != 1)
                return fail("a boolean is 0 or 1, not \"" + rest + "\"");
        } else if (type == "enum") {
            v.type = kVtgActionEnum;
            const std::string index = TakeWord(rest);
            // The index may be any int32, negatives included, and the item text after it may be
            // empty.
            if (!ParseInt32(index, v.integer))
                return fail("bad enum index \"" + index + "\"");
            if (!Unescape(rest, v.text, why))
                return fail(why);
        } else if (type == "real") {
            v.type = kVtgActionReal;
            const std::string value = TakeWord(rest);
            if (!ParseReal(value, v.real))
                return fail("bad real value \"" + value + "\"");
            if (!Unescape(rest, v.text, why))
                return fail(why);
            // The unit may hold at most kVtgUnitSize - 1 bytes after unescaping, counted in bytes
            // rather than characters.
            if (v.text.size() >= kVtgUnitSize)
                return fail("the unit \"" + Escape(v.text) + "\" is longer than " +
                            std::to_string(kVtgUnitSize - 1) + " bytes");
        } else if (type == "string") {
            v.type = kVtgActionString;
            if (!Unescape(rest, v.text, why))
                return fail(why);
        } else {
            return fail("unknown value type \"" + type +
                        "\" (integer, boolean, enum, real or string)");
        }
        read.back().values.values.push_back(std::move(v));
    }
    if (!header) {
        number = 1;
        return fail(std::string("the file is empty (the first line must be \"") +
                    kActionFileHeader + "\")");
    }
    events = std::move(read);
    return true;
}

// --- replay -------------------------------------------------------------------------

ErrorCode Host::playActions(std::string* reason) {
    // A copy: the plug-in may record while it plays.
    const std::vector<RecordedEvent> events = actions_.events();
    // Events run in order, and the first failure stops the replay; the events before it stay
    // applied and committed. With three events where the second is unregistered, the first is
    // applied and the reason names event 2.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const RecordedEvent& event = events[i];
        auto describe = [&](const std::string& what) {
            // The reason is written only when the caller passed one.
            if (reason != nullptr)
                *reason = "event " + std::to_string(i + 1) + " (" + event.action + "): " + what;
        };
        ActionHandleOpaque* action = actions_.find(event.action);
        if (action == nullptr) {
            describe("no plug-in registered this action");
            return kNotFoundErr;
        }
        // The plug-in reads the values from a block of the host's own, freed
        // after the message whatever the plug-in answers.
        ValueBlockHandle values = nullptr;
        if (ErrorCode e = actions_.newBlock(&values, event.values)) {
            describe("no memory for the value block");
            return e;
        }
        // Each event is one undo step, like a menu command.
        doc::Document* d = docs_.current();
        if (d != nullptr)
            doc::Commit(*d);
        // The plug-in is asked with showDialog 0 and with the user data the action was registered
        // with.
        DoActionMessage message{};
        message.action = action;
        message.userData = action->userData;
        message.values = values;
        message.showDialog = 0;
        ErrorCode err = send(kCallerActionManager, kSelectorDoAction, &message);
        // send() has regenerated the changed plug-in art (as after any
        // message); the message may have closed or replaced the document.
        d = docs_.current();
        if (d != nullptr)
            doc::Commit(*d);
        actions_.disposeBlock(values);
        if (err != kNoErr) {
            // A cancel stops the replay like any other error but is described as cancelled.
            describe(err == kCancelledErr ? "cancelled" : AnswerText(err));
            return err;
        }
    }
    return kNoErr;
}

} // namespace hostapp
