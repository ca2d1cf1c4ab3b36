// The live-object panel's controller and view bases.
#include "live/pg_ctrlr.hpp"

#include <climits>
#include <string>
#include <vector>

#include "core/about_box.hpp"
#include "core/error_alert.hpp"
#include "core/error_codes.hpp"
#include "core/menus.hpp"
#include "core/suite_set.hpp"
#include "core/vertigon_plugin.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_panel_suite.h"
#include "host/api/vtg_plugin_group_suite.h"
#include "params/live_storage.hpp"
#include "params/preset_library.hpp"
#include "platform/system.hpp"
#include "platform/window.hpp"
#include "ui/keyboard_hook.hpp"
#include "ui/text_helpers.hpp"

namespace vtg {

namespace {

// Flyout items from this number on are presets: item N loads preset N - 7, so item 9 loads preset
// 2. Items below it are the fixed entries handled by number in OnFlyoutItem.
constexpr int32_t kFirstPresetItem = 7;

// The host calls these outside any message: nothing may be thrown back
// into it, so a failure is reported here.
void FlyoutChosen(PanelHandle, int32_t item, void* data) {
    // `data` is the controller registered in Create. The destructor unregisters it before the
    // controller goes away. The ErrorCode that OnFlyoutItem returns is dropped here.
    try {
        static_cast<PGCtrlr*>(data)->OnFlyoutItem(item);
    } catch (...) {
        DefaultReportError(CurrentExceptionCode());
    }
}

// Same contract as FlyoutChosen, with the pointer registered through SetPanelResizeProc in Create.
void Resized(PanelHandle, double width, double height, void* data) {
    try {
        static_cast<PGCtrlr*>(data)->OnPanelResize(width, height);
    } catch (...) {
        DefaultReportError(CurrentExceptionCode());
    }
}

// Null when the global plugin is not a VERTiGON4Plugin, so every caller checks the result before
// use.
VERTiGON4Plugin* MainPlugin() {
    return dynamic_cast<VERTiGON4Plugin*>(GlobalPlugin());
}

} // namespace

// A kind without a descriptor gives -1.
int LiveObjectHelpRow(LiveObjectKind kind) {
    const LiveKindDescriptor* descriptor = LiveKindOf(kind);
    return descriptor != nullptr ? descriptor->helpRow : -1;
}

// `*error` is cleared first. A missing suite therefore returns kNoKind while still reporting
// success.
LiveObjectKind SelectedLiveObjectKind(ErrorCode* error) {
    if (error != nullptr)
        *error = kNoErr;
    if (sDocument == nullptr || sArt == nullptr || sMemory == nullptr || sPluginGroup == nullptr)
        return kNoKind;
    ArtHandle* list = nullptr;
    int32_t count = 0;
    // A call that fails or that hands back no list returns kNoKind with the call's code, which may
    // be kNoErr when only the list is null.
    if (ErrorCode err = sDocument->GetSelectedArt(&list, &count);
        err != kNoErr || list == nullptr) {
        if (error != nullptr)
            *error = err;
        return kNoKind;
    }
    LiveObjectKind found = kNoKind;
    // Entry 0 is the selection's container, not selected art.
    for (int32_t i = 1; i < count; ++i) {
        int32_t artKind = 0;
        PluginGroupHandle group = nullptr;
        // Art that is not plug-in art, or whose plugin group cannot be read, is skipped rather
        // than ending the scan.
        if (sArt->GetArtKind(list[i], &artKind) != kNoErr || artKind != kVtgArtPlugin ||
            sPluginGroup->GetArtPluginGroup(list[i], &group) != kNoErr)
            continue;
        if (LiveObjectKind kind = KindOfGroup(group); kind != kNoKind)
            found = kind;
    }
    // The list is freed only after the scan, since the loop reads its entries.
    sMemory->FreeBlock(list);
    return found;
}

int PGViewController::HelpRow() const {
    return LiveObjectHelpRow(ctrlr_.kind());
}

// Returns at once without a VERTiGON4Plugin, since both branches need it.
void PGViewController::OnHelpButton() {
    VERTiGON4Plugin* plugin = MainPlugin();
    if (plugin == nullptr)
        return;
    if (platform::IsKeyDown(platform::Modifier::Alt)) {
        const LiveObjectKind kind = SelectedLiveObjectKind();
        if (kind != kNoKind)
            plugin->ShowLiveObjectPanel(kind, false);
        return;
    }
    // The row is stored on the plugin before the help panel is shown. An unknown kind stores -1.
    plugin->helpRow = static_cast<int16_t>(HelpRow());
    plugin->ShowHelpPanel(false);
}

// Only the live-update check box is shown here, and `reason` is ignored. Callers pass 9 on
// opening, 8 after a selection change, 4 after ApplyPreset and 2 after a flyout preset.
void PGViewController::Refresh(int) {
    platform::SetChecked(platform::GetItem(dialog_, kLiveUpdate), ctrlr_.liveUpdate);
}

void PGViewController::EnableButtons(bool expand, bool release, bool apply) {
    platform::Enable(platform::GetItem(dialog_, kExpand), expand);
    platform::Enable(platform::GetItem(dialog_, kRelease), release);
    platform::Enable(platform::GetItem(dialog_, kApply), apply);
}

// The dialog grows by both deltas, but the common controls move only vertically by `dh`. A panel
// 20 units taller moves all five down 20, and a wider panel leaves them in place.
void PGViewController::ResizeBy(int dw, int dh) {
    platform::Rect r = platform::GetRect(dialog_);
    r.right += dw;
    r.bottom += dh;
    platform::SetRect(dialog_, r);
    for (int id : {kLiveUpdate, kExpand, kRelease, kApply, kHelpButton})
        MoveControlBy(platform::GetItem(dialog_, id), dh);
}

bool PGViewController::OnViewMessage(std::uint32_t code, platform::Param wparam,
                                     platform::Param lparam, platform::Param& result) {
    // Every horizontal scroll's code is remembered, even when a later handler consumes the
    // message. UpdateSelectedLiveObjects passes it on.
    if (code == platform::kMsgHScroll)
        lastScrollCode = platform::LowWord(wparam);
    // A zero `lparam` is checked before the cast to a notify record. The kind sees spin deltas
    // before the base class.
    if (code == platform::kMsgNotify && lparam != 0) {
        const auto* n = reinterpret_cast<const platform::NotifyRecord*>(lparam);
        if (n->code == platform::kNotifySpinDelta && OnKindSpin(n->id, n->delta))
            return true;
    }
    // Only commands reach the button switch. Everything else goes to the base view.
    if (code != platform::kMsgCommand)
        return VERTiGON4ViewController::OnViewMessage(code, wparam, lparam, result);
    const int id = platform::LowWord(wparam), notify = platform::HighWord(wparam);
    ErrorCode err = kNoErr;
    switch (id) {
    case kLiveUpdate:
        ctrlr_.liveUpdate = platform::IsChecked(platform::GetItem(dialog_, kLiveUpdate));
        // Turning live update on updates the selection at once. Turning it off changes nothing in
        // the document.
        if (ctrlr_.liveUpdate)
            err = ctrlr_.UpdateSelectedLiveObjects();
        break;
    case kApply:
        err = ctrlr_.MakeLiveObjects();
        break;
    case kRelease:
        err = ctrlr_.ReleaseLiveObjects();
        break;
    case kExpand:
        err = ctrlr_.ExpandLiveObjects();
        break;
    case kHelpButton:
        result = 0;
        // Returns immediately without touching members, since the Alt branch can destroy this
        // view.
        OnHelpButton(); // may have destroyed this view
        return true;
    default:
        // Ids that are not common buttons go to the kind first and to the base view only when it
        // declines them.
        if (!OnKindCommand(id, notify))
            return VERTiGON4ViewController::OnViewMessage(code, wparam, lparam, result);
        return true;
    }
    // After a successful button action the panel rereads the selection, so the buttons' enabling
    // follows the new state. A failed action skips this sync.
    if (err == kNoErr && id != kLiveUpdate)
        err = ctrlr_.SyncPanelWithSelection(false);
    // A button's failure reaches no host message: its alert is the report.
    if (err != kNoErr) {
        try {
            ShowErrorAlert(err);
        } catch (...) {
            // The alert itself failed; there is nothing left to report with.
        }
    }
    // Every command that reaches this point counts as handled, whether it succeeded or failed.
    return true;
}

// Without globals, or with a unit outside kRulerInches..kRulerQ, points are used.
int32_t LinkedPGViewController::DocumentRuler() {
    const int32_t ruler = gGlobals != nullptr ? gGlobals->rulerUnits : kRulerPoints;
    return ruler >= kRulerInches && ruler <= kRulerQ ? ruler : kRulerPoints;
}

void LinkedPGViewController::AddLink(LinkedValue::Kind kind, int edit, int spin, int slider,
                                     double low, double high, double scale, double* target) {
    // Each link is stamped with the ruler captured by the last Relink.
    LinkedValue v = Link(kind, edit, spin, slider, low, high, scale, target);
    v.ruler = linkedRuler_;
    linker_.Add(v);
    if (spin != 0) {
        // Spins carry no limit of their own: the edit's clamping is the only one.
        platform::WindowId item = platform::GetItem(dialog_, spin);
        platform::SetRange(item, INT_MIN, INT_MAX);
        platform::SetAcceleration(item, {{0, 1}});
    }
}

// The ruler is captured before AddLinks so every new link gets it. Replacing linker_ drops the old
// links before the kind adds them again. The change callback is set after the links exist.
void LinkedPGViewController::Relink() {
    linkedRuler_ = DocumentRuler();
    linker_ = ValueLinker(dialog_);
    AddLinks();
    linker_.SetOnChange(&OnLinkedChange, this);
}

void LinkedPGViewController::OnLinkedChange(void* self) {
    // `self` is the view pointer registered in Relink.
    auto* view = static_cast<LinkedPGViewController*>(self);
    view->OnLinkedValue();
    view->ctrlr_.ValueChanged();
}

void LinkedPGViewController::OnInitView() {
    // The scroll code starts as kScrollEnd before any link exists.
    lastScrollCode = platform::kScrollEnd;
    Relink();
}

void LinkedPGViewController::Refresh(int reason) {
    PGViewController::Refresh(reason);
    // A ruler changed while the panel was idle is picked up here before the values are shown
    // again.
    if (linkedRuler_ != DocumentRuler())
        Relink();
    linker_.ShowAll();
}

bool LinkedPGViewController::OnViewMessage(std::uint32_t code, platform::Param wparam,
                                           platform::Param lparam, platform::Param& result) {
    if (code == platform::kMsgCommand || code == platform::kMsgNotify ||
        code == platform::kMsgHScroll) {
        // A ruler change reaches the links before the next typed length.
        if (linkedRuler_ != DocumentRuler()) {
            Relink();
            linker_.ShowAll();
        }
        // Messages the linker consumes get result 0 and never reach PGViewController, so the
        // kind's command and spin hooks do not see them.
        if (linker_.Handle(code, wparam, lparam)) {
            result = 0;
            return true;
        }
    }
    return PGViewController::OnViewMessage(code, wparam, lparam, result);
}

PGCtrlr::PGCtrlr(LiveObjectKind kind, PanelHandle panel, FlyoutHandle flyout)
    : VERTiGON4PanelCtrlr(panel, flyout), kind_(kind) {}

PGCtrlr::~PGCtrlr() {
    // The host callbacks are removed first, so neither FlyoutChosen nor Resized can run with a
    // pointer to this destroyed controller.
    if (panel_ != nullptr) {
        sPanel->SetPanelFlyoutProc(panel_, nullptr, nullptr);
        sPanel->SetPanelResizeProc(panel_, nullptr, nullptr);
    }
    // The keyboard hook is released only if Create took it.
    if (hookTaken_)
        ReleaseKeyboardHook();
    if (view_ != nullptr)
        view_->Destroy();
    view_.reset();
    // The record is saved only while globals exist, with -1 as the second argument.
    if (gGlobals != nullptr && record() != nullptr)
        SaveLastSetting(record(), -1);
}

ErrorCode PGCtrlr::Create() {
    // A missing record fails before anything is created or registered.
    if (record() == nullptr)
        return kBadParameterErr;
    // Settings are loaded before the view is made, so the view's first refresh shows them.
    LoadLastSettingOrDefaults(record());
    view_ = MakeView();
    uint32_t window = 0;
    sPanel->GetPanelWindow(panel_, &window);
    // A view that fails to create is dropped and no host callback is registered. The destructor
    // then has nothing of it to release.
    if (view_->Create(DialogId(), window) == 0) {
        view_.reset();
        return kMissingFiles;
    }
    const platform::Rect r = platform::GetRect(view_->window());
    const std::string title = std::string("VERTiGON6: ") + LiveKindOf(kind_)->menuName;
    sPanel->SetPanelTitle(panel_, title.c_str());
    // The limits come from the view's own size. A 200 x 150 view allows up to 400 x 300.
    sPanel->SetPanelSizeLimits(panel_, r.width(), r.height(), r.width(), r.height(), 2 * r.width(),
                               2 * r.height());
    // The minimum and the last-seen size both start at the view's size, so the first resize is
    // measured from it.
    minWidth_ = viewWidth_ = r.width();
    minHeight_ = viewHeight_ = r.height();
    // The resize callback is registered before SetPanelSize. A resize call answering that request
    // sees the same size and moves nothing.
    sPanel->SetPanelResizeProc(panel_, &Resized, this);
    sPanel->SetPanelSize(panel_, r.width(), r.height());
    sPanel->SetPanelFlyoutProc(panel_, &FlyoutChosen, this);
    RebuildPresetMenu();
    ShowPanel(true);
    TakeKeyboardHook();
    // Recorded so the destructor releases the hook only when it was taken.
    hookTaken_ = true;
    // 9 is the same reason SyncPanelWithSelection passes when opening.
    view_->Refresh(9);
    return kNoErr;
}

ErrorCode PGCtrlr::ApplyPreset(int32_t index) {
    // A hidden panel makes this a successful no-op.
    if (!PanelShown())
        return kNoErr;
    ErrorCode err = LoadPresetRecordWithAlert(record(), index);
    if (err != kNoErr)
        return err; // reported; the panel keeps its values
    if (view_ != nullptr)
        view_->Refresh(4);
    // With live update the selection is made live, not just updated, as with Apply.
    if (liveUpdate)
        err = MakeLiveObjects();
    // The document is redrawn even when MakeLiveObjects failed, and that failure is returned.
    if (sDocument != nullptr)
        sDocument->Redraw();
    return err;
}

ErrorCode PGCtrlr::SyncPanelWithSelection(bool opening) {
    // ScanSelection fills `flags`, which decide both the refresh and the buttons.
    ErrorCode err = ScanSelection(kind_, record(), flags);
    if (view_ == nullptr)
        return err;
    // Without a live object in the selection, the panel keeps its current values unless it is
    // opening.
    if (opening || flags.liveObject)
        view_->Refresh(opening ? 9 : 8);
    // Buttons are set even when the scan returned an error.
    view_->EnableButtons(flags.liveObject, flags.liveObject, flags.source);
    return err;
}

ErrorCode PGCtrlr::ValueChanged() {
    return liveUpdate ? UpdateSelectedLiveObjects() : kNoErr;
}

void PGCtrlr::RebuildPresetMenu() {
    if (flyout_ == nullptr)
        return;
    std::vector<std::string> names;
    // When the names cannot be listed, the preset items are still removed and none are added back.
    if (ListPresetNames(record(), names) != kNoErr)
        names.clear();
    RebuildPresetMenu(names);
}

void PGCtrlr::RebuildPresetMenu(const std::vector<std::string>& names) {
    if (flyout_ == nullptr)
        return;
    int32_t count = 0;
    sPanel->CountFlyoutItems(flyout_, &count);
    // Items are removed from the last one down to 7, so removing one never renumbers an item still
    // to be removed.
    for (int32_t item = count; item >= kFirstPresetItem; --item)
        sPanel->RemoveFlyoutItem(flyout_, item);
    // Closing a controller disabled them; the About item stays as it is.
    for (int32_t item = 1; item < kFirstPresetItem && item <= count; ++item)
        if (item != 6)
            sPanel->EnableFlyoutItem(flyout_, item, 1);
    // The names are appended in order, so names[0] becomes item 7 when items 1–6 exist.
    for (const std::string& name : names)
        sPanel->AppendFlyoutItem(flyout_, name.c_str(), 0);
}

ErrorCode PGCtrlr::OnFlyoutItem(int32_t item) {
    // Item 1 loads preset -2, the built-in values. Item 8 loads preset 1. Items 2, 4 and 5 do
    // nothing.
    int preset = 0;
    if (item == 1)
        preset = -2;
    else if (item >= kFirstPresetItem)
        preset = item - kFirstPresetItem;
    else if (item == 6) {
        ShowAboutBox();
        return kNoErr;
    } else if (item == 3) {
        if (VERTiGON4Plugin* plugin = MainPlugin(); plugin && plugin->presetList())
            plugin->presetList()->OpenPresetDialog(this);
        return kNoErr;
    } else
        return kNoErr; // separators
    {
        // The owner scope may hold a null preset list. It ends before the refresh.
        PresetOwnerScope owner(MainPlugin() ? MainPlugin()->presetList() : nullptr, this);
        if (ErrorCode err = LoadPresetRecordWithAlert(record(), preset))
            return err; // the record stays as it was
    }
    if (view_ != nullptr)
        view_->Refresh(2);
    // Unlike ApplyPreset, a flyout preset only updates the selected live objects and does not make
    // new ones.
    return liveUpdate ? UpdateSelectedLiveObjects() : kNoErr;
}

void PGCtrlr::OnPanelResize(double width, double height) {
    // Sizes below the minimum are ignored and not recorded. The next accepted size is measured
    // from the last accepted one.
    if (view_ == nullptr || width < minWidth_ || height < minHeight_)
        return;
    // Deltas are truncated toward zero. A 200-wide view resized to 260.7 moves by 60, and 260.7 is
    // stored.
    view_->ResizeBy(static_cast<int>(width - viewWidth_), static_cast<int>(height - viewHeight_));
    viewWidth_ = width;
    viewHeight_ = height;
}

std::unique_ptr<PGCtrlr> CreateLiveObjectController(LiveObjectKind kind, PanelHandle panel,
                                                    FlyoutHandle flyout) {
    const LiveKindDescriptor* descriptor = LiveKindOf(kind);
    // An unknown kind gives null without calling any factory.
    return descriptor != nullptr ? descriptor->makeController(panel, flyout) : nullptr;
}

} // namespace vtg
