// Live 3D Path: regeneration and Apply.
#include "live/path3d/path3d_object.hpp"

#include "core/suite_set.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_dictionary_suite.h"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_plugin_group_suite.h"
#include "host/api/vtg_undo_suite.h"
#include "host/api/vtg_user_suite.h"
#include "live/path3d/path3d_transform.hpp"
#include "params/live_storage.hpp"

namespace vtg {

namespace {

// Assumes the record is a _3DTFilterParams; the ops table hands it over untyped.
ErrorCode UpdateOps(ArtHandle edit, ArtHandle result, const void* record) {
    return Update3DPath(edit, result, *static_cast<const _3DTFilterParams*>(record));
}

ErrorCode ApplyOps(const void* record) {
    return Make3DPath(*static_cast<const _3DTFilterParams*>(record));
}

// The panel's block starts with no variant chosen.
void NoVariantYet(void* block) {
    // Marks the panel's fresh block as having no variant, which differs from variant 0.
    static_cast<_3DTFilterParams*>(block)->variant = -1;
}

// The single ops table for this kind, returned by Path3DKindOps.
const LiveKindOps kPath3DOps{.update = UpdateOps,
                             .apply = ApplyOps,
                             .paused = Path3DRegenerationPaused,
                             .initPanelBlock = NoVariantYet};

// The selection list, freed on every path.
struct SelectedList {
    // Owned by this struct: the destructor frees it on every return from Walk, early ones
    // included.
    ArtHandle* list = nullptr;
    int32_t count = 0;
    ~SelectedList() {
        if (list != nullptr)
            sMemory->FreeBlock(list);
    }
};

// Sets kind to kNoKind before the lookup, so a failed lookup leaves no stale kind behind.
ErrorCode KindOf(ArtHandle art, LiveObjectKind& kind) {
    PluginGroupHandle group = nullptr;
    kind = kNoKind;
    if (ErrorCode err = sPluginGroup->GetArtPluginGroup(art, &group))
        return err;
    kind = KindOfGroup(group);
    return kNoErr;
}

// True in `other` when a descendant of `art` is a live object of another kind.
ErrorCode HoldsOtherLiveObject(ArtHandle art, bool& other) {
    // Errors met while iterating are kept by ArtChildren and returned after the loop.
    ArtChildren children(art);
    for (ArtHandle child : children) {
        // The flag is shared through the recursion, so a find in a nested group also stops the
        // outer loops.
        if (other)
            break;
        int32_t k = 0;
        if (ErrorCode err = sArt->GetArtKind(child, &k))
            return err;
        if (k == kVtgArtPlugin) {
            LiveObjectKind kind = kNoKind;
            if (ErrorCode err = KindOf(child, kind))
                return err;
            // Live 3D Paths themselves do not count; any other plugin kind sets the flag.
            other = kind != kKind3DPath;
        } else if (k == kVtgArtGroup || k == kVtgArtCompoundPath) {
            // Only groups and compound paths are searched further; other art kinds have no
            // children that are checked here.
            if (ErrorCode err = HoldsOtherLiveObject(child, other))
                return err;
        }
    }
    return children.error();
}

// Climbs the parent chain from art's parent until it reaches container or runs out at the root.
// The art itself is never compared, so art == container gives false.
ErrorCode Inside(ArtHandle art, ArtHandle container, bool& inside) {
    inside = false;
    ArtHandle p = nullptr;
    if (ErrorCode err = sArt->GetArtParent(art, &p))
        return err;
    while (p != nullptr && !inside) {
        if (p == container)
            inside = true;
        else if (ErrorCode err = sArt->GetArtParent(p, &p))
            return err;
    }
    return kNoErr;
}

// What Apply does with one entry.
enum class Take { Skip, Take, Stop };

// Decides each selected item: invalid art, layers, clipping paths, 3D Path objects and unlisted
// kinds are skipped. Groups and compound paths holding another kind of live object, and such
// objects themselves, stop the whole Apply. Everything else is taken.
ErrorCode Examine(ArtHandle art, Take& take) {
    take = Take::Skip;
    int32_t valid = 0, k = 0;
    if (ErrorCode err = sArt->IsValidArt(art, &valid))
        return err;
    if (valid == 0)
        return kNoErr;
    if (ErrorCode err = sArt->GetArtKind(art, &k))
        return err;
    switch (k) {
    case kVtgArtGroup:
    case kVtgArtCompoundPath: {
        int32_t layer = 0;
        if (ErrorCode err = sArt->IsLayerGroup(art, &layer))
            return err;
        if (layer != 0)
            return kNoErr;
        bool other = false;
        if (ErrorCode err = HoldsOtherLiveObject(art, other))
            return err;
        take = other ? Take::Stop : Take::Take;
        return kNoErr;
    }
    case kVtgArtPath: {
        int32_t clipping = 0;
        if (ErrorCode err = sArt->GetArtAttributes(art, kVtgArtClipping, &clipping))
            return err;
        take = clipping != 0 ? Take::Skip : Take::Take;
        return kNoErr;
    }
    case kVtgArtTextFrame:
        take = Take::Take;
        return kNoErr;
    case kVtgArtPlugin: {
        LiveObjectKind kind = kNoKind;
        if (ErrorCode err = KindOf(art, kind))
            return err;
        take = kind == kKind3DPath ? Take::Skip : Take::Stop;
        return kNoErr;
    }
    default:
        return kNoErr;
    }
}

// The walk; false in `made` when the operation is to be reverted.
ErrorCode Walk(const _3DTFilterParams& record, bool& made) {
    // Starts false, so every early return below leads Make3DPath to revert.
    made = false;
    SelectedList selection;
    if (ErrorCode err = sDocument->GetSelectedArt(&selection.list, &selection.count))
        return err == kNoDocumentErr ? kNoErr : err;
    // Entry 0 is never examined. The scan finds the first entry after it that is not a layer. For
    // example, with [layer, layer, path] first is 2 and the work group goes inside entry 1.
    int32_t first = 1;
    for (; first < selection.count; ++first) {
        int32_t layer = 0;
        if (ErrorCode err = sArt->IsLayerGroup(selection.list[first], &layer))
            return err;
        if (layer == 0)
            break;
    }
    // Also reached with one entry or fewer, or when every later entry is a layer.
    if (first >= selection.count)
        return kNoErr; // nothing to take
    ArtHandle group = nullptr;
    // The work group is created at the top of the layer that precedes the first taken entry.
    if (ErrorCode err =
            sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, selection.list[first - 1], &group))
        return err;
    if (ErrorCode err = sDictionary->SetArtTag(group, kWorkGroupTagName, kWorkGroupTagValue))
        return err;
    bool taken = false;
    for (int32_t i = first; i < selection.count; ++i) {
        ArtHandle art = selection.list[i];
        Take take = Take::Skip;
        if (ErrorCode err = Examine(art, take))
            return err;
        // A stop returns kNoErr while made is still false, so Make3DPath reverts everything.
        if (take == Take::Stop) {
            // Nothing of the selection may be left half moved: all reverts.
            sUser->ErrorAlert(kOtherLiveObjectMessage);
            return kNoErr;
        }
        if (take == Take::Skip)
            continue;
        // The selected descendants of a container follow it in the list.
        while (i + 1 < selection.count) {
            bool inside = false;
            if (ErrorCode err = Inside(selection.list[i + 1], art, inside))
                return err;
            if (!inside)
                break;
            ++i;
        }
        // Placing each item at the bottom keeps the taken items in selection order inside the
        // group.
        if (ErrorCode err = sArt->MoveArt(art, kVtgPlaceInsideOnBottom, group))
            return err;
        taken = true;
    }
    // Nothing taken leaves made false, and the revert also removes the empty group.
    if (!taken)
        return kNoErr;
    ArtHandle object = nullptr, edit = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtPlugin, kVtgPlaceAbove, group, &object))
        return err;
    if (ErrorCode err = sPluginGroup->SetArtPluginGroup(object, gGlobals->groups[kKind3DPath]))
        return err;
    // The current kind is set before StoreParamBlock stores the record for the new object.
    SetCurrentKind(kKind3DPath);
    _3DTFilterParams copy = record;
    // A local copy is stored because StoreParamBlock takes a non-const pointer.
    if (ErrorCode err = StoreParamBlock(object, &copy))
        return err;
    if (ErrorCode err = sArt->SetArtAttributes(group, kVtgArtLocked, 1))
        return err;
    if (ErrorCode err = sArt->SetArtAttributes(group, kVtgArtLocked, 0))
        return err;
    if (ErrorCode err = sPluginGroup->GetEditArt(object, &edit))
        return err;
    // The group becomes the edit art's content. Update3DPath later duplicates only the edit art's
    // first child.
    if (ErrorCode err = sArt->MoveArt(group, kVtgPlaceInsideOnBottom, edit))
        return err;
    made = true;
    return kNoErr;
}

} // namespace

