#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHostBVS.h"
#include "source/Shared/CurrentPresetStructs.h"

class CddAcdTranslator;
class IDspUnit;
class ParameterChanged;

namespace vlx {

// The four FX-loop flags of the current preset.
struct FxLoopState {
    bool fxLoop1Enabled = false;
    bool fxLoop2Enabled = false;
    bool fxLoop1Bypassed = false;
    bool fxLoop2Bypassed = false;
};

// The SDK's picture of the preset loaded on the device: its name and state, its signal chain
// in a unit host, its assignments, scene and FX-loop state, and the lists the preset
// interface's direct queries read. Owned by the core object and handed to the handlers
// through ModelRefs.
//
// Threading: the worker thread writes it (the handlers) and the GUI thread reads it (the
// preset interface's direct queries). `mutex` guards every field: writers hold it while they
// change fields, while they apply a parameter change and while they build a signal chain;
// each direct query holds it while it reads and copies its result. The operations below do not
// take it themselves: their callers hold it. Signals are emitted after it is released.
class CurrentPresetModel {
public:
    explicit CurrentPresetModel(CddAcdTranslator& translator);

    CurrentPresetModel(const CurrentPresetModel&) = delete;
    CurrentPresetModel& operator=(const CurrentPresetModel&) = delete;

    // The chain the application shows. Never throws: a failure logs a Warn and gives the
    // empty chain (no groups, template 0, routing flags true, everything else zero or false).
    SignalChain getSignalChain();
    // Applies one ParameterChanged to the unit host. Unknown groups, nodes and parameters, and
    // values of another type than the parameter's, are logged and change nothing; a change
    // without a value does nothing.
    void setParameterValue(const ParameterChanged& change);
    // The same for a wire value and the unit that findUnit gave for (groupId, nodeId), null when
    // it gave none, so a road that needs the unit for more than the apply looks it up once.
    // The ids name the change in the log records. True when the parameter took the value.
    bool setParameterValue(IDspUnit* unit, const std::string& groupId, const std::string& nodeId,
                           const std::string& parameterId, const WireValueVariant& value);
    // The unit a change names: the host's own node for "SplitMix", otherwise the node inside
    // the group of that id. Null when either is unknown.
    IDspUnit* findUnit(const std::string& groupId, const std::string& nodeId);
    // The control data of one parameter of the unit, from its current value. Throws
    // vlx::Exception when the translator does not describe the control, and the unit's
    // exception when it has no parameter of that id.
    ControlDataVariant makeDisplayParameterData(IDspUnit& unit, const std::string& parameterId,
                                                const std::string& velmarId);
    // The model id of a node; "" (logged) for an unknown group or node.
    std::string getVelmarId(const std::string& groupId, const std::string& nodeId);

    bool isReady() const { return presetInfoReceived && presetDataReceived; }

    // Runs `action` on the model with `mutex` held and returns what it returns (a copy, for
    // anything a signal is to carry once the lock is released).
    template <typename Action> auto withLock(Action&& action) {
        std::lock_guard<std::mutex> lock(mutex);
        return action(*this);
    }

    // The control data used before a value is known: a knob from 0 to 100 in steps of 1.
    static ControlDataVariant defaultControlData();

    mutable std::mutex mutex;

    std::string displayName;
    bool isFavorite = false;
    bool isDirty = false;
    bool presetInfoReceived = false;
    bool presetDataReceived = false;
    // Built before the host, which keeps its address: the host may use it while it is built.
    AcdDspUnitDatabase database;
    // The device's processor budget, which the host charges every unit against.
    DspArchive archive;
    DspUnitHostBVS host;
    FootswitchAssignments footswitchAssignments;
    CddAcdTranslator* translator; // not owned
    FxLoopState fxLoopState;
    ExpPedalAssignments expPedalAssignments;
    ProductProfile productProfile;
    OutputRouting outputRouting{true, true, true, true, true, true, true, true, true};
    bool ampControl1 = false;
    bool ampControl2 = false;
    OnLoadMidiMsgAssignments onLoadMidiMsgAssignments;
    RgbColor presetFootswitchColorActive = RgbColor::NotSet;
    RgbColor presetFootswitchColorInactive = RgbColor::NotSet;
    // The global tap tempo: the last tempo the settings handler reported; handed to the unit
    // host when preset data is loaded.
    float tempoBpm = 120.0f;
    float expAutoOffTimeMs = 300.0f;
    SceneSlot currentScene = SceneSlot{8};
    std::string currentSceneName;
    std::string inputImpedanceMode;
    std::vector<std::pair<std::string, std::string>> nodeSceneEdits; // (node id, group id)
    std::vector<std::string> splitMixSceneEdits;                    // node ids of group "SplitMix"
    bool fxLoop1SceneEdit = false;
    bool fxLoop2SceneEdit = false;
    std::vector<std::string> sceneNames;
    // This client's own originator id, compared with the originator id of device events.
    int clientId = 1;
    std::vector<DisplayParameterData> activeDisplayParameters;
    // Steady-clock time of construction, in nanoseconds.
    std::int64_t createdAt;

private:
    std::vector<ParameterControlData> describeParameters(IDspUnit& unit, const std::string& velmarId,
                                                         const char* skipFormat);
};

} // namespace vlx
