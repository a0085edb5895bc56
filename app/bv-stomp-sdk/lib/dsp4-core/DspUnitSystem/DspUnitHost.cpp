/*
 * Runs a graph of audio units inside a single unit. The node map owns the units by id, except for
 * runListNode, a member that stands for the host's own terminals: its outputs carry the host input
 * into the graph, and its inputs collect what leaves for the host output. Edges are kept by
 * connection id, and the units at both ends hold that same id, so an edge is made and removed on
 * both sides together. Each block is scaled by the input mute gain, run through the run list, then
 * scaled by the output mute gain.
 */
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"
#include "dsp4-math/DenormalFlushScope.h"
#include "dsp4-math/InvSqrt2.h" // holds one of the six unread copies of kInvSqrt2
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "DspUnitHost";
// Shared by both mute gains so that a mute fades instead of jumping, which would click. At 48000
// Hz, 0.001 s is 48 samples.
constexpr float kMuteTimeConstantSec = 0.001f;
constexpr float kDefaultImpedance = 1000000.0f;
constexpr float kDefaultCapacitance = 0.01f;

// Counts a negative block size as zero. Cast directly, -1 would become the largest size_t and the
// gain buffers could not be allocated.
std::size_t samples(int blockSize) {
    return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0);
}

// The default for sleepFor. The deadline is on the steady clock, so a change of the system time
// neither stretches nor shortens the wait.
void sleepOnSteadyClock(std::chrono::nanoseconds duration) {
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + duration);
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

DspUnitHost::DspUnitHost(std::string hostName, int blockSize, float sampleRate, int numInputs, int numOutputs,
                         DspUnitDatabase* database, std::unique_ptr<ProcessorUtilizationManager> profileBudget)
    : DspUnit(hostName, numInputs, numOutputs, blockSize), blockSize(blockSize), sampleRate(sampleRate),
      numInputs(numInputs), numOutputs(numOutputs), database(database),
      inputGain(TimeConstantSec{kMuteTimeConstantSec}, sampleRate),
      outputGain(TimeConstantSec{kMuteTimeConstantSec}, sampleRate),
      runListNode(hostName, numInputs, numOutputs, blockSize),
      muteInput("muteInput", bindProperty<bool>(this, &DspUnitHost::getMuteInput, &DspUnitHost::setMuteInput,
                                                &DspUnitHost::initMuteInput)),
      muteOutput("muteOutput", bindProperty<bool>(this, &DspUnitHost::getMuteOutput, &DspUnitHost::setMuteOutput,
                                                  &DspUnitHost::initMuteOutput)),
      budget(std::move(profileBudget)), inputGainBuffer(samples(blockSize), 0.0f),
      outputGainBuffer(samples(blockSize), 0.0f), sleepFor(&sleepOnSteadyClock) {
    // The host and its run-list node share one id whenever the host is named.
    setNodeId(hostName);
    runListNode.setNodeId(hostName);
    // The terminal is stored like any other node, so connections to and from the host use the same
    // lookups. The map holds the address of a member here, which is why code that deletes units
    // has to skip this entry.
    nodes[hostName] = &runListNode;
    connectAll(hostName, hostName); // an empty host passes its inputs straight through
    setMuteInput(false);
    setMuteOutput(false);
    addReservedParameter(&muteInput);
    addReservedParameter(&muteOutput);
}

// This constructor and the next three differ only in how they build the budget manager. Each hands
// it to the constructor above, which does the whole graph setup.
DspUnitHost::DspUnitHost(std::string hostName, int blockSize, float sampleRate, int numInputs, int numOutputs,
                         DspUnitDatabase* database)
    : DspUnitHost(std::move(hostName), blockSize, sampleRate, numInputs, numOutputs, database,
                  std::make_unique<ProcessorUtilizationManager>(std::string())) {}

