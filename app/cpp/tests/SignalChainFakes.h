/*
 * Puts a real SignalChainUiModel between fakes, so that a test can drive it without a connected
 * device. Requests from the model land in public vectors and counters that the test reads
 * afterwards. Events go the other way: the test calls a report function and the subscribed
 * callbacks run. The two directions are not linked, so a request recorded here brings no answer
 * until the test plays the report itself. ChainFixture holds all the parts and builds them in
 * member order, with the model last because it takes pointers to the others.
 */
#pragma once

// Test doubles for the signal-chain models: a signal-chain service that records every request,
// scene and output services whose reports the tests play through report*(), a profile and a
// catalogue whose pictures exist (tests/ChainAssets.qrc compiles them in under
// ":/tarnapp-assets/"), and builders of chain records.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Operations/NodeAuditionData.h"
#include "source/DemoDevice/DemoDevice.h"

#include <QObject>

#include "ConnectionManager/ConnectionManager.h"
#include "FakeHidApi.h"
#include "FakeScenesService.h"
#include "NodeLibraryFakes.h"
#include "Presets/PresetsProvider.h"
#include "SignalChain/SignalChainUiModel.h"

class FakeSignalChainManager : public ISignalChainManager {
public:
    // In SignalChainFakes.cpp, with the virtual table (the interface's destructor is not virtual).
    virtual ~FakeSignalChainManager();

    // The arguments of one moveNode call; inFrontOf receives what the interface calls newPosition.
    struct Move {
        NodeId node;
        NodeId inFrontOf;
        QVariant extra;
    };
    // The records are kept per kind of call, each in call order. The order between kinds is lost:
    // one commit and one removal look the same here whichever came first.
    std::vector<NodeAuditionData> auditions;
    int cancels = 0;
    int commits = 0;
    std::vector<NodeId> removed;
    std::vector<std::pair<NodeId, std::string>> replaced;
    std::vector<Move> moves;
    // Node and parameter only. The new value is dropped, so a test can tell what was changed but
    // not to what; changing the same parameter twice gives two equal entries.
    std::vector<std::pair<NodeId, vlx::ParameterId>> changes;

    void auditionNode(const NodeAuditionData& audition) override { auditions.push_back(audition); }
    void cancelNodeAudition() override { ++cancels; }
    void commitNodeAudition() override { ++commits; }
    void removeNode(const NodeId& node) override { removed.push_back(node); }
    void replaceNode(const NodeId& place, const std::string& modelId) override { replaced.emplace_back(place, modelId); }
    void moveNode(const NodeId& node, const NodeId& newPosition, QVariant extra) override {
        moves.push_back({node, newPosition, std::move(extra)});
    }
    void changeParameter(const NodeId& node, const vlx::ParameterId& parameterId, vlx::DisplayDataVariant) override {
        changes.emplace_back(node, parameterId);
    }
    // The changeParameterWire overloads leave no record, whatever the value type. The changes
    // vector shows changeParameter calls alone.
    void changeParameterWire(const std::string&, const vlx::NodeId&, const vlx::ParameterId&, std::monostate) override {}
    void changeParameterWire(const std::string&, const vlx::NodeId&, const vlx::ParameterId&,
                             const std::string&) override {}
    void changeParameterWire(const std::string&, const vlx::NodeId&, const vlx::ParameterId&, float) override {}
    void changeParameterWire(const std::string&, const vlx::NodeId&, const vlx::ParameterId&, int) override {}
    void changeParameterWire(const std::string&, const vlx::NodeId&, const vlx::ParameterId&, bool) override {}
    // Drops the callback and returns a default QMetaObject::Connection, which tests as false. No
    // parameter update can reach the model through this fake.
    QMetaObject::Connection
    subscribeParameterUpdateReceived(QObject*,
                                     std::function<void(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)>) override {
        return {};
    }
    void unusedParameterChange(const NodeId&, const vlx::ParameterId&, const std::string&,
                               vlx::DisplayDataVariant) override {}
    void unusedRequest() override {}
    std::vector<std::string> unusedListQuery() override { return {}; }
};

