/*
 * Runs a four-in, four-out host whose top level is laid out by a chain template: guitar and mic
 * groups, each a small two-channel unit host, joined by stereo split and mix nodes. A chain edit
 * finds its group by id, charges the unit to the host's one budget, then lets the group do the
 * work, and the budget is restored if that fails. Loading a preset fills spare groups first and
 * swaps them with the live ones, while saving writes the live graph back as a document. A template
 * change rewires the top level and stages a run order that takes effect at the commit.
 */
#include "dsp4-core/DspUnitSystem/DspUnitHostBVS.h"

#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/DspUnitSystem/ChainTemplates.h"
#include "dsp4-core/DspUnitSystem/JsonNumbers.h"
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"
#include "dsp4-core/SplitMix/DU_BVS_StereoMix.h"
#include "dsp4-core/SplitMix/DU_BVS_StereoSplit.h"
#include "dsp4-math/DenormalFlushScope.h"
#include "dsp4-math/InvSqrt2.h" // holds one of the six unread copies of kInvSqrt2
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The host and its run-list node both carry this id, so a connection that names it reaches the
// host's own terminals.
constexpr const char* kPresetNodeId = "preset";
// Stands in for a template id that loadPreset does not know; switchTemplate refuses such an id
// instead.
constexpr const char* kDefaultTemplate = "gtrMicSeries";
// The smoother steps once per block, so its rate is the sample rate divided by the block size. At
// 48,000 Hz with blocks of 64 that is 750 steps a second, and 3.2 ms spans about 2.4 of them.
constexpr float kPresetLevelTimeConstantSec = 0.0032f;
constexpr float kDefaultImpedance = 1000000.0f;
constexpr float kDefaultCapacitance = 0.01f;
// Holds exactly one %s, which findGroup fills with the group id; any other format passed there
// must do the same.
constexpr const char* kInvalidDestination = "Invalid destination group: %s is not a valid group";

// Runs while the constructor arguments are evaluated, so an unreadable profile throws before any
// part of the host exists.
DspArchive readProfileFile(const std::string& path) {
    std::ifstream file(path);
    if (!file.is_open()) {
        VLX_THROW("%s not found", path.c_str());
    }
    // The open check sits outside this try, otherwise its "not found" message would be replaced by
    // the one for a parse failure.
    try {
        return DspArchive(file);
    } catch (const std::exception&) {
        VLX_THROW("Problems reading %s", path.c_str());
    }
}

// Returns a reference into the shared template table, so callers must not change the table while
// they hold it. An unknown id throws std::out_of_range.
const std::vector<std::string>& runOrderOf(const std::string& templateId) {
    const auto it = vlx::templateRunlists.find(templateId);
    if (it == vlx::templateRunlists.end()) {
        throw std::out_of_range("invalid unordered_map<K, T> key");
    }
    return it->second;
}

// Walks objects and arrays to any depth and gathers string values, not keys. Run over a template's
// connections, it yields the node ids they mention along with any other strings there.
void collectStrings(const nlohmann::ordered_json& value, std::set<std::string>& strings) {
    if (value.is_string()) {
        strings.insert(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto& child : value) {
            collectStrings(child, strings);
        }
    }
}

// Runs a chain edit whose unit the budget already counts: an edit that throws or makes no node
// gives the budget back as it stood before.
template <typename Edit>
std::string countedEdit(ProcessorUtilizationManager& budget, const ProcessorUtilizationManager& before, Edit&& edit) {
    // Expects the cost to be added already and before to be a copy taken ahead of that. Restoring
    // the whole copy undoes every step at once, including the removal replaceNode makes first.
    std::string newId;
    try {
        newId = edit();
    } catch (...) {
        budget = before;
        throw;
    }
    // A group answers with an empty id when the record makes no unit or no id is free, so no unit
    // stands behind the cost that was counted.
    if (newId.empty()) {
        budget = before;
    }
    return newId;
}

// Adds a node the record describes to a group through edit, within the budget: "Can't <what>
// guitar group: over cpu budget" (or mic group) when its unit would not fit.
template <typename Edit>
std::string addCounted(ProcessorUtilizationManager& budget, const std::string& groupId, DspArchive& record,
                       const char* what, Edit&& edit) {
    // Overwrites the type in the caller's own record, so a chain edit cannot bring in a nested
    // host through a "preset" record.
    record.set("nodeType", "dspUnit");
    std::string modelId;
    record.get("VelmarId", modelId);
    // The copy has to come before tryAdd, since a successful tryAdd already charges the model.
    const ProcessorUtilizationManager before = budget;
    if (!budget.tryAdd(modelId)) {
        // The first letter can be read without a length check because the callers have matched
        // groupId against the known ids through findGroup.
        throw std::out_of_range(std::string("Can't ") + what +
                                (groupId[0] == 'G' ? " guitar group: over cpu budget" : " mic group: over cpu budget"));
    }
    return countedEdit(budget, before, std::forward<Edit>(edit));
}

