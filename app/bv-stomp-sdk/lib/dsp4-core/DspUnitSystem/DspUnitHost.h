#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/DspUnitSystem/AudioConnection.h"
#include "dsp4-core/DspUnitSystem/DspUnitRunlist.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"

class DspArchive;
class DspUnitDatabase;
class ProcessorUtilizationData;
class ProcessorUtilizationManager;

// Node type, id, version and channel counts as last read from a host document.
struct HostNodeInfo {
    std::string nodeType;
    std::string nodeId;
    std::string version;
    std::int32_t numInputs = 0;
    std::int32_t numOutputs = 0;
};

// Preset metadata ("info" of a host document).
struct PresetInfo {
    std::string displayName;
    std::string preset_id;
    std::string author;
    std::string source_id;
    std::int64_t timestamp = 0;
    std::int64_t created_at = 0;
    std::string product_id;
    bool is_factory_default = false;
    std::int64_t bpm = 120;
};

// A unit that holds a graph of units: nodes by id, audio connections between their channels
// and a double-buffered run order. The run-list node stands for the host's own terminals in
// the graph (its output k carries host input k, its input k feeds host output k), so a host
// has as many inputs as outputs.
//
// Every edit builds what it needs before it changes the graph, commits the run order before it
// returns and deletes a unit only after the commit that drops it. The host takes no lock:
// processing and editing must never run at the same time; in this program everything runs on
// the SDK worker thread and process is never called.
class DspUnitHost : public DspUnit {
public:
    using SleepFunction = std::function<void(std::chrono::nanoseconds)>;

    // Budget from an empty path: no cost table, budget 100, every model costs 20.
    DspUnitHost(std::string name, int blockSize, float sampleRate, int numInputs, int numOutputs,
                DspUnitDatabase* database);
    DspUnitHost(std::string name, int blockSize, float sampleRate, int numInputs, int numOutputs,
                DspUnitDatabase* database, const std::string& profilePath);
    DspUnitHost(std::string name, int blockSize, float sampleRate, int numInputs, int numOutputs,
                DspUnitDatabase* database, const DspArchive& profile);
    // Counts against a cost table read before (shared with other hosts of the same profile).
    DspUnitHost(std::string name, int blockSize, float sampleRate, int numInputs, int numOutputs,
                DspUnitDatabase* database, std::shared_ptr<const ProcessorUtilizationData> costTable);
    ~DspUnitHost() override;

    void reset() override {}
    void process() override;
    // Replaces the whole graph from a host document. A document that fails (an unsupported node
    // type, a unit the database cannot make, nesting too deep, "nodes" not an array, a node id
    // twice) throws and leaves the host as it was.
    void setArchive(DspArchive& archive) override;
    void getArchive(DspArchive& archive) override;
    std::string getNodeType() override { return "preset"; }
    void setGlobalFxBypass(bool bypassed) override;

    // ---- Node editing --------------------------------------------------------------------
    // Appends the unit the record describes, unconnected; returns its id ("" when the record
    // makes no unit or no free id is left).
    virtual std::string addNode(DspArchive& record);
    // Splices the unit in front of the location (the host's outputs when empty).
    virtual std::string insertNode(std::string nodeIdInsertLocation, DspArchive& record);
    // Registers the unit under the record's "nodeId" in front of the host's outputs; null when
    // the record makes no unit. An id already taken (by a unit or by the host's own terminals)
    // throws vlx::Exception "Duplicate node id: %s" and changes nothing, so that a document
    // holding it is refused rather than loaded without one of its nodes.
    virtual IDspUnit* addNodeFromJson(const nlohmann::json& record);
    // The node keeps its id. Both ids are checked before anything changes.
    virtual void moveNode(std::string nodeIdToMove, std::string nodeIdInsertLocation);
    // Returns the new unit's id; the new unit is built before the old one is touched.
    virtual std::string replaceNode(std::string nodeIdToReplace, DspArchive& record);
    // Leaves the gap open.
    virtual void deleteNode(std::string nodeId);
    // Bridges the node's sources to its destinations channel by channel.
    virtual void removeNode(std::string nodeId);

    void renameNode(const std::string& oldId, const std::string& newId);
    // base, then base_1 .. base_999; "" (with an Error log) when all are taken.
    std::string makeUniqueNodeId(const std::string& base);
    bool nodeExists(const std::string& nodeId) const;
    void deleteAllNodes();
    void removeAllNodes();
    void pruneNodes();
    std::set<IDspUnit*> getOutputFeeders();
    std::vector<std::string> getOutputFeederNames();

    // ---- Node records ----------------------------------------------------------------------
    // A new unit (owned by the caller) from a node record at the archive's cursor; null for a
    // dspUnit record without parameters. Throws vlx::Exception for other node types, for a
    // unit the database cannot make and for "preset" nodes nested too deep.
    IDspUnit* createNode(int blockSize, float sampleRate, DspArchive& archive, DspUnitDatabase* database);
    static void writeNode(IDspUnit* unit, DspArchive& archive);

