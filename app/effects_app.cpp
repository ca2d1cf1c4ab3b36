/*
 * Applies an effect or filter by playing a user at its dialog, and regenerates a document for
 * "vertigon update". Static tables tie each feature's field names to dialog item ids and to the
 * gesture that sets them. QueueEffectSettings turns FIELD=VALUE settings into queued gestures:
 * reset, preview off, choices, typed values, then a final press. ApplyToDocument fixes the order
 * around them: tell the plug-in of the document, render its effects, select the art, queue the
 * gestures, run the feature, clear the queue, then read the problem string that the gestures left
 * behind.
 */
#include "app/effects_app.hpp"
#include "app/command_options.hpp"
#include "app/field_names.hpp"
#include "app/live_app.hpp"
#include "app/progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/code_text.hpp"
#include "host/doc/art.hpp"
#include "host/effects/live_effects.hpp"
#include "host/filters/filters.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "platform/input.hpp"
#include "platform/window.hpp"

namespace app {
namespace {

// The "プレビュー" check box every effect dialog has.
constexpr int kPreviewCheck = 1432;

// How a user sets a field: a click on one of a row of buttons (first id +
// value), a toggle of a check box, or typing into an edit.
struct FieldControl {
    // The field as the panel names it, compared with the names that PanelFieldNames hands on.
    const char* field;
    // Pick list positions count from 0, so level=3 chooses position 2.
    enum class Way { Choose, Toggle, Type, Pick } way; // Pick: list position = value - 1
    // For Choose, the item id of choice 0, and choice v is item id + v, so a row's buttons need
    // consecutive ids; for the other ways, the control's own id.
    int id;
    // Choose takes 0 .. count-1 and Pick takes 1 .. count; Toggle and Type leave it at 0.
    int count; // choices
};

using W = FieldControl::Way;
// The field lookup keeps the last entry with a matching name, so a name repeated within one table
// would resolve to its later entry.
const FieldControl kWave[] = {
    {"style", W::Choose, 1763, 5},     {"orientation", W::Choose, 1768, 2},
    {"cycle", W::Type, 1770, 0},       {"bendRatio", W::Type, 1772, 0},
    {"centerRatio", W::Type, 1775, 0},
};
// The 22 style buttons take ids 1730 .. 1751, and orientation starts at the next id, 1752.
const FieldControl kWarp[] = {
    {"style", W::Choose, 1730, 22},        {"orientation", W::Choose, 1752, 2},
    {"perspective_f", W::Toggle, 1754, 0}, {"marginRatio", W::Type, 1755, 0},
    {"bendRatio", W::Type, 1757, 0},       {"centerRatio", W::Type, 1760, 0},
};
// The listing's point names (opticalAmount, centerRatio, sizeRatio) arrive here already split into
// their .h and .v fields.
const FieldControl kLens[] = {
    {"lensKind", W::Choose, 1780, 3},      {"lensShape", W::Choose, 1822, 2},
    {"group_f", W::Toggle, 1802, 0},       {"showArea", W::Toggle, 1818, 0},
    {"fishEyeAmount", W::Type, 1785, 0},   {"lupeAmount", W::Type, 1788, 0},
    {"twirlAmount", W::Type, 1791, 0},     {"twirlCycle", W::Type, 1794, 0},
    {"opticalAmount.h", W::Type, 1797, 0}, {"opticalAmount.v", W::Type, 1800, 0},
    {"centerRatio.h", W::Type, 1803, 0},   {"centerRatio.v", W::Type, 1806, 0},
    {"sizeRatio.h", W::Type, 1809, 0},     {"sizeRatio.v", W::Type, 1812, 0},
};

// Shared by the fractalize effect and the fractalize filter, so both dialogs are set through the
// same item ids.
const FieldControl kFractalize[] = {
    {"generator", W::Pick, 1422, 14},     {"level", W::Pick, 1425, 14},
    {"reverseH", W::Toggle, 1824, 0},     {"reverseV", W::Toggle, 1825, 0},
    {"constantSize", W::Toggle, 1917, 0}, {"uneven_f", W::Toggle, 1918, 0},
    {"unevenGen_f", W::Toggle, 1923, 0},  {"density", W::Type, 1426, 0},
    {"genHeight", W::Type, 1423, 0},      {"gapSpaceRatio", W::Type, 1914, 0},
    {"shiftGapRatio", W::Type, 1919, 0},  {"uneven", W::Type, 1428, 0},
};

// One entry per feature: the words that select it, the name the host knows it by, and its dialog
// fields.
struct EffectFeature {
    const char* feature;
    // "fractalize" is the short name of both an effect and a filter, so `filter` decides which one
    // it selects.
    const char* shortName;
    const char* name;
    // Points into one of the static tables above, so it stays valid inside the queued gestures.
    const FieldControl* fields;
    size_t count;
    bool filter = false; // a filter of the filter menu, `name` its internal name
};

// Searched in order among entries of the requested kind only, so "fractalize" gives
// effect-fractalize unless a filter is asked for.
const EffectFeature kFeatures[] = {
    {"effect-multiwave", "multiwave", "VERTiGON5_Wave", kWave, std::size(kWave)},
    {"effect-warp", "warp", "VERTiGON5_Warp", kWarp, std::size(kWarp)},
    {"effect-lens", "lens", "VERTiGON5_Lens", kLens, std::size(kLens)},
    {"effect-fractalize", "fractalize", "VERTiGON4", kFractalize, std::size(kFractalize)},
    {"filter-fractalize", "fractalize", "QrLw Fractalize Filter", kFractalize,
     std::size(kFractalize), true},
};

// Any of the three names matches; nullptr when no entry of that kind has the word.
const EffectFeature* FindFeature(const std::string& word, bool filter = false) {
    for (const EffectFeature& f : kFeatures)
        if (f.filter == filter && (word == f.feature || word == f.shortName || word == f.name))
            return &f;
    return nullptr;
}

// A number typed into a field (one rule for every command's --set).
bool Number(const std::string& text, double& v) {
    // Without a unit, so "1.5 mm" is rejected while an infinity still passes.
    return TypedNumber(text, v);
}

// Runs one gesture in the open dialog; an empty text on success.
std::string Gesture(const FieldControl& c, const std::string& value) {
    // Looked up when the gesture plays, not when it is queued.
    platform::WindowId dialog = platform::CurrentModalDialog();
    if (dialog == 0)
        return "no effect dialog is open";
    double v = 0;
    // Every way but Type needs a finite whole number: "2.0" passes as 2, while "2.5" and "inf"
    // fail.
    if (c.way != W::Type && (!Number(value, v) || !std::isfinite(v) || v != std::trunc(v)))
        return std::string(c.field) + ": \"" + value + "\" is not a whole number";
    switch (c.way) {
    case W::Choose:
        // With kWave, style=4 clicks item 1763 + 4 = 1767.
        if (v < 0 || v >= c.count)
            return std::string(c.field) + ": " + value + " is not one of 0 .. " +
                   std::to_string(c.count - 1);
        return platform::user::Click(platform::GetItem(dialog, c.id + static_cast<int>(v)));
    case W::Pick:
        // Checked against the list size before choosing position v - 1.
        if (v < 1 || v > c.count)
            return std::string(c.field) + ": " + value + " is not one of 1 .. " +
                   std::to_string(c.count);
        return platform::user::Choose(platform::GetItem(dialog, c.id), static_cast<int>(v) - 1);
    case W::Toggle: {
        platform::WindowId box = platform::GetItem(dialog, c.id);
        // A shown text of "1" is taken as checked, and any nonzero value asks for checked; the box
        // is clicked only when the two differ, so setting the current state does nothing.
        if ((platform::user::Shown(box) == "1") != (v != 0))
            return platform::user::Click(box);
        return {};
    }
    case W::Type:
        // The original text is typed, not v, so "1e400" reaches the edit as written.
        if (!Number(value, v))
            return std::string(c.field) + ": \"" + value + "\" is not a number";
        return platform::user::Type(platform::GetItem(dialog, c.id), value);
    }
    return {};
}

} // namespace

// Looks only among effects; a filter feature gives an empty text.
std::string EffectName(const std::string& feature) {
    const EffectFeature* f = FindFeature(feature);
    return f != nullptr ? f->name : "";
}

// Looks only among filters.
std::string FilterName(const std::string& feature) {
    const EffectFeature* f = FindFeature(feature, true);
    return f != nullptr ? f->name : "";
}

bool QueueEffectSettings(const std::string& feature,
                         const std::vector<std::pair<std::string, std::string>>& settings,
                         std::string& error, std::string& problem, bool reset) {
    // The effect is tried first, then the filter; f->feature, which differs between the two, is
    // what PanelFieldNames receives.
    const EffectFeature* f = FindFeature(feature);
    if (f == nullptr)
        f = FindFeature(feature, true);
    if (f == nullptr) {
        error = "unknown effect \"" + feature + "\"";
        return false;
    }
    std::vector<std::pair<const FieldControl*, std::string>> steps;
    Settings named;
    // Turns listing names into panel names; a malformed point value fails here, before anything is
    // queued.
    if (std::string why = PanelFieldNames(f->feature, settings, named); !why.empty()) {
        error = why;
        return false;
    }
    // Pass 0 keeps Choose, Pick and Toggle steps and pass 1 keeps Type steps; every setting is
    // checked in pass 0, so an unknown field returns before any gesture is queued. With cycle=3
    // and style=1 for multiwave, the style click is queued before cycle is typed.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [field, value] : named) {
            const FieldControl* c = nullptr;
            for (size_t i = 0; i < f->count; ++i)
                if (field == f->fields[i].field)
                    c = &f->fields[i];
            if (c == nullptr) {
                error = feature + " has no field \"" + field + "\"";
                return false;
            }
            // Choices first: they decide which rows the dialog shows.
            if ((c->way == W::Type) == (pass == 1))
                steps.emplace_back(c, value);
        }
    // The queued gestures write this string by reference, so it must outlive the dialog; each step
    // does nothing once it holds a reason.
    problem.clear();
    // The reset press comes first, and if it fails, every later step is skipped.
    if (reset)
        platform::QueueUserInput([&problem] {
            platform::WindowId dialog = platform::CurrentModalDialog();
            problem = dialog != 0 ? platform::user::Click(platform::GetItem(dialog, 1821))
                                  : "no effect dialog is open";
        });
    // The preview is switched off before the fields are set: OK renders the
    // result once, instead of a preview after every field.
    if (!steps.empty())
        platform::QueueUserInput([&problem] {
            // A dialog without the preview box, or a preview that is already off, needs no click.
            platform::WindowId dialog = platform::CurrentModalDialog();
            platform::WindowId preview = dialog != 0 ? platform::GetItem(dialog, kPreviewCheck) : 0;
            if (problem.empty() && preview != 0 && platform::IsChecked(preview))
                problem = platform::user::Click(preview);
        });
    // c and value are copied into the gesture, since `steps` is gone by the time it plays.
    for (const auto& [c, value] : steps)
        platform::QueueUserInput([c = c, value = value, &problem] {
            // Only the first failing gesture is recorded; the rest are skipped.
            if (problem.empty())
                problem = Gesture(*c, value);
        });
    // Always queued, whatever happened: item 1 when no step left a problem, else item 2, which the
    // header calls Cancel; the result of this click is not checked.
    platform::QueueUserInput([&problem] {
        platform::WindowId dialog = platform::CurrentModalDialog();
        if (dialog != 0)
            platform::user::Click(platform::GetItem(dialog, problem.empty() ? 1 : 2));
    });
    // True only means the gestures were queued; whether they worked is read from `problem` after
    // the run.
    return true;
}