// Null, {} and [] count as empty slots, which loadPreset skips; a string or a number is not empty
// and goes on to the group.
bool isEmptyRecord(const nlohmann::json& node) {
    return node.is_null() || ((node.is_object() || node.is_array()) && node.empty());
}

// Position of a group id among a path's ids, matched exactly: "G11", "g1" or "G1 " name no group.
template <std::size_t Count>
std::optional<std::size_t> groupPosition(const std::array<std::string, Count>& ids, const std::string& groupId) {
    for (std::size_t k = 0; k < Count; ++k) {
        if (ids[k] == groupId) {
            return k;
        }
    }
    return std::nullopt;
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

DspUnitHostBVS::DspUnitHostBVS(std::string hostName, int blockSize, float sampleRate, DspUnitDatabase* unitDatabase)
    : DspUnitHost(std::move(hostName), blockSize, sampleRate, 4, 4, unitDatabase),
      presetLevelSmoother(1.0f, TimeConstantSec{kPresetLevelTimeConstantSec},
                          sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1)) {
    initialiseGraph(profile);
}

DspUnitHostBVS::DspUnitHostBVS(std::string hostName, int blockSize, float sampleRate, DspUnitDatabase* unitDatabase,
                               const std::string& profilePath)
    : DspUnitHostBVS(std::move(hostName), blockSize, sampleRate, unitDatabase, readProfileFile(profilePath)) {}

DspUnitHostBVS::DspUnitHostBVS(std::string hostName, int blockSize, float sampleRate, DspUnitDatabase* unitDatabase,
                               const DspArchive& profileArchive)
    : DspUnitHost(std::move(hostName), blockSize, sampleRate, 4, 4, unitDatabase, profileArchive),
      presetLevelSmoother(1.0f, TimeConstantSec{kPresetLevelTimeConstantSec},
                          sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1)),
      profile(profileArchive) {
    initialiseGraph(profile);

    // What the budget in force (the base's) was read from, for the log.
    DspArchive table(profile);
    float utilizationBudget = -1.0f;
    table.get("utilizationBudget", utilizationBudget);
    // The value -1 marks a key that was not read, so a profile that really holds -1 is reported as
    // missing too.
    if (utilizationBudget == -1.0f) {
        VLX_LOG_WARN("utilizationBudget not found");
        utilizationBudget = 100.0f;
    }
    vlx::VelmarLogger::log("ProcessorUtilizationData", "utilizationBudget is %f",
                           static_cast<double>(utilizationBudget));
    if (!table.enterObject("modules")) {
        VLX_LOG_WARN("modules array is missing");
        return;
    }
    const int count = table.getArraySize();
    for (int i = 0; i < count; ++i) {
        if (!table.enterArrayItem(i)) {
            VLX_LOG_WARN("array item %d is missing", i);
            // No level was entered for this item, so leaving one here would step out of "modules"
            // itself.
            continue;
        }
        std::string modelId;
        float cost = 0.0f;
        table.get("velmarId", modelId);
        table.get("utilizationPercentage", cost);
        vlx::VelmarLogger::log("ProcessorUtilizationData", "added %s : %f", modelId.c_str(), static_cast<double>(cost));
        table.leaveObject();
    }
    table.leaveObject();
}

// Members of this class are destroyed before the base destructor runs, so any pointer still in
// nodes would dangle by the time the base walks the map.
DspUnitHostBVS::~DspUnitHostBVS() {
    // The members own the groups and the split and mix nodes; the base must not delete them.
    nodes.clear();
    connections.clear();
}

// Gives the group its name only. Each caller sets the node id as well, because the group is
// registered and wired under it.
std::unique_ptr<DspUnitHost> DspUnitHostBVS::makeGroup(const std::string& groupId) const {
    // Every group, live or spare, counts against the host's own cost table: it is read once.
    auto group = std::make_unique<DspUnitHost>(groupId, blockSize, sampleRate, 2, 2, database, budget->getTable());
    group->setSleepFunction(sleepFor);
    return group;
}

