#include "source/Handlers/PresetHandler.h"

#include "PresetMessage.pb.h"

namespace vlx {

void PresetHandler::handleCurrentPresetDataChanged(const CurrentPresetDataChanged&) {}
void PresetHandler::handleCurrentPresetInfoChanged(const CurrentPresetInfoChanged&) {}
void PresetHandler::handleCurrentPresetDataJsonResponse(const CurrentPresetDataJsonResponse&) {}
void PresetHandler::handleProductProfileResponse(const ProductProfileResponse&) {}
void PresetHandler::handleAllBlockPresetsResponse(const AllBlockPresetsResponse&) {}
void PresetHandler::handleBlockPresetUpdated(const BlockPresetUpdated&) {}
void PresetHandler::handleFxLoop1EnableChanged(const FxLoop1EnableChanged&) {}
void PresetHandler::handleFxLoop2EnableChanged(const FxLoop2EnableChanged&) {}
void PresetHandler::handleFxLoop1BypassChanged(const FxLoop1BypassChanged&) {}
void PresetHandler::handleFxLoop2BypassChanged(const FxLoop2BypassChanged&) {}
void PresetHandler::handleAmpControl1Changed(const AmpControl1Changed&) {}
void PresetHandler::handleAmpControl2Changed(const AmpControl2Changed&) {}
void PresetHandler::handlePresetSpilloverChanged(const PresetSpilloverChanged&) {}
void PresetHandler::handlePresetInputImpedanceModeChanged(const PresetInputImpedanceModeChanged&) {}
void PresetHandler::handleExpAutoOffTimeSet(const ExpAutoOffTimeSet&) {}
void PresetHandler::handleHeadphoneOutputStateChanged(const HeadphoneOutputStateChanged&) {}
void PresetHandler::handleOutput1StateChanged(const Output1StateChanged&) {}
void PresetHandler::handleOutput2StateChanged(const Output2StateChanged&) {}
void PresetHandler::handlePresetFootswitchColorActiveChanged(const PresetFootswitchColorActiveChanged&) {}
void PresetHandler::handlePresetFootswitchColorInactiveChanged(const PresetFootswitchColorInactiveChanged&) {}
void PresetHandler::handleFootswitchLinkGroupSet(const FootswitchLinkGroupSet&) {}
void PresetHandler::handleFootswitchEffectsStateChanged(const FootswitchEffectsStateChanged&) {}
void PresetHandler::handleOnLoadDefaultChanged(const OnLoadDefaultChanged&) {}
void PresetHandler::handlePresetLevelChanged(const PresetLevelChanged&) {}
void PresetHandler::handleSetFootswitchAssignment(const SetFootswitchAssignment&) {}
void PresetHandler::handleClearFootswitchAssignment(const ClearFootswitchAssignment&) {}
void PresetHandler::handleExpPedalAssignmentAdded(const ExpPedalAssignmentAdded&) {}
void PresetHandler::handleExpPedalAssignmentChanged(const ExpPedalAssignmentChanged&) {}
void PresetHandler::handleExpPedalAssignmentRemoved(const ExpPedalAssignmentRemoved&) {}
void PresetHandler::handleOnLoadMidiMsgAssignmentAdded(const OnLoadMidiMsgAssignmentAdded&) {}
void PresetHandler::handleOnLoadMidiMsgAssignmentChanged(const OnLoadMidiMsgAssignmentChanged&) {}
void PresetHandler::handleOnLoadMidiMsgAssignmentRemoved(const OnLoadMidiMsgAssignmentRemoved&) {}

} // namespace vlx
