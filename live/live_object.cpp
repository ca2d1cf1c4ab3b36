// The shape every live-object kind shares: regeneration and the walks over
// the selection.
#include "live/live_object.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/menus.hpp"
#include "core/plugin.hpp"
#include "core/suite_set.hpp"
#include "geometry/art_children.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_context_suite.h"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_plugin_group_suite.h"
#include "host/api/vtg_undo_suite.h"
#include "host/api/vtg_user_suite.h"
#include "live/live_actions.hpp"
#include "live/live_copies.hpp"
#include "params/live_storage.hpp"
#include "params/param_types.hpp"

namespace vtg {

namespace {

// A record of a kind on the heap, big enough for the kind's block.
class Record {
public:
    // Rounds the kind's block size up to whole doubles and adds one more, so even a kind with no
    // preset type (block size 0) gets one double. For example, a 20-byte block with 8-byte doubles
    // takes (20 + 7) / 8 + 1 = 4 doubles, 32 bytes, and the vector zero-fills them.
    explicit Record(LiveObjectKind kind)
        : storage_((KindBlockSize(kind) + sizeof(double) - 1) / sizeof(double) + 1) {}
    // The pointer stays valid only while this Record lives. Callers use it within one scope for
    // memcpy, the kind's hooks and the param block calls.
    void* data() { return storage_.data(); }

private:
    // Doubles keep the record aligned for every field it holds.
    std::vector<double> storage_;
};

// The host's selection list, freed on every path. Without a document nothing
// is selected; any other failure of the host is kept in error() for the
// walk to end with, never read as an empty selection.
class Selection {
public:
    // Asks the host for the selected art once. On any error the list and count are reset so the
    // destructor and the walks see an empty selection, and only kNoDocumentErr is turned into
    // success.
    Selection() {
        error_ = sDocument->GetSelectedArt(&list_, &count_);
        if (error_ != kNoErr) {
            list_ = nullptr;
            count_ = 0;
            if (error_ == kNoDocumentErr)
                error_ = kNoErr;
        }
    }
    // Frees the host-allocated list through the memory suite on every exit from a walk, early
    // error returns included.
    ~Selection() {
        if (list_ != nullptr)
            sMemory->FreeBlock(list_);
    }
    // Copying is removed so the host list is freed exactly once.
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ErrorCode error() const { return error_; }
    int32_t count() const { return count_; }
    // Reads the host list directly; every walk here calls it only for indexes 1 through count() -
    // 1.
    ArtHandle operator[](int32_t i) const { return list_[i]; }

private:
    ArtHandle* list_ = nullptr;
    int32_t count_ = 0;
    ErrorCode error_ = kNoErr;
};

// A host application context around a walk.
class AppContext {
public:
    // Pushes only when the context and basic suites are loaded, passing a null plug-in ref when
    // there is no global plug-in. pushed_ records success so the destructor pops only what was
    // pushed.
    AppContext() {
        if (sContext != nullptr && sBasic != nullptr)
            pushed_ = sContext->PushAppContext(
                          GlobalPlugin() != nullptr ? GlobalPlugin()->pluginRef() : nullptr,
                          &context_) == kNoErr;
    }
    ~AppContext() {
        if (pushed_)
            sContext->PopAppContext(context_);
    }
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

private:
    ContextHandle context_ = nullptr;
    bool pushed_ = false;
};

// These are the suites every walk calls without checking; the public walks fail before reading the
// selection when any of them is missing.
bool WalkSuites() {
    return sArt != nullptr && sDocument != nullptr && sMemory != nullptr &&
           sPluginGroup != nullptr && sUndo != nullptr;
}

// The kind of a live object, kNoKind for another plug-in's art.
ErrorCode KindOfArt(ArtHandle art, LiveObjectKind& kind) {
    // Set before the host call so a failing call still leaves the caller with kNoKind.
    kind = kNoKind;
    PluginGroupHandle group = nullptr;
    if (ErrorCode err = sPluginGroup->GetArtPluginGroup(art, &group))
        return err;
    // A group registered by another plug-in maps to kNoKind through KindOfGroup.
    kind = KindOfGroup(group);
    return kNoErr;
}

// A failed attribute read reports "not clipping" and passes the host's error on.
ErrorCode IsClipping(ArtHandle art, bool& clipping) {
    int32_t attributes = 0;
    ErrorCode err = sArt->GetArtAttributes(art, kVtgArtClipping, &attributes);
    clipping = err == kNoErr && attributes != 0;
    return err;
}

// Counts the descendants of a container (groups and compound paths are
// descended); true in `other` when one of them is another kind's live object.
ErrorCode CountDescendants(ArtHandle art, LiveObjectKind kind, int32_t& count, bool& other) {
    // ArtChildren yields the direct children; a failure met while iterating is reported by error()
    // after the loop.
    ArtChildren children(art);
    for (ArtHandle child : children) {
        // `other` is shared by reference through the recursion, so once any level finds another
        // kind, every level stops counting.
        if (other)
            break;
        // Containers count as well as leaves. For example, a group holding one path and a compound
        // path of two paths counts 4.
        ++count;
        int32_t k = 0;
        if (ErrorCode err = sArt->GetArtKind(child, &k))
            return err;
        LiveObjectKind childKind = kNoKind;
        if (k == kVtgArtPlugin)
            if (ErrorCode err = KindOfArt(child, childKind))
                return err;
        // Plug-in art of the same kind is neither flagged nor descended into; only groups and
        // compound paths are recursed.
        if (k == kVtgArtPlugin && childKind != kind)
            other = true;
        else if (k == kVtgArtGroup || k == kVtgArtCompoundPath)
            if (ErrorCode err = CountDescendants(child, kind, count, other))
                return err;
    }
    return children.error();
}

// Creates plug-in art above the source, tags it with the kind's registered group and stores the
// parameter block. It then moves the source to the bottom of the new object's edit art, so the
// source becomes the object's input. Each step returns at the first host error with what was made
// so far left in place; MakeLiveObjectsOf reverts pending undo in that case.
ErrorCode MakeLiveObject(LiveObjectKind kind, ArtHandle source, const void* record) {
    ArtHandle art = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtPlugin, kVtgPlaceAbove, source, &art))
        return err;
    if (ErrorCode err = sPluginGroup->SetArtPluginGroup(art, gGlobals->groups[kind]))
        return err;
    // Works on a copy so adjustOnWrite changes only what is stored, never the caller's record.
    Record copy(kind);
    std::memcpy(copy.data(), record, KindBlockSize(kind));
    if (const LiveKindOps* ops = LiveKindOperations(kind); ops != nullptr && ops->adjustOnWrite)
        ops->adjustOnWrite(copy.data());
    // The current kind is set before StoreParamBlock so the record code works with this kind's
    // block.
    SetCurrentKind(kind);
    if (ErrorCode err = StoreParamBlock(art, copy.data()))
        return err;
    const LiveKindOps* ops = LiveKindOperations(kind);
    if (ops != nullptr && ops->afterMake != nullptr)
        if (ErrorCode err = ops->afterMake(art))
            return err;
    // Unless the kind sets keepLock, the source's locked attribute is set and then cleared,
    // leaving it unlocked before the move.
    if (ops == nullptr || !ops->keepLock) {
        if (ErrorCode err = sArt->SetArtAttributes(source, kVtgArtLocked, 1))
            return err;
        if (ErrorCode err = sArt->SetArtAttributes(source, kVtgArtLocked, 0))
            return err;
    }
    ArtHandle edit = nullptr;
    if (ErrorCode err = sPluginGroup->GetEditArt(art, &edit))
        return err;
    return sArt->MoveArt(source, kVtgPlaceInsideOnBottom, edit);
}

