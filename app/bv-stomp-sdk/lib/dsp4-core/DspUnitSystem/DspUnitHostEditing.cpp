// Adding, inserting, moving, renaming, replacing, deleting and removing nodes of a host, with
// node naming and the per-edit processor account.

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The host's records and exceptions name its main file, whichever of its files emits them. Its
// warnings flush standard output as its errors do.
constexpr char kHostSource[] = "app/bv-stomp-sdk/lib/dsp4-core/DspUnitSystem/DspUnitHost";

constexpr const char* kCpuTag = "DspUnitHost-CPU";
// With the bare base name this gives a base 1000 possible ids: "Amp", then "Amp_1" to "Amp_999".
constexpr int kLastNameSuffix = 999;
constexpr std::chrono::nanoseconds kMuteWait{5000000}; // 0.005 s

} // namespace

// ---- Naming and accounting ---------------------------------------------------------------------

std::string DspUnitHost::makeUniqueNodeId(const std::string& base) {
    // The bare name is tried first, then the lowest free suffix. With "Amp" and "Amp_1" taken the
    // result is "Amp_2", and a gap left by a deleted node is filled again. Nothing is reserved
    // here, so the caller must enter the id in nodes before asking for another.
    if (nodes.count(base) == 0) {
        return base;
    }
    for (int n = 1; n <= kLastNameSuffix; ++n) {
        std::string candidate = base + "_" + std::to_string(n);
        if (nodes.count(candidate) == 0) {
            return candidate;
        }
    }
    VLX_LOG_ERROR_AT(kHostSource, "Every possible name from %s_%d to %s_%d is in use.", base.c_str(), 1, base.c_str(),
                     kLastNameSuffix);
    // An empty string means no id is free. Callers that add a unit test for it before they charge
    // the budget or register anything.
    return std::string();
}

// Admits the unit's cost when it fits; the unit is added either way.
void DspUnitHost::admitCost(IDspUnit* unit) {
    const std::string modelId = unit->getName();
    if (!budget->tryAdd(modelId)) {
        VLX_LOG_ERROR_AT(kHostSource, "over cpu budget");
    }
    vlx::VelmarLogger::log(kCpuTag, "added %s, %3.1f%%, %3.1f%% left", modelId.c_str(),
                           static_cast<double>(budget->getUtilization(modelId)),
                           static_cast<double>(budget->getRemaining()));
}

// Takes the model id and not the unit, so removeNode can call it after the unit has been
// destroyed.
void DspUnitHost::releaseCost(const std::string& modelId) {
    budget->remove(modelId);
    vlx::VelmarLogger::log(kCpuTag, "removed %s, %3.1f%%, %3.1f%% left", modelId.c_str(),
                           static_cast<double>(budget->getUtilization(modelId)),
                           static_cast<double>(budget->getRemaining()));
}

// Returns values and not ids or pointers, because the callers connect and disconnect while they
// walk the result, which changes the live connections. An id without a connection is logged and
// left out.
std::vector<AudioConnection> DspUnitHost::copyInputConnections(IDspUnit* unit) {
    std::vector<AudioConnection> copies;
    for (const auto& ids : unit->getAllInputConnections()) {
        for (int id : ids) {
            const auto it = connections.find(id);
            if (it == connections.end()) {
                VLX_LOG_ERROR_AT(kHostSource, "connectionId %d doesn't exist", id);
                continue;
            }
            copies.push_back(*it->second);
        }
    }
    return copies;
}

// Counterpart for the outgoing side. In an AudioConnection the "input" end is the source node with
// its output channel, and the "output" end is the destination node with its input channel; the
// index tests in this code rely on that reading.
std::vector<AudioConnection> DspUnitHost::copyOutputConnections(IDspUnit* unit) {
    std::vector<AudioConnection> copies;
    for (const auto& ids : unit->getAllOutputConnections()) {
        for (int id : ids) {
            const auto it = connections.find(id);
            if (it == connections.end()) {
                VLX_LOG_ERROR_AT(kHostSource, "connectionId %d doesn't exist", id);
                continue;
            }
            copies.push_back(*it->second);
        }
    }
    return copies;
}

