/*
 * Starts, dispatches and stops the main plug-in object. OnStartup runs the base start-up and then
 * AllocateGlobals and RegisterEverything, whose host calls go through Step so that any failure is
 * thrown as an ErrorCode and caught in one place, where FreeStartupBlocks gives back whatever had
 * been taken; the same routine also serves OnShutdown and the destructor. Message wraps the base
 * dispatcher, turns every exception into an error code and decides which unhandled messages count
 * as handled. The globals block is held both as globals_ and as the file-wide gGlobals, which
 * other code reads, and the two are set and cleared together.
 */
#include "core/vertigon_plugin.hpp"

#include <cstring>
#include <exception>
#include <new>

#include "core/error_codes.hpp"
#include "core/menus.hpp"
#include "core/suite_set.hpp"
#include "effects/effect_controllers.hpp"
#include "effects/effect_registration.hpp"
#include "host/api/host_error.hpp"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_paint_style_suite.h"
#include "live/live_actions.hpp"
#include "params/global_params.hpp"
#include "params/live_storage.hpp"
#include "params/param_types.hpp"
#include "params/preset_library.hpp"
#include "tools/tool_drag.hpp"
#include "tools/tool_table.hpp"
#include "ui/preset_dialog.hpp"

namespace vtg {

// Null until AllocateGlobals runs and again after FreeStartupBlocks; EffectController returns null
// while it is.
PluginGlobals* gGlobals = nullptr;

namespace {

constexpr const char* kNotifierName = "QrLw_VERTiGON6_Plugin";

// The white of the open document's colour model for the preset readers;
// false (the colour unchanged) when the host cannot tell.
bool DocumentWhiteOfModel(ColorSpec* colour) {
    int32_t model = kVtgColorModelUnknown;
    if (colour == nullptr || sDocument == nullptr || sDocument->GetColorModel(&model) != kNoErr)
        return false;
    // Known models get a fixed colour spec; an unknown model returns false and leaves colour as it
    // was passed.
    switch (model) {
    case kVtgColorModelGray:
        *colour = ColorSpec{kVtgColorGray, {0, 0, 0, 0}};
        return true;
    case kVtgColorModelRGB:
        *colour = ColorSpec{kVtgColorRGB, {1, 1, 1, 0}};
        return true;
    case kVtgColorModelCMYK:
        *colour = ColorSpec{kVtgColorProcess, {0, 0, 0, 0}};
        return true;
    default:
        return false;
    }
}
constexpr const char* kInternalNotifier = "QrLw VERTiGON4 Internal Notifier";

// The notifier types of the main object, in NotifierSlot order.
const char* const kNotifierTypes[VERTiGON4Plugin::kNotifierCount] = {
    kNotifyAppStarted,       kNotifyColorModelChanged, kNotifyAppShutdown,
    kNotifyRulerUnitChanged, kNotifySelectionChanged,  kInternalNotifier,
    kNotifyDocumentOpened,   kNotifyDocumentClosed,    kNotifyDocumentChanged,
    kNotifySymbolSetChanged};

// The global settings block: the common header and three reserved flags.
constexpr std::size_t kSettingsBlockSize = sizeof(PrefsParams);

// Raises a host call's failure as its code; start-up maps it to "EPN ".
void Step(ErrorCode err) {
    if (err != kNoErr)
        throw err;
}

// Returns the block or throws the host's code, so the start-up steps need no error check of their
// own.
void* Allocate(const char* name, std::size_t size) {
    void* block = nullptr;
    Step(sMemory->AllocateBlock(name, size, &block));
    return block;
}

} // namespace

VERTiGON4Plugin::VERTiGON4Plugin(PluginRef plugin) : Plugin(plugin) {
    SetName("VERTiGON5");
}

VERTiGON4Plugin::~VERTiGON4Plugin() {
    FreeStartupBlocks();
}

void VERTiGON4Plugin::FreeStartupBlocks() {
    // Without the memory suite nothing can be given back, so every pointer is left as it is.
    if (sMemory == nullptr)
        return;
    if (settings_ != nullptr)
        sMemory->FreeBlock(settings_);
    settings_ = nullptr;
    delete presetList_;
    presetList_ = nullptr;
    delete filterToken_;
    filterToken_ = nullptr;
    // The kinds' blocks, also when start-up failed halfway.
    FreeLiveObjectBlocks();
    CurrentLiveObjects() = {};
    if (globals_ != nullptr) {
        // The scratch buffer goes first because its pointer lives inside the globals block.
        sMemory->FreeBlock(globals_->scratch);
        sMemory->FreeBlock(globals_);
    }
    globals_ = nullptr;
    gGlobals = nullptr;
}

void VERTiGON4Plugin::AllocateGlobals() {
    globals_ = static_cast<PluginGlobals*>(Allocate("VERTiGON4Globals", sizeof(PluginGlobals)));
    // Published at once, so a throw from any later step still reaches FreeStartupBlocks with the
    // block known.
    gGlobals = globals_;
    globals_->scratch = static_cast<char*>(Allocate("Buffer", kScratchBufferSize));
    Step(sRuntime->GetVersion(&globals_->hostMajor, &globals_->hostMinor, &globals_->hostRevision));
    globals_->currentTool = kNoTool;
    globals_->currentKind = kNoKind;
    globals_->panelKind = kNoKind;
    globals_->drag = ToolDragState{};
    globals_->drag.seed = NewSeed();
}

void VERTiGON4Plugin::RegisterNotifiers() {
    // kNotifierTypes lists the types in NotifierSlot order, so handle i belongs to slot i; a
    // failing registration throws and ends the loop.
    for (int i = 0; i < kNotifierCount; ++i)
        Step(sNotifier->AddNotifier(pluginRef_, kNotifierName, kNotifierTypes[i], &notifiers_[i]));
    globals_->selectionChangedNotifier = notifiers_[kSelectionChanged];
}

void VERTiGON4Plugin::RegisterEverything() {
    // The live-object kinds with their parameter blocks, then the previous
    // version's kinds twice.
    CurrentPresetContext().documentWhite = &DocumentWhiteOfModel;
    Step(RegisterLiveObjectKinds(pluginRef_));
    LiveObjectRegistry& live = CurrentLiveObjects();
    Step(RegisterOlderLiveObjectKinds(pluginRef_, "for Mac H16", live.olderMac));
    Step(RegisterOlderLiveObjectKinds(pluginRef_, "for Win H16", live.olderWin));
    // Mirrors the registry's groups and parameter blocks for each kind, and below them the older
    // slots, into the globals.
    for (int kind = 0; kind < kLiveObjectKindCount; ++kind) {
        globals_->groups[kind] = live.groups[kind];
        globals_->liveObjectParams[kind] = live.blocks[kind];
    }
    for (int slot = 0; slot < kOlderSlots; ++slot) {
        globals_->olderGroupsMac[slot] = live.olderMac[slot];
        globals_->olderGroupsWin[slot] = live.olderWin[slot];
    }
    Step(RegisterLiveObjectActions(pluginRef_));

    // Allocations use nothrow and throw the code themselves, so the single catch in OnStartup
    // handles them like host failures.
    presetList_ = new (std::nothrow) PresetList();
    if (presetList_ == nullptr)
        throw kOutOfMemoryErr;

    Step(RegisterMenus(pluginRef_));
    // A one-byte token, set to 0, whose address the filter registration receives.
    filterToken_ = new (std::nothrow) unsigned char(0);
    if (filterToken_ == nullptr)
        throw kOutOfMemoryErr;
    Step(RegisterEffectFilter(pluginRef_, filterToken_));
    Step(RegisterLiveEffects(pluginRef_));

    int32_t options = 0;
    Step(sPlugins->GetPluginOptions(pluginRef_, &options));
    // Clears only the option bit of value 2 and keeps the others as the host reported them.
    Step(sPlugins->SetPluginOptions(pluginRef_, options & ~2));

    Step(RegisterTools(pluginRef_));

    Step(sAnnotator->AddAnnotator(pluginRef_, "VERTiGON4 Annotator", &globals_->annotator));
    Step(sAnnotator->SetAnnotatorActive(globals_->annotator, 0));

    RegisterNotifiers();
    // Allocated last, so any earlier failure leaves settings_ null.
    settings_ = Allocate("PrefsData", kSettingsBlockSize);
}

ErrorCode VERTiGON4Plugin::OnStartup(BasicMessage* message) {
    // A failed base start-up returns before any block of this object is taken.
    if (Plugin::OnStartup(message) != kNoErr)
        return kStartupFailed;
    try {
        AllocateGlobals();
        RegisterEverything();
        return kNoErr;
    } catch (...) {
        // The object is destroyed by the caller; give back what it holds
        // beyond its blocks.
        FreeStartupBlocks();
        LockPlugin(false);
        return kStartupFailed;
    }
}

ErrorCode VERTiGON4Plugin::OnShutdown(BasicMessage* message) {
    // Panels and their controllers go first, while the globals they read still exist.
    DestroyPanels();
    // A gesture whose release never came keeps its buffers until now.
    if (globals_ != nullptr)
        EndGesture();
    // The controllers are dropped before the blocks they were made with are saved and freed;
    // saving needs initialised(), which reads globals_, so it must come before FreeStartupBlocks.
    DestroyEffectControllers();
    // The effects keep their settings for the next session.
    if (initialised())
        for (const EffectDescriptor* effect : Effects())
            SaveLastSetting(effect->settings(*globals_), -1);
    FreeStartupBlocks();
    LockPlugin(false);
    return Plugin::OnShutdown(message);
}

ErrorCode VERTiGON4Plugin::Message(const char* caller, const char* selector, void* message) {
    ErrorCode result;
    try {
        // Annotation messages go to OnAnnotation only once the globals exist; before that the base
        // dispatcher gets them.
        if (std::strcmp(caller, kCallerAnnotation) == 0 && globals_ != nullptr)
            result = OnAnnotation(selector, static_cast<AnnotationMessage*>(message));
        else
            result = Plugin::Message(caller, selector, message);
    } catch (const host::Error& e) {
        // No exception leaves for the host: a host error or a thrown ErrorCode gives its own code,
        // bad_alloc gives kOutOfMemoryErr, anything else kUncodedException.
        result = e.code();
    } catch (ErrorCode code) {
        result = code;
    } catch (const std::bad_alloc&) {
        result = kOutOfMemoryErr;
    } catch (...) {
        result = kUncodedException;
    }

    if (result == kNoErr)
        return kNoErr;
    if (result == kMessageNotHandled) {
        if (std::strcmp(caller, kCallerAnnotation) == 0) {
            // Annotation drawing arrives with the tools; until then there is
            // nothing to draw or invalidate.
            if (std::strcmp(selector, kSelectorDraw) == 0 ||
                std::strcmp(selector, kSelectorInvalidate) == 0)
                return kNoErr;
            return kMessageNotHandled;
        }
        // An unhandled plug-in group message counts as handled.
        if (std::strcmp(caller, kCallerPluginGroup) == 0)
            return kNoErr;
        return kMessageNotHandled;
    }
    // An error is shown only when PassesErrorFilter accepts it, but it is returned either way.
    if (PassesErrorFilter(result))
        DefaultReportError(result);
    return result;
}

} // namespace vtg
