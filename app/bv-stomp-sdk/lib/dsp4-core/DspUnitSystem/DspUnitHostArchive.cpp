// The host document: reading and writing a whole graph, node records and connection records.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-core/DspUnitSystem/JsonNumbers.h"
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The host's records and exceptions name its main file, whichever of its files emits them. Its
// warnings flush standard output as its errors do.
constexpr char kHostSource[] = "app/bv-stomp-sdk/lib/dsp4-core/DspUnitSystem/DspUnitHost";

// A number of the document as a 64-bit integer, truncated toward zero; a member that is
// missing, not a number or beyond the range leaves the value as it was.
void readInt64(DspArchive& archive, const char* key, std::int64_t& value) {
    const nlohmann::ordered_json* node = archive.getCurrentNode();
    if (!node->is_object()) {
        return;
    }
    const auto it = node->find(key);
    if (it == node->end()) {
        return;
    }
    try {
        value = vlx::jsonnumbers::read<std::int64_t>(*it);
    } catch (const std::exception&) {
        VLX_LOG_WARN_FLUSHED_AT(kHostSource, "Failed to get value at key \"%s\".", key);
    }
}

// Counts the levels a reader entered, so a failure part way can return the cursor to where the
// reading started.
class CursorDepth {
public:
    explicit CursorDepth(DspArchive& archive) : archive(archive) {}
    bool enterObject(const std::string& key) { return note(archive.enterObject(key)); }
    bool enterArrayItem(int index) { return note(archive.enterArrayItem(index)); }
    void leave() {
        archive.leaveObject();
        --depth;
    }
    void unwind() {
        while (depth > 0) {
            leave();
        }
    }

private:
    bool note(bool entered) {
        depth += entered ? 1 : 0;
        return entered;
    }

    DspArchive& archive;
    int depth = 0;
};

} // namespace

// ---- Node records ------------------------------------------------------------------------------

IDspUnit* DspUnitHost::createNode(int unitBlockSize, float unitSampleRate, DspArchive& archive,
                                  DspUnitDatabase* unitDatabase) {
    std::string nodeType;
    std::string recordId;
    archive.get("nodeType", nodeType);
    archive.get("nodeId", recordId);

    std::unique_ptr<IDspUnit> unit;
    if (nodeType == "dspUnit") {
        std::string modelId;
        archive.get("VelmarId", modelId);
        if (!archive.enterObject("dspUnitParameters") && !archive.enterObject("defaultDspUnitParameters") &&
            !archive.enterObject("parameters")) {
            VLX_LOG_WARN_FLUSHED_AT(kHostSource, "No \"parameters\" archive for the dspUnit node %s", recordId.c_str());
            return nullptr;
        }
        if (unitDatabase != nullptr) {
            unit.reset(unitDatabase->create(modelId, unitBlockSize, unitSampleRate));
        }
        if (!unit) {
            archive.leaveObject();
            VLX_THROW_AT(kHostSource, "dspUnit==0");
        }
        unit->setNodeId(recordId);
        try {
            unit->setArchive(archive);
        } catch (...) {
            archive.leaveObject();
            throw;
        }
        archive.leaveObject();
    } else if (nodeType == "preset") {
        // Documents come from the device, from files and from the cloud: the nesting of hosts
        // and their channel counts are bounded before anything is built from them.
        if (nestingDepth + 1 > kMaxNestingDepth) {
            VLX_THROW_AT(kHostSource, "Preset nodes nested deeper than %d levels", kMaxNestingDepth);
        }
        int nestedInputs = 0;
        int nestedOutputs = 0;
        archive.get("numInputs", nestedInputs);
        archive.get("numOutputs", nestedOutputs);
        if (nestedInputs < 0 || nestedInputs > kMaxNestedChannels || nestedOutputs < 0 ||
            nestedOutputs > kMaxNestedChannels) {
            VLX_THROW_AT(kHostSource, "Preset node %s has an invalid channel count", recordId.c_str());
        }
        auto nested = std::make_unique<DspUnitHost>(recordId, unitBlockSize, unitSampleRate, nestedInputs,
                                                    nestedOutputs, unitDatabase);
        nested->nestingDepth = nestingDepth + 1;
        nested->setSleepFunction(sleepFor);
        nested->setArchive(archive);
        unit = std::move(nested);
    } else {
        VLX_THROW_AT(kHostSource, "Node type \"%s\" is not supported", nodeType.c_str());
    }
    unit->setGlobalFxBypass(globalFxBypass);
    return unit.release();
}