// Whatever fed input k of the location now feeds input k of the unit, and the unit's output k
// feeds input k of the location. The unit is registered under unitId already.
void DspUnitHost::spliceBefore(IDspUnit* location, IDspUnit* unit, const std::string& unitId) {
    // Taken before anything is rewired, so it holds just the old feeds and not the ones made
    // below. Example: S output 1 feeds location input 0. The result is S output 1 to unit input 0
    // and unit output 0 to location input 0, and the direct connection goes.
    const std::vector<AudioConnection> feeding = copyInputConnections(location);
    for (const AudioConnection& c : feeding) {
        // The location's channel number becomes the unit's channel number. A unit with one input
        // takes over channel 0 only; a feed of channel 1 gets no connection into it.
        if (c.getOutputIndex() < unit->getNumInputs()) {
            connect(c.getInputNodeId(), c.getInputIndex(), unitId, c.getOutputIndex());
        }
    }
    // The run-list node is never in the run order: in front of it means at the end.
    runListNode.runlist.insertBefore(unit, location == &runListNode ? nullptr : location);
    runListNode.runlist.commit();
    for (const AudioConnection& c : feeding) {
        if (c.getOutputIndex() < unit->getNumOutputs()) {
            connect(unitId, c.getOutputIndex(), c.getOutputNodeId(), c.getOutputIndex());
        }
    }
    // The old feeds go last, by id, because the snapshot holds copies and deleteConnection needs
    // the live object. They go even where the unit had no matching channel.
    for (const AudioConnection& c : feeding) {
        const auto it = connections.find(c.getId());
        if (it != connections.end()) {
            deleteConnection(*it->second);
        }
    }
}

// ---- Adding ------------------------------------------------------------------------------------

std::string DspUnitHost::addNode(DspArchive& record) {
    // The unique_ptr owns the unit until the run list takes it, so the early returns destroy a
    // unit that gets no id.
    std::unique_ptr<IDspUnit> unit(createNode(blockSize, sampleRate, record, database));
    if (!unit) {
        return std::string();
    }
    const std::string newId = makeUniqueNodeId(unit->getName());
    if (newId.empty()) {
        return std::string();
    }
    admitCost(unit.get());
    unit->setNodeId(newId);
    nodes[newId] = unit.get();
    // The unit goes to the end of the run order without any connection; wiring it is left to the
    // caller. From here on nodes and the run list share one raw pointer, which deleteNode,
    // removeNode or replaceNode later deletes.
    runListNode.runlist.pushBack(unit.release());
    runListNode.runlist.commit();
    return newId;
}

std::string DspUnitHost::insertNode(std::string nodeIdInsertLocation, DspArchive& record) {
    // An empty location stands for the host's own terminals, so the unit lands at the end of the
    // run order, in front of the host outputs.
    const std::string locationId = nodeIdInsertLocation.empty() ? runListNode.getNodeId() : nodeIdInsertLocation;
    // Looked up before the unit is created, so a bad location throws with nothing built, charged
    // or registered.
    const auto location = nodes.find(locationId);
    if (location == nodes.end()) {
        throw std::out_of_range("nodeIdInsertLocation doesn't exist");
    }
    std::unique_ptr<IDspUnit> unit(createNode(blockSize, sampleRate, record, database));
    if (!unit) {
        return std::string();
    }
    const std::string newId = makeUniqueNodeId(unit->getName());
    if (newId.empty()) {
        return std::string();
    }
    admitCost(unit.get());
    unit->setNodeId(newId);
    nodes[newId] = unit.get();
    // Registration in nodes has to come first, since the splice connects the unit by its id.
    spliceBefore(location->second, unit.release(), newId);
    return newId;
}

// Unlike insertNode, this keeps the id given in the record and makes no new one, so connections
// stored by id can still find the node. The unit is spliced in front of the host outputs. Returns
// null when the record makes no unit.
IDspUnit* DspUnitHost::addNodeFromJson(const nlohmann::json& record) {
    // The library's errors for a non-object, a missing "nodeId" or one that is not a string.
    const std::string recordId = record.at("nodeId").get<std::string>();
    // Without this test the assignment to nodes below would replace the entry of a unit that is
    // still in the run order.
    if (nodes.count(recordId) != 0) {
        VLX_THROW_AT(kHostSource, "Duplicate node id: %s", recordId.c_str());
    }
    DspArchive archive = DspArchive::fromJson(record);
    std::unique_ptr<IDspUnit> unit(createNode(blockSize, sampleRate, archive, database));
    if (!unit) {
        return nullptr;
    }
    admitCost(unit.get());
    unit->setNodeId(recordId);
    nodes[recordId] = unit.get();
    IDspUnit* added = unit.release();
    spliceBefore(&runListNode, added, recordId);
    return added;
}