DspUnitHost::DspUnitHost(std::string hostName, int blockSize, float sampleRate, int numInputs, int numOutputs,
                         DspUnitDatabase* database, const std::string& profilePath)
    : DspUnitHost(std::move(hostName), blockSize, sampleRate, numInputs, numOutputs, database,
                  std::make_unique<ProcessorUtilizationManager>(profilePath)) {}

DspUnitHost::DspUnitHost(std::string hostName, int blockSize, float sampleRate, int numInputs, int numOutputs,
                         DspUnitDatabase* database, const DspArchive& profile)
    : DspUnitHost(std::move(hostName), blockSize, sampleRate, numInputs, numOutputs, database,
                  std::make_unique<ProcessorUtilizationManager>(profile)) {}

DspUnitHost::DspUnitHost(std::string hostName, int blockSize, float sampleRate, int numInputs, int numOutputs,
                         DspUnitDatabase* database, std::shared_ptr<const ProcessorUtilizationData> costTable)
    : DspUnitHost(std::move(hostName), blockSize, sampleRate, numInputs, numOutputs, database,
                  std::make_unique<ProcessorUtilizationManager>(std::move(costTable))) {}

// Deletes the units held in the node map. runListNode is part of the host and is destroyed with
// it, so deleting it here would free memory that was never allocated on its own.
DspUnitHost::~DspUnitHost() {
    for (auto& entry : nodes) {
        if (entry.second != &runListNode) {
            delete entry.second;
        }
    }
    nodes.clear();
    // The records are dropped without disconnecting anything, since the units at their ends are
    // already gone.
    connections.clear();
}

// ---- Processing --------------------------------------------------------------------------------

// Both processes hold the denormal flush for the whole block: the mute smoothers run in
// processBlock, and so do the split and mix nodes, which derive from neither unit base and hold no
// scope of their own.
void DspUnitHost::process() {
    const DenormalFlushScope flushDenormals;
    processBlock(1.0f);
}

// Computes both gain curves before touching audio, so each smoother advances once per sample and
// all channels share one curve. Stepping them inside the channel loops would make a stereo fade
// run twice as fast and give the two channels different gains.
void DspUnitHost::processBlock(float outputLevel) {
    for (int i = 0; i < blockSize; ++i) {
        inputGainBuffer[static_cast<std::size_t>(i)] = inputGain.process();
        outputGainBuffer[static_cast<std::size_t>(i)] = outputGain.process();
    }
    // The run-list node mirrors the host's channels; a host built with unequal counts only
    // carries the channels both sides have.
    const int carriedIn = std::min(numInputs, runListNode.getNumOutputs());
    for (int k = 0; k < carriedIn; ++k) {
        const float* in = getInputBuffer(k);
        float* out = runListNode.getOutputBuffer(k);
        for (int i = 0; i < blockSize; ++i) {
            out[i] = inputGainBuffer[static_cast<std::size_t>(i)] * in[i];
        }
    }
    // Has to sit between the two copies: the units read the node's output buffers filled above,
    // and the loop below reads what they left at the node's inputs.
    runListNode.process();
    const int carriedOut = std::min(numOutputs, runListNode.getNumInputs());
    for (int k = 0; k < carriedOut; ++k) {
        const float* in = runListNode.getInputBuffer(k);
        float* out = getOutputBuffer(k);
        for (int i = 0; i < blockSize; ++i) {
            // In an empty host the node's input k is wired to its own output k, so both gains
            // apply to the same signal. With each gain at 0.5 and an output level of 1, a sample
            // of 0.8 leaves as 0.2.
            out[i] = outputGainBuffer[static_cast<std::size_t>(i)] * outputLevel * in[i];
        }
    }
}

void DspUnitHost::setGlobalFxBypass(bool bypassed) {
    vlx::VelmarLogger::log(kTag, "setGlobalFxBypass(%d)", bypassed ? 1 : 0);
    globalFxBypass = bypassed;
    // The map includes runListNode, so the terminal receives the flag together with the units. A
    // unit added later is not reached by this loop.
    for (auto& entry : nodes) {
        entry.second->setGlobalFxBypass(bypassed);
    }
}