void DspUnitHost::writeNode(IDspUnit* unit, DspArchive& archive) {
    const std::string nodeType = unit->getNodeType();
    archive.set("nodeId", unit->getNodeId());
    archive.set("nodeType", nodeType);
    if (nodeType == "dspUnit") {
        archive.set("VelmarId", unit->getName());
        archive.beginObject("dspUnitParameters");
        unit->getArchive(archive);
        archive.endObject();
    } else if (nodeType == "preset") {
        unit->getArchive(archive); // the nested host writes its whole document into this record
    } else {
        VLX_LOG_ERROR_AT(kHostSource, "getArchive doesn't support nodeType %s", nodeType.c_str());
    }
}

// ---- Host document -----------------------------------------------------------------------------

void DspUnitHost::writePresetInfo(DspArchive& archive) {
    archive.set("displayName", presetInfo.displayName);
    archive.set("preset_id", presetInfo.preset_id);
    archive.set("author", presetInfo.author);
    archive.set("source_id", presetInfo.source_id);
    archive.set("timestamp", static_cast<double>(presetInfo.timestamp));
    archive.set("created_at", static_cast<double>(presetInfo.created_at));
    archive.set("product_id", presetInfo.product_id);
    archive.set("is_factory_default", presetInfo.is_factory_default);
    archive.set("bpm", static_cast<double>(presetInfo.bpm));
}

void DspUnitHost::readPresetInfo(DspArchive& archive) {
    presetInfo = PresetInfo{};
    presetInfo.bpm = 0; // a present "info" without "bpm" reads 0
    archive.get("displayName", presetInfo.displayName);
    archive.get("preset_id", presetInfo.preset_id);
    archive.get("author", presetInfo.author);
    archive.get("source_id", presetInfo.source_id);
    readInt64(archive, "timestamp", presetInfo.timestamp);
    readInt64(archive, "created_at", presetInfo.created_at);
    archive.get("product_id", presetInfo.product_id);
    archive.get("is_factory_default", presetInfo.is_factory_default);
    readInt64(archive, "bpm", presetInfo.bpm);
}

void DspUnitHost::getArchive(DspArchive& archive) {
    archive.set("nodeType", nodeInfo.nodeType);
    archive.set("nodeId", nodeInfo.nodeId);
    archive.set("version", nodeInfo.version);
    archive.set("numInputs", static_cast<int>(nodeInfo.numInputs));
    archive.set("numOutputs", static_cast<int>(nodeInfo.numOutputs));

    archive.beginObject("info");
    writePresetInfo(archive);
    archive.endObject();

    archive.beginObject("audioGraph");
    archive.beginArray("nodes");
    for (const std::string& id : getNodeIds()) {
        const auto it = nodes.find(id);
        if (it == nodes.end()) {
            VLX_LOG_ERROR_AT(kHostSource, "id not found in nodeList");
            continue;
        }
        if (it->second == &runListNode) {
            continue;
        }
        archive.beginObject("");
        writeNode(it->second, archive);
        archive.endObject();
    }
    archive.endArray();
    archive.beginArray("connections");
    for (const auto& entry : connections) {
        archive.beginObject("");
        entry.second->writeToArchive(archive);
        archive.endObject();
    }
    archive.endArray();
    archive.endObject();
}