bool SelectByIds(hostapp::doc::Document& d, const std::vector<std::string>& ids,
                 std::string& reason) {
    // With no ids, the unlocked, unhidden top-level children of each unlocked visible layer are
    // chosen; with ids, exactly the named art is chosen.
    std::vector<hostapp::doc::ArtNode*> chosen;
    for (hostapp::doc::LayerNode* l : d.layers) {
        if (!ids.empty())
            break;
        if (l->locked || !l->visible)
            continue; // as a user's select all passes them over
        for (hostapp::doc::ArtNode* a : l->group->s.children)
            if ((a->s.attributes & (kVtgArtLocked | kVtgArtHidden)) == 0)
                chosen.push_back(a);
    }
    for (const std::string& id : ids) {
        hostapp::doc::ArtNode* found = nullptr;
        // Every layer is searched, locked and hidden ones included, so locked art is reported
        // below instead of passing as unknown.
        for (hostapp::doc::LayerNode* l : d.layers)
            hostapp::doc::Walk(l->group, false, [&](hostapp::doc::ArtNode* a) {
                // The `found == nullptr` test keeps the first match by name; nodes whose `layer`
                // is set never match.
                if (found == nullptr && a->s.name == id && a->layer == nullptr)
                    found = a;
                return found == nullptr;
            });
        if (found == nullptr) {
            reason = "no art with id \"" + id + "\"";
            return false;
        }
        if (hostapp::doc::Untouchable(found)) {
            reason = "art \"" + id + "\" is locked or in a locked layer: no feature changes it";
            return false;
        }
        chosen.push_back(found);
    }
    // Reached only once every id has resolved, so a failing id leaves the selection as it was.
    hostapp::doc::Commit(d);
    hostapp::doc::SelectNone(d);
    for (hostapp::doc::ArtNode* a : chosen)
        hostapp::doc::SetAttributes(a, kVtgArtSelected, true);
    d.pending = {};
    return true;
}

