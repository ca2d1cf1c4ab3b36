/*
 * Gathers the paths under a selection and manages them for an effect. It keeps two segment copies
 * per path, writes edited segments back, and can restack the paths inside a group. CollectPaths
 * flattens groups and compound paths depth first into an ArtList and totals their segments and
 * bounds. CapturePaths fills a PathSet with a working and a source array per path, and
 * WriteBackPaths writes the working arrays back. RestorePaintOrder reorders by each working
 * entry's depth, and ReleasePaths frees the arrays. Entry i of the PathSet always describes
 * list.handles[i], and pathCount, set by the caller, must not exceed list.count.
 */
#include "geometry/art_paths.hpp"

#include <algorithm>
#include <cstring>

#include "core/suite_set.hpp"
#include "geometry/art_children.hpp"

namespace vtg {
namespace {

bool IsContainer(int32_t kind) {
    return kind == kVtgArtGroup || kind == kVtgArtCompoundPath;
}

// Appends the paths among the children of `container`, depth first.
ErrorCode CollectChildren(ArtHandle container, ArtList& list) {
    return ForEachChild(container, [&](ArtHandle child) {
        int32_t kind = 0;
        if (ErrorCode err = sArt->GetArtKind(child, &kind))
            return err;
        if (IsContainer(kind))
            return CollectChildren(child, list);
        return kind == kVtgArtPath ? AppendArt(list, child) : kNoErr;
    });
}

// Frees each path's segment array, then the array of entries; a null array is a no-op.
void FreeInfos(PathInfo* infos, int32_t count) {
    if (infos == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        FreeBlock(infos[i].segments);
        infos[i].segments = nullptr;
    }
    FreeBlock(infos);
}

// Allocates at least one entry, so a count of 0 still yields a block. Every entry starts
// value-initialised, and a null block without an error is reported as kMemoryFull.
ErrorCode AllocateInfos(int32_t count, PathInfo** infos) {
    *infos = nullptr;
    void* block = nullptr;
    const size_t n = count > 0 ? static_cast<size_t>(count) : 1;
    ErrorCode err = sMemory->AllocateBlock(kPathInfoName, n * sizeof(PathInfo), &block);
    if (err != kNoErr || block == nullptr)
        return err != kNoErr ? err : kMemoryFull;
    *infos = static_cast<PathInfo*>(block);
    for (size_t i = 0; i < n; ++i)
        (*infos)[i] = PathInfo{};
    return kNoErr;
}

// A piece of art to restack and the depth it is sorted by.
struct ReorderEntry {
    ArtHandle art;
    double key;
};

} // namespace

// A path root yields itself and a group or compound path yields its descendant paths. Any other
// kind, or no paths at all, gives kNoSelection. On any error the list is released and the outputs
// are left untouched. Each out-parameter may be null.
ErrorCode CollectPaths(ArtHandle root, ArtList& list, int32_t* pathCount, int32_t* segmentTotal,
                       VtgRect* bounds) {
    if (sArt == nullptr || sPath == nullptr || sMath == nullptr || sMemory == nullptr)
        return kBadParameterErr;
    ErrorCode err = CreateArtList(list);
    if (err != kNoErr)
        return err;
    int32_t kind = 0;
    err = sArt->GetArtKind(root, &kind);
    if (err == kNoErr) {
        if (kind == kVtgArtPath)
            err = AppendArt(list, root);
        else if (IsContainer(kind))
            err = CollectChildren(root, list);
    }
    if (err == kNoErr && list.count == 0)
        err = kNoSelection;
    int32_t total = 0;
    VtgRect united{0, 0, 0, 0};
    VtgMatrix identity;
    if (err == kNoErr)
        err = sMath->IdentityMatrix(&identity);
    for (int32_t i = 0; err == kNoErr && i < list.count; ++i) {
        int16_t n = 0;
        VtgRect r;
        if ((err = sPath->GetPathSegmentCount(list.handles[i], &n)) != kNoErr ||
            (err = sArt->GetArtBounds(list.handles[i], &identity, kVtgBoundsControlPoints, &r)) !=
                kNoErr)
            break;
        total += n;
        // The first rectangle seeds the union, so the zero rectangle it starts from never widens
        // the result.
        if (i == 0)
            united = r;
        else
            err = sMath->UnionRect(&united, &r, &united);
    }
    if (err != kNoErr) {
        ReleaseArtList(list);
        return err;
    }
    if (pathCount != nullptr)
        *pathCount = list.count;
    if (segmentTotal != nullptr)
        *segmentTotal = total;
    if (bounds != nullptr)
        *bounds = united;
    return kNoErr;
}

// Fills set.pathCount entries; the caller sets that count. Every entry gets the same segments
// twice, and both segment totals start equal. On failure the set keeps null arrays.
ErrorCode CapturePaths(const ArtList& list, PathSet& set) {
    if (sPath == nullptr || sMemory == nullptr || set.pathCount > list.count)
        return kBadParameterErr;
    // Arrays of an earlier capture would be lost by this one.
    FreeInfos(set.working, set.pathCount);
    FreeInfos(set.source, set.pathCount);
    set.working = set.source = nullptr;

    PathInfo *working = nullptr, *source = nullptr;
    ErrorCode err = AllocateInfos(set.pathCount, &working);
    if (err == kNoErr)
        err = AllocateInfos(set.pathCount, &source);
    // If the second allocation fails, only the first array exists, and its entries hold no segment
    // arrays yet.
    if (err != kNoErr) {
        FreeBlock(working);
        return err;
    }
    set.status = 0;
    int32_t total = 0;
    for (int32_t i = 0; err == kNoErr && i < set.pathCount; ++i) {
        ArtHandle path = list.handles[i];
        int16_t n = 0;
        int32_t closed = 0;
        if ((err = sPath->GetPathSegmentCount(path, &n)) != kNoErr ||
            (err = AllocateSegmentArray(n, kCapturedSegmentsName, &working[i].segments)) !=
                kNoErr ||
            (n > 0 && (err = sPath->GetPathSegments(path, 0, n, working[i].segments)) != kNoErr) ||
            (err = AllocateSegmentArray(n, kCapturedSegmentsName, &source[i].segments)) != kNoErr ||
            (err = sPath->GetPathClosed(path, &closed)) != kNoErr)
            break;
        if (n > 0)
            std::memcpy(source[i].segments, working[i].segments,
                        static_cast<size_t>(n) * sizeof(PathSegment));
        // Both copies share count, a 0/1 closed flag and kNoDepth. RestorePaintOrder later reads
        // depth from the working copy.
        for (PathInfo* info : {&working[i], &source[i]}) {
            info->count = n;
            info->closed = closed != 0 ? 1 : 0;
            info->depth = kNoDepth;
        }
        total += n;
    }
    // Entries never reached still hold the null segments AllocateInfos gave them.
    if (err != kNoErr) {
        FreeInfos(working, set.pathCount);
        FreeInfos(source, set.pathCount);
        return err;
    }
    set.working = working;
    set.source = source;
    set.sourceSegmentTotal = total;
    set.resultSegmentTotal = total;
    return kNoErr;
}

// Resets the arrays, bounds, pathCount and sourceSegmentTotal; status and resultSegmentTotal keep
// their values.
void ReleasePaths(PathSet& set) {
    FreeInfos(set.working, set.pathCount);
    FreeInfos(set.source, set.pathCount);
    set.working = set.source = nullptr;
    set.bounds = VtgRect{0, 0, 0, 0};
    set.pathCount = 0;
    set.sourceSegmentTotal = 0;
}

// Writes the segments first and then sets the count, so a shorter result drops the old tail. The
// first failure returns with earlier paths already rewritten.
ErrorCode WriteBackPaths(const ArtList& list, const PathSet& set) {
    if (sPath == nullptr || set.pathCount > list.count || (set.pathCount > 0 && !set.working))
        return kBadParameterErr;
    for (int32_t i = 0; i < set.pathCount; ++i) {
        const PathInfo& info = set.working[i];
        ErrorCode err = sPath->SetPathSegments(list.handles[i], 0, info.count, info.segments);
        if (err == kNoErr)
            err = sPath->SetPathSegmentCount(list.handles[i], info.count);
        if (err != kNoErr)
            return err;
    }
    return kNoErr;
}

// A path directly in the group gets its own entry keyed by its depth. Consecutive paths sharing a
// nested group or compound parent give one entry for that parent, keyed by their largest depth.
// Entries are sorted by ascending key and each is moved inside the group on top, so the largest
// key ends topmost. For example, A direct at 3, B and C in G at 1 and 5, and D direct at 2 give D,
// A, G from bottom to top.
ErrorCode RestorePaintOrder(ArtHandle group, const ArtList& list, const PathSet& set) {
    if (sArt == nullptr || sMemory == nullptr || set.pathCount > list.count)
        return kBadParameterErr;
    if (set.pathCount < 2)
        return kNoErr;
    // Each path adds at most one entry, as a direct path or as the one that opens a run, so the
    // count never exceeds pathCount.
    const size_t slots = 2 * static_cast<size_t>(set.pathCount);
    void* block = nullptr;
    ErrorCode err = sMemory->AllocateBlock(kReorderName, slots * sizeof(ReorderEntry), &block);
    if (err != kNoErr || block == nullptr)
        return err != kNoErr ? err : kMemoryFull;
    auto* entries = static_cast<ReorderEntry*>(block);
    for (size_t i = 0; i < slots; ++i)
        entries[i] = ReorderEntry{nullptr, kNoDepth};
    size_t used = 0;

    LayerHandle groupLayer = nullptr;
    err = sArt->GetArtLayer(group, &groupLayer);
    ArtHandle runParent = nullptr; // the nested container of the pending run
    double runDepth = kNoDepth;
    auto closeRun = [&] {
        if (runParent != nullptr)
            entries[used++] = ReorderEntry{runParent, runDepth};
        runParent = nullptr;
        runDepth = kNoDepth;
    };
    for (int32_t j = 0; err == kNoErr && j < set.pathCount; ++j) {
        ArtHandle path = list.handles[j];
        LayerHandle layer = nullptr;
        ArtHandle parent = nullptr;
        if ((err = sArt->GetArtLayer(path, &layer)) != kNoErr)
            break;
        // Every path must share the group's layer; otherwise kPathOnOtherLayer ends the reorder
        // before anything moves.
        if (layer != groupLayer) {
            err = kPathOnOtherLayer;
            break;
        }
        if ((err = sArt->GetArtParent(path, &parent)) != kNoErr)
            break;
        const double depth = set.working[j].depth;
        if (parent == runParent) {
            runDepth = std::max(runDepth, depth);
            continue;
        }
        closeRun();
        if (parent == group) {
            entries[used++] = ReorderEntry{path, depth};
            continue;
        }
        int32_t kind = 0;
        // A path whose parent is neither the group nor a nested group or compound path adds no
        // entry and is not moved.
        if (parent != nullptr && (err = sArt->GetArtKind(parent, &kind)) == kNoErr &&
            (kind == kVtgArtGroup || kind == kVtgArtCompoundPath)) {
            runParent = parent;
            runDepth = depth;
        }
    }
    if (err == kNoErr)
        closeRun();
    if (err == kNoErr) {
        std::sort(entries, entries + used,
                  [](const ReorderEntry& a, const ReorderEntry& b) { return a.key < b.key; });
        for (size_t i = 0; err == kNoErr && i < used; ++i) {
            ArtHandle parent = nullptr;
            // Art no longer directly inside the group, such as a run parent nested two levels
            // down, is skipped.
            if (entries[i].art == nullptr ||
                (err = sArt->GetArtParent(entries[i].art, &parent)) != kNoErr || parent != group)
                continue;
            err = sArt->MoveArt(entries[i].art, kVtgPlaceInsideOnTop, group);
        }
    }
    // The block is freed whether the walk or the moves failed or not.
    sMemory->FreeBlock(block);
    return err;
}

} // namespace vtg
