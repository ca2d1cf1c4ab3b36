// The tool controller base and the options view base.
#include "tools/tool_ctrlr.hpp"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/about_box.hpp"
#include "core/host_panel.hpp"
#include "core/suite_set.hpp"
#include "core/vertigon_plugin.hpp"
#include "params/preset_library.hpp"
#include "params/tool_params.hpp"
#include "tools/tool_descriptor.hpp"
#include "tools/tool_drag.hpp"
#include "ui/keyboard_hook.hpp"
#include "ui/text_helpers.hpp"

namespace vtg {

namespace {

// These trampolines receive the controller registered in ShowOptionsPanel. CloseOptionsPanel
// clears the registration.
void FlyoutChosen(PanelHandle, int32_t item, void* data) {
    static_cast<ToolCtrlr*>(data)->OnFlyoutItem(item);
}

void Resized(PanelHandle, double width, double height, void* data) {
    static_cast<ToolCtrlr*>(data)->OnPanelResize(width, height);
}

// Returns null when the global plugin is another type, and each caller checks for that.
VERTiGON4Plugin* MainPlugin() {
    return dynamic_cast<VERTiGON4Plugin*>(GlobalPlugin());
}

// The whole text must parse. "12pt", an empty string and an infinity all fail, and value is then
// not to be used.
bool ParseDouble(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0' && std::isfinite(value);
}

// Falls back to points when globals are missing or no ruler unit is set.
int32_t Ruler() {
    return gGlobals != nullptr && gGlobals->rulerUnits > 0 ? gGlobals->rulerUnits : kRulerPoints;
}

} // namespace

std::string FormatLabelNumber(double value) {
    return FormatNumber(value, 3);
}

// --- the view ----------------------------------------------------------------------

void ToolViewController::OnInitView() {
    // Every spin covers the whole 32-bit range; the edit beside it keeps the
    // real limits.
    for (platform::WindowId child : platform::GetChildren(dialog_)) {
        // A spin given the full int range never stops at its own limit. Clamping is left to the
        // edit it steps.
        if (platform::GetClass(child) == platform::WindowClass::UpDown)
            platform::SetRange(child, INT_MIN, INT_MAX);
        if (platform::GetClass(child) != platform::WindowClass::BitmapButton)
            continue;
        auto button = std::make_unique<QLWBitmapButton>();
        if (!button->Attach(child))
            continue;
        button->SetBitmap(platform::GetImage(child));
        pictures_.push_back(std::move(button));
    }
    FillCombos();
}

// Grows the dialog's window by the given deltas; negative deltas shrink it.
void ToolViewController::ResizeBy(int dw, int dh) {
    platform::Rect r = platform::GetRect(dialog_);
    r.right += dw;
    r.bottom += dh;
    platform::SetRect(dialog_, r);
}

bool ToolViewController::OnViewMessage(std::uint32_t code, platform::Param wparam,
                                       platform::Param lparam, platform::Param& result) {
    // Spin notifications are offered to OnToolSpin first. Unhandled ones, and all other
    // non-command messages, go to the base class.
    if (code == platform::kMsgNotify && lparam != 0) {
        const auto* n = reinterpret_cast<const platform::NotifyRecord*>(lparam);
        if (n->code == platform::kNotifySpinDelta && OnToolSpin(n->id, n->delta))
            return true;
    }
    if (code != platform::kMsgCommand)
        return VERTiGON4ViewController::OnViewMessage(code, wparam, lparam, result);
    const int id = platform::LowWord(wparam), notify = platform::HighWord(wparam);
    // Help selects this tool's help row from its descriptor, or -1 when the index has no
    // descriptor, then opens the help panel.
    if (id == kHelpButton) {
        result = 0;
        if (VERTiGON4Plugin* plugin = MainPlugin()) {
            const ToolDescriptor* tool = ToolOf(ctrlr_.index());
            plugin->helpRow = static_cast<int16_t>(tool != nullptr ? tool->helpRow : -1);
            plugin->ShowHelpPanel(false);
        }
        return true;
    }
    if (OnToolCommand(id, notify))
        return true;
    return VERTiGON4ViewController::OnViewMessage(code, wparam, lparam, result);
}

// On a valid number, clamps it and rewrites the edit with the given decimals. For example, 20 with
// high 16 becomes 16. Invalid text leaves both the value and the text as they were.
bool ToolViewController::ReadNumber(int edit, double low, double high, int decimals,
                                    double& value) {
    double v = 0;
    if (!ParseDouble(platform::GetText(item(edit)), v))
        return false;
    value = v < low ? low : (v > high ? high : v);
    platform::SetText(item(edit), FormatNumber(value, decimals));
    return true;
}

// Unlike ReadNumber, trailing text is ignored. The number is truncated toward zero, then clamped:
// "7.9" gives 7, and "-3" with low 1 gives 1. The result is written back.
bool ToolViewController::ReadInteger(int edit, double low, double high, double& value) {
    const std::string text = platform::GetText(item(edit));
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || !std::isfinite(v))
        return false;
    // Read as an integer, then limited.
    double whole = std::trunc(v);
    whole = whole < low ? low : (whole > high ? high : whole);
    value = whole;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%ld", static_cast<long>(whole));
    platform::SetText(item(edit), shown);
    return true;
}