namespace {

// The element name of the art named `id` when it is kept as the file wrote
// it (no art any feature changes); empty otherwise.
std::string ForeignElement(hostapp::doc::Document& d, const std::string& id) {
    // Only selected art matches, so this is meaningful only after SelectByIds.
    std::string tag;
    for (hostapp::doc::LayerNode* l : d.layers)
        hostapp::doc::Walk(l->group, false, [&](hostapp::doc::ArtNode* a) {
            if (tag.empty() && a->s.name == id && a->s.kind == kVtgArtForeign &&
                (a->s.attributes & kVtgArtSelected) != 0) {
                const std::string& xml = a->s.xml;
                // For "<text x=\"1\">", end is 5 and the tag is "text"; for "<g/>" the tag is "g";
                // an xml of one character gives "?".
                const size_t end = xml.find_first_of(" \t\r\n/>", 1);
                tag =
                    xml.size() > 1 ? xml.substr(1, end == std::string::npos ? end : end - 1) : "?";
            }
            return tag.empty();
        });
    return tag;
}

} // namespace

std::string ApplyToDocument(hostapp::Host& host, hostapp::doc::Document& d,
                            const std::string& feature, const CommandOptions& options,
                            const std::string& in) {
    // A feature that starts with "filter-" is looked up as a filter, and anything else as an
    // effect.
    const bool filter = feature.rfind("filter-", 0) == 0;
    const std::string name = filter ? FilterName(feature) : EffectName(feature);
    if (name.empty())
        return "apply: \"" + feature + "\" is not a feature to apply";
    if (std::string why = TellDocumentOpened(host, in); !why.empty())
        return "apply: " + why;
    // Runs after the plug-in has been told of the document and before the selection, so the art
    // that gets selected holds current effect results.
    if (ErrorCode err = hostapp::effects::RenderDocument(host, d))
        return "apply: an effect of the document failed: " + hostapp::DescribeCode(err);
    // Only the first failed regeneration is reported, and apply stops there.
    if (std::vector<std::string> failed = hostapp::FailedRegenerations(host, d); !failed.empty())
        return "apply: " + failed.front();
    std::string reason;
    if (!SelectByIds(d, options.ids, reason))
        return "apply: " + reason;
    // Checked after selecting, because ForeignElement only looks at selected art.
    for (const std::string& id : options.ids)
        if (std::string tag = ForeignElement(d, id); !tag.empty())
            return "apply: \"" + id + "\" is a <" + tag +
                   "> element, kept as the file wrote it: it is no art " +
                   (filter ? "a filter" : "an effect") + " can change";
    // Written by the queued gestures while the feature runs, and read after ClearUserInput.
    auto problem = std::make_unique<std::string>();
    if (!QueueEffectSettings(feature, options.settings, reason, *problem))
        return "apply: " + reason;
    // A rise in this count after the run means the feature showed an error alert.
    const std::size_t alerts = host.user().errorAlerts();
    ErrorCode result =
        filter ? hostapp::filters::RunFilter(host, hostapp::filters::FindFilter(host, name))
               : hostapp::effects::AddEffect(host, name);
    // Runs whatever the outcome, before any of the returns below.
    platform::ClearUserInput();
    const char* what = filter ? "filter" : "effect";
    // A failed gesture is reported before the feature's result, since it ended the dialog with the
    // second button instead of OK.
    if (!problem->empty())
        return "apply: " + *problem;
    if (result == hostapp::effects::kNoSelectionErr)
        return std::string("apply: nothing to apply the ") + what + " to";
    // Only for a filter, and only when a new alert appeared; newlines become spaces so that the
    // reason stays one line.
    if (filter && result != kNoErr && host.user().errorAlerts() != alerts) {
        // The filter's alert says why, in the plug-in's words and with its code.
        std::string text = host.user().lastAlert().value_or("");
        std::replace(text.begin(), text.end(), '\n', ' ');
        return "apply: the filter failed: " + text;
    }
    if (result != kNoErr)
        return std::string("apply: the ") + what + " failed: " + hostapp::DescribeCode(result);
    // Effects of the filtered paths follow their new source.
    if (filter)
        if (ErrorCode err = hostapp::effects::RenderDocument(host, d))
            return "apply: an effect of the document failed: " + hostapp::DescribeCode(err);
    return {};
}

