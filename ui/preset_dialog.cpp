/*
 * Shows a modal dialog for one owner's presets, and a nested picker for importing.
 * PresetList::OpenPresetDialog sets the owner and runs PresetDialog::Run. Run disables the host
 * window and the owner's panel, registers the dialog in list_.dialog_ so RefreshPresetList can
 * reload its names, and runs the modal loop. Each list or button command runs through RunCommand
 * with the dialog disabled, and both the flyout menu and the dialog are reloaded after success.
 * DialogScope detaches handlers and destroys the windows on every exit path, and DisabledWindow
 * restores the enabled state afterwards.
 */
#include "ui/preset_dialog.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

#include "core/error_alert.hpp"
#include "core/error_codes.hpp"
#include "core/suite_set.hpp"
#include "params/preset_library.hpp"
#include "platform/system.hpp"
#include "platform/window.hpp"
#include "ui/bitmap_button.hpp"
#include "ui/drag_list_box.hpp"
#include "ui/text_helpers.hpp"

namespace vtg {

namespace {

constexpr int kClose = 1708;
constexpr int kExport = 1709;
constexpr int kImport = 1710;
constexpr int kAdd = 1711;
constexpr int kDelete = 1712;
constexpr int kDragRows = 1713;
constexpr int kHint = 1716;
// kDragList and kMultiList sit in the same place and only one of them is shown; the kDragRows
// check box chooses which one.
constexpr int kDragList = 1714;
constexpr int kMultiList = 1715;

// OK and Cancel in the import picker use the standard ids 1 and 2, which the handler checks
// directly.
constexpr int kImportList = 1059;

constexpr const char* kTitleSuffix = " プリセット";
constexpr const char* kUnownedTitle = "VERTiGON5 Presets";
// Fixed buffer size for the panel title; a longer title is cut to whatever GetPanelTitle puts in
// it.
constexpr std::size_t kTitleBytes = 512;

// Each entry pairs a dialog button with its image, optional disabled image and tooltip; Init
// attaches buttons_[i] by the same index i.
struct ImageButton {
    int id;
    int32_t image;
    int32_t disabledImage; // -1: none
    const char* tooltip;
};
constexpr ImageButton kImageButtons[] = {
    {kExport, 648, 845, "選択プリセットをエクスポート"},
    {kImport, 649, -1, "外部プリセットからインポート"},
    {kAdd, 650, -1, "新規プリセットを追加"},
    {kDelete, 651, 846, "選択プリセットを削除"},
};

// The panel's window, or 0.
platform::WindowId PanelWindow(PanelHandle panel) {
    // An error, a null panel or a missing panel suite all give 0, which DisabledWindow treats as
    // "no window".
    uint32_t window = 0;
    if (panel == nullptr || sPanel == nullptr || sPanel->GetPanelWindow(panel, &window) != kNoErr)
        return 0;
    return window;
}

std::string PanelTitle(PanelHandle panel) {
    if (panel == nullptr || sPanel == nullptr)
        return "";
    // The buffer is zero-filled when allocated, so it holds a terminated empty string before
    // GetPanelTitle writes to it.
    std::unique_ptr<char[]> buffer(new char[kTitleBytes]());
    if (sPanel->GetPanelTitle(panel, buffer.get(), kTitleBytes) != kNoErr)
        return "";
    return buffer.get();
}

// Disables a window for a scope and gives it back its state afterwards.
class DisabledWindow {
public:
    explicit DisabledWindow(platform::WindowId window)
        : window_(window), was_(window != 0 && platform::IsEnabled(window)) {
        if (was_)
            platform::Enable(window_, false);
    }
    ~DisabledWindow() {
        // The window may have been destroyed while the guard was alive, so it is only re-enabled
        // if it still exists.
        if (was_ && platform::IsWindow(window_))
            platform::Enable(window_, true);
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    platform::WindowId window_;
    bool was_;
};

// Detaches a dialog's handler and destroys the dialog when the scope ends,
// on every path: an exception thrown through the modal loop (memory running
// out) must not leave a window calling a handler that is gone.
class DialogScope {
public:
    DialogScope(platform::WindowId dialog, platform::WindowHandler* handler,
                std::function<void()> before = {})
        : dialog_(dialog), handler_(handler), before_(std::move(before)) {}
    ~DialogScope() {
        // The before callback runs while the dialog still exists, so the caller can unhook
        // controls and pointers before the window is destroyed.
        if (before_)
            before_();
        platform::DetachHandler(dialog_, handler_);
        platform::DestroyWindow(dialog_);
    }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

private:
    platform::WindowId dialog_;
    platform::WindowHandler* handler_;
    std::function<void()> before_;
};

// Lists the import file's preset names for multiple selection and writes the chosen indices into
// the caller's vector. It keeps references, so names and picked must outlive the dialog.
class ImportDialog : public platform::WindowHandler {
public:
    ImportDialog(const std::vector<std::string>& names, std::vector<int>& picked)
        : names_(names), picked_(picked) {}