// The kind's refinement of Apply's rules: true in `skip` for a source the
// kind leaves alone.
ErrorCode Refused(LiveObjectKind kind, ArtHandle art, int32_t artKind, bool& skip) {
    // Defaults to false so a kind without refineApply accepts every source that Apply's own rules
    // accept.
    skip = false;
    const LiveKindOps* ops = LiveKindOperations(kind);
    if (ops == nullptr || ops->refineApply == nullptr)
        return kNoErr;
    return ops->refineApply(art, artKind, skip);
}

// True in `refused` when the kind makes nothing of this selection (point
// text among the selected art, for a kind that refuses it).
ErrorCode RefusedSelection(LiveObjectKind kind, const Selection& selection, bool& refused) {
    refused = false;
    const LiveKindOps* ops = LiveKindOperations(kind);
    // A kind that does not refuse point text accepts any selection; the selection's own error is
    // still returned.
    if (ops == nullptr || !ops->refusePointText)
        return selection.error();
    // Entry 0 is skipped as in the other walks, and the loop stops at the first point text found.
    for (int32_t i = 1; i < selection.count() && !refused; ++i) {
        int32_t k = 0;
        if (ErrorCode err = sArt->GetArtKind(selection[i], &k))
            return err;
        refused = k == kVtgArtPointText;
    }
    return selection.error();
}