// Order matters here: every group, split and mix node must be in nodes before connectTemplate,
// which looks up each id of the run order and throws for one that is not registered.
void DspUnitHostBVS::initialiseGraph(const DspArchive&) {
    // Every host parses the twelve templates anew and keeps its own documents.
    templateDocuments = vlx::parseChainTemplates();
    setMuteInput(false);
    setMuteOutput(false);
    addReservedParameter(&muteInput);
    addReservedParameter(&muteOutput);

    setNodeId(kPresetNodeId);
    runListNode.setNodeId(kPresetNodeId);
    nodes[kPresetNodeId] = &runListNode;

    guitarGroups.clear();
    for (const std::string& id : guitarGroupIds) {
        guitarGroups.push_back(makeGroup(id));
        guitarGroups.back()->setNodeId(id);
        // The map gets a plain pointer while the vector keeps ownership, so whoever swaps a group
        // must update this entry too, as loadPreset does.
        nodes[id] = guitarGroups.back().get();
    }
    micGroups.clear();
    for (const std::string& id : micGroupIds) {
        micGroups.push_back(makeGroup(id));
        micGroups.back()->setNodeId(id);
        nodes[id] = micGroups.back().get();
    }
    for (const std::string& id : mixIds) {
        mixNodes[id] = std::make_unique<DU_BVS_StereoMix>(id, blockSize, sampleRate);
        mixNodes[id]->setNodeId(id);
        nodes[id] = mixNodes[id].get();
    }
    for (const std::string& id : splitIds) {
        splitNodes[id] = std::make_unique<DU_BVS_StereoSplit>(id, blockSize, sampleRate);
        splitNodes[id]->setNodeId(id);
        nodes[id] = splitNodes[id].get();
    }

    disconnectTopLevel(); // drops the base's pass-through
    connectTemplate();
    runListNode.runlist.commit();
}

void DspUnitHostBVS::prepareSpareGroups() {
    // Both sets are built together on the first load and reused afterwards, so testing one of them
    // is enough.
    if (spareGuitarGroups.empty()) {
        for (const std::string& id : guitarGroupIds) {
            spareGuitarGroups.push_back(makeGroup(id));
            spareGuitarGroups.back()->setNodeId(id);
        }
        for (const std::string& id : micGroupIds) {
            spareMicGroups.push_back(makeGroup(id));
            spareMicGroups.back()->setNodeId(id);
        }
    }
    for (auto* spares : {&spareGuitarGroups, &spareMicGroups}) {
        for (auto& group : *spares) {
            // Clearing keeps a group's bypass state, which may date from an earlier load, so the
            // host's current state is set again right after.
            group->clear();
            group->setGlobalFxBypass(globalFxBypass); // units created in it follow the host
        }
    }
}

// The base version is not virtual: a call through a DspUnitHost reference changes the host's own
// function and leaves the groups with theirs. The spares are included because the next preset load
// makes them live.
void DspUnitHostBVS::setSleepFunction(SleepFunction function) {
    DspUnitHost::setSleepFunction(function);
    for (auto* groups : {&guitarGroups, &micGroups, &spareGuitarGroups, &spareMicGroups}) {
        for (auto& group : *groups) {
            group->setSleepFunction(function);
        }
    }
}

// ---- Processing --------------------------------------------------------------------------------

void DspUnitHostBVS::process() {
    // Must stay alive until processBlock returns, as the denormal setting holds for the lifetime
    // of this object.
    const DenormalFlushScope flushDenormals;
    // Exactly one smoother step per block keeps the time constant true, since the smoother was
    // given the block rate.
    processBlock(presetLevelSmoother.process());
}

void DspUnitHostBVS::setPresetLevel(float level) {
    // Keeps the exact level for getArchive, so a save in the middle of a ramp writes the target
    // and not a value on the way to it.
    presetLevel = level;
    presetLevelSmoother.setTarget(level);
}

// ---- Templates ---------------------------------------------------------------------------------

// The host works from its own copy of the template's run order.
void DspUnitHostBVS::applyRunOrder(const std::string& id) {
    // Only stages the new order. Processing keeps the committed one until the caller commits,
    // which lets loadPreset set parameters in between.
    const std::vector<std::string> order = runOrderOf(id);
    runListNode.runlist.clear();
    for (const std::string& nodeId : order) {
        runListNode.runlist.pushBack(nodeAt(nodeId));
    }
}

// Every top-level node loses its connections, so no endpoint keeps the id of a connection that
// no longer exists.
void DspUnitHostBVS::disconnectTopLevel() {
    // The run-list node is in this map as well, so the host's own terminals are released along
    // with the groups, splits and mixes.
    for (auto& entry : nodes) {
        entry.second->disconnectAllInputs();
        entry.second->disconnectAllOutputs();
    }
    connections.clear();
}

// Relies on templateId being set and on the nodes having no connections left, so callers run
// disconnectTopLevel first. It wires each record of the template and then stages the matching run
// order.
void DspUnitHostBVS::connectTemplate() {
    const nlohmann::ordered_json& document = templateDocuments.at(templateId);
    for (const auto& record : document.at("audioGraph").at("connections")) {
        const int outputIndex = record.at("output").at("index").get<int>();
        const std::string outputNodeId = record.at("output").at("nodeId").get<std::string>();
        const int inputIndex = record.at("input").at("index").get<int>();
        const std::string inputNodeId = record.at("input").at("nodeId").get<std::string>();
        // The input end comes first in the constructor, the reverse of the order in which the
        // record is read. Both ends are a string and an int, so swapping them would compile and
        // reverse the signal flow.
        auto connection = std::make_unique<AudioConnection>(inputNodeId, inputIndex, outputNodeId, outputIndex);
        // A connection that does not fit the registered nodes is dropped and the rest of the
        // template is still wired.
        if (isValidConnection(*connection)) {
            applyConnection(*connection);
            // The id is the key under which the connection is kept, and it is read while the
            // pointer still owns the object.
            const int id = connection->getId();
            connections[id] = std::move(connection);
        }
    }
    applyRunOrder(templateId);
}