    bool OnMessage(platform::WindowId window, std::uint32_t code, platform::Param wparam,
                   platform::Param, platform::Param& result) override {
        if (code == platform::kMsgInitDialog) {
            dialog_ = window;
            platform::SetProcessLocale("jpn");
            platform::WindowId list = platform::GetItem(dialog_, kImportList);
            platform::ClearItems(list);
            for (const std::string& name : names_)
                platform::AddItem(list, name);
            // Nothing is selected at first and OK stays disabled, so the picker cannot be
            // confirmed with an empty choice.
            platform::SetSelection(list, -1);
            platform::Enable(platform::GetItem(dialog_, 1), false);
            result = 1;
            return true;
        }
        if (code != platform::kMsgCommand || window != dialog_)
            return false;
        const int id = platform::LowWord(wparam);
        platform::WindowId list = platform::GetItem(dialog_, kImportList);
        // OK is enabled only while at least one name is selected.
        if (id == kImportList && platform::HighWord(wparam) == platform::kNotifySelChange)
            platform::Enable(platform::GetItem(dialog_, 1),
                             !platform::GetSelectedIndices(list).empty());
        else if (id == 1) {
            // Only OK fills picked; Cancel leaves it as RunImportDialog cleared it.
            picked_ = platform::GetSelectedIndices(list); // ascending
            platform::EndDialog(dialog_, 1);
        } else if (id == 2)
            platform::EndDialog(dialog_, 2);
        result = 0;
        return true;
    }

private:
    const std::vector<std::string>& names_;
    std::vector<int>& picked_;
    platform::WindowId dialog_ = 0;
};

} // namespace

ErrorCode RunImportDialog(const std::vector<std::string>& names, std::vector<int>& picked) {
    // picked is cleared first, so it is empty on every path that does not end with OK.
    picked.clear();
    ImportDialog handler(names, picked);
    platform::WindowId dialog = platform::CreateDialogFromTemplate(
        PresetList::kImportTemplateId, platform::HostMainWindow(), &handler);
    // A dialog that cannot be made from its template is reported as kMissingFiles.
    if (dialog == 0)
        return kMissingFiles;
    int result = 0;
    {
        DialogScope scope(dialog, &handler);
        result = platform::RunModal(dialog);
    }
    // Escape, Cancel or any other end counts as the user cancelling, and any partial choice is
    // dropped.
    if (result != 1) {
        picked.clear();
        return kUserCancelled;
    }
    return kNoErr;
}

class PresetDialog : public platform::WindowHandler {
public:
    PresetDialog(PresetList& list, PresetOwner& owner) : list_(list), owner_(owner) {}