// The Apply walk without its Release, recording and undo text.
ErrorCode ApplyWalk(LiveObjectKind kind, const void* record) {
    // A kind with its own apply replaces the whole walk, the refused-selection check included.
    if (const LiveKindOps* ops = LiveKindOperations(kind); ops != nullptr && ops->apply)
        return ops->apply(record);
    Selection selection;
    bool refused = false;
    if (ErrorCode err = RefusedSelection(kind, selection, refused); err != kNoErr || refused)
        return err;
    // `i` can be moved forward inside the loop, past a group's selected descendants.
    for (int32_t i = 1; i < selection.count(); ++i) {
        ArtHandle art = selection[i];
        ArtHandle parent = nullptr;
        int32_t valid = 0;
        if (ErrorCode err = sArt->IsValidArt(art, &valid))
            return err;
        if (valid == 0)
            continue; // made into a live object with its group already
        if (ErrorCode err = sArt->GetArtParent(art, &parent))
            return err;
        // Selected art without a parent is passed over, as in ScanSelection.
        if (parent == nullptr)
            continue;
        int32_t k = 0;
        if (ErrorCode err = sArt->GetArtKind(art, &k))
            return err;
        switch (k) {
        case kVtgArtGroup:
        case kVtgArtCompoundPath: {
            int32_t layerGroup = 0;
            if (ErrorCode err = sArt->IsLayerGroup(art, &layerGroup))
                return err;
            // Layer groups are never made into live objects.
            if (layerGroup != 0)
                continue;
            bool skip = false;
            if (ErrorCode err = Refused(kind, art, k, skip))
                return err;
            if (skip)
                continue;
            int32_t count = 0;
            bool other = false;
            if (ErrorCode err = CountDescendants(art, kind, count, other))
                return err;
            // Another kind's live object inside the group ends the walk with an alert but returns
            // success. Objects made earlier in this walk stay, and MakeLiveObjectsOf goes on to
            // record the action.
            if (other) {
                sUser->ErrorAlert(kOtherLiveObjectMessage);
                return kNoErr;
            }
            // The selected descendants follow their group in the list.
            int32_t j = i + 1;
            // Stops at the first entry not under art. For example, with the list [c, G, a, b, P]
            // where a and b lie inside G, and G at index 1, j ends at 4.
            while (j < selection.count()) {
                ArtHandle p = nullptr;
                bool inside = false;
                if (ErrorCode err = sArt->GetArtParent(selection[j], &p))
                    return err;
                // Climbs the parent chain until it reaches art or runs out of parents.
                for (; p != nullptr && !inside;)
                    if (p == art)
                        inside = true;
                    else if (ErrorCode err = sArt->GetArtParent(p, &p))
                        return err;
                if (!inside)
                    break;
                ++j;
            }
            // Set to j - 1 so the loop's ++i lands on the first entry outside the group; the
            // skipped descendants go into the live object with their group instead of becoming
            // objects of their own.
            i = j - 1;
            if (ErrorCode err = MakeLiveObject(kind, art, record))
                return err;
            break;
        }
        case kVtgArtPath:
        case kVtgArtTextFrame: {
            bool clipping = false;
            // Only paths are checked for clipping; text frames never are.
            if (k == kVtgArtPath)
                if (ErrorCode err = IsClipping(art, clipping))
                    return err;
            if (clipping)
                continue;
            bool skip = false;
            if (ErrorCode err = Refused(kind, art, k, skip))
                return err;
            if (skip)
                continue;
            if (ErrorCode err = MakeLiveObject(kind, art, record))
                return err;
            break;
        }
        case kVtgArtPlugin: {
            LiveObjectKind artKind = kNoKind;
            if (ErrorCode err = KindOfArt(art, artKind))
                return err;
            // A live object of the same kind is left alone (MakeLiveObjectsOf has already released
            // the selected ones).
            if (artKind == kind)
                continue;
            sUser->ErrorAlert(kOtherLiveObjectMessage);
            return kNoErr;
        }
        // Any other art kind is passed over without an alert.
        default:
            break;
        }
    }
    return kNoErr;
}