// ---- Mutes -------------------------------------------------------------------------------------

bool DspUnitHost::getMuteInput() {
    return muteInputFlag;
}

// Moves only the target, so the gain fades from wherever it is now, even when a mute is reversed
// halfway through a fade.
void DspUnitHost::setMuteInput(const bool& muted) {
    vlx::VelmarLogger::log(kTag, "MuteInput set, %d", muted ? 1 : 0);
    muteInputFlag = muted;
    inputGain.setTarget(muted ? 0.0f : 1.0f);
}

// Unlike the setter, this also puts the current gain at 0: an unmuted start fades in from silence,
// and a muted one is silent from its first sample.
void DspUnitHost::initMuteInput(const bool& muted) {
    vlx::VelmarLogger::log(kTag, "MuteInput init, %d", muted ? 1 : 0);
    muteInputFlag = muted;
    inputGain.setTarget(muted ? 0.0f : 1.0f);
    inputGain.setCurrent(0.0f);
}

bool DspUnitHost::getMuteOutput() {
    return muteOutputFlag;
}

// This gain acts after the run list, so the units keep processing while the output is silent.
// Muting the input instead lets sound already inside the graph ring out.
void DspUnitHost::setMuteOutput(const bool& muted) {
    vlx::VelmarLogger::log(kTag, "MuteOutput set, %d", muted ? 1 : 0);
    muteOutputFlag = muted;
    outputGain.setTarget(muted ? 0.0f : 1.0f);
}

// Starts the output gain from 0 in the same way as initMuteInput does for the input.
void DspUnitHost::initMuteOutput(const bool& muted) {
    vlx::VelmarLogger::log(kTag, "MuteOutput init, %d", muted ? 1 : 0);
    muteOutputFlag = muted;
    outputGain.setTarget(muted ? 0.0f : 1.0f);
    outputGain.setCurrent(0.0f);
}

std::vector<std::string> DspUnitHost::getPresetInfoKeys() {
    return {"displayName", "preset_id",          "author", "source_id", "timestamp", "created_at",
            "product_id",  "is_factory_default", "bpm"};
}

// ---- Connections -------------------------------------------------------------------------------

void DspUnitHost::connect(const std::string& inputNodeId, int inputIndex, const std::string& outputNodeId,
                          int outputIndex) {
    // The names are seen from the connection: inputNodeId is where audio enters it, so it is the
    // source and inputIndex is one of its output channels. outputNodeId is the destination, and
    // outputIndex is one of its input channels.
    const auto source = nodes.find(inputNodeId);
    if (source == nodes.end()) {
        // An unknown node raises an exception, while a channel out of range further down is only
        // logged and leaves the graph unchanged.
        VLX_THROW("inputNodeId is not in nodeList: %s", inputNodeId.c_str());
    }
    const auto destination = nodes.find(outputNodeId);
    if (destination == nodes.end()) {
        VLX_THROW("outputNodeId is not in nodeList: %s", outputNodeId.c_str());
    }
    // For a source with two outputs, inputIndex 0 and 1 pass and 2 is refused.
    if (inputIndex < 0 || inputIndex > source->second->getNumOutputs() - 1 || outputIndex < 0 ||
        outputIndex > destination->second->getNumInputs() - 1) {
        VLX_LOG_ERROR("Connection index out of bounds. connect %s %i %s %i", inputNodeId.c_str(), inputIndex,
                      outputNodeId.c_str(), outputIndex);
        return;
    }
    // Both ends and both channels are checked above: applied with the units already found.
    auto connection = std::make_unique<AudioConnection>(inputNodeId, inputIndex, outputNodeId, outputIndex);
    // The same id goes to the destination, to the source and into the map as the key, which is
    // what lets deleteConnection find and undo all three.
    const int id = connection->getId();
    destination->second->connectInput(outputIndex, source->second->getOutputBuffer(inputIndex), id);
    source->second->connectOutput(inputIndex, id);
    connections[id] = std::move(connection);
}