void DspUnitHostBVS::switchTemplate(std::string newTemplateId) {
    // Naming the current template changes nothing, wiring included. loadPreset therefore calls
    // connectTemplate directly, as its new groups need wiring even when the template stays the
    // same.
    if (newTemplateId == templateId) {
        return;
    }
    // Checked before templateId changes or any path is emptied, so a refused switch leaves the
    // chain as it was.
    if (templateDocuments.count(newTemplateId) == 0) {
        VLX_THROW("Trying to switch to an invalid template with id: %s", newTemplateId.c_str());
    }
    templateId = newTemplateId;
    // A path the new template does not use loses its units and their cost goes back to the budget.
    // A path present in the new template keeps its units through the switch.
    if (!templateHasNodesInPath(templateId, SignalType::Guitar)) {
        stripNodesInPath(SignalType::Guitar);
    }
    if (!templateHasNodesInPath(templateId, SignalType::Mic)) {
        stripNodesInPath(SignalType::Mic);
    }
    disconnectTopLevel();
    connectTemplate();
    runListNode.runlist.commit();
}

// A path is in a template when its run order names one of the path's groups.
bool DspUnitHostBVS::templateHasNodesInPath(const std::string& id, SignalType type) const {
    const std::vector<std::string>& order = runOrderOf(id);
    char kind = 0;
    if (type == SignalType::Guitar) {
        kind = 'G';
    } else if (type == SignalType::Mic) {
        kind = 'M';
    } else {
        VLX_LOG_ERROR("templateHasNodesInPath: Invalid signal type");
        return false;
    }
    for (const std::string& nodeId : order) {
        // Looks at the first letter only, so a top-level node that is not a group must not have an
        // id starting with a capital G or M.
        if (!nodeId.empty() && nodeId[0] == kind) {
            return true;
        }
    }
    return false;
}

// Any type other than Guitar yields the mic groups, so a caller has to rule out other values
// first, as stripNodesInPath does.
std::vector<DspUnitHost*> DspUnitHostBVS::groupsOf(SignalType type) const {
    std::vector<DspUnitHost*> groups;
    const auto& owned = type == SignalType::Guitar ? guitarGroups : micGroups;
    for (const auto& group : owned) {
        groups.push_back(group.get());
    }
    return groups;
}

void DspUnitHostBVS::stripNodesInPath(SignalType type) {
    if (type != SignalType::Guitar && type != SignalType::Mic) {
        VLX_LOG_ERROR("stripNodesInPath: Invalid signal type");
        return;
    }
    for (DspUnitHost* group : groupsOf(type)) {
        // The names are needed to give the costs back, so this loop has to run before clear
        // deletes the units.
        for (const std::string& modelId : group->getNodeNames()) {
            budget->remove(modelId);
        }
        group->clear();
    }
}

int DspUnitHostBVS::getGroupIndex(const std::string& groupId, char kind) const {
    if (groupId.size() < 2) {
        throw std::out_of_range("invalid string position");
    }
    // Only the second character counts: "G3" gives 2, and "G12" gives 0 just like "G1".
    int index = groupId[1] - '1';
    if (index < 0) {
        VLX_LOG_ERROR("Invalid group number, lower bound: %i", index);
        index = 0;
    }
    const int count = kind == 'G' ? 7 : 4;
    // Out-of-range numbers are clamped to the nearest group, where findGroup would refuse them:
    // "G9" gives 8 and ends as 6, "M6" gives 5 and ends as 3, and "G0" gives -1 and ends as 0.
    if (index >= count) {
        VLX_LOG_ERROR("Invalid group number, upper bound: %i", index);
        index = count - 1;
    }
    return index;
}

// An edit that names no group is refused rather than moved into a neighbouring one.
DspUnitHost* DspUnitHostBVS::findGroup(const std::string& groupId, const char* invalidGroupFormat) const {
    // Ids and groups share one order, so a position in the id list is also the index of the group.
    // loadPreset and writeGroupNodes depend on the same match.
    if (const auto k = groupPosition(guitarGroupIds, groupId)) {
        return guitarGroups[*k].get();
    }
    if (const auto k = groupPosition(micGroupIds, groupId)) {
        return micGroups[*k].get();
    }
    VLX_LOG_ERROR(invalidGroupFormat, groupId.c_str());
    return nullptr;
}

std::vector<std::string> DspUnitHostBVS::getGroupIds() const {
    std::vector<std::string> ids(guitarGroupIds.begin(), guitarGroupIds.end());
    ids.insert(ids.end(), micGroupIds.begin(), micGroupIds.end());
    return ids;
}