// Makes a live object's result from its edit art, on top of whatever the
// result group holds.
ErrorCode GenerateResult(const LiveKindOps& ops, ArtHandle edit, ArtHandle result,
                         const void* record) {
    // A kind with update builds the whole result itself. Otherwise generate is called on each
    // converted source in turn.
    if (ops.update != nullptr)
        return ops.update(edit, result, record);
    if (ops.generate == nullptr)
        return kNoErr;
    ArtHandle target = nullptr;
    // A fresh target group goes on top of the result group, above the previous result that
    // UpdateLiveObject still keeps.
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, result, &target))
        return err;
    ArtHandle first = nullptr;
    if (ErrorCode err = sArt->GetArtFirstChild(edit, &first))
        return err;
    // The empty target group made above stays in the result.
    if (first == nullptr)
        return kNoErr; // nothing to generate from: the result stays empty
    // The generator reads the duplicate in plain paths (text as outlines).
    ArtHandle converted = nullptr;
    if (ErrorCode err = sArt->DuplicateArt(first, kVtgPlaceBelow, first, &converted))
        return err;
    // On a conversion failure the duplicate is deleted and the host's code returned; otherwise
    // `converted` may now be a different handle, and that handle is the one deleted at the end.
    if (ErrorCode err = ConvertToPaths(converted)) {
        sArt->DeleteArt(converted);
        return err;
    }
    ErrorCode err = kNoErr;
    // With sourcesInResult, copies of the sources are put into target before generation: only the
    // first copy when firstSourceOnly is set, otherwise the duplicate and each of its following
    // siblings.
    if (ops.sourcesInResult) {
        for (ArtHandle s = converted; err == kNoErr && s != nullptr;) {
            ArtHandle placed = nullptr;
            err = sArt->DuplicateArt(s, kVtgPlaceInsideOnBottom, target, &placed);
            if (err == kNoErr && !ops.firstSourceOnly)
                err = sArt->GetArtNextSibling(s, &s);
            else
                s = nullptr;
        }
    }
    // generate runs on the duplicate first, then on each of its following siblings unless
    // firstSourceOnly is set.
    if (err == kNoErr)
        err = ops.generate(target, converted, record);
    ArtHandle next = nullptr;
    if (err == kNoErr && !ops.firstSourceOnly)
        err = sArt->GetArtNextSibling(converted, &next);
    while (err == kNoErr && next != nullptr) {
        err = ops.generate(target, next, record);
        if (err == kNoErr)
            err = sArt->GetArtNextSibling(next, &next);
    }
    // The duplicate is deleted even after an error, and the first error wins over the delete's
    // result.
    ErrorCode deleted = sArt->DeleteArt(converted);
    return err != kNoErr ? err : deleted;
}

