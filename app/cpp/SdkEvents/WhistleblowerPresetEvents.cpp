// The event logger's subscriptions to the preset area's notifications (WhistleblowerPrivate.h).

#include "SdkEvents/WhistleblowerPrivate.h"

#include <string>

#include "SdkEvents/EventLine.h"
#include "source/Core/BrevikStomp.h"

// Connects a logging slot to each preset signal listed here and to one settings signal. Most go
// through logAll, which prints whatever the signal carries, while a few get a slot of their own
// that accepts the arguments and passes on only the short ones. The connections are added to
// subscriptions_->core, so they last until the next established connection or the logger's end.
// The caller must have set core_ to a non-null object and cleared that list, or signals would be
// logged twice.
void Whistleblower::subscribePresetEvents() {
    auto& preset = core_->presetInterface;
    Subscriber on(subscriptions_->core);

    // This literal, like the others passed to logAll, is kept in the slot as a bare pointer. A
    // name built at run time would dangle once its string was gone.
    on.logAll(preset.presetLimitReached, "PresetLimitReached");
    // The bulky arguments are left out: the preset data, every model's block presets, the JSON.
    on.logWith(preset.currentPresetDataReceived,
               [name = "CurrentPresetDataReceived"](const std::string&) { logEvent(name); });
    // The parameter is a const reference and is unnamed, so the map is neither copied nor read,
    // however large it is.
    on.logWith(preset.allBlockPresetsReceived,
               [name = "AllBlockPresetsReceived"](const vlx::PresetInterface::BlockPresetMap&) { logEvent(name); });
    // The slot has to accept all three arguments to fit the signal, but passes on only the last
    // two. An import answered for slot 7 gives the event name, the list type and 7, without the
    // text.
    on.logWith(preset.importPresetResponse,
               [name = "ImportPresetResponse"](const std::string&, vlx::PresetListType listType, unsigned int slot) {
                   logEvent(name, listType, slot);
               });
    // Prints the same two arguments as the import slot, so the lines for the two directions differ
    // in the event name and can be compared directly.
    on.logWith(preset.exportPresetResponse,
               [name = "ExportPresetResponse"](const std::string&, vlx::PresetListType listType, unsigned int slot) {
                   logEvent(name, listType, slot);
               });

    on.logAll(preset.fxLoop1EnableChanged, "FxLoop1EnableChanged");
    on.logAll(preset.fxLoop2EnableChanged, "FxLoop2EnableChanged");
    on.logAll(preset.fxLoop1BypassChanged, "FxLoop1BypassChanged");
    on.logAll(preset.fxLoop2BypassChanged, "FxLoop2BypassChanged");
    on.logAll(preset.presetSpilloverChanged, "PresetSpilloverChanged");
    on.logAll(preset.ampControl1Changed, "AmpControl1Changed");
    on.logAll(preset.ampControl2Changed, "AmpControl2Changed");
    // From here on, some event names start with a lower-case letter, such as this one and
    // sceneLoaded. Log searches for them need to ignore case or use the exact spelling.
    on.logAll(preset.fxLoop1SceneEditSet, "fxLoop1SceneEditSet");
    on.logAll(preset.fxLoop2SceneEditSet, "fxLoop2SceneEditSet");
    on.logAll(preset.presetLevelChanged, "PresetLevelChanged");
    on.logAll(preset.cloudPresetRemoved, "CloudPresetRemoved");
    on.logAll(preset.onLoadMidiMsgAssignmentRemoved, "onLoadMidiMsgAssignmentRemoved");
    on.logAll(preset.presetMoved, "PresetMoved");
    on.logAll(preset.favoritePresetMoved, "FavoritePresetMoved");
    on.logAll(preset.favoritePresetRemoved, "FavoritePresetRemoved");
    on.logAll(preset.favoritePresetAdded, "FavoritePresetAdded");
    on.logAll(preset.cloudPresetAdded, "CloudPresetAdded");
    // The four list updates are separate signals for user, factory, cloud and favorite presets, so
    // a refresh of several lists gives a line for each.
    on.logAll(preset.userPresetListUpdate, "UserPresetListUpdate");
    on.logAll(preset.factoryPresetListUpdate, "FactoryPresetListUpdate");
    on.logAll(preset.cloudPresetListUpdate, "CloudPresetListUpdate");
    on.logAll(preset.favoritePresetListUpdate, "FavoritePresetListUpdate");
    on.logAll(preset.favoriteListEntriesChanged, "FavoriteListEntriesChanged");
    on.logAll(preset.presetListEntriesChanged, "PresetListEntriesChanged");
    on.logAll(preset.currentPresetInfoChanged, "CurrentPresetInfoChanged");
    on.logAll(preset.presetLoaded, "PresetLoaded");
    on.logAll(preset.productProfileReceived, "ProductProfileReceived");
    on.logAll(preset.signalChainUpdated, "SignalChainUpdated");
    on.logAll(preset.nodeRemoved, "NodeRemoved");
    on.logAll(preset.nodeJsonResponse, "NodeJsonResponse");
    on.logAll(preset.undoReplaceNodeResponse, "UndoReplaceNodeResponse");
    on.logAll(preset.nodeInserted, "NodeInserted");
    on.logAll(preset.nodeReplaced, "NodeReplaced");
    on.logAll(preset.nodeMoved, "NodeMoved");
    on.logAll(preset.parameterChanged, "ParameterChanged");
    on.logAll(preset.nodeSceneEditSet, "nodeSceneEditSet");
    on.logAll(preset.sceneDeleted, "sceneDeleted");
    on.logAll(preset.sceneLoaded, "sceneLoaded");
    on.logAll(preset.sceneCreated, "sceneCreated");
    on.logAll(preset.sceneNameChanged, "sceneNameChanged");
    on.logAll(preset.sceneListResponse, "sceneListResponse");
    on.logAll(preset.blockPresetUpdated, "BlockPresetUpdated");
    on.logAll(preset.onLoadDefaultChanged, "onLoadDefaultChanged");
    on.logAll(preset.onLoadMidiMsgAssignmentsUpdated, "onLoadMidiMsgAssignmentsUpdated");
    on.logAll(preset.onLoadMidiMsgAssignmentAdded, "onLoadMidiMsgAssignmentAdded");
    on.logAll(preset.onLoadMidiMsgAssignmentChanged, "onLoadMidiMsgAssignmentChanged");
    on.logAll(preset.expPedalAssignmentsUpdated, "ExpPedalAssignmentsUpdated");
    on.logAll(preset.expPedalAssignmentAdded, "ExpPedalAssignmentAdded");
    on.logAll(preset.expPedalAssignmentChanged, "ExpPedalAssignmentChanged");
    on.logAll(preset.expPedalAssignmentRemoved, "ExpPedalAssignmentRemoved");
    // The plural and singular names belong to two different signals, and the names differ by one
    // letter inside the word, so neither search finds the other.
    on.logAll(preset.footswitchAssignmentsChanged, "FootswitchAssignmentsChanged");
    on.logAll(preset.footswitchAssignmentChanged, "FootswitchAssignmentChanged");
    on.logAll(preset.footswitchAssignmentCleared, "FootswitchAssignmentCleared");
    on.logAll(preset.output1StateChanged, "Output1StateChanged");
    on.logAll(preset.output2StateChanged, "Output2StateChanged");
    on.logAll(preset.headphoneOutputStateChanged, "HeadphoneOutputStateChanged");
    on.logAll(preset.presetFootswitchColorActiveChanged, "PresetFootswitchColorActiveChanged");
    on.logAll(preset.presetFootswitchColorInactiveChanged, "PresetFootswitchColorInactiveChanged");

    // This signal belongs to the settings interface but is connected here and not in
    // subscribeSettingsEvents. Adding it there too would log it twice.
    on.logAll(core_->settingsInterface.showFavoriteBlockPresetsChanged, "ShowFavoriteBlockPresetsChanged");
}