// Wires channel k to channel k for as many channels as both units have. A source with one output
// and a destination with two inputs get the single edge 0 to 0, and input 1 gets none. An unknown
// id throws from nodeAt before any edge is made.
void DspUnitHost::connectAll(const std::string& sourceId, const std::string& destinationId) {
    IDspUnit* source = nodeAt(sourceId);
    IDspUnit* destination = nodeAt(destinationId);
    const int count = std::min(source->getNumOutputs(), destination->getNumInputs());
    for (int k = 0; k < count; ++k) {
        auto connection = std::make_unique<AudioConnection>(sourceId, k, destinationId, k);
        if (isValidConnection(*connection)) {
            applyConnection(*connection);
            const int id = connection->getId();
            connections[id] = std::move(connection);
        }
    }
}

// Looks up both units before checking the channels, because the valid ranges come from them. A
// failure is logged and returned as false, never thrown by this method itself.
bool DspUnitHost::isValidConnection(const AudioConnection& connection) {
    const auto source = nodes.find(connection.getInputNodeId());
    if (source == nodes.end()) {
        VLX_LOG_ERROR("invalid input node in audio connection");
        return false;
    }
    const auto destination = nodes.find(connection.getOutputNodeId());
    if (destination == nodes.end()) {
        VLX_LOG_ERROR("invalid output node in audio connection");
        return false;
    }
    if (connection.getInputIndex() < 0 || connection.getInputIndex() >= source->second->getNumOutputs()) {
        VLX_LOG_ERROR("invalid input index in audio connection");
        return false;
    }
    if (connection.getOutputIndex() < 0 || connection.getOutputIndex() >= destination->second->getNumInputs()) {
        VLX_LOG_ERROR("invalid output index in audio connection");
        return false;
    }
    return true;
}

// Expects a connection that has passed isValidConnection, as the channels are not checked again
// here. It informs the two units only; storing the record in the connection map is left to the
// caller.
void DspUnitHost::applyConnection(const AudioConnection& connection) {
    IDspUnit* source = nodeAt(connection.getInputNodeId());
    IDspUnit* destination = nodeAt(connection.getOutputNodeId());
    destination->connectInput(connection.getOutputIndex(), source->getOutputBuffer(connection.getInputIndex()),
                              connection.getId());
    source->connectOutput(connection.getInputIndex(), connection.getId());
}

// Both units must still be in the node map. If one is missing, nodeAt throws before anything has
// changed and the edge stays whole. Callers must not use the reference they passed in after this
// returns.
void DspUnitHost::deleteConnection(const AudioConnection& connection) {
    IDspUnit* source = nodeAt(connection.getInputNodeId());
    IDspUnit* destination = nodeAt(connection.getOutputNodeId());
    const int id = connection.getId();
    destination->disconnectInput(connection.getOutputIndex(), id);
    source->disconnectOutput(connection.getInputIndex(), id);
    connections.erase(id); // may destroy `connection`
}

void DspUnitHost::disconnectNodeInputs(const std::string& nodeId) {
    // This is a copy of the id lists. deleteConnection changes the unit's own lists, so looping
    // over those directly could invalidate the iterators.
    const auto lists = nodeAt(nodeId)->getAllInputConnections();
    for (const auto& ids : lists) {
        for (int id : ids) {
            deleteConnection(connectionAt(id));
        }
    }
}

// Works on a copy of the lists, like disconnectNodeInputs. An edge from a node to itself is in
// both the input and the output lists, but deleteConnection removes it from both, so calling the
// two methods in turn does not meet it twice.
void DspUnitHost::disconnectNodeOutputs(const std::string& nodeId) {
    const auto lists = nodeAt(nodeId)->getAllOutputConnections();
    for (const auto& ids : lists) {
        for (int id : ids) {
            deleteConnection(connectionAt(id));
        }
    }
}