// Runs `each` on every selected live object of `kind`.
template <typename F> ErrorCode ForEachSelectedLiveObject(LiveObjectKind kind, F&& each) {
    // Unlike ApplyWalk, a selection error ends this walk before any entry is visited.
    Selection selection;
    if (selection.error() != kNoErr)
        return selection.error();
    for (int32_t i = 1; i < selection.count(); ++i) {
        ArtHandle art = selection[i];
        int32_t k = 0, valid = 0;
        if (ErrorCode err = sArt->IsValidArt(art, &valid))
            return err;
        // Entries the host no longer reports as valid are passed over.
        if (valid == 0)
            continue;
        if (ErrorCode err = sArt->GetArtKind(art, &k))
            return err;
        LiveObjectKind artKind = kNoKind;
        if (k == kVtgArtPlugin)
            if (ErrorCode err = KindOfArt(art, artKind))
                return err;
        if (k != kVtgArtPlugin || artKind != kind)
            continue;
        // The first callback error ends the walk; objects already handled stay as they are.
        if (ErrorCode err = each(art))
            return err;
    }
    return kNoErr;
}

} // namespace

// Searches the registered groups in kind order and returns the first match; with no globals or a
// null group the result is kNoKind.
LiveObjectKind KindOfGroup(PluginGroupHandle group) {
    if (group == nullptr || gGlobals == nullptr)
        return kNoKind;
    for (int kind = 0; kind < kLiveObjectKindCount; ++kind)
        if (gGlobals->groups[kind] == group)
            return static_cast<LiveObjectKind>(kind);
    return kNoKind;
}

const LiveKindOps* LiveKindOperations(LiveObjectKind kind) {
    const LiveKindDescriptor* descriptor = LiveKindOf(kind);
    return descriptor != nullptr ? &descriptor->ops() : nullptr;
}

// Returns 0 for a kind without a preset type; Record still allocates one double for it.
std::size_t KindBlockSize(LiveObjectKind kind) {
    const PresetType* type = PresetTypeOfKind(kind);
    return type != nullptr ? type->blockSize : 0;
}

void SetKindDefaults(LiveObjectKind kind, void* record) {
    if (const PresetType* type = PresetTypeOfKind(kind); type != nullptr)
        InitParamBlock(*type, record);
}

void SetCurrentKind(LiveObjectKind kind) {
    if (gGlobals != nullptr)
        gGlobals->currentKind = kind;
    // The preset context is updated even when gGlobals is null.
    CurrentPresetContext().currentKind = kind;
}

// Without the converter suite this returns success with the handle untouched; `art` is overwritten
// only after a successful conversion.
ErrorCode ConvertToPaths(ArtHandle& art) {
    if (sArtConverter == nullptr)
        return kNoErr;
    ArtHandle converted = art;
    if (ErrorCode err = sArtConverter->ConvertToPaths(art, &converted))
        return err;
    art = converted;
    return kNoErr;
}