// Reads options.in, applies the feature, and writes options.out only when the apply succeeded.
int ApplyCommand(hostapp::Host& host, const CommandOptions& options) {
    const std::string& feature = options.feature;
    const bool filter = feature.rfind("filter-", 0) == 0;
    const std::string name = filter ? FilterName(feature) : EffectName(feature);
    // The name is checked here too, so that the message lists the accepted features.
    if (name.empty())
        return Fail("apply: \"" + feature +
                    "\" is not a feature to apply (effect-multiwave, effect-lens, "
                    "effect-warp, effect-fractalize, filter-fractalize, " +
                    LiveFeatureNames() + ")");
    // --symbols is refused for every effect and filter.
    if (!options.symbols.empty())
        return Fail("apply: --symbols is for live-symbolpath only");
    hostapp::doc::Document* d = nullptr;
    hostapp::svg::SvgError error;
    ProgressStage("reading " + options.in);
    if (!hostapp::svg::ReadSvgFile(host.docs(), options.in, d, error))
        return Fail(error.message);
    // Set right after reading, before any plug-in sees the document.
    d->oneShot = true;
    ProgressStage("applying " + feature);
    if (std::string why = ApplyToDocument(host, *d, feature, options, options.in); !why.empty())
        return Fail(why);
    return SaveResult(*d, options);
}