std::vector<std::string> DspUnitHostBVS::getSplitMixIds() const {
    std::vector<std::string> ids(mixIds.begin(), mixIds.end());
    ids.insert(ids.end(), splitIds.begin(), splitIds.end());
    return ids;
}

bool DspUnitHostBVS::templateUsesSplit1() const {
    // Searches the text of the whole template document, so the name counts wherever it appears,
    // not just in a connection.
    return templateDocuments.at(templateId).dump().find("split1") != std::string::npos;
}

std::pair<float, float> DspUnitHostBVS::getGuitarInputLoad() {
    DspUnitHost* group = nullptr;
    if (templateUsesSplit1()) {
        // The first group is taken even if it holds no active unit; its own lookup then answers
        // with 1,000,000 and 0.01, the same pair as below.
        group = guitarGroups[0].get();
    } else {
        for (auto& candidate : guitarGroups) {
            if (candidate->hasActiveBypassableUnit()) {
                group = candidate.get();
                break;
            }
        }
    }
    if (group == nullptr) {
        return {kDefaultImpedance, kDefaultCapacitance};
    }
    return group->getFirstActiveUnitLoad();
}

// ---- Deprecated node operations of the base ----------------------------------------------------

std::string DspUnitHostBVS::addNode(DspArchive&) {
    // The base operation edits the top-level graph, which the template lays out here. Units are
    // added through the overload that names a group, and the empty id says that nothing was added.
    VLX_LOG_ERROR("Deprecated method called.");
    return std::string();
}

std::string DspUnitHostBVS::insertNode(std::string, DspArchive&) {
    VLX_LOG_ERROR("Deprecated method called.");
    return std::string();
}

void DspUnitHostBVS::moveNode(std::string, std::string) {
    VLX_LOG_ERROR("Deprecated method called.");
}

std::string DspUnitHostBVS::replaceNode(std::string, DspArchive&) {
    VLX_LOG_ERROR("Deprecated method called.");
    return std::string();
}

void DspUnitHostBVS::deleteNode(std::string) {
    VLX_LOG_ERROR("Deprecated method called.");
}

void DspUnitHostBVS::removeNode(std::string) {
    VLX_LOG_ERROR("Deprecated method called.");
}

// ---- Chain editing -----------------------------------------------------------------------------

std::string DspUnitHostBVS::addNode(std::string groupId, DspArchive& record) {
    // An unknown group is logged and answered with an empty id, while a unit over the budget
    // throws, so callers have to handle both outcomes.
    DspUnitHost* group = findGroup(groupId, kInvalidDestination);
    if (group == nullptr) {
        return std::string();
    }
    return addCounted(*budget, groupId, record, "add node to", [&] { return group->addNode(record); });
}

std::string DspUnitHostBVS::insertNode(std::string groupId, std::string position, DspArchive& record) {
    DspUnitHost* group = findGroup(groupId, kInvalidDestination);
    if (group == nullptr) {
        return std::string();
    }
    return addCounted(*budget, groupId, record, "insert node to",
                      [&] { return group->insertNode(position, record); });
}

std::string DspUnitHostBVS::replaceNode(std::string groupId, std::string nodeId, DspArchive& record) {
    DspUnitHost* group = findGroup(groupId, kInvalidDestination);
    if (group == nullptr) {
        return std::string();
    }
    std::string modelId;
    record.get("VelmarId", modelId);
    // An unknown node id throws here, before the budget has been touched.
    IDspUnit* old = group->getNode(nodeId);
    if (nodeId == group->getNodeId()) {
        return group->replaceNode(nodeId, record); // the group's terminals: refused there
    }
    const ProcessorUtilizationManager before = *budget;
    // The old cost is taken off first so that the swap is judged by its net effect. With 90 of 100
    // used, replacing a unit of 20 by one of 25 is judged at 95, not at 115.
    budget->remove(old->getName());
    if (!budget->tryAdd(modelId)) {
        *budget = before;
        throw std::out_of_range(groupId[0] == 'G' ? "Can't replace guitar node: over cpu budget"
                                                  : "Can't replace mic node: over cpu budget");
    }
    return countedEdit(*budget, before, [&] { return group->replaceNode(nodeId, record); });
}

void DspUnitHostBVS::removeNode(std::string groupId, std::string nodeId) {
    DspUnitHost* group = findGroup(groupId, kInvalidDestination);
    if (group == nullptr) {
        return;
    }
    // The name is copied because the next call deletes the unit. An unknown id throws here, with
    // the chain and the budget unchanged.
    const std::string modelId = group->getNode(nodeId)->getName();
    group->removeNode(nodeId);
    if (nodeId != group->getNodeId()) { // the group's terminals stay, and so does the total
        budget->remove(modelId);
    }
}