    int Run() {
        // Both guards are declared before the dialog scope, so they re-enable the host and the
        // panel only after the dialog is destroyed.
        DisabledWindow host(platform::HostMainWindow());
        DisabledWindow panel(PanelWindow(owner_.PresetPanel()));
        dialog_ = platform::CreateDialogFromTemplate(PresetList::kTemplateId,
                                                     platform::HostMainWindow(), this);
        if (dialog_ == 0)
            return -1;
        int result = 0;
        {
            // Clearing list_.dialog_ first stops RefreshPresetList from loading names into a
            // dialog that is being destroyed; the subclassed buttons and drag list are detached
            // before their windows are.
            DialogScope scope(dialog_, this, [this] {
                list_.dialog_ = nullptr;
                for (QLWBitmapButton& b : buttons_)
                    b.Detach();
                dragList_.Detach();
            });
            list_.dialog_ = this;
            // Loads only the dialog's list; the flyout menu is left alone when the dialog opens.
            list_.RefreshPresetList(false, true);
            result = platform::RunModal(dialog_);
        }
        dialog_ = 0;
        // Close and Escape both end with kClose and give 0; a failed modal run gives -1.
        return result == kClose ? 0 : -1;
    }

    // The visible list shows `names` with nothing selected.
    void LoadNames(const std::vector<std::string>& names) {
        platform::WindowId list = VisibleList();
        platform::ClearItems(list);
        for (const std::string& name : names)
            platform::AddItem(list, name);
        platform::SetSelection(list, -1);
        // With the selection cleared there is nothing to export or delete, so both buttons are
        // disabled until a selection change enables them.
        platform::Enable(Item(kExport), false);
        platform::Enable(Item(kDelete), false);
    }

    bool OnMessage(platform::WindowId window, std::uint32_t code, platform::Param wparam,
                   platform::Param lparam, platform::Param& result) override {
        // Before kMsgInitDialog dialog_ is 0, so the first message is accepted from any window;
        // after that only the dialog's own messages are handled.
        if (window != dialog_ && dialog_ != 0)
            return false;
        switch (code) {
        case platform::kMsgInitDialog:
            dialog_ = window;
            Init();
            result = 1;
            return true;
        case platform::kMsgSize:
            OnSize(static_cast<int>(wparam), static_cast<int>(lparam));
            // Returns false so default sizing still runs after the controls are moved.
            return false;
        case platform::kMsgCommand:
            OnCommand(platform::LowWord(wparam), platform::HighWord(wparam));
            result = 0;
            return true;
        case platform::kMsgDragListMoved:
            if (lparam != 0) {
                // lparam points to two int32 values, the moved row's old index and its new index.
                const auto* pair = reinterpret_cast<const int32_t*>(lparam);
                OnMoved(pair[0], pair[1]);
            }
            result = 0;
            return true;
        default:
            return false;
        }
    }

private:
    platform::WindowId Item(int id) const { return platform::GetItem(dialog_, id); }
    bool Dragging() const { return platform::IsChecked(Item(kDragRows)); }
    platform::WindowId VisibleList() const { return Item(Dragging() ? kDragList : kMultiList); }

    // The selected presets: the drag list's one item, or every selected
    // item of the multiple list.
    std::vector<int> Selected() const {
        if (!Dragging()) {
            return platform::GetSelectedIndices(Item(kMultiList));
        }
        const int s = platform::GetSelection(Item(kDragList));
        // The drag list holds one selection at most, so it gives zero or one index.
        return s >= 0 ? std::vector<int>{s} : std::vector<int>{};
    }