void DspUnitHost::disconnect(const std::string& inputNodeId, int inputIndex, const std::string& outputNodeId,
                             int outputIndex) {
    // One input can hold several edges, so the ids at this input are searched for those matching
    // all four arguments. The list is copied because deletion alters the unit's own list. An
    // unknown destination throws from nodeAt.
    const std::list<int> ids = nodeAt(outputNodeId)->getInputConnections(outputIndex);
    for (int id : ids) {
        const AudioConnection& connection = connectionAt(id);
        if (connection.getInputNodeId() == inputNodeId && connection.getInputIndex() == inputIndex &&
            connection.getOutputNodeId() == outputNodeId && connection.getOutputIndex() == outputIndex) {
            deleteConnection(connection);
        } else {
            VLX_LOG_ERROR("invalid arguments");
        }
    }
}

// ---- Lookups -----------------------------------------------------------------------------------

IDspUnit* DspUnitHost::nodeAt(const std::string& nodeId) const {
    const auto it = nodes.find(nodeId);
    if (it == nodes.end()) {
        // printNode catches exactly this type, so throwing a different one would let a failed
        // lookup escape from it.
        throw std::out_of_range("invalid map<K, T> key");
    }
    return it->second;
}

// The reference stays valid while other edges are added or removed, since the record sits behind
// its own unique_ptr. It ends when this id is erased.
AudioConnection& DspUnitHost::connectionAt(int connectionId) const {
    const auto it = connections.find(connectionId);
    if (it == connections.end()) {
        throw std::out_of_range("invalid map<K, T> key");
    }
    return *it->second;
}

// Compares addresses, not ids, so the answer holds whatever key the terminal is stored under. An
// unknown id gives false and does not throw.
bool DspUnitHost::isRunListNode(const std::string& nodeId) const {
    const auto it = nodes.find(nodeId);
    return it != nodes.end() && it->second == &runListNode;
}

// Throws std::out_of_range for an unknown id; callers that are not sure of the id can ask
// nodeExists first.
IDspUnit* DspUnitHost::getNode(const std::string& nodeId) {
    return nodeAt(nodeId);
}

bool DspUnitHost::nodeExists(const std::string& nodeId) const {
    return nodes.count(nodeId) != 0;
}

// Returns ids in run-list order, not in the sorted order of the map. For each unit on the list the
// map is searched by address to recover its key, and a unit without an entry is left out.
std::vector<std::string> DspUnitHost::getNodeIds() {
    std::vector<std::string> ids;
    for (IDspUnit* unit : runListNode.runlist.copyActive()) {
        if (unit == &runListNode) {
            continue;
        }
        for (const auto& entry : nodes) {
            if (entry.second == unit) {
                ids.push_back(entry.first);
                break;
            }
        }
    }
    return ids;
}

// Follows the run-list order too, but reports each unit's own name instead of its map key. Names
// need not be unique, so the result cannot be used to look nodes up.
std::vector<std::string> DspUnitHost::getNodeNames() {
    std::vector<std::string> names;
    for (IDspUnit* unit : runListNode.runlist.copyActive()) {
        const bool registered =
            std::any_of(nodes.begin(), nodes.end(), [unit](const auto& entry) { return entry.second == unit; });
        if (registered) {
            names.push_back(unit->getName());
        }
    }
    return names;
}

// The cast gives null for units not derived from DspUnitBypassStereo, so those do not count
// however active they are. The null test has to come before the getBypass call.
bool DspUnitHost::hasActiveBypassableUnit() {
    for (IDspUnit* unit : runListNode.runlist.copyActive()) {
        auto* bypassable = dynamic_cast<DspUnitBypassStereo*>(unit);
        if (bypassable != nullptr && !bypassable->getBypass()) {
            return true;
        }
    }
    return false;
}