// ---- Moving and renaming -----------------------------------------------------------------------

void DspUnitHost::moveNode(std::string nodeIdToMove, std::string nodeIdInsertLocation) {
    // A move is a save, a removal and a new insertion: the unit is written to a record, destroyed
    // and created again from it. Pointers to the old unit are therefore invalid after a successful
    // move, while the node id stays the same.
    const auto moving = nodes.find(nodeIdToMove);
    if (moving == nodes.end()) {
        throw std::out_of_range("nodeIdToMove doesn't exist");
    }
    // Both ends are checked before the node leaves: a failure afterwards would lose it.
    const std::string locationId = nodeIdInsertLocation.empty() ? runListNode.getNodeId() : nodeIdInsertLocation;
    if (nodes.count(locationId) == 0) {
        throw std::out_of_range("nodeIdInsertLocation doesn't exist");
    }
    if (moving->second == &runListNode) {
        VLX_LOG_ERROR_AT(kHostSource, "%s cannot be removed.", nodeIdToMove.c_str());
        return;
    }
    if (locationId == nodeIdToMove) {
        return; // in front of itself: already there
    }
    // The moved unit takes a fresh id first and then its old one back; when its model's ids
    // are all taken elsewhere there would be no id to take.
    const std::string base = moving->second->getName();
    // Tests whether the node's own id has the form makeUniqueNodeId produces, because that id
    // becomes free once the node is removed. For base "Amp", both "Amp" and "Amp_3" qualify; a
    // node renamed to "Lead" does not.
    const bool ownIdIsCandidate = nodeIdToMove == base || nodeIdToMove.rfind(base + "_", 0) == 0;
    if (makeUniqueNodeId(base).empty() && !ownIdIsCandidate) {
        return;
    }
    DspArchive record;
    // The state has to be saved before removeNode, which deletes the unit.
    writeNode(moving->second, record);
    // removeNode and not deleteNode, so the old neighbours are joined and the signal path stays
    // whole at the place the node leaves.
    removeNode(nodeIdToMove);
    const std::string newId = insertNode(nodeIdInsertLocation, record);
    if (!newId.empty()) {
        // insertNode picks the first free id, which may differ from the old one. If "Amp_2" is
        // moved while "Amp" is free, the new unit is first "Amp" and is then renamed to "Amp_2".
        // When both are equal, renameNode returns at once.
        renameNode(newId, nodeIdToMove);
    }
}

void DspUnitHost::renameNode(const std::string& oldId, const std::string& newId) {
    if (oldId == newId) {
        return;
    }
    // makeUniqueNodeId gives back its argument unchanged only when that id is free, so a
    // difference means it is taken. The test precedes any change, so a refused rename leaves the
    // graph as it was.
    if (makeUniqueNodeId(newId) != newId) {
        throw std::out_of_range("newId is not unique");
    }
    IDspUnit* unit = nodeAt(oldId);
    // The id is held in three places that must agree: the unit itself, the key in nodes, and the
    // ends of its connections.
    unit->setNodeId(newId);
    nodes.erase(oldId);
    nodes[newId] = unit;
    // Connections into this unit name it as their destination, the output end; those leaving it,
    // handled next, name it as their source.
    for (const auto& ids : unit->getAllInputConnections()) {
        for (int id : ids) {
            const auto it = connections.find(id);
            if (it != connections.end()) {
                it->second->setOutputNodeId(newId);
            }
        }
    }
    for (const auto& ids : unit->getAllOutputConnections()) {
        for (int id : ids) {
            const auto it = connections.find(id);
            if (it != connections.end()) {
                it->second->setInputNodeId(newId);
            }
        }
    }
}

// ---- Replacing ---------------------------------------------------------------------------------