// ParseDistance reads the text in the ruler unit and yields points together with the text to show.
// On failure, value and text stay.
bool ToolViewController::ReadLength(int edit, double low, double high, double& value) {
    std::string display;
    double points = 0;
    if (ParseDistance(platform::GetText(item(edit)).c_str(), low, high, 4, display, points,
                      Ruler()) != kNoErr)
        return false;
    value = points;
    platform::SetText(item(edit), display);
    return true;
}

void ToolViewController::ShowLength(int edit, double points) {
    SetControlDistance(points, 4, item(edit), Ruler());
}

void ToolViewController::StepEdit(int edit, int delta) {
    double v = 0;
    std::string text = platform::GetText(item(edit));
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v))
        v = 0;
    // A length keeps its unit: the number part steps, the rest stays.
    const std::string rest = end != nullptr ? std::string(end) : std::string();
    platform::SetText(item(edit), FormatNumber(v + delta, 4) + rest);
    // Re-reading through OnToolCommand applies the same clamping as typing.
    OnToolCommand(edit, platform::kNotifyEditChange);
}

void ToolViewController::TraceTurnedOn() {
    WarnTraceEnabled();
}

void ToolViewController::ShowTrace(const TraceControls& c, const TraceFields& f) {
    platform::SetChecked(item(c.check), *f.trace != 0);
    platform::SetSelection(item(c.mode), *f.traceMode);
    ShowLength(c.interval, *f.interval);
    platform::SetText(item(c.steps), std::to_string(TraceSteps(*f.steps)));
}

// Either the interval controls or the steps controls are shown, never both. Both groups follow
// `on` for enabling, and the mode needs modeEnabled as well.
void ToolViewController::ApplyTraceRules(const TraceControls& c, bool on, bool intervalShown,
                                         bool modeEnabled) {
    for (int id : {c.intervalLabel, c.interval, c.intervalSpin}) {
        platform::Show(item(id), intervalShown);
        platform::Enable(item(id), on);
    }
    for (int id : {c.stepsLabel, c.steps, c.stepsSpin}) {
        platform::Show(item(id), !intervalShown);
        platform::Enable(item(id), on);
    }
    platform::Enable(item(c.mode), on && modeEnabled);
}

