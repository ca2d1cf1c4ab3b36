// Script commands on documents: new, open, save, close, select, move, update.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/script.hpp"
#include "host/code_text.hpp"
#include "host/doc/art.hpp"
#include "host/doc/symbols.hpp"
#include "host/effects/live_effects.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "host/user_agent.hpp"

namespace app {

namespace {

// Accepts only a whole text that parses as a number in (0, 1e7]: "612" passes, while "612pt", "0"
// and "" fail; NaN fails both comparisons.
bool PageSize(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0' && value > 0 && value <= 1e7;
}

// Tells a started plug-in about a document event.
void Notify(hostapp::Host& host, const char* type) {
    // Before the plug-in has started there is no one to tell, so the event is dropped.
    if (host.started())
        host.notify(type, nullptr);
}

// "move ID DX DY": the art moves as a drag would move it, then the host
// regenerates the live objects whose source it is.
bool MoveArt(hostapp::Host& host, hostapp::doc::Document& d, const std::vector<std::string>& words,
             std::string& reason, bool& ok) {
    double dx = 0, dy = 0;
    char* end1 = nullptr;
    char* end2 = nullptr;
    // Parsing runs only for exactly four words; otherwise end1 stays null and the check below
    // reports the usage.
    if (words.size() == 4) {
        dx = std::strtod(words[2].c_str(), &end1);
        dy = std::strtod(words[3].c_str(), &end2);
    }
    // Each offset must be a whole, finite number: "5x" stops at x, and "inf" parses but is
    // rejected; an empty word leaves end at its terminator, hence the empty checks.
    if (words.size() != 4 || end1 == nullptr || *end1 != '\0' || end2 == nullptr || *end2 != '\0' ||
        words[2].empty() || words[3].empty() || !std::isfinite(dx) || !std::isfinite(dy)) {
        reason = "usage: move ID DX DY";
        // Returning true with ok still false marks the command as handled and failed.
        return true;
    }
    hostapp::doc::ArtNode* found = nullptr;
    // Finds the first live art with that name and a null layer field across all layers; the
    // callback returns false to stop the walk once it is found.
    for (hostapp::doc::LayerNode* l : d.layers)
        hostapp::doc::Walk(l->group, true, [&](hostapp::doc::ArtNode* a) {
            if (found == nullptr && a->s.alive && a->s.name == words[1] && a->layer == nullptr)
                found = a;
            return found == nullptr;
        });
    if (found == nullptr) {
        reason = "move: no art with id \"" + words[1] + "\"";
        return true;
    }
    // Commits on both sides keep the move and its regeneration apart from the operations before
    // and after it.
    hostapp::doc::Commit(d);
    // A pure translation: the identity matrix with dx and dy as its last two entries.
    hostapp::doc::TransformArt(found, {1, 0, 0, 1, dx, dy}, 1, kVtgTransformAll);
    // Without a started plug-in the art is moved but nothing is regenerated, and the command
    // succeeds.
    ErrorCode err = host.started() ? hostapp::UpdateChangedPluginArt(host, d) : kNoErr;
    hostapp::doc::Commit(d);
    ok = err == kNoErr;
    if (!ok)
        reason = "move: " + hostapp::FormatCode(err);
    return true;
}

// "symbols list | select NAME... | select none | fill NAME COLOUR |
// delete NAME": the document's symbol library as the symbol panel shows it.
bool Symbols(hostapp::Host& host, hostapp::doc::Document* d, const std::vector<std::string>& words,
             std::string& reason, bool& ok) {
    // Every path returns true, since symbols is always this group's command; ok becomes true only
    // on success.
    ok = false;
    const std::string usage =
        "usage: symbols list | select NAME... | select none | fill NAME COLOUR | delete NAME";
    if (d == nullptr) {
        reason = "symbols: no document is open";
        return true;
    }
    // A missing subcommand gives an empty what, which matches no form and ends at the usage text.
    const std::string what = words.size() > 1 ? words[1] : "";
    if (what == "list" && words.size() == 2) {
        for (const hostapp::doc::SymbolNode* s : d->symbols) {
            const bool selected = std::find(d->selectedSymbols.begin(), d->selectedSymbols.end(),
                                            s) != d->selectedSymbols.end();
            std::printf("symbol %s%s\n", s->name.c_str(), selected ? " (selected)" : "");
        }
        std::fflush(stdout);
        return (ok = true), true;
    }
    if (what == "select" && words.size() >= 3) {
        std::vector<std::string> names(words.begin() + 2, words.end());
        // "select none" passes an empty name list, so a symbol actually named none cannot be
        // selected alone this way.
        if (names.size() == 1 && names[0] == "none")
            names.clear();
        if (!hostapp::doc::SelectSymbols(*d, names, reason)) {
            reason = "symbols select: " + reason;
            return true;
        }
        return (ok = true), true;
    }
    // Looked up for every form with a third word but used only by fill and delete; a wrong word
    // count falls through to the usage text.
    hostapp::doc::SymbolNode* symbol =
        words.size() >= 3 ? hostapp::doc::FindSymbol(*d, words[2]) : nullptr;
    if ((what == "fill" && words.size() == 4) || (what == "delete" && words.size() == 3)) {
        if (symbol == nullptr) {
            reason = "symbols " + what + ": no symbol named \"" + words[2] + "\"";
            return true;
        }
        hostapp::doc::Commit(*d);
        if (what == "fill") {
            VtgColor color{};
            if (!hostapp::ParseColorText(words[3], color)) {
                reason = "symbols fill: \"" + words[3] +
                         "\" is no colour (\"gray K\", \"rgb R G B\", \"cmyk C M Y K\", #rrggbb)";
                return true;
            }
            hostapp::doc::FillSymbol(*symbol, color);
        } else {
            // The count drives the message: 1 gives "1 instance of it shows", and 2 gives "2
            // instances of it show".
            const int instances = hostapp::doc::DeleteSymbol(*d, symbol);
            std::fprintf(stderr,
                         "symbols: deleted \"%s\"; %d instance%s of it show%s nothing now, and "
                         "live objects that used it go on without it\n",
                         words[2].c_str(), instances, instances == 1 ? "" : "s",
                         instances == 1 ? "s" : "");
        }
        // The objects that show the symbol are made again.
        ErrorCode err = host.started() ? hostapp::UpdateChangedPluginArt(host, *d) : kNoErr;
        // Committed whether or not regeneration succeeded; the error is reported afterwards.
        hostapp::doc::Commit(*d);
        if (err != kNoErr) {
            reason = "symbols " + what + ": " + hostapp::FormatCode(err);
            return true;
        }
        return (ok = true), true;
    }
    reason = usage;
    return true;
}

} // namespace

// Returns false only for commands outside this group; for its own commands it returns true, with
// ok set to whether they worked.
bool ScriptRunner::executeDoc(const std::vector<std::string>& words, std::string& reason,
                              bool& ok) {
    const std::string& command = words[0];
    hostapp::doc::DocStore& docs = host_.docs();
    ok = false;
    if (command == "new") {
        // Without a size the page is 612 by 792 points; "new 0 10" and "new 5" both fail.
        double w = 612, h = 792;
        if (words.size() == 3) {
            if (!PageSize(words[1], w) || !PageSize(words[2], h)) {
                reason = "new: the page size must be two positive numbers of points";
                return true;
            }
        } else if (words.size() != 1) {
            reason = "usage: new [WIDTH HEIGHT]";
            return true;
        }
        docs.newDocument(w, h)->pending = {};
        Notify(host_, "Host Document Opened Notifier");
        ok = true;
        return true;
    }
    if (command == "open") {
        if (words.size() != 2) {
            reason = "usage: open PATH";
            return true;
        }
        hostapp::doc::Document* d = nullptr;
        hostapp::svg::SvgError error;
        // On success d points to the document that was read.
        if (!hostapp::svg::ReadSvgFile(docs, words[1], d, error)) {
            reason = error.message;
            return true;
        }
        Notify(host_, "Host Document Opened Notifier");
        // The file's live effects are shown made again from their sources.
        if (host_.started())
            hostapp::effects::RenderDocument(host_, *d);
        ok = true;
        return true;
    }
    if (command == "undo" || command == "redo") {
        hostapp::doc::Document* d = docs.current();
        if (d == nullptr) {
            reason = command + ": no document is open";
            return true;
        }
        if (words.size() != 1) {
            reason = "usage: " + command;
            return true;
        }
        // Commit first, so an operation still open becomes a step before undo or redo moves
        // through the stacks.
        hostapp::doc::Commit(*d);
        const bool undo = command == "undo";
        if (!(undo ? hostapp::doc::Undo(*d) : hostapp::doc::Redo(*d))) {
            reason = command + ": there is nothing to " + command;
            return true;
        }
        // Live objects the step put back hold their results again.
        hostapp::NoteRestoredPluginArt(host_, undo ? d->redoStack.back() : d->undoStack.back());
        ok = true;
        return true;
    }
    if (command == "symbols")
        return Symbols(host_, docs.current(), words, reason, ok);
    if (command == "move" || command == "update") {
        hostapp::doc::Document* d = docs.current();
        if (d == nullptr) {
            reason = command + ": no document is open";
            return true;
        }
        if (command == "update") {
            if (words.size() != 1) {
                reason = "usage: update";
                return true;
            }
            // Called with no started() check, unlike move and symbols.
            ErrorCode err = hostapp::UpdateAllPluginArt(host_, *d);
            ok = err == kNoErr;
            if (!ok)
                reason = "update: " + hostapp::FormatCode(err);
            return true;
        }
        return MoveArt(host_, *d, words, reason, ok);
    }
    if (command == "save" || command == "close" || command == "select") {
        hostapp::doc::Document* d = docs.current();
        if (d == nullptr) {
            reason = command + ": no document is open";
            return true;
        }
        if (command == "save") {
            if (words.size() != 2) {
                reason = "usage: save PATH";
                return true;
            }
            hostapp::svg::SvgError error;
            // A result that could not be made is never saved as if it were.
            std::vector<std::string> failed;
            // With a started plug-in, any effect render failure or failed regeneration blocks the
            // save; the first message becomes the reason and no file is written.
            if (host_.started()) {
                failed = hostapp::effects::RenderDocumentFailures(host_, *d);
                for (std::string& line : hostapp::FailedRegenerations(host_, *d))
                    failed.push_back(std::move(line));
            }
            if (!failed.empty()) {
                reason = "save: " + failed.front();
                return true;
            }
            if (!hostapp::svg::WriteSvgFile(*d, words[1], error)) {
                reason = error.message;
                return true;
            }
            ok = true;
            return true;
        }
        if (command == "close") {
            if (words.size() != 1) {
                reason = "usage: close";
                return true;
            }
            // Acts on the current document; the notification goes out only after it is closed.
            docs.close(d);
            Notify(host_, "Host Document Closed Notifier");
            ok = true;
            return true;
        }
        if (words.size() < 2) {
            reason = "usage: select all | none | ID...";
            return true;
        }
        std::vector<hostapp::doc::ArtNode*> chosen;
        // "select all" takes only the unlocked direct children of unlocked layers' groups; nested
        // art is not chosen.
        if (words.size() == 2 && words[1] == "all") {
            for (hostapp::doc::LayerNode* l : d->layers)
                if (!l->locked)
                    for (hostapp::doc::ArtNode* a : l->group->s.children)
                        if ((a->s.attributes & kVtgArtLocked) == 0)
                            chosen.push_back(a);
        } else if (!(words.size() == 2 && words[1] == "none")) {
            // Every ID must name selectable art; the first bad one fails the whole command before
            // the selection changes.
            for (std::size_t i = 1; i < words.size(); ++i) {
                hostapp::doc::ArtNode* found = nullptr;
                for (hostapp::doc::LayerNode* l : d->layers)
                    hostapp::doc::Walk(l->group, false, [&](hostapp::doc::ArtNode* a) {
                        if (found == nullptr && a->s.name == words[i] && a->layer == nullptr)
                            found = a;
                        return found == nullptr;
                    });
                if (found == nullptr) {
                    reason = "select: no art with id \"" + words[i] + "\"";
                    return true;
                }
                if (hostapp::doc::Untouchable(found)) {
                    reason = "select: art \"" + words[i] +
                             "\" is locked or in a locked layer: no feature changes it";
                    return true;
                }
                chosen.push_back(found);
            }
        }
        // Selecting ends the operation before it and is no undo step itself.
        hostapp::doc::Commit(*d);
        // The old selection is cleared first, so the chosen art becomes the whole selection;
        // "select none" leaves chosen empty and only clears.
        hostapp::doc::SelectNone(*d);
        for (hostapp::doc::ArtNode* a : chosen)
            hostapp::doc::SetAttributes(a, kVtgArtSelected, true);
        d->pending = {};
        Notify(host_, "Host Art Selection Changed Notifier");
        ok = true;
        return true;
    }
    // Any other command is left for the next group.
    return false;
}

} // namespace app