ErrorCode UpdateLiveObject(ArtHandle art) {
    if (!WalkSuites() || gGlobals == nullptr)
        return kSuiteNotFoundErr;
    PluginGroupHandle group = nullptr;
    if (ErrorCode err = sPluginGroup->GetArtPluginGroup(art, &group))
        return err;
    ErrorCode migrationError = kNoErr;
    // A result of 1 means migration took the object, and its error ends the update; any other
    // result continues down the normal path.
    const int migrated = MigrateLegacyLiveObject(art, group, &migrationError);
    if (migrated == 1)
        return migrationError;
    const LiveObjectKind kind = KindOfGroup(group);
    SetCurrentKind(kind);
    const LiveKindOps* ops = LiveKindOperations(kind);
    // Art of another plug-in, a kind without operations, or a paused kind returns success without
    // touching the result.
    if (kind == kNoKind || ops == nullptr || (ops->paused != nullptr && ops->paused()))
        return kNoErr;
    if (ops->updateObject != nullptr) // the kind keeps the last result itself
        return ops->updateObject(art, nullptr, nullptr, nullptr);

    // Defaults go in first and the stored block on top, so any field LoadParamBlock does not write
    // keeps its default.
    Record record(kind);
    SetKindDefaults(kind, record.data());
    if (ErrorCode err = LoadParamBlock(art, record.data()))
        return err;
    ArtHandle edit = nullptr, result = nullptr;
    if (ErrorCode err = sPluginGroup->GetEditArt(art, &edit))
        return err;
    if (ErrorCode err = sPluginGroup->GetResultArt(art, &result))
        return err;
    // A result that could not be built within bounds is refused before the
    // old one is cleared: the document stays as it was.
    if (ops->copiesPerSource != nullptr) {
        const std::int64_t copies = ops->copiesPerSource(record.data());
        // A negative count means the record lies beyond the kind's bounds, as in
        // CheckRecordBounds.
        if (copies < 0)
            return kResultTooLargeErr;
        if (ErrorCode err = CheckResultSize(edit, copies))
            return err;
    }
    // The last result stays until the new one is whole: the new art goes on
    // top of it, and a failure removes what was made instead of the old.
    std::vector<ArtHandle> old;
    // The children are listed before generation so that, afterwards, the new art can be told from
    // the old.
    if (ErrorCode err = ListChildren(result, old))
        return err;
    ErrorCode err = GenerateResult(*ops, edit, result, record.data());
    std::vector<ArtHandle> now;
    // A listing error replaces err only when generation succeeded.
    if (ErrorCode listed = ListChildren(result, now); err == kNoErr)
        err = listed;
    for (ArtHandle child : now) {
        const bool isOld = std::find(old.begin(), old.end(), child) != old.end();
        // On success the old children are deleted; on failure the new ones are. For example, with
        // old {A} and a new target T, success deletes A and failure deletes T.
        if (isOld == (err == kNoErr))
            if (ErrorCode deleted = sArt->DeleteArt(child); err == kNoErr)
                err = deleted;
    }
    return err;
}

void SetUndoText(const char* text, bool prefix) {
    if (sUndo == nullptr || text == nullptr)
        return;
    // The same string serves as both the undo text and the redo text.
    const std::string full = prefix ? std::string("VERTiGON6: ") + text : std::string(text);
    sUndo->SetUndoText(full.c_str(), full.c_str());
}

// Only kinds with copiesPerSource are checked; a null record passes.
ErrorCode CheckRecordBounds(LiveObjectKind kind, const void* record) {
    const LiveKindOps* ops = LiveKindOperations(kind);
    if (ops != nullptr && ops->copiesPerSource != nullptr && record != nullptr &&
        ops->copiesPerSource(record) < 0)
        return kResultTooLargeErr;
    return kNoErr;
}

ErrorCode MakeLiveObjectsOf(LiveObjectKind kind, const void* record) {
    // A null record or an out-of-range kind is rejected before any host call.
    if (!WalkSuites() || kind < 0 || kind >= kLiveObjectKindCount || record == nullptr)
        return kBadParameterErr;
    if (ErrorCode err = CheckRecordBounds(kind, record))
        return err; // nothing released, nothing made
    // The context stays pushed until return, covering Release, the walk and the recording.
    AppContext context;
    {
        // A selection the kind makes nothing of releases nothing either.
        Selection selection;
        // The inner scope frees this selection list before Release fetches its own.
        bool refused = false;
        if (ErrorCode err = RefusedSelection(kind, selection, refused); err != kNoErr || refused)
            return err;
    }
    // Release, the Apply walk and the recording run in that order; the first failure skips the
    // rest and reverts everything pending.
    ErrorCode err = ReleaseLiveObjectsOf(kind);
    if (err == kNoErr)
        err = ApplyWalk(kind, record);
    if (err == kNoErr)
        err = RecordLiveObjectAction(kind, record);
    if (err != kNoErr) {
        // A failed Apply leaves the document as it was, and is not recorded.
        sUndo->RevertPending();
        return err;
    }
    // The undo text is the kind's menu name with the prefix.
    SetUndoText(LiveKindOf(kind)->menuName, true);
    return kNoErr;
}

// Uses the same guards as MakeLiveObjectsOf, but the refused-selection check happens only inside
// ApplyWalk, and there is no revert on failure.
ErrorCode ApplyWalkOf(LiveObjectKind kind, const void* record) {
    if (!WalkSuites() || kind < 0 || kind >= kLiveObjectKindCount || record == nullptr)
        return kBadParameterErr;
    if (ErrorCode err = CheckRecordBounds(kind, record))
        return err;
    AppContext context;
    return ApplyWalk(kind, record);
}