// Shared handling for a tool's trace group, writing through the pointers in f. A check or mode
// change re-runs ApplyRules, since it can switch which group shows.
bool ToolViewController::OnTraceCommand(const TraceControls& c, const TraceFields& f, int id,
                                        int notify) {
    if (id == c.check) {
        *f.trace = platform::IsChecked(item(c.check)) ? 1 : 0;
        if (*f.trace != 0)
            TraceTurnedOn();
        ApplyRules();
    } else if (id == c.mode) {
        if (notify == platform::kNotifySelChange) {
            const int mode = platform::GetSelection(item(c.mode));
            // A mode is accepted only below f.modes.
            if (mode >= 0 && mode < f.modes)
                *f.traceMode = static_cast<int16_t>(mode);
            ApplyRules();
        }
    } else if (id == c.interval) {
        if (notify == platform::kNotifyEditChange)
            ReadLength(c.interval, 1, 4000, *f.interval);
    } else if (id == c.steps) {
        if (notify == platform::kNotifyEditChange)
            ReadInteger(c.steps, 1, 4000, *f.steps);
    } else {
        return false;
    }
    return true;
}

bool ToolViewController::OnTraceSpin(const TraceControls& c, int id, int delta) {
    if (id == c.intervalSpin)
        StepEdit(c.interval, delta);
    else if (id == c.stepsSpin)
        StepEdit(c.steps, delta);
    else
        return false;
    return true;
}

// --- the controller ----------------------------------------------------------------

ToolCtrlr::ToolCtrlr(int16_t index, PanelHandle panel, FlyoutHandle flyout)
    : VERTiGON4PanelCtrlr(panel, flyout), index_(index) {
    // A missing descriptor leaves type_ null, and Create then fails with kBadParameterErr.
    const ToolDescriptor* tool = ToolOf(index);
    type_ = tool != nullptr ? tool->type : nullptr;
}

// Settings are saved before the record is freed. The global pointer is cleared only when it still
// points at this record.
ToolCtrlr::~ToolCtrlr() {
    CloseOptionsPanel();
    if (record_ != nullptr) {
        SaveLastSetting(record_, -1);
        if (gGlobals != nullptr && gGlobals->toolParams == record_)
            gGlobals->toolParams = nullptr;
        sMemory->FreeBlock(record_);
    }
    record_ = nullptr;
}

// The order matters: allocate, fill defaults, load saved settings over them, publish the record,
// then build the view. A view failure returns kMissingFiles; the record stays and the destructor
// frees it.
ErrorCode ToolCtrlr::Create() {
    if (type_ == nullptr)
        return kBadParameterErr;
    if (ErrorCode err = sMemory->AllocateBlock(type_->blockName, type_->blockSize, &record_)) {
        record_ = nullptr;
        return err;
    }
    InitParamBlock(*type_, record_);
    // A file that cannot be read leaves the defaults in memory; only a
    // missing file is created.
    LoadLastSettingOrDefaults(record_);
    gGlobals->toolParams = record_;
    view_ = MakeView();
    uint32_t window = 0;
    sPanel->GetPanelWindow(panel_, &window);
    if (view_->Create(DialogId(), window) == 0) {
        view_.reset();
        return kMissingFiles;
    }
    ShowOptionsPanel();
    return kNoErr;
}

void ToolCtrlr::ShowOptionsPanel() {
    if (const ToolDescriptor* tool = ToolOf(index_))
        sPanel->SetPanelTitle(panel_, tool->name);
    RebuildPresetMenu();
    sPanel->SetPanelFlyoutProc(panel_, &FlyoutChosen, this);
    const platform::Rect r = platform::GetRect(view_->window());
    // Panel sizes are in unscaled units. For example, a window 300 pixels wide at scale 1.5 gives
    // 200. The current size is the minimum, and the maximum is twice it.
    const double scale = CurrentPanelPlacement().scale > 0 ? CurrentPanelPlacement().scale : 1.0;
    const double w = std::round(r.width() / scale), h = std::round(r.height() / scale);
    sPanel->SetPanelSizeLimits(panel_, w, h, w, h, 2 * w, 2 * h);
    minWidth_ = viewWidth_ = w;
    minHeight_ = viewHeight_ = h;
    sPanel->SetPanelResizeProc(panel_, &Resized, this);
    sPanel->SetPanelSize(panel_, w, h);
    ShowPanel(true);
    // The keyboard hook is taken once, however often the panel is shown.
    if (!hookTaken_) {
        TakeKeyboardHook();
        hookTaken_ = true;
    }
}

