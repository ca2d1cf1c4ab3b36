/*
 * Builds the plug-in's menu tree once and later maps chosen items back to commands. It does this
 * by comparing item handles with those stored in gGlobals. RegisterMenus adds the group beside the
 * window utilities group, makes a top item into the sub-menu kSubGroup, and fills it with items.
 * IdentifyMenuItem reads the same handles, so registration must come first.
 */
#include "core/menus.hpp"

#include <cstdio>

#include "core/suite_set.hpp"
#include "live/live_kind.hpp"

namespace vtg {

namespace {

constexpr const char* kPluginsGroup = "QuorlowSoftwareDev_Plugins_Gr_Name";
constexpr const char* kSubGroup = "VERTiGON6_Gr";
constexpr const char* kSeparatorKey = "VERTiGON_Separator";

ErrorCode AddItem(PluginRef plugin, const char* key, const char* text, int32_t options,
                  MenuItemHandle* item) {
    // Separators keep no handle. AddItem then gives the host this throwaway slot instead of null.
    MenuItemHandle ignored = nullptr;
    return sMenu->AddMenuItem(plugin, key, kSubGroup, text, options, item ? item : &ignored);
}

} // namespace

ErrorCode RegisterMenus(PluginRef plugin) {
    MenuGroupHandle group = nullptr;
    ErrorCode err = sMenu->AddMenuGroup(plugin, kPluginsGroup, kWindowUtilitiesMenuGroup, &group);
    if (err != kNoErr)
        return err;
    MenuItemHandle top = nullptr;
    if ((err = sMenu->AddMenuItem(plugin, "VERTiGON6_Gr", kPluginsGroup, "VERTiGON6", 0, &top)))
        return err;
    MenuGroupHandle sub = nullptr;
    // The top item becomes the sub-menu under the kSubGroup name, and every AddItem call places
    // its item there.
    if ((err = sMenu->MakeSubMenu(top, kSubGroup, &sub)))
        return err;

    if ((err = AddItem(plugin, "VERTiGON_Menu_ShowPanel", "選択Liveオブジェクトの編集", 0,
                       &gGlobals->showPanelItem)))
        return err;
    if ((err = AddItem(plugin, kSeparatorKey, "-", kMenuItemSeparator, nullptr)))
        return err;
    for (const LiveKindDescriptor* kind : LiveKinds()) {
        char key[32];
        // The key is "VERTiGON6_" plus the two-digit kind index, so index 3 gives "VERTiGON6_03".
        // The handle goes into liveObjectItems at that index.
        std::snprintf(key, sizeof key, "VERTiGON6_%02d", kind->index);
        if ((err =
                 AddItem(plugin, key, kind->menuName, 0, &gGlobals->liveObjectItems[kind->index])))
            return err;
    }
    if ((err = AddItem(plugin, kSeparatorKey, "-", kMenuItemSeparator, nullptr)))
        return err;
    if ((err =
             AddItem(plugin, "VERTiGON_Menu_Prefs", "環境設定...", 0, &gGlobals->preferencesItem)))
        return err;
    if ((err = AddItem(plugin, "VERTiGON_Menu_Help", "ヘルプ", 0, &gGlobals->helpItem)))
        return err;
    // Right after registration no live-object panel kind counts as open.
    gGlobals->panelKind = kNoKind;
    return kNoErr;
}

MenuCommand IdentifyMenuItem(MenuItemHandle item) {
    MenuCommand command;
    // With no item or no globals, no handle can match, so the default None command comes back.
    if (item == nullptr || gGlobals == nullptr)
        return command;
    if (item == gGlobals->showPanelItem)
        command.kind = MenuCommand::ShowPanel;
    else if (item == gGlobals->preferencesItem)
        command.kind = MenuCommand::Preferences;
    else if (item == gGlobals->helpItem)
        command.kind = MenuCommand::Help;
    else
        for (int kind = 0; kind < kLiveObjectKindCount; ++kind)
            if (item == gGlobals->liveObjectItems[kind]) {
                // A match in the live-object slots records its slot index as the kind to open.
                command.kind = MenuCommand::LiveObject;
                command.liveObject = static_cast<LiveObjectKind>(kind);
            }
    return command;
}

} // namespace vtg