    // ---- Connections -----------------------------------------------------------------------
    // Throws vlx::Exception for an unknown node; logs and ignores channels out of range.
    void connect(const std::string& inputNodeId, int inputIndex, const std::string& outputNodeId, int outputIndex);
    void connectAll(const std::string& sourceId, const std::string& destinationId);
    bool isValidConnection(const AudioConnection& connection);
    void applyConnection(const AudioConnection& connection);
    void deleteConnection(const AudioConnection& connection);
    void disconnectNodeInputs(const std::string& nodeId);
    void disconnectNodeOutputs(const std::string& nodeId);
    void disconnect(const std::string& inputNodeId, int inputIndex, const std::string& outputNodeId, int outputIndex);

    // ---- Lookups ---------------------------------------------------------------------------
    // Throws std::out_of_range "invalid map<K, T> key" for an unknown id.
    IDspUnit* getNode(const std::string& nodeId);
    // Ids of the committed run order, in order.
    std::vector<std::string> getNodeIds();
    std::vector<std::string> getNodeNames();
    bool hasActiveBypassableUnit();
    // (impedance, capacitance) of the first unbypassed bypass unit; (1,000,000, 0.01) if none.
    std::pair<float, float> getFirstActiveUnitLoad();
    float getCpuUsage() const;
    float getCpuRemaining() const;
    // Back to the constructed graph (pass-through); mutes, bypass and metadata stay.
    void clear();
    void printConnections();
    void printNode(const std::string& nodeId);

    bool getMuteInput();
    void setMuteInput(const bool& muted);
    void initMuteInput(const bool& muted);
    bool getMuteOutput();
    void setMuteOutput(const bool& muted);
    void initMuteOutput(const bool& muted);

    PresetInfo getPresetInfo() const { return presetInfo; }
    static std::vector<std::string> getPresetInfoKeys();
    std::string getDisplayName() const { return presetInfo.displayName; }
    void setDisplayName(const std::string& value) { presetInfo.displayName = value; }
    std::string getPresetId() const { return presetInfo.preset_id; }
    void setPresetId(const std::string& value) { presetInfo.preset_id = value; }
    std::string getAuthor() const { return presetInfo.author; }
    void setAuthor(const std::string& value) { presetInfo.author = value; }
    std::string getSourceId() const { return presetInfo.source_id; }
    void setSourceId(const std::string& value) { presetInfo.source_id = value; }
    std::int64_t getTimestamp() const { return presetInfo.timestamp; }
    void setTimestamp(std::int64_t value) { presetInfo.timestamp = value; }
    std::int64_t getCreatedAt() const { return presetInfo.created_at; }
    void setCreatedAt(std::int64_t value) { presetInfo.created_at = value; }
    std::string getProductId() const { return presetInfo.product_id; }
    void setProductId(const std::string& value) { presetInfo.product_id = value; }
    bool getIsFactoryDefault() const { return presetInfo.is_factory_default; }
    void setIsFactoryDefault(bool value) { presetInfo.is_factory_default = value; }

    // How replaceNode waits for the old unit's output mute (5 ms); tests replace it.
    void setSleepFunction(SleepFunction function) { sleepFor = std::move(function); }

    // Deepest chain of "preset" nodes a document may nest.
    static constexpr int kMaxNestingDepth = 8;
    // Largest channel count a nested host may declare.
    static constexpr int kMaxNestedChannels = 64;

protected:
    DspUnitHost(std::string name, int blockSize, float sampleRate, int numInputs, int numOutputs,
                DspUnitDatabase* database, std::unique_ptr<ProcessorUtilizationManager> budget);

    // One block; every host output is scaled by outputLevel as well as the output mute.
    void processBlock(float outputLevel);
    // The unit under id, or std::out_of_range "invalid map<K, T> key".
    IDspUnit* nodeAt(const std::string& nodeId) const;
    AudioConnection& connectionAt(int connectionId) const;
    // Copies of the stored connections into (or out of) the node, channel by channel.
    std::vector<AudioConnection> copyInputConnections(IDspUnit* unit);
    std::vector<AudioConnection> copyOutputConnections(IDspUnit* unit);
    void admitCost(IDspUnit* unit);
    void releaseCost(const std::string& modelId);
    void spliceBefore(IDspUnit* location, IDspUnit* unit, const std::string& unitId);
    bool isRunListNode(const std::string& nodeId) const;

    bool muteInputFlag = false;
    bool muteOutputFlag = false;
    std::int32_t blockSize;
    float sampleRate;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    DspUnitDatabase* database; // not owned
    std::map<int, std::unique_ptr<AudioConnection>> connections;
    // Owns every unit except the run-list node.
    std::map<std::string, IDspUnit*> nodes;
    SmoothedValue inputGain;
    SmoothedValue outputGain;
    HostNodeInfo nodeInfo;
    PresetInfo presetInfo;
    DspUnitRunlist runListNode;
    Parameter<bool> muteInput;
    Parameter<bool> muteOutput;
    bool globalFxBypass = false;
    std::unique_ptr<ProcessorUtilizationManager> budget;
    std::vector<float> inputGainBuffer;
    std::vector<float> outputGainBuffer;
    int nestingDepth = 0; // 0 for a host no document created
    SleepFunction sleepFor;

private:
    void readPresetInfo(DspArchive& archive);
    void writePresetInfo(DspArchive& archive);
};