// Builds the new graph beside the old one and commits it only when every node record has been
// turned into a unit; an exception part way deletes what was built and restores the old graph,
// ids and metadata, with the archive's cursor back where it was.
void DspUnitHost::setArchive(DspArchive& archive) {
    std::map<std::string, IDspUnit*> oldNodes;
    oldNodes.swap(nodes);
    std::map<int, std::unique_ptr<AudioConnection>> oldConnections;
    oldConnections.swap(connections);
    const HostNodeInfo oldNodeInfo = nodeInfo;
    const PresetInfo oldPresetInfo = presetInfo;
    const std::string oldNodeId = getNodeId();
    const std::string oldTerminalId = runListNode.getNodeId();
    runListNode.runlist.clear();

    std::vector<IDspUnit*> created;
    CursorDepth cursor(archive);
    try {
        HostNodeInfo info;
        archive.get("nodeType", info.nodeType);
        archive.get("nodeId", info.nodeId);
        archive.get("version", info.version);
        int documentInputs = 0;
        int documentOutputs = 0;
        archive.get("numInputs", documentInputs);
        archive.get("numOutputs", documentOutputs);
        info.numInputs = documentInputs;
        info.numOutputs = documentOutputs;
        nodeInfo = info;
        setNodeId(nodeInfo.nodeId);
        runListNode.setNodeId(nodeInfo.nodeId);

        if (cursor.enterObject("info")) {
            readPresetInfo(archive);
            cursor.leave();
        } else {
            VLX_LOG_WARN_FLUSHED_AT(kHostSource, "missing info array");
        }
        if (documentInputs != numInputs) {
            VLX_LOG_WARN_FLUSHED_AT(kHostSource, "preset specifies different number of inputs than host node");
        }
        if (documentOutputs != numOutputs) {
            VLX_LOG_WARN_FLUSHED_AT(kHostSource, "preset specifies different number of outputs than host node");
        }

        nodes[runListNode.getNodeId()] = &runListNode;

        if (cursor.enterObject("audioGraph")) {
            if (cursor.enterObject("nodes")) {
                // Anything but a list would read as no nodes and empty the host.
                if (!archive.getCurrentNode()->is_array()) {
                    VLX_THROW_AT(kHostSource, "Invalid preset: nodes is not an array");
                }
                const int count = archive.getArraySize();
                for (int i = 0; i < count; ++i) {
                    if (!cursor.enterArrayItem(i)) {
                        continue;
                    }
                    std::unique_ptr<IDspUnit> unit(createNode(blockSize, sampleRate, archive, database));
                    cursor.leave();
                    if (!unit) {
                        continue; // a record without parameters makes no unit
                    }
                    const std::string id = unit->getNodeId();
                    if (nodes.count(id) != 0) {
                        // Registering it would displace the node already there; skipping it would
                        // load the document without one of its nodes.
                        VLX_THROW_AT(kHostSource, "Duplicate node id: %s", id.c_str());
                    }
                    nodes[id] = unit.get();
                    created.push_back(unit.get());
                    runListNode.runlist.pushBack(unit.release());
                }
                cursor.leave();
            }
            cursor.leave();
        }
    } catch (...) {
        cursor.unwind();
        for (IDspUnit* unit : created) {
            delete unit;
        }
        nodes.swap(oldNodes);
        connections.swap(oldConnections);
        nodeInfo = oldNodeInfo;
        presetInfo = oldPresetInfo;
        setNodeId(oldNodeId);
        runListNode.setNodeId(oldTerminalId);
        runListNode.runlist.revert();
        throw;
    }

    // Nothing below throws: the document's units exist and the old graph can go.
    if (!budget->checkPreset(archive)) {
        VLX_LOG_WARN_FLUSHED_AT(kHostSource, "preset cpu usage is over budget, %4.1f%%",
                                static_cast<double>(budget->getUsed()));
    }

    runListNode.disconnectAllInputs();
    runListNode.disconnectAllOutputs();

    if (cursor.enterObject("audioGraph")) {
        if (cursor.enterObject("connections")) {
            const int count = archive.getArraySize();
            for (int i = 0; i < count; ++i) {
                if (!cursor.enterArrayItem(i)) {
                    continue;
                }
                auto connection = std::make_unique<AudioConnection>(archive);
                if (isValidConnection(*connection)) {
                    applyConnection(*connection);
                    const int id = connection->getId();
                    connections[id] = std::move(connection);
                }
                cursor.leave();
            }
            cursor.leave();
        }
        cursor.leave();
    }

    runListNode.runlist.commit();

    for (auto& entry : oldNodes) {
        if (entry.second != &runListNode) {
            delete entry.second;
        }
    }
}
