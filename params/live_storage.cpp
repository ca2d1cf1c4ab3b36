/*
 * Registers the plugin groups of the current and older live-object kinds, keeps one default
 * parameter block per kind, moves a block to and from an art object's group data as a text record,
 * moves art of an older group to its current group once the user agrees, and turns a live object
 * back into plain art. RegisterLiveObjectKinds fills the shared registry, indexed by kind, and
 * MigrateLegacyLiveObject reads its groups and older handles. StoreParamBlock and LoadParamBlock
 * take the kind from the current preset context, so that context must name the art's kind before
 * either call. Release and Expand both copy children above the art and then delete it.
 */
#include "params/live_storage.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/error_codes.hpp"
#include "core/suite_set.hpp"
#include "live/live_kind.hpp"
#include "params/preset_text.hpp"

namespace vtg {

// Indexed by older slot: the first k3DVariantCount rows are the 3D variants, which all map to
// kKind3DPath, and the rest are the other kinds. Each row gives a group-name prefix, a description
// and the current kind that migration moves to. The last slot has no row.
const OlderKindInfo kOlderKinds[kOlderSlots - 1] = {
    {"VERTiGON4 3D_SmpleRot ", "回転", kKind3DPath},
    {"VERTiGON4 3D_Twist ", "ツイスト", kKind3DPath},
    {"VERTiGON4 3D_Arc ", "扇形", kKind3DPath},
    {"VERTiGON4 3D_Screw ", "スクリュー", kKind3DPath},
    {"VERTiGON4 3D_Twirl ", "スピン", kKind3DPath},
    {"VERTiGON4 3D_WaveHV ", "ウェーブ (水平垂直)", kKind3DPath},
    {"VERTiGON4 3D_WaveZ ", "ウェーブ (前後)", kKind3DPath},
    {"VERTiGON4 3D_WaveR ", "ウェーブ (同心円)", kKind3DPath},
    {"VERTiGON4 3D_Sphere ", "球面", kKind3DPath},
    {"VERTiGON4 3D_Torus ", "輪環面", kKind3DPath},
    {"VERTiGON4 3D_Spiral ", "らせん環面", kKind3DPath},
    {"VERTiGON4 3D_Cylinder ", "円筒／円錐面", kKind3DPath},
    {"VERTiGON4 Explosion ", "VERTiGON4 ライブ エクスプロージョン", kKindExplosion},
    {"VERTiGON4 Emboss ", "VERTiGON4 ライブ エンボス", kKindEmboss},
    {"VERTiGON4 Cutout ", "VERTiGON4 ライブ カットアウト", kKindCutout},
    {"VERTiGON4 Galaxy ", "VERTiGON4 ライブ ギャラクシー", kKindGalaxy},
    {"VERTiGON4 Circle ", "VERTiGON4 ライブ サークル", kKindCircle},
    {"VERTiGON4 Generation ", "VERTiGON4 ライブ ジェネレーション", kKindGeneration},
    {"VERTiGON4 DropShadow ", "VERTiGON4 ライブ シャドウ", kKindShadow},
    {"VERTiGON4 Tiling ", "VERTiGON4 ライブ タイリング", kKindTiling},
    {"VERTiGON4 Trail ", "VERTiGON4 ライブ トレイル", kKindTrail},
    {"VERTiGON4 Neon ", "VERTiGON4 ライブ ネオン", kKindNeon},
    {"VERTiGON4 Frame ", "VERTiGON4 ライブ フレーム", kKindFrame},
    {"VERTiGON4 Border ", "VERTiGON4 ライブ ボーダー", kKindBorder},
    {"VERTiGON4 Reflections ", "VERTiGON4 ライブ リフレクション", kKindReflections},
};

namespace {

// Current group names end in kVersionTag and older ones in kOlderVersionTag, so the two sets of
// names never collide.
constexpr const char* kVersionTag = " ver5 ";
constexpr const char* kOlderVersionTag = " ver4.5 ";
constexpr const char* kObjectNamePrefix = "VERTiGON6: ";
constexpr const char* kOlder3DDescription = "VERTiGON4 ライブ 3D変換";
constexpr int32_t kGroupOptions = 4;
// Attribute bits passed to the art suite's attribute calls.
constexpr int32_t kSelectedMask = 1;
constexpr int32_t kLockedMask = 2;
constexpr ErrorCode kWrongGroupData = FourCC("GRP?");
constexpr ErrorCode kTagNotFound = FourCC("TGNF");
constexpr const char* kMigrateQuestion =
    "選択中のオブジェクトの中に旧VERTiGON4で作成されたLiveオブジェクトがあります。VERTiGON6用に"
    "コンバートしますがよろしいですか。\nコンバート後は旧VERTiGON4での編集はできなくなります。";

// The kinds in registration and allocation order (by their ranks).
std::vector<const LiveKindDescriptor*> KindsInRegistrationOrder() {
    // std::sort is not stable, so kinds with equal ranks come out in an unspecified order.
    std::vector<const LiveKindDescriptor*> kinds(LiveKinds().begin(), LiveKinds().end());
    std::sort(kinds.begin(), kinds.end(), [](const auto* a, const auto* b) {
        return a->registrationRank < b->registrationRank;
    });
    return kinds;
}
// The older kinds after the 3D variants, in registration order (slots).
constexpr int kOlderOrder[] = {23, 16, 14, 13, 12, 22, 15, 17, 21, 24, 18, 19, 20};

// False when the runtime suite is absent or GetVersion fails. Only the major number is compared.
bool HostAtLeast16() {
    int32_t major = 0, minor = 0, revision = 0;
    return sRuntime != nullptr && sRuntime->GetVersion(&major, &minor, &revision) == kNoErr &&
           major >= 16;
}

// Frees the scratch block on every path.
struct ScratchBlock {
    void* data = nullptr;
    // The early returns in LoadParamBlock depend on this destructor to release the scratch block.
    ~ScratchBlock() {
        if (data != nullptr && sMemory != nullptr)
            sMemory->FreeBlock(data);
    }
};

} // namespace

LiveObjectRegistry& CurrentLiveObjects() {
    // Function-local static: built on first use and shared by every caller for the life of the
    // process.
    static LiveObjectRegistry registry;
    return registry;
}

// Empty for an unknown kind. A prefix "P" gives "P ver5 ".
std::string LiveObjectGroupName(int kind) {
    const LiveKindDescriptor* descriptor = LiveKindOf(kind);
    if (descriptor == nullptr)
        return {};
    return std::string(descriptor->groupPrefix) + kVersionTag;
}

// There are two passes. The first adds every group and names its object, and the second allocates
// the blocks. If a naming call fails, the call returns at once, and the groups already added stay
// in the registry.
ErrorCode RegisterLiveObjectKinds(PluginRef plugin) {
    if (sPluginGroup == nullptr || sMemory == nullptr)
        return kSuiteNotFoundErr;
    LiveObjectRegistry& registry = CurrentLiveObjects();
    // The host's platform encoding is UTF-8: the texts go as they are.
    const std::vector<const LiveKindDescriptor*> order = KindsInRegistrationOrder();
    for (const LiveKindDescriptor* info : order) {
        const int16_t kind = info->index;
        // The version tag is added to the description as well as to the group name.
        std::string description = std::string(info->description) + kVersionTag;
        VtgPluginGroupData data{kLiveDataMajor, kLiveDataMinor, description.c_str()};
        PluginGroupHandle group = nullptr;
        sPluginGroup->AddPluginGroup(plugin, LiveObjectGroupName(kind).c_str(), &data,
                                     kGroupOptions, &group);
        registry.groups[kind] = group;
        std::string objectName = std::string(kObjectNamePrefix) + info->menuName;
        if (ErrorCode err = sPluginGroup->SetPluginGroupObjectName(group, objectName.c_str()))
            return err;
    }
    for (const LiveKindDescriptor* info : order) {
        const int16_t kind = info->index;
        // A kind that already has a block keeps it, so a second call neither reallocates nor
        // resets the values.
        if (registry.blocks[kind] != nullptr)
            continue;
        const PresetType& type = *info->type;
        void* block = nullptr;
        if (ErrorCode err = sMemory->AllocateBlock(type.blockName, type.blockSize, &block))
            return err;
        // Type defaults are written first, and the optional panel hook may then adjust them.
        InitParamBlock(type, block);
        if (info->ops().initPanelBlock != nullptr)
            info->ops().initPanelBlock(block);
        registry.blocks[kind] = block;
    }
    return kNoErr;
}

ErrorCode RegisterOlderLiveObjectKinds(PluginRef plugin, const char* suffix,
                                       PluginGroupHandle (&handles)[kOlderSlots]) {
    if (sPluginGroup == nullptr)
        return kSuiteNotFoundErr;
    std::string tag = kOlderVersionTag;
    // The suffix is added only on a host with major version 16 or more and only when one is given.
    if (HostAtLeast16() && suffix != nullptr)
        tag += suffix;
    auto add = [&](int slot, const std::string& description) {
        VtgPluginGroupData data{kLiveDataMajor, kLiveDataMinor, description.c_str()};
        std::string name = std::string(kOlderKinds[slot].groupPrefix) + tag;
        // Clearing the handle first means a slot whose add fails is left null.
        handles[slot] = nullptr;
        return sPluginGroup->AddPluginGroup(plugin, name.c_str(), &data, kGroupOptions,
                                            &handles[slot]);
    };
    // Each 3D variant slot is described by the shared 3D description, a space, and its own row's
    // description.
    for (int slot = 0; slot < k3DVariantCount; ++slot)
        if (ErrorCode err =
                add(slot, std::string(kOlder3DDescription) + " " + kOlderKinds[slot].description))
            return err;
    // The remaining slots are added in kOlderOrder's sequence.
    for (int slot : kOlderOrder)
        if (ErrorCode err = add(slot, kOlderKinds[slot].description))
            return err;
    // The last slot has no kind and is always left null.
    handles[kOlderSlots - 1] = nullptr;
    return kNoErr;
}

void FreeLiveObjectBlocks() {
    for (void*& block : CurrentLiveObjects().blocks) {
        if (block != nullptr && sMemory != nullptr)
            sMemory->FreeBlock(block);
        // The pointer is cleared even when the memory suite is missing, so a later
        // RegisterLiveObjectKinds allocates afresh.
        block = nullptr;
    }
}

ErrorCode StoreParamBlock(ArtHandle art, const void* block) {
    if (sPluginGroup == nullptr)
        return kSuiteNotFoundErr;
    std::string text;
    WriteLiveObjectRecord(text, block, CurrentPresetContext().currentKind);
    // LoadParamBlock accepts at most kLiveDataBlockBytes - 1 bytes, so this limit keeps every
    // stored record loadable.
    if (text.size() >= kLiveDataBlockBytes)
        return kWrongGroupData; // never produced: every record is far smaller
    // The version is written before the count and the data, and LoadParamBlock checks it first.
    if (ErrorCode err = sPluginGroup->SetDataVersion(art, kLiveDataMajor, kLiveDataMinor))
        return err;
    if (ErrorCode err = sPluginGroup->SetDataCount(art, text.size()))
        return err;
    return sPluginGroup->SetData(art, 0, text.size(), text.data());
}

ErrorCode LoadParamBlock(ArtHandle art, void* block) {
    if (sPluginGroup == nullptr || sMemory == nullptr)
        return kSuiteNotFoundErr;
    ScratchBlock scratch;
    // The scratch block is allocated before any check, and ScratchBlock frees it on each return.
    if (ErrorCode err = sMemory->AllocateBlock("blockData", kLiveDataBlockBytes, &scratch.data))
        return err;
    int32_t major = 0, minor = 0;
    if (ErrorCode err = sPluginGroup->GetDataVersion(art, &major, &minor))
        return err;
    // Both major and minor must match exactly. Any other version is refused, not converted.
    if (major != kLiveDataMajor || minor != kLiveDataMinor)
        return kWrongGroupData;
    std::size_t count = 0;
    if (ErrorCode err = sPluginGroup->GetDataCount(art, &count))
        return err;
    // Document data is untrusted: a text that does not fit is refused, not cut.
    if (count > kLiveDataBlockBytes - 1)
        return kWrongGroupData;
    // With a count of exactly kLiveDataBlockBytes - 1, the terminator lands on the last byte of
    // the scratch block.
    char* text = static_cast<char*>(scratch.data);
    if (ErrorCode err = sPluginGroup->GetData(art, 0, count, text))
        return err;
    text[count] = '\0';
    const std::string_view record(text, count);
    // The kind comes from the preset context and not from the art, so the caller must set the
    // context to the art's kind first.
    const int kind = CurrentPresetContext().currentKind;
    // A record that cannot be what its group claims (cut short, another
    // kind's, not numbers) is refused as damaged rather than read as defaults.
    if (!IsSoundLiveObjectRecord(record, kind))
        return kWrongGroupData;
    ReadLiveObjectRecord(record, block, kind);
    return kNoErr;
}

// Returns 0 when the group is null or is not an older group. It returns 1 when the group is older
// but the art stays as it is: the alert is unavailable, the answer is not 1, or the host refused,
// and only the refusal sets *error. It returns 2 when the art was moved and `group` now holds the
// current group.
int MigrateLegacyLiveObject(ArtHandle art, PluginGroupHandle& group, ErrorCode* error) {
    if (error != nullptr)
        *error = kNoErr;
    if (group == nullptr)
        return 0;
    const LiveObjectRegistry& registry = CurrentLiveObjects();
    int slot = -1;
    // The 3D slots are scanned first and the rest second, and the first match wins. Both the Mac
    // and the Windows handles of each slot are compared.
    for (int pass = 0; pass < 2 && slot < 0; ++pass) {
        int first = pass == 0 ? 0 : k3DVariantCount;
        int last = pass == 0 ? k3DVariantCount : kOlderSlots - 1;
        for (int i = first; i < last && slot < 0; ++i)
            if (group == registry.olderMac[i] || group == registry.olderWin[i])
                slot = i;
    }
    if (slot < 0)
        return 0;
    int32_t answer = 0;
    if (sUser == nullptr || sUser->YesNoAlert(kMigrateQuestion, &answer) != kNoErr || answer != 1)
        return 1;
    // All twelve 3D variant slots lead to the single 3D Path group.
    PluginGroupHandle current = registry.groups[kOlderKinds[slot].kind];
    ErrorCode err =
        sPluginGroup != nullptr ? sPluginGroup->SetArtPluginGroup(art, current) : kSuiteNotFoundErr;
    if (err != kNoErr) {
        // The user said yes: the host's refusal is passed on, not swallowed.
        if (error != nullptr)
            *error = err;
        return 1;
    }
    group = current;
    return 2;
}

namespace {

// Copies the children of `container`, from `first` on, above `art` in
// their stacking order, then deletes `art`. The copies of a selected object
// are selected in its place, so that a walk over the selection that follows
// (Apply after its Release) finds them.
ErrorCode CopyAboveAndDelete(ArtHandle art, ArtHandle first, bool selected) {
    // The first copy goes above `art`, and each later copy goes below the one before it. Children
    // A, B, C become A', B', C' stacked directly above `art` in the same order.
    ArtHandle previous = nullptr;
    for (ArtHandle child = first; child != nullptr;) {
        ArtHandle copy = nullptr;
        ErrorCode err = previous == nullptr
                            ? sArt->DuplicateArt(child, kVtgPlaceAbove, art, &copy)
                            : sArt->DuplicateArt(child, kVtgPlaceBelow, previous, &copy);
        // Copies already made stay in the document.
        if (err != kNoErr)
            return err; // the live object stays
        previous = copy;
        if (selected)
            if (ErrorCode e = sArt->SetArtAttributes(copy, kSelectedMask, 1))
                return e;
        if (ErrorCode e = sArt->GetArtNextSibling(child, &child))
            return e;
    }
    // When `first` is null, nothing is copied and `art` is simply deleted.
    return sArt->DeleteArt(art);
}

// Whether `art` is selected, read before unlocking deselects it.
bool IsSelected(ArtHandle art) {
    // A failed read counts as not selected.
    int32_t attributes = 0;
    return sArt->GetArtAttributes(art, kSelectedMask, &attributes) == kNoErr && attributes != 0;
}

// Setting and then clearing the lock bit leaves the art unlocked whatever its state was.
ErrorCode Unlock(ArtHandle art) {
    if (ErrorCode err = sArt->SetArtAttributes(art, kLockedMask, 1))
        return err;
    return sArt->SetArtAttributes(art, kLockedMask, 0);
}

} // namespace

// Copies the children of the edit art. When `skipWorkGroup` is set, a first child whose work-group
// tag equals kWorkGroupTagValue is skipped.
ErrorCode ReleaseLiveObject(ArtHandle art, bool skipWorkGroup) {
    if (sArt == nullptr || sPluginGroup == nullptr || sDictionary == nullptr)
        return kSuiteNotFoundErr;
    // The selection must be read before Unlock, which would deselect the art.
    const bool selected = IsSelected(art);
    if (ErrorCode err = Unlock(art))
        return err;
    ArtHandle edit = nullptr, child = nullptr;
    if (ErrorCode err = sPluginGroup->GetEditArt(art, &edit))
        return err;
    if (edit != nullptr)
        if (ErrorCode err = sArt->GetArtFirstChild(edit, &child))
            return err;
    if (skipWorkGroup && child != nullptr) {
        // Zero-filled, so a tag that is not found leaves an empty string to compare.
        char value[64] = {};
        ErrorCode err = sDictionary->GetArtTag(child, kWorkGroupTagName, value, sizeof value);
        if (err == kNoErr && std::strcmp(value, kWorkGroupTagValue) == 0) {
            if (ErrorCode e = sArt->GetArtNextSibling(child, &child))
                return e;
        } else if (err != kNoErr && err != kTagNotFound && err != kBufferTooSmallErr) {
            return err;
        }
    }
    return CopyAboveAndDelete(art, child, selected);
}

// Works the same way as ReleaseLiveObject, but copies the children of the result art, with no
// work-group skip.
ErrorCode ExpandLiveObject(ArtHandle art) {
    if (sArt == nullptr || sPluginGroup == nullptr)
        return kSuiteNotFoundErr;
    const bool selected = IsSelected(art);
    if (ErrorCode err = Unlock(art))
        return err;
    ArtHandle result = nullptr, child = nullptr;
    if (ErrorCode err = sPluginGroup->GetResultArt(art, &result))
        return err;
    if (result != nullptr)
        if (ErrorCode err = sArt->GetArtFirstChild(result, &child))
            return err;
    return CopyAboveAndDelete(art, child, selected);
}

} // namespace vtg