void ToolCtrlr::CloseOptionsPanel() {
    // Callbacks are unregistered before the view is destroyed, so no flyout or resize call reaches
    // a closed view.
    if (panel_ != nullptr) {
        sPanel->SetPanelFlyoutProc(panel_, nullptr, nullptr);
        sPanel->SetPanelResizeProc(panel_, nullptr, nullptr);
    }
    if (hookTaken_)
        ReleaseKeyboardHook();
    hookTaken_ = false;
    if (view_ != nullptr)
        view_->Destroy();
    view_.reset();
}

void ToolCtrlr::Refresh(int reason) {
    if (view_ != nullptr)
        view_->Refresh(reason);
}

ErrorCode ToolCtrlr::ApplyPreset(int32_t index) {
    if (!PanelShown())
        return kNoErr;
    if (ErrorCode err = LoadPresetRecordWithAlert(record_, index))
        return err;
    Refresh(kRefreshPreset);
    return kNoErr;
}

void ToolCtrlr::RebuildPresetMenu() {
    std::vector<std::string> names;
    if (ListPresetNames(record_, names) != kNoErr)
        names.clear();
    RebuildPresetMenu(names);
}

void ToolCtrlr::RebuildPresetMenu(const std::vector<std::string>& names) {
    if (flyout_ == nullptr)
        return;
    int32_t count = 0;
    sPanel->CountFlyoutItems(flyout_, &count);
    // Removing from the last item down keeps lower indices valid. Items below the first preset are
    // re-enabled, except About.
    for (int32_t item = count; item >= kFlyoutFirstPreset; --item)
        sPanel->RemoveFlyoutItem(flyout_, item);
    for (int32_t item = 1; item < kFlyoutFirstPreset && item <= count; ++item)
        if (item != kFlyoutAbout)
            sPanel->EnableFlyoutItem(flyout_, item, 1);
    for (const std::string& name : names)
        sPanel->AppendFlyoutItem(flyout_, name.c_str(), 0);
}

// Defaults maps to preset -2, and preset items map to their offset from the first preset. About
// and Edit Presets act at once; any other item is ignored.
ErrorCode ToolCtrlr::OnFlyoutItem(int32_t item) {
    int preset = 0;
    if (item == kFlyoutDefaults)
        preset = -2;
    else if (item >= kFlyoutFirstPreset)
        preset = item - kFlyoutFirstPreset;
    else if (item == kFlyoutAbout) {
        ShowAboutBox();
        return kNoErr;
    } else if (item == kFlyoutEditPresets) {
        if (VERTiGON4Plugin* plugin = MainPlugin(); plugin && plugin->presetList())
            plugin->presetList()->OpenPresetDialog(this);
        return kNoErr;
    } else
        return kNoErr;
    {
        // The owner scope ends before Refresh runs.
        PresetOwnerScope owner(MainPlugin() ? MainPlugin()->presetList() : nullptr, this);
        if (ErrorCode err = LoadPresetRecordWithAlert(record_, preset))
            return err;
    }
    Refresh(kRefreshFlyout);
    return kNoErr;
}

void ToolCtrlr::OnPanelResize(double width, double height) {
    // Sizes below the minimum are ignored. Otherwise the view grows by the change, converted back
    // to pixels: 200 to 220 at scale 1.5 adds 30.
    if (view_ == nullptr || width < minWidth_ || height < minHeight_)
        return;
    const double scale = CurrentPanelPlacement().scale > 0 ? CurrentPanelPlacement().scale : 1.0;
    view_->ResizeBy(static_cast<int>(std::lround((width - viewWidth_) * scale)),
                    static_cast<int>(std::lround((height - viewHeight_) * scale)));
    viewWidth_ = width;
    viewHeight_ = height;
}

} // namespace vtg
