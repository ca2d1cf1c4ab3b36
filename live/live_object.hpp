// live_object.hpp - what every live-object kind shares: the kinds'
// generators, regeneration on "Host Update", and the selection walks behind
// Apply, Release, Expand and the update of the selected objects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/plugin_globals.hpp"
#include "host/api/vtg_base.h"
#include "live/live_kind.hpp"

namespace vtg {

// The kind whose registered group is `group`, or kNoKind.
LiveObjectKind KindOfGroup(PluginGroupHandle group);
// The kind's operations, or null for no kind.
const LiveKindOps* LiveKindOperations(LiveObjectKind kind);

// Sets the current kind in the globals and for the record readers.
void SetCurrentKind(LiveObjectKind kind);

// "Host Update": migration, the kind of the art, then the kind's update
// routine. Success for art of no kind of this plug-in.
ErrorCode UpdateLiveObject(ArtHandle art);

// The host's art converter on a generator's source copy: text becomes the
// outlines of its glyphs (the handle may change). A host without the
// converter leaves the art as it is. On failure the art is unchanged and
// the host's code (no font, empty text) is returned.
ErrorCode ConvertToPaths(ArtHandle& art);

// The undo and redo text: "VERTiGON6: " + text with the prefix, else text.
void SetUndoText(const char* text, bool prefix);

// The message of another kind's live object in Apply's way.
inline constexpr const char* kOtherLiveObjectMessage =
    "適用対象とする他のライブ・オブジェクトは拡張しておいてください。\n[VERTiGON6]";

// kResultTooLargeErr for a record whose count lies beyond what the kind can
// make (a damaged preset or recording): the walks below then change nothing.
ErrorCode CheckRecordBounds(LiveObjectKind kind, const void* record);

// The walks over the host's selection (from entry 1). `record` is the
// panel's parameter block of `kind`. Each stops at the first host error
// and returns it.
ErrorCode MakeLiveObjectsOf(LiveObjectKind kind, const void* record);
ErrorCode ReleaseLiveObjectsOf(LiveObjectKind kind);
// Apply's walk alone: each accepted source of the selection becomes a live
// object of `kind` with `record`; no Release, no recording, no undo text.
ErrorCode ApplyWalkOf(LiveObjectKind kind, const void* record);
ErrorCode ExpandLiveObjectsOf(LiveObjectKind kind);
// Writes the record into every selected live object of `kind`; the undo
// kind follows `scrollCode` (4 and 8 ordinary steps, others silent).
ErrorCode UpdateSelectedLiveObjectsOf(LiveObjectKind kind, const void* record, int32_t scrollCode);

// "Do Action": the action index behind `userData` picks the kind; its keys
// are read into a copy of the panel's record, which replaces the panel's
// record only when every key was read; then Release and Apply's walk run.
// An index that names no kind gives success and changes nothing.
ErrorCode PlayLiveObjectAction(const void* userData, ValueBlockHandle values);

// What the selection offers the panel of `kind`.
struct SelectionFlags {
    bool liveObject = false; // a live object of the kind (Expand, Release)
    bool source = false;     // art Apply would accept
};
// Walks the selection; every live object of `kind` found is read into
// `record` (the panel then shows its values).
ErrorCode ScanSelection(LiveObjectKind kind, void* record, SelectionFlags& flags);

// The union of the boxes of the selected art other than groups and live
// objects (from entry 1 of the selection): the reference of the panels'
// conversions between relative and absolute lengths. False when no such
// art is selected or a host call fails.
bool SelectedSourceBounds(VtgRect& box);

// Sets the kind's default values in `record` (its preset type's defaults).
void SetKindDefaults(LiveObjectKind kind, void* record);
// The size of the kind's parameter block.
std::size_t KindBlockSize(LiveObjectKind kind);

} // namespace vtg