// The scenes service with the reports the chain models follow, by slot number; they reach the
// subscribers at once (the real service queues them to the GUI thread).
class FakeScenesManager : public FakeScenesService {
public:
    // The cast is unchecked: reportSceneLoaded(2) sends the SceneSlot whose value is 2, so
    // choosing a slot that exists is up to the test.
    void reportSceneLoaded(int slot) { sceneLoaded(static_cast<vlx::SceneSlot>(slot), QString()); }
    void reportSceneMoved(int from, int to) {
        sceneMoved(static_cast<vlx::SceneSlot>(from), static_cast<vlx::SceneSlot>(to));
    }
    void reportSceneEdit(const NodeId& node, bool enabled) { nodeSceneEditChanged(node, enabled); }
};

// QObject has to come first among the bases, as moc requires. Only the headphone subscription is
// live; those for outputs 1 and 2 accept a callback and never call it.
class FakeOutputAssign : public QObject, public IOutputAssignManager {
    Q_OBJECT
    Q_INTERFACES(IOutputAssignManager)

public:
    // enableOutput adds to this list and emits nothing, so a test that needs the resulting state
    // has to call reportHeadphones.
    std::vector<std::pair<vlx::OutputType, vlx::OutputAssign>> sent;

    void reportHeadphones(bool state, vlx::OutputType source) { Q_EMIT headphonesChanged(state, source); }

    void enableOutput(vlx::OutputType type, vlx::OutputAssign assign) override { sent.emplace_back(type, assign); }
    QMetaObject::Connection
    subscribeHeadphoneOutputStateChanged(QObject* receiver, std::function<void(bool, vlx::OutputType)> callback) override {
        // With receiver as the context object, the connection ends when the receiver is destroyed.
        // With both objects in one thread, the callback runs inside reportHeadphones, before it
        // returns.
        return connect(this, &FakeOutputAssign::headphonesChanged, receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeOutput1StateChanged(QObject*, std::function<void(bool, vlx::OutputType)>) override {
        return {};
    }
    QMetaObject::Connection subscribeOutput2StateChanged(QObject*, std::function<void(bool, vlx::OutputType)>) override {
        return {};
    }

Q_SIGNALS:
    void headphonesChanged(bool state, vlx::OutputType source);
};

// Models of every kind the node model tells apart.
inline FakeNodeInfoProvider chainProfile() {
    // Category and panelStyle are independent: ACD_Fuzz and ACD_UA1176 are both Stompbox here, but
    // Pedal and WidePedal in kChainCatalogue. The two tables also differ in coverage: ACD_FxLoop2
    // and RUVO_Unknown have a category and no catalogue entry, ACD_PlaceholderBlock the reverse.
    FakeNodeInfoProvider profile;
    profile.categories = {
        {CategoryId::Combos, {"ACD_ComboA"}},
        {CategoryId::HalfStacks, {"ACD_HalfA"}},
        {CategoryId::Heads, {"ACD_GK800RB"}},
        {CategoryId::Stompbox, {"ACD_Fuzz", "ACD_UA1176"}},
        {CategoryId::Eq, {"ACD_GraphicEq", "ACD_FiveBandParamEQ"}},
        {CategoryId::Synth, {"ACD_Synth"}},
        {CategoryId::Cabinets, {"ACD_Cab1", "ACD_Cab2", "ACD_ExternalCab", "ACD_CabSimBVS"}},
        {CategoryId::ImpulseResponse, {"ACD_UserIRBVS"}},
        {CategoryId::FxLoops, {"ACD_FxLoop1", "ACD_FxLoop2"}},
        {CategoryId::Unknown, {"RUVO_Unknown"}},
    };
    // Only these three models get a display name; ACD_HalfA, for one, has a category and pictures
    // but no name. The profile is returned by value, so a test can alter its own.
    profile.names = {{"ACD_ComboA", "Combo A"}, {"ACD_Fuzz", "Fuzz Face"}, {"ACD_ExternalCab", "External Cab"}};
    return profile;
}

// A combo with a default and one alternative cabinet and pictures for each; a pedal with a
// footswitch and a lamp; a model (ACD_GK800RB) without any picture of its own.
inline const char* const kChainCatalogue = R"json({
  "modules": {
    "ACD_ComboA": {"static": "combo_a_combo", "detailed": "combo_a_detailed", "panelStyle": "Combo",
                   "defaultCab": "ACD_Cab1", "altCab": "ACD_Cab2", "altStatic": "combo_a_alt",
                   "altDetailed": "combo_a_alt_detailed"},
    "ACD_HalfA": {"static": "half_a", "detailed": "combo_a_detailed", "panelStyle": "Head",
                  "altCab": "ACD_Cab2", "altStatic": "half_a_alt"},
    "ACD_Fuzz": {"static": "pedal", "detailed": "pedal_detailed", "panelStyle": "Pedal",
                 "footswitch": {"type": "stomp", "x": 10, "y": 20}, "indicator": {"type": "red", "x": 3, "y": 4}},
    "ACD_UA1176": {"static": "pedal", "detailed": "pedal_detailed", "panelStyle": "WidePedal"},
    "ACD_GraphicEq": {"static": "pedal", "detailed": "pedal_detailed", "panelStyle": "WideEQ"},
    "ACD_FiveBandParamEQ": {"static": "pedal", "detailed": "nothing_here", "panelStyle": "ParametricEQ"},
    "ACD_Synth": {"static": "pedal", "detailed": "pedal_detailed", "panelStyle": "SynthPedal"},
    "ACD_Cab1": {"static": "cab1", "panelStyle": "Head"},
    "ACD_Cab2": {"static": "cab2", "panelStyle": "Head"},
    "ACD_CabSimBVS": {"static": "cab1", "panelStyle": "Head"},
    "ACD_ExternalCab": {"static": "cab1", "panelStyle": "Head"},
    "ACD_UserIRBVS": {"static": "cab1", "panelStyle": "IR"},
    "ACD_FxLoop1": {"static": "pedal", "detailed": "pedal_detailed", "panelStyle": "Pedal"},
    "ACD_PlaceholderBlock": {"static": "placeholder_block", "detailed": "placeholder_detailed",
                             "panelStyle": "Preamp", "footswitch": {"type": "generic", "x": 1, "y": 2}}
  }
})json";