// Uses only in, out, keepGoing and the page and note options.
int UpdateCommand(hostapp::Host& host, const CommandOptions& options) {
    hostapp::doc::Document* d = nullptr;
    hostapp::svg::SvgError error;
    ProgressStage("reading " + options.in);
    if (!hostapp::svg::ReadSvgFile(host.docs(), options.in, d, error))
        return Fail(error.message);
    d->oneShot = true;
    ProgressStage("regenerating the live objects and effects");
    // Every live object and effect is made again; one that fails keeps its
    // last result and is reported, and the others still regenerate.
    std::vector<std::string> failed;
    // Unlike apply, a failure to tell the plug-in is collected with the other failures instead of
    // stopping the command.
    if (std::string why = TellDocumentOpened(host, options.in); !why.empty())
        failed.push_back(why);
    for (std::string& line : hostapp::effects::RenderDocumentFailures(host, *d))
        failed.push_back(std::move(line));
    for (std::string& line : hostapp::FailedRegenerations(host, *d))
        failed.push_back(std::move(line));
    // Ends the progress line before the failure lines go to stderr.
    if (!failed.empty())
        ProgressEnd();
    for (const std::string& line : failed)
        std::fprintf(stderr, "vertigon: update: %s\n", line.c_str());
    // Without --keep-going nothing is written, even though every object was still tried.
    if (!failed.empty() && !options.keepGoing)
        return Fail("update: nothing written (--keep-going writes the rest)");
    if (int status = SaveResult(*d, options); status != 0)
        return status;
    // With --keep-going the file is written, but the exit status is still 1 when something failed.
    return failed.empty() ? 0 : 1;
}

} // namespace app
