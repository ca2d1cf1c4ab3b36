// command_options.hpp - what a one-shot command (apply, drag, update,
// convert) takes from its command line, as the parser hands it on, and the
// steps every command shares: reading the words of --set, --symbols, --path
// and --hold, telling the plug-in of the opened document, saving the result.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/api/vtg_base.h"
#include "host/host.hpp"

namespace app {

struct CommandOptions {
    std::string command; // "apply", "drag", ...: the prefix of its error lines
    std::string feature; // apply FEATURE, drag TOOL
    std::string in, out;
    std::vector<std::string> ids;                              // --select
    std::vector<std::pair<std::string, std::string>> settings; // --set, in order
    std::vector<std::string> symbols;                          // --symbols A,B,...
    std::vector<VtgPoint> path;                                // drag --path
    uint32_t modifiers = 0;                                    // drag --hold
    bool keepGoing = false;                                    // update --keep-going
    bool pageToDrawing = false;                                // --page drawing
    bool notes = true;                                         // false with --quiet
};

// The words of the options, each an empty text when read, else the reason.
// --set FIELD=VALUE:
std::string ReadSetting(const std::string& word, std::pair<std::string, std::string>& setting);
// --symbols NAME,NAME,...:
std::string ReadSymbols(const std::string& list, std::vector<std::string>& symbols);
// "X,Y" into a point; false when it is not two finite numbers.
bool ParsePoint(const std::string& text, VtgPoint& point);
// --path: points X,Y as separate words or several in one word.
std::string ReadPath(const std::vector<std::string>& words, std::vector<VtgPoint>& path);
// Modifier keys by name (alt, shift, ctrl) separated by `separator`: their
// bits are added to `bits`; the reason names the first unknown key.
std::string ReadHeldKeys(const std::string& keys, char separator, uint32_t& bits);

// A number typed into a field: an infinity or an overflow ("1e400") is
// kept for the panel to limit, NaN and trailing text are not numbers.
// `unit` allows a unit after the number ("1.5 mm"), read by the caller.
bool TypedNumber(const std::string& text, double& value, bool unit = false);

// Tells the plug-in of the opened document, as the host does on opening a
// file; an empty text, or the reason ("the plug-in failed on opening IN:
// ..."). Every command treats a failure here as a failure of the command.
std::string TellDocumentOpened(hostapp::Host& host, const std::string& in);

// Writes the command's result to options.out: with --page drawing on a page
// grown to the drawing, else on the document's page with a note when the
// drawing extends past it. Returns the exit status (1 with the reason).
int SaveResult(const hostapp::doc::Document& document, const CommandOptions& options);

} // namespace app
