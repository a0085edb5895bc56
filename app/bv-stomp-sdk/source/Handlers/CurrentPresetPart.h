/*
 * Gives the device's messages about the current preset one receiving class, with a separate
 * handler for each message type. A dispatcher elsewhere picks the handler, which reads the message
 * and works on objects that the part borrows through its constructor. Whole-document and
 * single-setting messages thus share one set of model references, one translator and one echo
 * record. The handlers are only declared here, so this header needs no message definitions.
 */
#pragma once

#include "source/Handlers/PresetHandlerShared.h"
#include "source/Shared/ModelRefs.h"

// These classes live in the global namespace, so they are declared before vlx opens; inside it,
// the same lines would name different types. Incomplete types are enough for reference parameters
// and members, but a source that reads a message's fields needs its full definition.
class AmpControl1Changed;
class AmpControl2Changed;
class CddAcdTranslator;
class ClearFootswitchAssignment;
class CurrentPresetDataChanged;
class CurrentPresetDataJsonResponse;
class CurrentPresetInfoChanged;
class ExpAutoOffTimeSet;
class ExpPedalAssignmentAdded;
class ExpPedalAssignmentChanged;
class ExpPedalAssignmentRemoved;
class FootswitchEffectsStateChanged;
class FootswitchLinkGroupSet;
class FxLoop1BypassChanged;
class FxLoop1EnableChanged;
class FxLoop2BypassChanged;
class FxLoop2EnableChanged;
class HeadphoneOutputStateChanged;
class OnLoadMidiMsgAssignmentAdded;
class OnLoadMidiMsgAssignmentChanged;
class OnLoadMidiMsgAssignmentRemoved;
class Output1StateChanged;
class Output2StateChanged;
class PresetFootswitchColorActiveChanged;
class PresetFootswitchColorInactiveChanged;
class PresetInputImpedanceModeChanged;
class PresetLevelChanged;
class PresetSpilloverChanged;
class ProductProfileResponse;
class SetFootswitchAssignment;

namespace vlx {

class PresetInterface;

// The current preset: keeps the current-preset model in step with the device's reports of the
// whole document and of each setting and assignment, and drops the device's report of a preset
// level this client set (the pending levels) as its own echo.
//
// Threading: worker thread only; writes the model under its mutex and signals after releasing
// it. Lock order: the model's mutex, then the translator's.
class CurrentPresetPart {
public:
    // Only stores what it is given and calls nothing on it. Every object passed by reference must
    // outlive the part.
    CurrentPresetPart(PresetInterface& presetInterface, ModelRefs modelRefs, CddAcdTranslator& translator,
                      DocumentBuffer& decompressionBuffer, PresetEchoes& echoes)
        : presetInterface_(presetInterface), modelRefs_(modelRefs), translator_(translator),
          decompressionBuffer_(decompressionBuffer), echoes_(echoes) {}

    // The handlers return nothing, so a caller can't tell from the call whether a report changed
    // the model or was dropped.
    void handleCurrentPresetDataChanged(const CurrentPresetDataChanged& message);
    void handleCurrentPresetInfoChanged(const CurrentPresetInfoChanged& message);
    void handleCurrentPresetDataJsonResponse(const CurrentPresetDataJsonResponse& message);
    void handleProductProfileResponse(const ProductProfileResponse& message);
    void handleFxLoop1EnableChanged(const FxLoop1EnableChanged& message);
    void handleFxLoop2EnableChanged(const FxLoop2EnableChanged& message);
    void handleFxLoop1BypassChanged(const FxLoop1BypassChanged& message);
    void handleFxLoop2BypassChanged(const FxLoop2BypassChanged& message);
    void handleAmpControl1Changed(const AmpControl1Changed& message);
    void handleAmpControl2Changed(const AmpControl2Changed& message);
    void handlePresetSpilloverChanged(const PresetSpilloverChanged& message);
    void handlePresetInputImpedanceModeChanged(const PresetInputImpedanceModeChanged& message);
    void handleExpAutoOffTimeSet(const ExpAutoOffTimeSet& message);
    void handleHeadphoneOutputStateChanged(const HeadphoneOutputStateChanged& message);
    void handleOutput1StateChanged(const Output1StateChanged& message);
    void handleOutput2StateChanged(const Output2StateChanged& message);
    void handlePresetFootswitchColorActiveChanged(const PresetFootswitchColorActiveChanged& message);
    void handlePresetFootswitchColorInactiveChanged(const PresetFootswitchColorInactiveChanged& message);
    void handleFootswitchLinkGroupSet(const FootswitchLinkGroupSet& message);
    void handleFootswitchEffectsStateChanged(const FootswitchEffectsStateChanged& message);
    void handlePresetLevelChanged(const PresetLevelChanged& message);
    void handleSetFootswitchAssignment(const SetFootswitchAssignment& message);
    void handleClearFootswitchAssignment(const ClearFootswitchAssignment& message);
    void handleExpPedalAssignmentAdded(const ExpPedalAssignmentAdded& message);
    void handleExpPedalAssignmentChanged(const ExpPedalAssignmentChanged& message);
    void handleExpPedalAssignmentRemoved(const ExpPedalAssignmentRemoved& message);
    void handleOnLoadMidiMsgAssignmentAdded(const OnLoadMidiMsgAssignmentAdded& message);
    void handleOnLoadMidiMsgAssignmentChanged(const OnLoadMidiMsgAssignmentChanged& message);
    void handleOnLoadMidiMsgAssignmentRemoved(const OnLoadMidiMsgAssignmentRemoved& message);

private:
    // Reference members can't be rebound, so the part keeps the same collaborators for life and
    // can't be assigned to.
    PresetInterface& presetInterface_;
    ModelRefs modelRefs_;
    // Its mutex is the inner one: taking the model's mutex while holding it could deadlock against
    // a thread that locks in the stated order.
    CddAcdTranslator& translator_;
    DocumentBuffer& decompressionBuffer_;
    // Held by reference because no handler here sends a level: pending levels are recorded
    // elsewhere, and a private copy would miss them.
    PresetEchoes& echoes_;
};

} // namespace vlx