void DspUnitHostBVS::deleteNode(std::string groupId, std::string nodeId) {
    DspUnitHost* group = findGroup(groupId, kInvalidDestination);
    if (group == nullptr) {
        return;
    }
    const std::string modelId = group->getNode(nodeId)->getName();
    // Unlike removeNode, this leaves the node's neighbours unconnected; the budget is handled the
    // same way.
    group->deleteNode(nodeId);
    if (nodeId != group->getNodeId()) {
        budget->remove(modelId);
    }
}

std::string DspUnitHostBVS::moveNode(std::string sourceGroupId, std::string destinationGroupId, std::string nodeId,
                                     std::string position) {
    DspUnitHost* source = findGroup(sourceGroupId, "Invalid source group: %s is not a valid group");
    DspUnitHost* destination = findGroup(destinationGroupId, kInvalidDestination);
    if (source == nullptr || destination == nullptr) {
        return std::string();
    }
    // Everything that could fail is checked while the node is still in its group.
    IDspUnit* unit = source->getNode(nodeId);
    if (nodeId == source->getNodeId()) {
        VLX_LOG_ERROR("%s cannot be removed.", nodeId.c_str());
        return std::string();
    }
    // The position must exist in the destination group, not in the source. An empty one stands for
    // the end of the chain, in front of the group's outputs.
    if (!position.empty() && !destination->nodeExists(position)) {
        throw std::out_of_range("nodeIdInsertLocation doesn't exist");
    }
    // Going on would remove the node first and then look for a position that has just disappeared.
    if (source == destination && position == nodeId) {
        return nodeId; // in front of itself: already there
    }
    const std::string base = unit->getName();
    // With every id for the model taken, a move within one group can still work, because removing
    // the node frees its own id. A unit named "X" with id "X_3" qualifies, one renamed to "lead"
    // does not.
    const bool ownIdIsCandidate = source == destination && (nodeId == base || nodeId.rfind(base + "_", 0) == 0);
    if (destination->makeUniqueNodeId(base).empty() && !ownIdIsCandidate) {
        return std::string();
    }
    DspArchive record;
    // The move rebuilds the unit from its record. The record must be complete before removeNode,
    // which deletes the unit, and unit must not be used after that.
    writeNode(unit, record);
    source->removeNode(nodeId);
    // The budget is left alone because the same model goes out and comes back in. The id returned
    // may differ from nodeId, so callers must go on with the returned one.
    return destination->insertNode(position, record);
}

std::string DspUnitHostBVS::getNodeJson(std::string nodeId, std::string groupId) {
    // The node id comes before the group id here, the other way round from the edit methods. An
    // unknown group gives an empty string, an unknown node throws.
    DspUnitHost* group = findGroup(groupId, "Invalid groupId: %s is not a valid group");
    if (group == nullptr) {
        return std::string();
    }
    IDspUnit* unit = group->getNode(nodeId);
    DspArchive record;
    writeNode(unit, record);
    return record.dump();
}

// ---- Presets -----------------------------------------------------------------------------------

void DspUnitHostBVS::setArchive(DspArchive&) {
    // The archive is ignored and the graph stays as it is; a preset comes in through loadPreset,
    // which also takes the tempo.
    VLX_LOG_ERROR("Calling deprecated version of DspUnitHostBVS.load without bpm");
}