    void Init() {
        platform::SetProcessLocale("jpn");
        const platform::Rect client = platform::GetClientRect(dialog_);
        // The size at creation becomes the minimum that OnSize enforces.
        minWidth_ = width_ = client.width();
        minHeight_ = height_ = client.height();
        for (std::size_t i = 0; i < std::size(kImageButtons); ++i) {
            const ImageButton& b = kImageButtons[i];
            // A button that cannot be attached keeps its plain look and the loop goes on to the
            // next one.
            if (!buttons_[i].AttachToItem(dialog_, b.id))
                continue;
            buttons_[i].SetBitmap(b.image);
            buttons_[i].SetDisabledBitmap(b.disabledImage);
            platform::SetImage(Item(b.id), b.image);
            platform::SetTooltip(Item(b.id), b.tooltip);
        }
        dragList_.AttachToItem(dialog_, kDragList);
        // The dialog always opens in multiple-selection mode with dragging turned off.
        platform::SetChecked(Item(kDragRows), false);
        platform::Show(Item(kDragList), false);
        platform::Show(Item(kMultiList), true);
        const std::string title = PanelTitle(owner_.PresetPanel());
        // Without a panel title, the fixed title is shown with no suffix.
        platform::SetText(dialog_, title.empty() ? kUnownedTitle : title + kTitleSuffix);
    }

    // Runs one command with the dialog disabled; after success the flyout
    // and the dialog show the file's names again.
    void RunCommand(const std::function<ErrorCode()>& command) {
        ErrorCode err = kNoErr;
        {
            // Disabling the dialog for the command's duration stops further clicks while the
            // command shows prompts or alerts of its own.
            DisabledWindow self(dialog_);
            err = command();
        }
        // The command may have closed the dialog, so the lists are reloaded only if its window
        // still exists.
        if (err == kNoErr && platform::IsWindow(dialog_))
            list_.RefreshPresetList(true, true);
    }

    void OnCommand(int id, int notify) {
        // The record is fetched once per command and captured by reference in the lambdas below,
        // which run before this function returns.
        void* record = owner_.PresetRecord();
        switch (id) {
        case kMultiList:
        case kDragList:
            if (notify == platform::kNotifyDoubleClick) {
                const int index = platform::GetSelection(VisibleList());
                if (index >= 0)
                    RunCommand([&] { return owner_.ApplyPreset(index); });
            } else if (notify == platform::kNotifySelChange) {
                const std::vector<int> selected = Selected();
                platform::Enable(Item(kExport), !selected.empty());
                platform::Enable(Item(kDelete), !selected.empty());
                const int index = platform::GetSelection(VisibleList());
                // Holding Alt while selecting a row runs UpdatePreset on that row's index.
                if (platform::IsKeyDown(platform::Modifier::Alt) && index >= 0 && !selected.empty())
                    RunCommand([&] { return UpdatePreset(record, index); });
            }
            break;
        case kDragRows:
            platform::Show(Item(kDragList), Dragging());
            platform::Show(Item(kMultiList), !Dragging());
            // LoadNames fills whichever list is now visible, so the newly shown list gets the
            // names and starts with no selection.
            list_.RefreshPresetList(false, true);
            break;
        case kAdd: {
            // The current row count is passed to AddPreset.
            const int count = static_cast<int>(platform::GetItems(VisibleList()).size());
            RunCommand([&] { return AddPreset(record, count); });
            break;
        }
        case kDelete: {
            const std::vector<int> selected = Selected();
            if (!selected.empty())
                RunCommand([&] { return DeletePresets(record, selected); });
            break;
        }
        case kExport: {
            const std::vector<int> selected = Selected();
            if (!selected.empty())
                RunCommand([&] { return ExportPresets(record, selected); });
            break;
        }
        case kImport:
            RunCommand([&] {
                ErrorCode pickError = kNoErr;
                ErrorCode err = ImportPresets(
                    record, [&](const std::vector<std::string>& names, std::vector<int>& picked) {
                        pickError = RunImportDialog(names, picked);
                        return pickError;
                    });
                // The import reports its own failures; a dialog that could
                // not be shown is reported here.
                if (pickError != kNoErr && pickError != kUserCancelled)
                    ShowErrorAlert(pickError);
                return err;
            });
            break;
        case kClose:
        // Escape ends the dialog the same way Close does.
        case 2: // Escape
            platform::EndDialog(dialog_, kClose);
            break;
        default:
            break;
        }
    }