// The first unit in run order that is bypassable and not bypassed supplies both values. With A
// bypassed and B active after it, the result is B's impedance and capacitance.
std::pair<float, float> DspUnitHost::getFirstActiveUnitLoad() {
    for (IDspUnit* unit : runListNode.runlist.copyActive()) {
        auto* bypassable = dynamic_cast<DspUnitBypassStereo*>(unit);
        if (bypassable != nullptr && !bypassable->getBypass()) {
            return {bypassable->getDspUnitImpedance(), bypassable->getDspUnitCapacitance()};
        }
    }
    // Reached for an empty run list, or when no unit on it is both bypassable and active.
    return {kDefaultImpedance, kDefaultCapacitance};
}

float DspUnitHost::getCpuUsage() const {
    return budget->getUsed();
}

float DspUnitHost::getCpuRemaining() const {
    return budget->getRemaining();
}

// Swaps the old units and edges into locals, rebuilds the pass-through of an empty host and
// deletes the units last. Until the emptied run list has been committed it may still refer to
// them, so deleting earlier could leave it with dangling pointers.
void DspUnitHost::clear() {
    std::map<std::string, IDspUnit*> oldNodes;
    oldNodes.swap(nodes);
    std::map<int, std::unique_ptr<AudioConnection>> oldConnections;
    oldConnections.swap(connections);

    budget->reset();
    runListNode.runlist.clear();
    const std::string terminalId = runListNode.getNodeId();
    // The swap left the node map empty, so the terminal must be entered again before connectAll
    // looks it up.
    nodes[terminalId] = &runListNode;
    // The terminal still carries the ids and buffers of its old edges. They are dropped directly
    // at the node, because deleteConnection would look up units that are no longer in the map. The
    // old units' ends need no update, as those units are deleted below.
    runListNode.disconnectAllInputs();
    runListNode.disconnectAllOutputs();
    connectAll(terminalId, terminalId);
    runListNode.runlist.commit();

    for (auto& entry : oldNodes) {
        if (entry.second != &runListNode) {
            delete entry.second;
        }
    }
}

void DspUnitHost::printConnections() {
    // Uses find instead of nodeAt, so an edge whose node is missing prints an empty name and does
    // not stop the listing with an exception.
    auto nameOf = [this](const std::string& id) {
        const auto it = nodes.find(id);
        return it == nodes.end() ? std::string() : it->second->getName();
    };
    for (const auto& entry : connections) {
        const AudioConnection& c = *entry.second;
        std::cout << c.getId() << ": " << c.getInputIndex() << " " << c.getInputNodeId() << "("
                  << nameOf(c.getInputNodeId()) << ")"
                  << " -> " << c.getOutputIndex() << " " << c.getOutputNodeId() << "(" << nameOf(c.getOutputNodeId())
                  << ")" << '\n';
    }
}

void DspUnitHost::printNode(const std::string& nodeId) {
    try {
        IDspUnit* unit = nodeAt(nodeId);
        // Lists the input edges first, then the output edges, so an edge from a node to itself is
        // printed twice. The terminal of an empty stereo host shows four lines for its two edges.
        for (const auto& lists : {unit->getAllInputConnections(), unit->getAllOutputConnections()}) {
            for (const auto& ids : lists) {
                for (int id : ids) {
                    const AudioConnection& c = connectionAt(id);
                    std::cout << c.getId() << ": " << c.getInputIndex() << " " << c.getInputNodeId() << " -> "
                              << c.getOutputIndex() << " " << c.getOutputNodeId() << '\n';
                }
            }
        }
    } catch (const std::out_of_range&) {
        // Either the node id is unknown or one of its edge ids has no record. In the second case,
        // lines printed before the failure remain.
        VLX_LOG_ERROR("Problem with printing node \"%s\".", nodeId.c_str());
    }
}