ErrorCode ReleaseLiveObjectsOf(LiveObjectKind kind) {
    if (!WalkSuites())
        return kSuiteNotFoundErr;
    AppContext context;
    // Each selected object of the kind is released in turn; the first error stops the walk.
    return ForEachSelectedLiveObject(kind,
                                     [](ArtHandle art) { return ReleaseLiveObject(art, false); });
}

ErrorCode ExpandLiveObjectsOf(LiveObjectKind kind) {
    if (!WalkSuites())
        return kSuiteNotFoundErr;
    AppContext context;
    ErrorCode err =
        ForEachSelectedLiveObject(kind, [](ArtHandle art) { return ExpandLiveObject(art); });
    // The undo text is set without the prefix, and only on success.
    if (err == kNoErr)
        SetUndoText("拡張", false);
    return err;
}

ErrorCode UpdateSelectedLiveObjectsOf(LiveObjectKind kind, const void* record, int32_t scrollCode) {
    if (!WalkSuites() || kind < 0 || kind >= kLiveObjectKindCount || record == nullptr)
        return kBadParameterErr;
    if (ErrorCode err = CheckRecordBounds(kind, record))
        return err;
    AppContext context;
    // Each object gets its own copy of the record, adjusted as in MakeLiveObject before it is
    // stored.
    ErrorCode err = ForEachSelectedLiveObject(kind, [&](ArtHandle art) {
        Record copy(kind);
        std::memcpy(copy.data(), record, KindBlockSize(kind));
        if (const LiveKindOps* ops = LiveKindOperations(kind); ops != nullptr && ops->adjustOnWrite)
            ops->adjustOnWrite(copy.data());
        SetCurrentKind(kind);
        if (ErrorCode e = StoreParamBlock(art, copy.data()))
            return e;
        // A released thumb or an ended scroll is an undo step of its own; a
        // dragged thumb folds into the step around it.
        return sUndo->SetUndoKind(scrollCode == 4 || scrollCode == 8 ? kVtgUndoOrdinary
                                                                     : kVtgUndoSilent);
    });
    if (err == kNoErr)
        SetUndoText(LiveKindOf(kind)->menuName, true);
    return err;
}

ErrorCode ScanSelection(LiveObjectKind kind, void* record, SelectionFlags& flags) {
    // Cleared first so an early return leaves both flags false.
    flags = {};
    if (!WalkSuites())
        return kSuiteNotFoundErr;
    AppContext context;
    Selection selection;
    if (selection.error() != kNoErr)
        return selection.error();
    ArtHandle lastCompound = nullptr;
    for (int32_t i = 1; i < selection.count(); ++i) {
        ArtHandle art = selection[i], parent = nullptr;
        if (ErrorCode err = sArt->GetArtParent(art, &parent))
            return err;
        // Entries whose parent is the compound path seen last are skipped, so its member paths are
        // not judged one by one. Only the most recent compound path is remembered.
        if (parent == nullptr || (lastCompound != nullptr && parent == lastCompound))
            continue;
        int32_t k = 0;
        if (ErrorCode err = sArt->GetArtKind(art, &k))
            return err;
        if (k == kVtgArtPlugin) {
            LiveObjectKind artKind = kNoKind;
            if (ErrorCode err = KindOfArt(art, artKind))
                return err;
            if (artKind == kind) {
                SetCurrentKind(kind);
                if (record != nullptr)
                    if (ErrorCode err = LoadParamBlock(art, record))
                        return err;
                flags.liveObject = flags.source = true;
            }
        } else if (k == kVtgArtPath) {
            bool clipping = false;
            if (ErrorCode err = IsClipping(art, clipping))
                return err;
            // Once set, `source` stays true for the rest of the scan.
            flags.source = flags.source || !clipping;
        } else if (k == kVtgArtCompoundPath) {
            lastCompound = art;
            ArtHandle first = art;
            int32_t fk = k;
            // Descends through first children until it reaches a path. The compound path counts as
            // a source unless that path is a clipping path.
            while (first != nullptr && fk != kVtgArtPath) {
                if (sArt->GetArtFirstChild(first, &first) != kNoErr || first == nullptr)
                    break;
                sArt->GetArtKind(first, &fk);
            }
            if (first != nullptr && fk == kVtgArtPath) {
                bool clipping = false;
                if (ErrorCode err = IsClipping(first, clipping))
                    return err;
                flags.source = flags.source || !clipping;
            }
        } else if (k == kVtgArtTextFrame) {
            // Text frames always count as sources, with no clipping check.
            flags.source = true;
        }
    }
    return kNoErr;
}