class ChainAssets {
public:
    // The catalogue goes through a real file because AssetsProvider is given a file and not JSON
    // text; write returns the path.
    ChainAssets() : provider(QFileInfo(QString::fromStdString(dir_.write("catalogue.json", kChainCatalogue)))) {}

private:
    TempDir dir_; // first: the provider reads the file in its constructor

public:
    // Must stay below dir_, since members are built in declaration order whatever their access. It
    // is also destroyed first, while the directory still exists.
    AssetsProvider provider;
};

// The given id becomes the selected cabinet without a check against the three listed, so
// cabinetControl("Cab9") yields a selection outside the list. These ids lack the ACD_ prefix of
// the catalogue's names.
inline vlx::CabControlData cabinetControl(const std::string& cabId) {
    vlx::CabControlData control;
    control.cabIds = {"Cab1", "Cab2", "Cab3"};
    control.displayData.cabId = cabId;
    control.displayData.displayValue = {cabId, cabId};
    return control;
}

// nodeData("ACD_Fuzz") sets both ids to ACD_Fuzz. Two nodes of the same model need an explicit
// nodeId, or they share one.
inline vlx::NodeData nodeData(const std::string& velmarId, std::string nodeId = {}) {
    vlx::NodeData data;
    data.nodeId = nodeId.empty() ? velmarId : std::move(nodeId);
    data.velmarId = velmarId;
    return data;
}

class FakePresetsProvider : public PresetsProvider {
public:
    std::map<Selection::Choice, QList<PresetListExchangeInfo>> lists;
    // For a choice the test never filled, operator[] inserts an empty list, so the caller gets no
    // presets and no failure.
    QList<PresetListExchangeInfo> getPresets(Selection::Choice choice) override { return lists[choice]; }
    PresetsModel* myDownloadsList() override { return nullptr; }
};

// A signal-chain model over the fakes above, the fixture catalogue and profile.
struct ChainFixture {
    FakeHidApi hid;
    // Not connected: it stands in for the preset-settings, MIDI and tap-tempo services only.
    ConnectionManager settings{hid, vlx::demoDeviceFactory()};
    ChainAssets assets;
    FakeNodeInfoProvider profile = chainProfile();
    FakeSignalChainManager chainManager;
    FakeScenesManager scenes;
    FakeOutputAssign outputAssign;
    FakePresetsProvider presets;
    // Stays the last member, so that everything it points to is built before it and destroyed
    // after it. settings is passed five times because the constructor takes those services as
    // separate arguments, and one ConnectionManager converts to each of them.
    SignalChainUiModel model{&assets.provider, &chainManager, &profile,  &settings, &settings, &settings, &settings,
                             &settings,        &outputAssign, &scenes,   &presets,  nullptr};
};
