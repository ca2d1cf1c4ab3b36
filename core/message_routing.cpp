// Message routing of the main plug-in object: each message reaches the
// controller of the feature it addresses. Controllers join as their
// features are built; until then a message for a feature without a
// controller does what the feature does without one: nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/error_alert.hpp"
#include "core/error_codes.hpp"
#include "core/host_panel.hpp"
#include "core/menus.hpp"
#include "core/suite_set.hpp"
#include "core/vertigon_plugin.hpp"
#include "effects/effect_controllers.hpp"
#include "effects/effect_ctrlr.hpp"
#include "effects/effect_registration.hpp"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_plugin_group_suite.h"
#include "host/api/vtg_symbol_suite.h"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "live/live_object.hpp"
#include "live/pg_ctrlr.hpp"
#include "platform/system.hpp"
#include "tools/tool_ctrlr.hpp"
#include "tools/tool_descriptor.hpp"
#include "tools/tool_table.hpp"

namespace vtg {

namespace {

// The question and the key that ConfirmSuppressible uses for the expand-appearance offer.
constexpr const char* kExpandQuestion = "結果のオブジェクトに「アピアランスを分割」を適用します。\n"
                                        "ライブ効果は失われますがよろしいですか？";
constexpr const char* kExpandConfirmKey = "_QrLw_VERTiGON6_ExpandAppearanceConfirm_";

// Reads the document's ruler units into the globals; without a document
// they stay as they were.
void ReadRulerUnits() {
    // Only a successful GetRulerUnits overwrites gGlobals->rulerUnits, so a failed call keeps the
    // last known units.
    int32_t units = 0;
    if (sDocument != nullptr && sDocument->GetRulerUnits(&units) == kNoErr)
        gGlobals->rulerUnits = units;
}

} // namespace

// --- notifications -----------------------------------------------------------

ErrorCode VERTiGON4Plugin::OnAppStarted(NotifierMessage*) {
    // Tools set their cursor by resource id through the tool suite; this
    // host keeps no cursor objects, so there is nothing to create here.
    return kNoErr;
}

// Dispatches by comparing the notifier handle with those stored in notifiers_. Each matching
// branch returns, so a message takes exactly one path.
ErrorCode VERTiGON4Plugin::OnNotify(NotifierMessage* message) {
    if (globals_ == nullptr || message == nullptr)
        return kNoErr;
    NotifierHandle n = message->notifier;
    if (n == nullptr)
        return kNoErr;
    if (n == notifiers_[kRulerUnitChanged] || n == notifiers_[kDocumentChanged]) {
        ReadRulerUnits();
        // The visible views show their lengths in the new units at once.
        if (live_ != nullptr && live_->view() != nullptr && LiveObjectPanelVisible())
            live_->view()->Refresh(16);
        // Only a shown tool panel gets the kRefreshDocument refresh.
        if (tool_ != nullptr && tool_->PanelShown())
            tool_->Refresh(kRefreshDocument);
        return kNoErr;
    }
    // Opening a document is one of the points where first-use initialisation runs if it has not
    // yet. Its error goes back to the host.
    if (n == notifiers_[kDocumentOpened]) {
        ReadRulerUnits();
        if (!initialised())
            return EnsureInitialized(pluginRef_);
        return kNoErr;
    }
    // message->data is read as a C string only for the internal notifier. Null or any other text
    // is ignored.
    if (n == notifiers_[kInternal]) {
        // "Tool Send Data" asks the visible tool view to show the values a
        // drag changed.
        const char* text = static_cast<const char*>(message->data);
        if (text != nullptr && std::strcmp(text, "Tool Send Data") == 0 && tool_ != nullptr &&
            tool_->PanelShown())
            tool_->Refresh(kRefreshSendData);
        return kNoErr;
    }
    // The open live-object panel follows the selection and the documents.
    if ((n == notifiers_[kSelectionChanged] || n == notifiers_[kDocumentClosed]) &&
        live_ != nullptr && LiveObjectPanelVisible())
        return live_->SyncPanelWithSelection(false);
    // A symbol whose definition changed rebuilds the Symbol Path objects
    // that use it.
    if (n == notifiers_[kSymbolSetChanged])
        return OnSymbolsChanged(static_cast<const VtgSymbolSetChange*>(message->data));
    // Application started and colour model changed reach nothing here.
    return kNoErr;
}

// Missing change data or missing suites make the call do nothing. For each definition change,
// every kind with a symbolChanged hook scans all plug-in art. It keeps the items whose group
// belongs to that kind and hands each one the changed symbol.
ErrorCode VERTiGON4Plugin::OnSymbolsChanged(const VtgSymbolSetChange* change) {
    if (change == nullptr || change->changes == nullptr || sDocument == nullptr ||
        sPluginGroup == nullptr || sMemory == nullptr)
        return kNoErr;
    // change->count entries are read from change->changes, and all other change kinds are skipped.
    for (int32_t c = 0; c < change->count; ++c) {
        if (change->changes[c].kind != kVtgSymbolDefinitionChanged)
            continue;
        // Each kind that holds symbols regenerates its objects.
        for (const LiveKindDescriptor* kind : LiveKinds()) {
            const auto symbolChanged = kind->ops().symbolChanged;
            if (symbolChanged == nullptr)
                continue;
            // currentKind is switched to the kind being processed while its hooks run. It is
            // restored afterwards, even when an error ended the scan.
            const LiveObjectKind previous = globals_->currentKind;
            SetCurrentKind(kind->index);
            // Matches every plug-in art. Whether an item belongs to this kind is decided per item
            // through its plug-in group.
            const VtgArtMatch match{kVtgArtPlugin, 0, 0};
            ArtHandle* list = nullptr;
            int32_t count = 0;
            ErrorCode err = sDocument->GetMatchingArt(&match, 1, &list, &count);
            // The first error ends the scan for this kind. The list is still freed below.
            for (int32_t i = 0; err == kNoErr && i < count; ++i) {
                PluginGroupHandle group = nullptr;
                err = sPluginGroup->GetArtPluginGroup(list[i], &group);
                if (err == kNoErr && KindOfGroup(group) == kind->index)
                    err = symbolChanged(list[i], change->changes[c].symbol);
            }
            // The match list is a host memory block owned here. It is freed whether or not the
            // scan succeeded.
            if (list != nullptr)
                sMemory->FreeBlock(list);
            SetCurrentKind(previous);
            // kNoDocumentErr does not stop the loop, which goes on to the next kind. Any other
            // error returns at once, leaving later kinds and changes unprocessed.
            if (err != kNoErr && err != kNoDocumentErr)
                return err;
        }
    }
    return kNoErr;
}

// --- menus -------------------------------------------------------------------

ErrorCode VERTiGON4Plugin::OnMenuGo(MenuMessage* message) {
    // Initialisation is retried on every menu command until it succeeds. Its result only decides
    // which commands may run below.
    ErrorCode init = initialised() ? kNoErr : EnsureInitialized(pluginRef_);
    MenuCommand command = IdentifyMenuItem(message != nullptr ? message->menuItem : nullptr);
    // While initialisation has failed only help and preferences work.
    if (init != kNoErr && command.kind != MenuCommand::Help &&
        command.kind != MenuCommand::Preferences)
        return init;
    switch (command.kind) {
    case MenuCommand::Preferences:
        return RunPreferencesFromMenu();
    case MenuCommand::Help:
        helpRow = 0; // the index; the panels' "?" buttons choose their own pages
        return ShowHelpPanel(true);
    case MenuCommand::LiveObject:
        return ShowLiveObjectPanel(command.liveObject, true);
    case MenuCommand::ShowPanel:
        return ShowPanelOfSelection();
    case MenuCommand::None:
        break;
    }
    return kNoErr;
}

// Checks a live-object item only when its kind owns the visible panel. For example, kind 2 is
// checked only when panelKind is 2 and the panel is shown. Items outside the live-object slots are
// left as they are.
ErrorCode VERTiGON4Plugin::OnMenuUpdate(MenuMessage* message) {
    if (globals_ == nullptr || message == nullptr)
        return kNoErr;
    for (int kind = 0; kind < kLiveObjectKindCount; ++kind)
        if (message->menuItem == globals_->liveObjectItems[kind]) {
            bool open = kind == globals_->panelKind && LiveObjectPanelVisible();
            return sMenu->CheckItem(message->menuItem, open ? 1 : 0);
        }
    return kNoErr;
}

// --- tools -------------------------------------------------------------------

namespace {

// Counts as shown only when the handle is non-null, the query succeeds and the host reports a
// non-zero flag.
bool ToolPanelShown(PanelHandle panel) {
    int32_t shown = 0;
    return panel != nullptr && sPanel->IsPanelShown(panel, &shown) == kNoErr && shown != 0;
}

// Every flyout item but the About box's on or off.
void EnableToolFlyout(FlyoutHandle flyout, bool enable) {
    int32_t count = 0;
    if (flyout == nullptr || sPanel->CountFlyoutItems(flyout, &count) != kNoErr)
        return;
    // Items are numbered from 1 to count. Item 6, kFlyoutAbout, is skipped.
    for (int32_t item = 1; item <= count; ++item)
        if (item != kFlyoutAbout)
            sPanel->EnableFlyoutItem(flyout, item, enable ? 1 : 0);
}

} // namespace

// Hides the tool panel and disables its flyout before deleting the controller. tool_ is null
// afterwards, so later tool messages find no controller.
void VERTiGON4Plugin::DestroyToolController() {
    if (tool_ == nullptr)
        return;
    if (ToolPanelShown(toolPanel_))
        sPanel->ShowPanel(toolPanel_, 0);
    EnableToolFlyout(toolFlyout_, false);
    delete tool_; // writes its record as "Last Setting"
    tool_ = nullptr;
}

// Reselecting the current tool while its panel is shown only re-enables the flyout. Any other
// selection drops the old controller and builds a new one, creating the shared tool panel the
// first time one is needed. Whichever branch runs, an existing controller then gets a
// kRefreshSelect refresh.
ErrorCode VERTiGON4Plugin::OnToolSelect(ToolMessage* message) {
    const ToolDescriptor* tool = ToolOf(message != nullptr ? message->tool : nullptr);
    if (tool == nullptr)
        return kNoErr;
    // A tool without a record of its own needs no first-use set-up.
    if (tool->type != nullptr && !initialised()) {
        ErrorCode err = EnsureInitialized(pluginRef_);
        if (err != kNoErr)
            return err;
    }
    // A zero cursorId leaves the cursor alone. A non-zero one is stored, clears drag.brushCircle
    // and is set on the host tool.
    if (tool->cursorId != 0) {
        globals_->toolCursorId = tool->cursorId;
        globals_->drag.brushCircle = nullptr;
        sTool->SetToolCursor(message->tool, tool->cursorId);
    }
    if (tool_ != nullptr && ToolPanelShown(toolPanel_) && tool->index == globals_->currentTool) {
        EnableToolFlyout(toolFlyout_, true);
    } else {
        DestroyToolController();
        globals_->currentTool = tool->index;
        if (tool->type != nullptr) {
            // The panel is created once and kept across tool switches. If creation fails, whatever
            // part was made is destroyed, leaving both handles null.
            if (toolPanel_ == nullptr) {
                ErrorCode err =
                    CreateHostPanel(pluginRef_, &toolPanel_, &toolFlyout_, true, kToolPanelPrefix);
                if (err != kNoErr) {
                    DestroyHostPanel(&toolPanel_, &toolFlyout_, kToolPanelPrefix);
                    return err;
                }
            }
            // makeController may return null, and tool_ then stays null. If Create fails, made
            // still owns the controller and deletes it on return, so tool_ stays null.
            std::unique_ptr<ToolCtrlr> made = tool->makeController(toolPanel_, toolFlyout_);
            if (made != nullptr) {
                if (ErrorCode err = made->Create())
                    return err;
                tool_ = made.release();
            }
        } else {
            // No record and no options panel: the tool edits a live
            // object's block.
            tool_ = tool->makeController(nullptr, nullptr).release();
        }
    }
    if (tool_ != nullptr)
        tool_->Refresh(kRefreshSelect);
    return kNoErr;
}

// Any running annotation is switched off first. The controller then goes, unless the current tool
// is kept by an open live-object panel.
ErrorCode VERTiGON4Plugin::OnToolDeselect(ToolMessage*) {
    if (globals_ == nullptr)
        return kNoErr;
    if (globals_->annotationActive != 0) {
        InvalidateAnnotation();
        sAnnotator->SetAnnotatorActive(globals_->annotator, 0);
        globals_->annotationActive = 0;
    }
    if (globals_->currentTool == kNoTool)
        return kNoErr;
    // A tool kept by a live-object kind's panel stays while that panel is
    // open.
    const ToolDescriptor* tool = ToolOf(globals_->currentTool);
    // A negative keptByPanelOf means no live-object kind keeps this tool.
    if (tool != nullptr && tool->keptByPanelOf >= 0 && globals_->panelKind == tool->keptByPanelOf &&
        LiveObjectPanelVisible())
        return kNoErr;
    DestroyToolController();
    // With tool_ gone and currentTool cleared, the next select takes the branch that builds a
    // controller.
    globals_->currentTool = kNoTool;
    return kNoErr;
}

// Runs deselect and then select, so selection starts from the deselected state. After that the
// tool panel is shown when one exists.
ErrorCode VERTiGON4Plugin::OnToolEditOptions(ToolMessage* message) {
    ErrorCode err = OnToolDeselect(message);
    if (err == kNoErr)
        err = OnToolSelect(message);
    if (err == kNoErr && toolPanel_ != nullptr)
        err = sPanel->ShowPanel(toolPanel_, 1);
    return err;
}

ErrorCode VERTiGON4Plugin::OnToolTrackCursor(ToolMessage* message) {
    // Only a message for the tool whose controller is current changes the cursor. CursorFor picks
    // the id from the modifier keys, and the id is also kept in the globals.
    if (globals_ == nullptr || message == nullptr || tool_ == nullptr ||
        ToolOf(message->tool) == nullptr || ToolOf(message->tool)->index != tool_->index())
        return kNoErr;
    const int32_t id = tool_->CursorFor(message->modifiers);
    globals_->toolCursorId = id;
    return sTool->SetToolCursor(message->tool, id);
}

ErrorCode VERTiGON4Plugin::OnToolMouseDown(ToolMessage* message) {
    if (globals_ == nullptr || message == nullptr)
        return kNoErr;
    // Cleared before the controller runs, so the flag is on afterwards only if MouseDown turned it
    // on. The annotation is then anchored at the cursor and activated.
    globals_->annotationActive = 0;
    if (tool_ == nullptr)
        return kNoErr;
    ErrorCode err = tool_->MouseDown(*message);
    // The document is redrawn even when MouseDown fails, and the error is still returned.
    if (sDocument != nullptr)
        sDocument->Redraw();
    OnToolTrackCursor(message);
    if (globals_->annotationActive != 0) {
        annotationPoint_ = message->cursor;
        sAnnotator->SetAnnotatorActive(globals_->annotator, 1);
    }
    return err;
}

ErrorCode VERTiGON4Plugin::OnToolMouseDrag(ToolMessage* message) {
    if (globals_ == nullptr || message == nullptr)
        return kNoErr;
    // An annotation that is already running follows the cursor. Its previous rectangle is
    // invalidated before the drag is handled.
    if (globals_->annotationActive != 0) {
        annotationPoint_ = message->cursor;
        InvalidateAnnotation();
    }
    OnToolTrackCursor(message);
    if (tool_ == nullptr)
        return kNoErr;
    // wasOn separates a drag that newly turned the annotation on from one that kept it on, so the
    // annotator is activated only once.
    const bool wasOn = globals_->annotationActive != 0;
    ErrorCode err = tool_->MouseDrag(*message);
    if (globals_->annotationActive != 0 && !wasOn) {
        annotationPoint_ = message->cursor;
        sAnnotator->SetAnnotatorActive(globals_->annotator, 1);
    }
    return err;
}

ErrorCode VERTiGON4Plugin::OnToolMouseUp(ToolMessage* message) {
    if (globals_ == nullptr || message == nullptr)
        return kNoErr;
    if (globals_->annotationActive != 0) {
        InvalidateAnnotation();
        sAnnotator->SetAnnotatorActive(globals_->annotator, 0);
        globals_->annotationActive = 0;
    }
    OnToolTrackCursor(message);
    if (tool_ == nullptr)
        return kNoErr;
    ErrorCode err = tool_->MouseUp(*message);
    // Undo text is set only after a successful MouseUp, with the tool's name used for both texts.
    if (err == kNoErr) {
        if (const ToolDescriptor* tool = ToolOf(tool_->index()))
            sUndo->SetUndoText(tool->name, tool->name);
    }
    OnToolTrackCursor(message);
    return err;
}

// Invalidates the rectangle saved by the last draw, stored as left, top, right and bottom.
void VERTiGON4Plugin::InvalidateAnnotation() {
    VtgViewRect rect{annotationRect_[0], annotationRect_[1], annotationRect_[2],
                     annotationRect_[3]};
    sAnnotator->InvalidateRect(&rect);
}

// The invalidate selector only repaints the saved rectangle. The draw selector lets the controller
// draw, then adds its label in a filled box below the cursor and saves the combined area for the
// next invalidation.
ErrorCode VERTiGON4Plugin::OnAnnotation(const char* selector, AnnotationMessage* message) {
    if (std::strcmp(selector, kSelectorInvalidate) == 0) {
        InvalidateAnnotation();
        return kNoErr;
    }
    if (std::strcmp(selector, kSelectorDraw) != 0 || message == nullptr || tool_ == nullptr)
        return kNoErr;
    VtgViewRect drawn{};
    // DrawAnnotation reports the area it drew in drawn, and its result says whether that area is
    // merged in below.
    const bool outlines = tool_->DrawAnnotation(message->drawer, drawn);
    const std::string text = tool_->LabelText();
    // Without a label nothing more is drawn, and annotationRect_ keeps its previous value.
    if (text.empty())
        return kNoErr;
    ViewHandle view = nullptr;
    VtgViewPoint at{};
    if (sDocument->GetFrontView(&view) != kNoErr ||
        sDocument->DocumentToView(view, &annotationPoint_, &at) != kNoErr)
        return kNoErr;
    // The label starts 16 pixels right of and below the cursor point in view coordinates. Then box
    // and text move down two text heights, so a 12-pixel height moves them 24 pixels further.
    at.h += 16;
    at.v += 16;
    VtgViewRect rect{};
    if (ErrorCode err = sAnnotator->MeasureText(message->drawer, text.c_str(), &at, &rect))
        return err;
    const int32_t height = rect.bottom - rect.top;
    rect.top += 2 * height;
    rect.bottom += 2 * height;
    at.v += 2 * height;
    // The box is filled before the text is drawn over it.
    sAnnotator->SetDrawColor(message->drawer, 0xCCCC, 0xCCCC, 0xCCCC);
    sAnnotator->FillRect(message->drawer, &rect);
    sAnnotator->SetDrawColor(message->drawer, 0, 0, 0);
    sAnnotator->DrawText(message->drawer, text.c_str(), &at);
    // When outlines were drawn, the saved rectangle grows to cover them as well, so the next
    // invalidation clears both.
    if (outlines) {
        rect.left = std::min(rect.left, drawn.left);
        rect.top = std::min(rect.top, drawn.top);
        rect.right = std::max(rect.right, drawn.right);
        rect.bottom = std::max(rect.bottom, drawn.bottom);
    }
    annotationRect_[0] = rect.left;
    annotationRect_[1] = rect.top;
    annotationRect_[2] = rect.right;
    annotationRect_[3] = rect.bottom;
    return kNoErr;
}

// --- filter and live effects -------------------------------------------------

namespace {

// The controller of the effect that serves as the filter, or null.
EffectCtrlr* FilterController() {
    const EffectDescriptor* effect = FilterEffect();
    return effect != nullptr ? EffectController(effect->index) : nullptr;
}

} // namespace

// Filter messages first make sure initialisation has run. Without a filter controller they succeed
// and do nothing.
ErrorCode VERTiGON4Plugin::OnFilterGetParameters(FilterMessage*) {
    if (!initialised())
        if (ErrorCode err = EnsureInitialized(pluginRef_))
            return err;
    EffectCtrlr* controller = FilterController();
    return controller != nullptr ? controller->FilterGetParameters() : kNoErr;
}

ErrorCode VERTiGON4Plugin::OnFilterGo(FilterMessage*) {
    if (!initialised())
        if (ErrorCode err = EnsureInitialized(pluginRef_))
            return err;
    EffectCtrlr* controller = FilterController();
    if (controller == nullptr)
        return kNoErr;
    // The user started the filter: its failure is shown here, with the code.
    if (ErrorCode err = controller->FilterGo()) {
        ShowErrorAlert(err);
        return err;
    }
    // The undo text is "VERTiGON6: " followed by the filter's own undo text.
    const std::string text = std::string("VERTiGON6: ") + FilterEffect()->filter->undoText;
    sUndo->SetUndoText(text.c_str(), text.c_str());
    return kNoErr;
}

ErrorCode VERTiGON4Plugin::OnEffectEditParameters(void* message) {
    if (!initialised()) {
        ErrorCode err = EnsureInitialized(pluginRef_);
        if (err != kNoErr)
            return err;
    }
    // An effect handle that matches no controller skips the edit, yet the expansion offer below
    // still runs.
    auto* m = static_cast<LiveEffectEditMessage*>(message);
    EffectCtrlr* controller = m != nullptr ? EffectController(EffectIndexOf(m->effect)) : nullptr;
    if (controller != nullptr) {
        ErrorCode err = controller->EditParameters(m);
        if (err != kNoErr)
            return err;
    }
    // The expansion offer follows every edit, also for a handle that is none
    // of the four.
    return OfferExpandAppearance();
}

// Unlike editing, going live does not start initialisation: before first use it does nothing and
// reports success.
ErrorCode VERTiGON4Plugin::OnEffectGoLive(void* message) {
    auto* m = static_cast<LiveEffectGoMessage*>(message);
    if (!initialised() || m == nullptr)
        return kNoErr;
    const int index = EffectIndexOf(m->effect);
    EffectCtrlr* controller = EffectController(index);
    if (controller == nullptr)
        return kNoErr;
    ErrorCode err = controller->GoLive(m);
    if (err != kNoErr) {
        ShowErrorAlert(err);
        return err;
    }
    // The undo text comes from the effect's registration, prefixed like the filter's.
    const std::string text = std::string("VERTiGON6: ") + EffectOf(index)->registration.undoText;
    sUndo->SetUndoText(text.c_str(), text.c_str());
    return kNoErr;
}

ErrorCode VERTiGON4Plugin::OnEffectInterpolate(void* message) {
    auto* m = static_cast<LiveEffectInterpolateMessage*>(message);
    if (!initialised() || m == nullptr)
        return kNoErr;
    EffectCtrlr* controller = EffectController(EffectIndexOf(m->effect));
    return controller != nullptr ? controller->InterpolateParameters(m) : kNoErr;
}

ErrorCode VERTiGON4Plugin::OnEffectScaleParameters(void* message) {
    auto* m = static_cast<LiveEffectScaleMessage*>(message);
    if (!initialised() || m == nullptr)
        return kNoErr;
    // Scaling is a function on the descriptor, not a controller call, so it needs no controller to
    // exist.
    const EffectDescriptor* effect = EffectOf(EffectIndexOf(m->effect));
    if (effect == nullptr || effect->scaleParameters == nullptr)
        return kNoErr;
    return effect->scaleParameters(*m);
}

ErrorCode VERTiGON4Plugin::OfferExpandAppearance() {
    // The offer appears only while Alt is held. Declining, or a failing dialog, ends here with
    // that dialog's result.
    if (!platform::IsKeyDown(platform::Modifier::Alt))
        return kNoErr;
    int32_t yes = 0;
    ErrorCode err = sUser->ConfirmSuppressible(kExpandQuestion, kExpandConfirmKey, &yes);
    if (err != kNoErr || yes == 0)
        return err;
    return sCommand->InvokeCommand(kCommandExpandStyle);
}

// --- actions and live objects ---------------------------------------------------

ErrorCode VERTiGON4Plugin::OnDoAction(DoActionMessage* message) {
    if (!initialised())
        if (ErrorCode err = EnsureInitialized(pluginRef_))
            return err;
    // userData is read as an int16 index, so a null pointer ends the call here.
    if (message == nullptr || message->userData == nullptr)
        return kNoErr;
    // Index 0 is the filter's action.
    if (*static_cast<const int16_t*>(message->userData) == 0) {
        EffectCtrlr* filter = FilterController();
        if (filter == nullptr)
            return kNoErr;
        // A non-zero showDialog asks the filter to show its dialog while playing the action's
        // values.
        ErrorCode err = filter->PlayAction(message->values, message->showDialog != 0);
        if (err == kNoErr) {
            const std::string text = std::string("VERTiGON6: ") + FilterEffect()->filter->undoText;
            sUndo->SetUndoText(text.c_str(), text.c_str());
        }
        return err;
    }
    // Every index other than 0 is passed on with its raw userData to the live-object actions.
    return PlayLiveObjectAction(message->userData, message->values);
}

// Records which live-object kind owns the group being edited. A null group or one matching no kind
// leaves kNoKind.
ErrorCode VERTiGON4Plugin::OnGroupNotifyEdits(PluginGroupMessage* message) {
    if (!initialised() || message == nullptr)
        return kNoErr;
    globals_->currentKind = kNoKind;
    for (int kind = 0; kind < kLiveObjectKindCount; ++kind)
        if (message->group != nullptr && message->group == globals_->groups[kind])
            globals_->currentKind = static_cast<LiveObjectKind>(kind);
    return kNoErr;
}

ErrorCode VERTiGON4Plugin::OnGroupUpdate(PluginGroupMessage* message) {
    if (!initialised() || message == nullptr || message->art == nullptr)
        return kNoErr;
    // Regeneration of the updated art is left to UpdateLiveObject, and its error goes back to the
    // host.
    return UpdateLiveObject(message->art);
}

} // namespace vtg
