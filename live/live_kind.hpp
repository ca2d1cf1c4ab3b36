// live_kind.hpp - what a live-object kind tells the shared machinery about
// itself: its descriptor (names, parameter table, operations, factories).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "host/api/vtg_base.h"
#include "host/api/vtg_panel_suite.h"

namespace vtg {

struct LiveAction;
struct PresetType;
class PGCtrlr;

// One kind's share of the shape every kind follows.
struct LiveKindOps {
    // Fills `group` with what `source` generates under `record`; may be
    // null when `update` is set.
    ErrorCode (*generate)(ArtHandle group, ArtHandle source, const void* record) = nullptr;
    // The kind's adjustment of a copy of the panel's record before it is
    // written into a live object (a fresh seed, say); may be null.
    void (*adjustOnWrite)(void* record) = nullptr;
    // The kind's own regeneration from `editArt` into the emptied
    // `resultArt`, in place of the shared one (new group, converted
    // duplicate of the first source, `generate` on it and on the sources
    // below it, deletion of the duplicate); may be null.
    ErrorCode (*update)(ArtHandle editArt, ArtHandle resultArt, const void* record) = nullptr;
    // Apply's refinement of its selection walk: called for each source the
    // shared rules accept (`artKind` its art kind), sets `skip` to leave it
    // alone; may be null.
    ErrorCode (*refineApply)(ArtHandle source, int32_t artKind, bool& skip) = nullptr;
    // The copies one source makes under `record`, or -1 when a stored count
    // lies beyond the panel's range; may be null. Walks and regenerations
    // with a count beyond the range, or a result beyond kMaxResultSegments,
    // are refused with kResultTooLargeErr and change nothing.
    std::int64_t (*copiesPerSource)(const void* record) = nullptr;
    // Apply moves the source into the new object as it is, without locking
    // and unlocking it first.
    bool keepLock = false;
    // The kind's own Apply walk in place of the shared one (one object from
    // the whole selection, say); may be null.
    ErrorCode (*apply)(const void* record) = nullptr;
    // True while the kind's regeneration waits (a tool drag's preview); the
    // result is then left as it is. May be null.
    bool (*paused)() = nullptr;
    // The shared regeneration builds from the first source alone (the
    // sources below it are left out).
    bool firstSourceOnly = false;
    // The shared regeneration first places a copy of each source it builds
    // from into the new group, the first source topmost, so that the result
    // shows the sources among what is made of them.
    bool sourcesInResult = false;
    // Apply makes nothing when the selection holds point text; the check
    // runs before the kind's live objects are released.
    bool refusePointText = false;
    // The kind's own regeneration of the live object `art` (which it needs
    // for data of its own, such as a dictionary), in place of `update`; may
    // be null.
    ErrorCode (*updateObject)(ArtHandle art, ArtHandle editArt, ArtHandle resultArt,
                              const void* record) = nullptr;
    // Called by Apply for each live object it made, after its record was
    // written; may be null.
    ErrorCode (*afterMake)(ArtHandle art) = nullptr;
    // The kind's adjustment of its panel block after the defaults, when the
    // block is made at registration; may be null.
    void (*initPanelBlock)(void* block) = nullptr;
    // Regenerates the kind's live object `art` after the definition of
    // `changed` changed in the document (the kind is current meanwhile);
    // null for a kind that holds no symbols.
    ErrorCode (*symbolChanged)(ArtHandle art, SymbolHandle changed) = nullptr;
};
// One live-object kind, described once in its own folder and named in the
// kinds list (live/kinds.cpp); every base, the registration, the presets and
// the listing reach the kind through this record alone.
struct LiveKindDescriptor {
    // The stable index: the slot of the kind in the globals, its menu key
    // ("VERTiGON6_%02d") and its position in the kinds list.
    std::int16_t index;
    // The kind's place when the groups are registered with the host.
    int registrationRank;
    // The plug-in group's name before the version tag (ends in a blank) and
    // its description, as documents store them.
    const char* groupPrefix;
    const char* description;
    // The menu item, also the panel's title and the undo text.
    const char* menuName;
    // The parameter table: fields, keys, defaults, block and preset file.
    const PresetType* type;
    // Generation, Apply's refinements and the result's bounds.
    const LiveKindOps& (*ops)();
    // The recordable action, or null for a kind without one.
    const LiveAction* action;
    // The panel's controller (it makes its view from the kind's dialog).
    std::unique_ptr<PGCtrlr> (*makeController)(PanelHandle panel, FlyoutHandle flyout);
    // The help page row the panel's "?" opens.
    int helpRow;
};

// Every kind, in index order (defined by the kinds list).
std::span<const LiveKindDescriptor* const> LiveKinds();

// The kind of `index`, or null for no kind.
inline const LiveKindDescriptor* LiveKindOf(int index) {
    const std::span<const LiveKindDescriptor* const> kinds = LiveKinds();
    return index >= 0 && static_cast<std::size_t>(index) < kinds.size() ? kinds[index] : nullptr;
}

// The panel factory of a kind whose controller is `Ctrlr`.
template <class Ctrlr>
std::unique_ptr<PGCtrlr> MakeKindController(PanelHandle panel, FlyoutHandle flyout) {
    return std::make_unique<Ctrlr>(panel, flyout);
}

} // namespace vtg