std::string DspUnitHost::replaceNode(std::string nodeIdToReplace, DspArchive& record) {
    // The run-list node stands for the host's terminals and must survive. Here the call throws,
    // where deleteNode and removeNode log and return.
    if (isRunListNode(nodeIdToReplace)) {
        VLX_THROW_AT(kHostSource, "%s is an invalid replacement location.", nodeIdToReplace.c_str());
    }
    IDspUnit* old = nodeAt(nodeIdToReplace);
    std::string newModelId;
    record.get("VelmarId", newModelId);
    const std::string oldName = old->getName();

    // The new unit is built before the old one is touched: a record that makes no unit, or
    // fails, leaves the node where it was.
    std::unique_ptr<IDspUnit> fresh(createNode(blockSize, sampleRate, record, database));
    if (!fresh) {
        return std::string();
    }
    // Once the old node is gone its id is free again; any other free id will do as well.
    const std::string freeNow = makeUniqueNodeId(fresh->getName());
    const std::string& base = fresh->getName();
    // Example: if all 1000 "Amp" ids are taken and the node to replace is "Amp_5", its id is free
    // after the removal and the work goes on. If that node is "Delay", no id would ever come free,
    // so the call ends with the old node untouched.
    const bool oldIdIsCandidate = nodeIdToReplace == base || nodeIdToReplace.rfind(base + "_", 0) == 0;
    if (freeNow.empty() && !oldIdIsCandidate) {
        return std::string();
    }

    // Muting is a courtesy and not a condition: a parameter of another type or a runtime_error
    // gives a warning and the replacement goes on. The typeid test guards the static_cast, which
    // checks nothing itself.
    try {
        IParameter* mute = old->getParameter("muteOutput");
        if (mute->getType() == typeid(bool)) {
            static_cast<Parameter<bool>*>(mute)->set(true);
            sleepFor(kMuteWait); // lets a running graph fade the old unit out
        } else {
            VLX_LOG_WARN_FLUSHED_AT(kHostSource, "Unsuccessfully tried to mute %s", nodeIdToReplace.c_str());
        }
    } catch (const std::runtime_error&) {
        VLX_LOG_WARN_FLUSHED_AT(kHostSource, "Unsuccessfully tried to mute %s", nodeIdToReplace.c_str());
    }

    // The old cost is given back before the new one is tried, so the two are not counted together.
    // With 70 used by others, 20 by the old model and 25 by the new one, 95 fits a budget of 100,
    // where 115 would not.
    budget->remove(oldName);
    if (!budget->tryAdd(newModelId)) {
        budget->add(oldName);
        VLX_LOG_ERROR_AT(kHostSource, "over cpu budget");
    }

    // Both lists are copied before the disconnects, which drop the live connections; the new unit
    // is wired from these copies.
    const std::vector<AudioConnection> incoming = copyInputConnections(old);
    const std::vector<AudioConnection> outgoing = copyOutputConnections(old);
    disconnectNodeOutputs(nodeIdToReplace);
    disconnectNodeInputs(nodeIdToReplace);

    // The neighbour has to be read while the old unit is still in the list; it marks the place
    // where the new unit goes.
    IDspUnit* follower = runListNode.runlist.next(old);
    runListNode.runlist.remove(old);
    runListNode.runlist.commit();
    nodes.erase(nodeIdToReplace);
    // The unit is deleted only after it has left the connections, the committed run order and
    // nodes.
    delete old;
    vlx::VelmarLogger::log(kCpuTag, "removed %s, %3.1f%%, %3.1f%% left", oldName.c_str(),
                           static_cast<double>(budget->getUtilization(oldName)),
                           static_cast<double>(budget->getRemaining()));

    // Asked again now that the old id is free: replacing the only "Amp" by another "Amp" gives
    // "Amp" once more, not "Amp_1".
    const std::string newId = makeUniqueNodeId(fresh->getName());
    IDspUnit* unit = fresh.release();
    unit->setNodeId(newId);
    nodes[newId] = unit;
    // Connections are restored by channel number. If the old unit had two channels and the new one
    // has one, only those on channel 0 come back.
    for (const AudioConnection& c : incoming) {
        if (c.getOutputIndex() < unit->getNumInputs()) {
            connect(c.getInputNodeId(), c.getInputIndex(), newId, c.getOutputIndex());
        }
    }
    for (const AudioConnection& c : outgoing) {
        if (c.getInputIndex() < unit->getNumOutputs()) {
            connect(newId, c.getInputIndex(), c.getOutputNodeId(), c.getOutputIndex());
        }
    }
    vlx::VelmarLogger::log(kCpuTag, "added %s, %3.1f%%, %3.1f%% left", unit->getName().c_str(),
                           static_cast<double>(budget->getUtilization(unit->getName())),
                           static_cast<double>(budget->getRemaining()));
    // The new unit enters the run order after its connections are made, at the old unit's place.
    runListNode.runlist.insertBefore(unit, follower);
    runListNode.runlist.commit();
    return newId;
}

// ---- Deleting and removing ---------------------------------------------------------------------