// Regeneration waits while an annotation is active and the 3D rotate tool is current.
bool Path3DRegenerationPaused() {
    return gGlobals != nullptr && gGlobals->annotationActive != 0 &&
           gGlobals->currentTool == kTool3DRotate;
}

// Always adds a group to the result art first. An empty edit art therefore yields an empty group
// and kNoErr. Otherwise only the edit art's first child is copied, converted to paths and
// transformed.
ErrorCode Update3DPath(ArtHandle editArt, ArtHandle resultArt, const _3DTFilterParams& record) {
    ArtHandle group = nullptr, first = nullptr, copy = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, resultArt, &group))
        return err;
    if (ErrorCode err = sArt->GetArtFirstChild(editArt, &first))
        return err;
    if (first == nullptr)
        return kNoErr;
    if (ErrorCode err = sArt->DuplicateArt(first, kVtgPlaceInsideOnBottom, group, &copy))
        return err;
    if (ErrorCode err = ConvertToPaths(copy))
        return err;
    return Transform3DArt(copy, record);
}

ErrorCode Make3DPath(const _3DTFilterParams& record) {
    // Every suite Walk and the revert use must be present.
    if (sArt == nullptr || sDocument == nullptr || sUndo == nullptr || sDictionary == nullptr ||
        sPluginGroup == nullptr || gGlobals == nullptr)
        return kSuiteNotFoundErr;
    bool made = false;
    const ErrorCode err = Walk(record, made);
    // Reverts both on an error and on a walk that made nothing, so no half-built group stays in
    // the document.
    if (err != kNoErr || !made)
        sUndo->RevertPending();
    // A walk that failed (out of memory) is reported, not taken for one
    // that found nothing to take.
    return err;
}

const LiveKindOps& Path3DKindOps() {
    return kPath3DOps;
}

} // namespace vtg