// Two phases. The first reads and checks every key and builds the new groups' units in spare
// group hosts; it may throw, and then only the spares have changed. The second swaps the new
// groups in, rewires, applies the split and mix parameters and commits; nothing in it throws
// on any document.
void DspUnitHostBVS::loadPreset(const nlohmann::json& audioGraph, float bpm) {
    // A boolean level is 0 or 1; a number no finite float holds is refused.
    const float level = vlx::jsonnumbers::readOrBoolean<float>(audioGraph.at("presetLevel"));
    // Values read in this phase go into locals, so a missing key or a wrong type throws while the
    // live preset is still whole.
    std::string newTemplateId = audioGraph.at("template").get<std::string>();
    if (templateDocuments.count(newTemplateId) == 0) {
        VLX_LOG_WARN("Trying to load invalid template: %s", newTemplateId.c_str());
        newTemplateId = kDefaultTemplate;
    }
    const bool newSpillover = audioGraph.at("spillover").get<bool>();

    // Parameters are held back here and applied after the swap. The plain pointers stay good
    // because loading a preset does not recreate the split and mix nodes.
    std::vector<std::pair<DU_BVS_StereoSplit*, DspArchive>> splitParameters;
    std::vector<std::pair<DU_BVS_StereoMix*, DspArchive>> mixParameters;
    const nlohmann::json& splitMix = audioGraph.at("splitMix");
    for (const auto& entry : splitMix.at("splitPoints")) {
        const DspArchive parameters = DspArchive::fromJson(entry.at("parameters"));
        const auto node = splitNodes.find(entry.at("nodeId").get<std::string>());
        if (node == splitNodes.end()) {
            throw std::out_of_range("invalid unordered_map<K, T> key");
        }
        splitParameters.emplace_back(node->second.get(), parameters);
    }
    for (const auto& entry : splitMix.at("mixPoints")) {
        const DspArchive parameters = DspArchive::fromJson(entry.at("parameters"));
        const auto node = mixNodes.find(entry.at("nodeId").get<std::string>());
        if (node == mixNodes.end()) {
            throw std::out_of_range("invalid unordered_map<K, T> key");
        }
        mixParameters.emplace_back(node->second.get(), parameters);
    }

    // The document's shape and its cost are read before a single unit is built. A key that
    // names no group of the path or a group that is not a list of records refuses the whole
    // document: loading the rest would put nodes in the wrong place or lose some silently.
    const nlohmann::json::object_t& guitarPath = audioGraph.at("guitarNodes").get_ref<const nlohmann::json::object_t&>();
    const nlohmann::json::object_t& micPath = audioGraph.at("micNodes").get_ref<const nlohmann::json::object_t&>();
    const auto checkPath = [](const nlohmann::json::object_t& path, const auto& ids) {
        for (const auto& entry : path) {
            if (!groupPosition(ids, entry.first)) {
                VLX_THROW("Invalid preset group: %s is not a valid group", entry.first.c_str());
            }
            if (!entry.second.is_array()) {
                VLX_THROW("Invalid preset group: %s is not a list of nodes", entry.first.c_str());
            }
        }
    };
    checkPath(guitarPath, guitarGroupIds);
    checkPath(micPath, micGroupIds);
    // A preset over the budget is reported and still loaded; the account then holds the
    // document's whole total. How many units a document can list is bounded by the 300,000
    // bytes a preset document may take once decompressed.
    ProcessorUtilizationManager cost(budget->getTable());
    // The total builds up in a separate account, so a document refused later on leaves the live
    // budget untouched. The account replaces the live one in the second phase.
    if (!cost.checkAudioGraph(audioGraph)) {
        VLX_LOG_ERROR("Preset cpu usage is over budget");
    }

    prepareSpareGroups();
    try {
        // A record whose id is taken in its group (by another record or by the group's own
        // terminals) refuses the whole document, as the group reports it.
        const auto loadPath = [bpm](const nlohmann::json::object_t& path, const auto& ids,
                                    std::vector<std::unique_ptr<DspUnitHost>>& groups) {
            for (const auto& entry : path) {
                // Dereferenced without a test because checkPath has already matched every key of
                // both paths.
                DspUnitHost& group = *groups[*groupPosition(ids, entry.first)];
                for (const auto& record : entry.second) {
                    if (isEmptyRecord(record)) {
                        continue;
                    }
                    IDspUnit* unit = group.addNodeFromJson(record);
                    // The cast gives null both for a record that made no unit and for a unit of
                    // another type, and either one is left without a tempo.
                    if (auto* stereo = dynamic_cast<DspUnitStereo*>(unit)) {
                        stereo->setTapTimeBPM(bpm);
                    }
                }
            }
        };
        loadPath(guitarPath, guitarGroupIds, spareGuitarGroups);
        loadPath(micPath, micGroupIds, spareMicGroups);
    } catch (...) {
        // Drops the units built so far. The live groups, wiring and budget have not been touched
        // at this point.
        for (auto* spares : {&spareGuitarGroups, &spareMicGroups}) {
            for (auto& group : *spares) {
                group->clear();
            }
        }
        throw;
    }

    // Has to come before the swap: nodes still points at the outgoing groups, and they must let go
    // of their connections before they become the spares.
    disconnectTopLevel();
    for (std::size_t k = 0; k < guitarGroups.size(); ++k) {
        // Swapping the owners keeps the old group alive among the spares, which matters because
        // the committed run order refers to it until the commit below.
        guitarGroups[k].swap(spareGuitarGroups[k]);
        nodes[guitarGroupIds[k]] = guitarGroups[k].get();
    }
    for (std::size_t k = 0; k < micGroups.size(); ++k) {
        micGroups[k].swap(spareMicGroups[k]);
        nodes[micGroupIds[k]] = micGroups[k].get();
    }
    *budget = cost;
    presetLevel = level;
    // Jumps straight to the new level, whereas setPresetLevel glides to it.
    presetLevelSmoother.setImmediate(level);
    // Set before connectTemplate, which reads it to choose both the wiring and the run order.
    templateId = newTemplateId;
    spillover = newSpillover;
    connectTemplate();
    // The split and mix nodes outlive presets. The document's points replace the last preset's
    // whole: a point or a parameter the document leaves out takes its default instead of
    // keeping the value the previous preset left in it.
    for (auto& entry : splitNodes) {
        entry.second->resetToDefaults();
    }
    for (auto& entry : mixNodes) {
        entry.second->resetToDefaults();
    }
    for (auto& entry : splitParameters) {
        entry.first->setArchive(entry.second);
    }
    for (auto& entry : mixParameters) {
        entry.first->setArchive(entry.second);
    }
    runListNode.runlist.commit();

    // The previous chain leaves only now that the committed run order no longer holds it.
    for (auto* spares : {&spareGuitarGroups, &spareMicGroups}) {
        for (auto& group : *spares) {
            group->clear();
        }
    }
}