void DspUnitHost::deleteNode(std::string nodeId) {
    if (isRunListNode(nodeId)) {
        VLX_LOG_ERROR_AT(kHostSource, "The node name %s is reserved", nodeId.c_str());
        return;
    }
    // The neighbours are not joined: after deleting N from S to N to D, S no longer reaches D.
    // removeNode is the variant that bridges the gap.
    IDspUnit* unit = nodeAt(nodeId);
    // The name is read while the unit still exists.
    releaseCost(unit->getName());
    disconnectNodeOutputs(nodeId);
    disconnectNodeInputs(nodeId);
    runListNode.runlist.remove(unit);
    runListNode.runlist.commit();
    delete unit;
    nodes.erase(nodeId);
}

void DspUnitHost::removeNode(std::string nodeId) {
    if (isRunListNode(nodeId)) {
        VLX_LOG_ERROR_AT(kHostSource, "%s cannot be removed.", nodeId.c_str());
        return;
    }
    IDspUnit* unit = nodeAt(nodeId);
    // Copied first because the connect calls below add to the graph while the pairs are walked.
    const std::vector<AudioConnection> ins = copyInputConnections(unit);
    const std::vector<AudioConnection> outs = copyOutputConnections(unit);
    // Input channel k's sources take over whatever output channel k fed.
    for (const AudioConnection& p : ins) {
        for (const AudioConnection& e : outs) {
            // Example: S output 1 into input 0 and output 0 into D input 1 give S output 1 to D
            // input 1. Each source is paired with each destination of the same channel, so two
            // sources and three destinations make six connections.
            if (p.getOutputIndex() == e.getInputIndex()) {
                connect(p.getInputNodeId(), p.getInputIndex(), e.getOutputNodeId(), e.getOutputIndex());
            }
        }
    }
    disconnectNodeOutputs(nodeId);
    runListNode.runlist.remove(unit);
    runListNode.runlist.commit();
    disconnectNodeInputs(nodeId);
    // Copied because the cost is released after the unit is gone.
    const std::string modelId = unit->getName();
    delete unit;
    nodes.erase(nodeId);
    releaseCost(modelId);
}

// ---- Bulk operations ---------------------------------------------------------------------------

void DspUnitHost::deleteAllNodes() {
    // Ids are collected first, since deleteNode erases from nodes and would disturb a loop running
    // over it. The run-list node is left out and remains.
    std::vector<std::string> ids;
    for (const auto& entry : nodes) {
        if (entry.second != &runListNode) {
            ids.push_back(entry.first);
        }
    }
    for (const std::string& id : ids) {
        deleteNode(id);
    }
}

void DspUnitHost::removeAllNodes() {
    std::vector<std::string> ids;
    for (const auto& entry : nodes) {
        if (entry.second != &runListNode) {
            ids.push_back(entry.first);
        }
    }
    // Each removal bridges its gap, so a chain of host input, A, B, host output on one channel
    // ends as a direct connection from input to output. deleteAllNodes leaves no such path.
    for (const std::string& id : ids) {
        removeNode(id);
    }
}

// Finds the sources wired directly to the host outputs, one step back and no further. A unit that
// feeds several outputs appears once. The run-list node itself can be in the set when a host input
// is wired straight to an output.
std::set<IDspUnit*> DspUnitHost::getOutputFeeders() {
    std::set<IDspUnit*> feeders;
    for (const auto& ids : runListNode.getAllInputConnections()) {
        for (int id : ids) {
            const auto connection = connections.find(id);
            if (connection == connections.end()) {
                continue;
            }
            const auto source = nodes.find(connection->second->getInputNodeId());
            if (source != nodes.end()) {
                feeders.insert(source->second);
            }
        }
    }
    return feeders;
}

// Gives model names, not node ids, so two units of the same model yield the same name twice. The
// order follows the set of pointers and says nothing about the run order.
std::vector<std::string> DspUnitHost::getOutputFeederNames() {
    std::vector<std::string> names;
    for (IDspUnit* unit : getOutputFeeders()) {
        names.push_back(unit->getName());
    }
    return names;
}

void DspUnitHost::pruneNodes() {
    const std::set<IDspUnit*> feeders = getOutputFeeders();
    std::vector<std::string> ids;
    for (const auto& entry : nodes) {
        // Only direct feeders of the outputs stay. In a chain of A, B, output, B is kept and A is
        // deleted.
        if (entry.second != &runListNode && feeders.count(entry.second) == 0) {
            ids.push_back(entry.first);
        }
    }
    for (const std::string& id : ids) {
        deleteNode(id);
    }
}