    void OnMoved(int from, int to) {
        // Moves that change nothing or carry a negative index are ignored.
        if (from == to || from < 0 || to < 0)
            return;
        ErrorCode err = kNoErr;
        // err is assigned inside the lambda, so the result can be checked here; on success
        // RunCommand has already reloaded the lists.
        RunCommand([&] { return err = MovePreset(owner_.PresetRecord(), from, to); });
        // The list moved its item already; after a failure it shows the
        // file's order again.
        if (err != kNoErr)
            list_.RefreshPresetList(false, true);
    }

    // The lists follow the size; the controls under them move down. The
    // dialog never gets smaller than it opened.
    void OnSize(int width, int height) {
        // minWidth_ stays 0 until Init has run; resizing_ blocks the size message that SetRect
        // sends from inside this function.
        if (resizing_ || minWidth_ == 0)
            return; // still being created, or the clamp below
        // Opened at 400x300 and dragged to 350x320: w = 400 and h = 320, so the window is set back
        // to 400 wide.
        const int w = std::max(width, minWidth_), h = std::max(height, minHeight_);
        if (w != width || h != height) {
            resizing_ = true;
            platform::Rect r = platform::GetRect(dialog_);
            r.right = r.left + w;
            r.bottom = r.top + h;
            platform::SetRect(dialog_, r);
            resizing_ = false;
        }
        // Taking the change from the last size, not the opening size, lets each size message move
        // the controls only by its own step: dh = 20 makes the lists 20 taller and moves the
        // controls below them down by 20.
        const int dw = w - width_, dh = h - height_;
        width_ = w;
        height_ = h;
        if (dw == 0 && dh == 0)
            return;
        for (int id : {kMultiList, kDragList}) {
            platform::Rect r = platform::GetRect(Item(id));
            r.right += dw;
            r.bottom += dh;
            platform::SetRect(Item(id), r);
        }
        for (int id : {kDragRows, kHint, kExport, kImport, kAdd, kDelete, kClose})
            MoveControlBy(Item(id), dh);
    }

    PresetList& list_;
    PresetOwner& owner_;
    platform::WindowId dialog_ = 0;
    // One button per kImageButtons entry, with the same index.
    QLWBitmapButton buttons_[std::size(kImageButtons)];
    CQLWDragListBox dragList_;
    int minWidth_ = 0, minHeight_ = 0, width_ = 0, height_ = 0;
    // True only while OnSize resizes the window itself.
    bool resizing_ = false;
};

void PresetList::RefreshPresetList(bool rebuildFlyout, bool rebuildDialog) {
    // With no owner there is no preset record to read, so nothing is reloaded.
    if (owner_ == nullptr)
        return;
    std::vector<std::string> names;
    if (ListPresetNames(owner_->PresetRecord(), names) != kNoErr) {
        // An unreadable preset file is reported, and the lists are then shown empty.
        ShowBrokenPresetFile();
        names.clear();
    }
    // dialog_ is set only while PresetDialog::Run is inside its dialog scope.
    if (rebuildDialog && dialog_ != nullptr)
        dialog_->LoadNames(names);
    if (rebuildFlyout)
        owner_->RebuildPresetMenu(names);
}

int PresetList::OpenPresetDialog(PresetOwner* owner) {
    // A second request while a dialog is open returns -1 at once.
    if (owner == nullptr || dialog_ != nullptr)
        return -1; // one preset dialog at a time
    PresetOwner* previous = owner_;
    // The owner is swapped in for the dialog's lifetime and the previous one is put back
    // afterwards.
    owner_ = owner;
    int result = -1;
    {
        PresetDialog dialog(*this, *owner);
        result = dialog.Run();
    }
    owner_ = previous;
    return result;
}

} // namespace vtg