ErrorCode PlayLiveObjectAction(const void* userData, ValueBlockHandle values) {
    // A missing argument, suite, action or panel record returns success and changes nothing.
    if (userData == nullptr || sAction == nullptr || gGlobals == nullptr)
        return kNoErr;
    // `userData` points to an int16 action index.
    const LiveAction* action = LiveActionOfIndex(*static_cast<const int16_t*>(userData));
    if (action == nullptr)
        return kNoErr;
    void* panelRecord = gGlobals->liveObjectParams[action->kind];
    if (panelRecord == nullptr)
        return kNoErr;
    // The keys go into a copy first: a playback that fails halfway leaves
    // the panel's values as they were.
    const std::size_t size = KindBlockSize(action->kind);
    // The buffer is made of doubles for alignment and is always at least `size` bytes long.
    std::vector<double> storage(size / sizeof(double) + 1);
    std::memcpy(storage.data(), panelRecord, size);
    if (ErrorCode err = action->play(ActionReader(values), storage.data()))
        return err;
    if (ErrorCode err = CheckRecordBounds(action->kind, storage.data()))
        return err; // the panel and the document stay as they were
    // The panel record is overwritten only after both play and the bounds check succeed.
    std::memcpy(panelRecord, storage.data(), size);
    SetCurrentKind(action->kind);
    // Unlike MakeLiveObjectsOf, this path sets no undo text and does not revert when a later step
    // fails.
    if (ErrorCode err = ReleaseLiveObjectsOf(action->kind))
        return err;
    return ApplyWalkOf(action->kind, panelRecord);
}

bool SelectedSourceBounds(VtgRect& box) {
    if (sArt == nullptr || sDocument == nullptr || sMemory == nullptr)
        return false;
    ArtHandle* list = nullptr;
    int32_t count = 0;
    // A failed call or a null list gives false; the list is freed only after it has been obtained.
    if (sDocument->GetSelectedArt(&list, &count) != kNoErr || list == nullptr)
        return false;
    bool found = false, ok = true;
    // Entry 0 is the selection's container, not selected art.
    for (int32_t i = 1; i < count && ok; ++i) {
        int32_t kind = 0;
        VtgRect r{};
        if (sArt->GetArtKind(list[i], &kind) != kNoErr) {
            ok = false;
            break;
        }
        if (kind == kVtgArtGroup || kind == kVtgArtPlugin)
            continue;
        // The union takes the minimum of left and bottom and the maximum of right and top, which
        // fits a box whose top lies above its bottom. For example, (left 0, top 10, right 5,
        // bottom 0) and (3, 12, 8, 2) give (0, 12, 8, 0).
        if (sArt->GetArtBounds(list[i], nullptr, kVtgBoundsControlPoints, &r) != kNoErr) {
            ok = false;
            break;
        }
        if (!found) {
            box = r;
        } else {
            box.left = std::min(box.left, r.left);
            box.right = std::max(box.right, r.right);
            box.top = std::max(box.top, r.top);
            box.bottom = std::min(box.bottom, r.bottom);
        }
        found = true;
    }
    sMemory->FreeBlock(list);
    // When nothing qualifies, or a host call fails, the result is false; with nothing found, box
    // is left unwritten.
    return ok && found;
}

} // namespace vtg