void DspUnitHostBVS::writeSplitMix(nlohmann::ordered_json& audioGraph) {
    std::set<std::string> used;
    // Ids found in the current template's connections mark the split and mix nodes in use; the
    // others are written with default values.
    collectStrings(templateDocuments.at(templateId).at("audioGraph").at("connections"), used);

    const auto entryOf = [](const std::string& id, IDspUnit& node) {
        DspArchive parameters;
        node.getArchive(parameters);
        nlohmann::ordered_json entry;
        entry["nodeId"] = id;
        entry["parameters"] = *parameters.getRootNode();
        return entry;
    };

    // Points in use come first, then the unused ones, each part in id order. With ids a, b and c
    // and only b in use, the list reads b, a, c.
    nlohmann::ordered_json splitPoints = nlohmann::ordered_json::array();
    for (const std::string& id : splitIds) {
        if (used.count(id) != 0) {
            splitPoints.push_back(entryOf(id, *splitNodes.at(id)));
        }
    }
    for (const std::string& id : splitIds) {
        if (used.count(id) == 0) {
            // Saving changes the live node here: an unused split or mix loses its settings, so
            // they are gone if a later template switch brings it into use.
            splitNodes.at(id)->resetToDefaults();
            splitPoints.push_back(entryOf(id, *splitNodes.at(id)));
        }
    }
    nlohmann::ordered_json mixPoints = nlohmann::ordered_json::array();
    for (const std::string& id : mixIds) {
        if (used.count(id) != 0) {
            mixPoints.push_back(entryOf(id, *mixNodes.at(id)));
        }
    }
    for (const std::string& id : mixIds) {
        if (used.count(id) == 0) {
            mixNodes.at(id)->resetToDefaults();
            mixPoints.push_back(entryOf(id, *mixNodes.at(id)));
        }
    }
    audioGraph["splitMix"]["splitPoints"] = std::move(splitPoints);
    audioGraph["splitMix"]["mixPoints"] = std::move(mixPoints);
}

void DspUnitHostBVS::writeGroupNodes(nlohmann::ordered_json& audioGraph, SignalType type) {
    // Also acts on the live graph: units left in a path the template does not use are deleted and
    // their cost returned before the path is written as empty lists.
    if (!templateHasNodesInPath(templateId, type)) {
        stripNodesInPath(type);
    }
    const bool guitar = type == SignalType::Guitar;
    const auto& ids = guitar ? std::vector<std::string>(guitarGroupIds.begin(), guitarGroupIds.end())
                             : std::vector<std::string>(micGroupIds.begin(), micGroupIds.end());
    const std::vector<DspUnitHost*> groups = groupsOf(type);
    nlohmann::ordered_json& path = audioGraph[guitar ? "guitarNodes" : "micNodes"];
    path = nlohmann::ordered_json::object();
    for (std::size_t k = 0; k < groups.size(); ++k) {
        DspArchive groupArchive;
        groups[k]->getArchive(groupArchive);
        // Only the nodes are kept, in run order; the group's inner connections are not saved.
        // loadPreset gets the chain back by adding each record in front of the group's outputs, so
        // the list order is the signal order.
        path[ids[k]] = groupArchive.getRootNode()->at("audioGraph").at("nodes");
    }
}

void DspUnitHostBVS::getArchive(DspArchive& archive) {
    nlohmann::ordered_json audioGraph = nlohmann::ordered_json::object();
    audioGraph["presetLevel"] = static_cast<double>(presetLevel);
    audioGraph["template"] = templateId;
    audioGraph["spillover"] = spillover;
    // Like the two calls after it, this may reset or empty parts that the current template leaves
    // unused, so getArchive is not a pure read.
    writeSplitMix(audioGraph);
    writeGroupNodes(audioGraph, SignalType::Guitar);
    writeGroupNodes(audioGraph, SignalType::Mic);
    (*archive.getRootNode())["audioGraph"] = std::move(audioGraph);
}

void DspUnitHostBVS::setTempo(float bpm, bool seamless) {
    const char* parameterName = seamless ? "tapTimeBPMSeamless" : "tapTimeBPM";
    // The spare groups are left out because they hold no units between loads; loadPreset hands the
    // tempo to the units it creates.
    for (auto* groups : {&guitarGroups, &micGroups}) {
        for (auto& group : *groups) {
            for (const std::string& id : group->getNodeIds()) {
                IParameter* parameter = group->getNode(id)->getParameter(parameterName);
                // A unit without this parameter, or with one that is not a float, fails the cast
                // and is skipped.
                if (auto* tempo = dynamic_cast<Parameter<float>*>(parameter)) {
                    tempo->set(bpm);
                }
            }
        }
    }
}
