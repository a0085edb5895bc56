/*
 * Mirrors the current signal chain as groups of node models and passes the user's requests on to
 * the managers. A complete chain normally rebuilds the groups, while insert, remove, replace and
 * move events change the existing ones in place and end with updated(). Nodes are found in two
 * steps: the group part of the id selects a group model, which then looks up the node; a failed
 * lookup leaves the chain as it is. A move made here is shown before the device answers, and
 * localMoveApplied_ lets the chain that follows refresh names instead of rebuilding.
 */
#include "SignalChain/SignalChainUiModel.h"

#include <sstream>
#include <stdexcept>

#include <QQmlEngine>

#include "Constants/InlineConstants.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Logging/AppLogger.h"
#include "Operations/NodeAuditionData.h"
#include "Parameters/DiscreteParameters.h"
#include "Presets/PresetsProvider.h"

namespace {

void logBackend(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Backend, level, text);
}

// Series templates have no split and mix groups; onCurrentSignalChainChanged decides by this
// whether to build them.
bool isSeriesTemplate(SignalPathTemplate::Type type) {
    using T = SignalPathTemplate::Type;
    return type == T::GtrSeries || type == T::GtrMicSeries || type == T::MicSeries;
}

// The names stand in the numeric order of vlx::GroupId, from 0 for SplitMix over 8 for M1 to 11
// for M4. Other values give "Unknown" instead of reading past the array.
const char* groupName(vlx::GroupId group) {
    static const char* const kNames[] = {"SplitMix", "G1", "G2", "G3", "G4", "G5", "G6",
                                         "G7",       "M1", "M2", "M3", "M4"};
    const auto index = static_cast<int>(group);
    return index >= 0 && index < 12 ? kNames[index] : "Unknown";
}

// Gives the display name, followed by the position or index for the kinds that have one: a cabinet
// named "A" with cabId 3 becomes "A, 3". A kind without a branch below gives its name alone.
std::string displayText(const vlx::DisplayDataVariant& data) {
    std::ostringstream text;
    // The generic lambda is compiled for each alternative of the variant, so a new alternative
    // must also have displayValue.name32.
    std::visit([&text](const auto& display) { text << display.displayValue.name32; }, data);
    if (const auto* multi = std::get_if<vlx::MultiDisplayData>(&data)) {
        text << ", " << multi->index;
    } else if (const auto* knob = std::get_if<vlx::MultiPositionKnobDisplayData>(&data)) {
        text << ", " << knob->index;
    } else if (const auto* three = std::get_if<vlx::ThreePositionSwitchDisplayData>(&data)) {
        text << ", " << three->position;
    } else if (const auto* two = std::get_if<vlx::TwoPositionSwitchDisplayData>(&data)) {
        text << ", " << (two->position ? 1 : 0);
    } else if (const auto* cabinet = std::get_if<vlx::CabDisplayData>(&data)) {
        text << ", " << cabinet->cabId;
    } else if (const auto* meter = std::get_if<vlx::MeterDisplayData>(&data)) {
        text << ", " << meter->position;
    }
    return text.str();
}

std::string describe(const vlx::DisplayParameterData& parameter) {
    return "DisplayParameterData {id=" + parameter.parameterId + ", nodeId=" + parameter.nodeId +
           ", groupId=" + groupName(parameter.groupId) + ", displayData=" + displayText(parameter.displayData) + "}";
}

// The preset list a partial load names, by the device's tab.
std::optional<Selection::Choice> choiceOfTab(vlx::TabType tab) {
    // Songs and setlists are looked up in the user's own presets. For a tab without a list the
    // result is empty, and onPresetLoaded then leaves the preset name as it is.
    switch (tab) {
    case vlx::TabType::UserPresets:
    case vlx::TabType::Songs:
    case vlx::TabType::Setlists:
        return Selection::My;
    case vlx::TabType::FavoritePresets:
        return Selection::Favorite;
    case vlx::TabType::CloudPresets:
        return Selection::Cloud;
    case vlx::TabType::FactoryPresets:
        return Selection::Factory;
    default:
        return std::nullopt;
    }
}

// The text form for signals; a group outside the known ones gives an empty text, not an error.
QString textOf(const NodeId& id) {
    // Callers build this text while reporting a change, so an exception let through here would cut
    // off the signals that still have to follow.
    try {
        return id.toString();
    } catch (const std::exception& error) {
        logBackend(spdlog::level::warn, std::string("SignalChainUiModel: node id without a text form: ") +
                                            error.what());
        return {};
    }
}

} // namespace

// The size is the full count even when the elements are shortened: five parameters print size=5
// with the first, the second, an ellipsis and the fifth, while three are printed in full.
std::string describeActiveDisplayParameters(const std::vector<vlx::DisplayParameterData>& parameters) {
    std::string elements;
    const std::size_t n = parameters.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Four and more: the first two, an ellipsis and the last.
        if (n >= 4 && i == 2) {
            elements += ", ..., " + describe(parameters.back());
            break;
        }
        elements += (i == 0 ? "" : ", ") + describe(parameters[i]);
    }
    return "Active Display Parameters: \nstd::vector {size=" + std::to_string(n) + ", elements=[" + elements + "]}";
}

SignalChainUiModel::SignalChainUiModel(AssetsProvider* assets, ISignalChainManager* signalChainManager,
                                       INodeInfoProvider* nodeInfo, IExpPedalAssignmentsManager* expPedalManager,
                                       IPresetFootswitchAssignmentsManager* footswitchAssignmentsManager,
                                       IPresetSettingsManager* presetSettings,
                                       IPresetMidiSettingsManager* presetMidiSettings, ITapTempoManager* tapTempo,
                                       IOutputAssignManager* outputAssign, IScenesManager* scenesManager,
                                       PresetsProvider* presetsProvider, Translator* translator)
    : assets_(assets),
      signalChainManager_(signalChainManager),
      nodeInfo_(nodeInfo),
      scenesManager_(scenesManager),
      presetsProvider_(presetsProvider),
      translator_(translator),
      expPedalAssignments_(translator, expPedalManager),
      currentSceneInfo_(scenesManager),
      assignments_(std::make_unique<PresetFootswitchAssignments>(footswitchAssignmentsManager, scenesManager, &currentSceneInfo_)),
      outputs_(outputAssign),
      currentPresetSettingsModel_(presetSettings),
      currentPresetMidiSettings_(presetMidiSettings),
      tapTempoModel_(tapTempo) {
    // Registering the pointer types under these names lets Qt's meta-object system find them by
    // name.
    qRegisterMetaType<ExpPedalAssignments*>("ExpPedalAssignments*");
    qRegisterMetaType<PresetFootswitchAssignments*>("PresetFootswitchAssignments*");
    // QML may take ownership of a parentless QObject that an invokable method returns and later
    // delete it. These objects are members or held by a unique_ptr, so such a deletion would
    // destroy them twice.
    QQmlEngine::setObjectOwnership(&expPedalAssignments_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(assignments_.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&outputs_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&currentPresetSettingsModel_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&currentPresetMidiSettings_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&tapTempoModel_, QQmlEngine::CppOwnership);
}

// The group models go before the members their node models were handed.
SignalChainUiModel::~SignalChainUiModel() {
    // Members are destroyed after this body, in reverse order of declaration. Resetting the groups
    // here keeps their end early wherever they are declared in the class.
    mixerGroup_.reset();
    splitterGroup_.reset();
    micGroups_.clear();
    guitarGroups_.clear();
}

// The caller's unique_ptr owns the group, yet raw pointers to it are handed out by the lookup
// methods, so QML must be kept from claiming it.
std::unique_ptr<GroupUiModel> SignalChainUiModel::createGroupModel(int groupType) {
    auto group = std::make_unique<GroupUiModel>(assets_, nodeInfo_, signalChainManager_, scenesManager_, groupType,
                                                this);
    QQmlEngine::setObjectOwnership(group.get(), QQmlEngine::CppOwnership);
    return group;
}

// Split and mix nodes do not count: a parallel template without guitar and microphone nodes is
// still empty.
bool SignalChainUiModel::isEmpty() const {
    for (const Groups* groups : {&guitarGroups_, &micGroups_}) {
        for (const auto& group : *groups) {
            if (group->size() > 0) {
                return false;
            }
        }
    }
    return true;
}

// A null nodeInfo_ and a missing FxLoops category, for which at() throws, end in the same catch: a
// warning in the log and an empty list.
QStringList SignalChainUiModel::fxLoopVelmarIds() const {
    try {
        if (nodeInfo_ == nullptr) {
            throw std::runtime_error("no node information");
        }
        const std::vector<std::string>& ids = nodeInfo_->getNodeCategories().at(CategoryId::FxLoops);
        QStringList result;
        for (const std::string& id : ids) {
            result << QString::fromStdString(id);
        }
        return result;
    } catch (const std::exception& error) {
        logBackend(spdlog::level::warn, std::string("Failed to get FX loops: ") + error.what());
        return {};
    }
}

// Each type other than Guitar selects the microphone groups, Mix and Split included.
const SignalChainUiModel::Groups& SignalChainUiModel::groupsOfKind(GroupType::Type groupType) const {
    return groupType == GroupType::Guitar ? guitarGroups_ : micGroups_;
}

// The pointer stays owned by guitarGroups_ and dies with the next rebuild of the groups, so
// callers must not keep it across a chain load. An index out of range gives null.
GroupUiModel* SignalChainUiModel::guitarGroupModelForIndex(int index) const {
    return index >= 0 && index < numOfGuitarGroups() ? guitarGroups_[static_cast<std::size_t>(index)].get() : nullptr;
}

GroupUiModel* SignalChainUiModel::micGroupModelForIndex(int index) const {
    return index >= 0 && index < numOfMicGroups() ? micGroups_[static_cast<std::size_t>(index)].get() : nullptr;
}

GroupUiModel* SignalChainUiModel::groupModelForIndex(GroupType::Type groupType, int index) const {
    return groupType == GroupType::Guitar ? guitarGroupModelForIndex(index) : micGroupModelForIndex(index);
}

// The results are positions in the full group list: groups of sizes 2, 0 and 1 give 0 and 2.
QVector<int> SignalChainUiModel::getNotEmptyGroupIndicies(GroupType::Type groupType) const {
    QVector<int> result;
    const Groups& groups = groupsOfKind(groupType);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->size() > 0) {
            result << static_cast<int>(i);
        }
    }
    return result;
}

GroupUiModel* SignalChainUiModel::groupModelForNodeId(const NodeId& nodeId) const {
    switch (nodeId.group.kind) {
    // Guitar and microphone groups are chosen by index alone, without checking that the node
    // exists. Thus an id with an empty name, which stands for the end of a group, still finds its
    // group.
    case NodeGroup::Kind::Guitar:
        return guitarGroupModelForIndex(nodeId.group.index);
    case NodeGroup::Kind::Mic:
        return micGroupModelForIndex(nodeId.group.index);
    case NodeGroup::Kind::SplitMix:
        // Splitter and mixer share one kind, so the id does not tell them apart and each is asked
        // whether it holds the node. Both pointers are null in a series template.
        if (mixerGroup_ && mixerGroup_->indexOfNode(nodeId) >= 0) {
            return mixerGroup_.get();
        }
        if (splitterGroup_ && splitterGroup_->indexOfNode(nodeId) >= 0) {
            return splitterGroup_.get();
        }
        return nullptr;
    }
    return nullptr;
}

NodeUiModel* SignalChainUiModel::nodeModelForId(NodeId nodeId) const {
    GroupUiModel* group = groupModelForNodeId(nodeId);
    return group != nullptr ? group->nodeModelForId(nodeId) : nullptr;
}

// NodeId::fromString throws on malformed text. Turning that into an empty optional lets the
// lookups by string answer with null or -1.
std::optional<NodeId> SignalChainUiModel::parseNodeId(const QString& text) const {
    try {
        return NodeId::fromString(text);
    } catch (const std::exception& error) {
        logBackend(spdlog::level::warn, "SignalChainUiModel: not a node id \"" + text.toStdString() + "\": " +
                                            error.what());
        return std::nullopt;
    }
}

NodeUiModel* SignalChainUiModel::nodeModelForStringId(QString nodeStringId) const {
    const std::optional<NodeId> id = parseNodeId(nodeStringId);
    return id ? nodeModelForId(*id) : nullptr;
}

GroupUiModel* SignalChainUiModel::groupModelForNodeStringId(QString nodeStringId) const {
    const std::optional<NodeId> id = parseNodeId(nodeStringId);
    return id ? groupModelForNodeId(*id) : nullptr;
}

bool SignalChainUiModel::containsNodeWithVelmarId(const QString& velmarId) const {
    for (const Groups* groups : {&guitarGroups_, &micGroups_}) {
        for (const auto& group : *groups) {
            if (group->containsNodeWithVelmarId(velmarId)) {
                return true;
            }
        }
    }
    return false;
}

// Lists the guitar nodes before the microphone nodes, each kind in group order and then node
// order.
std::vector<SignalChainContents::ChainNode> SignalChainUiModel::guitarAndMicNodes() const {
    std::vector<ChainNode> result;
    for (const Groups* groups : {&guitarGroups_, &micGroups_}) {
        for (const auto& group : *groups) {
            for (NodeUiModel* node : group->nodes()) {
                ChainNode entry;
                entry.velmarId = node->velmarId();
                ParametersModel* parameters = node->parametersModel();
                // A node may have no parameters model; it is then listed with its second cabinet
                // off.
                entry.cab2Enabled = parameters != nullptr && parameters->cab2ParametersModel()->enabled();
                result.push_back(entry);
            }
        }
    }
    return result;
}

// Only hands the request to the manager; the group models are not touched here. Without a manager
// the three audition calls do nothing.
void SignalChainUiModel::auditionNode(GroupType::Type groupType, uint groupIndex, uint nodeIndex, QString velmarId,
                                      QString name, int irIndex, bool addMode, int blockIndex) {
    if (signalChainManager_ == nullptr) {
        return;
    }
    NodeAuditionData audition;
    audition.groupType = static_cast<int>(groupType);
    audition.groupIndex = groupIndex;
    audition.nodeIndex = nodeIndex;
    audition.velmarId = velmarId.toStdString();
    audition.name = name;
    audition.irIndex = irIndex;
    audition.blockIndex = blockIndex;
    audition.addMode = addMode;
    signalChainManager_->auditionNode(audition);
}

void SignalChainUiModel::cancelNodeAuditioning() {
    if (signalChainManager_ != nullptr) {
        signalChainManager_->cancelNodeAudition();
    }
}

void SignalChainUiModel::applyAuditionedNode() {
    if (signalChainManager_ != nullptr) {
        signalChainManager_->commitNodeAudition();
    }
}

int SignalChainUiModel::getNodesCount(GroupType::Type groupType) const {
    int count = 0;
    for (const auto& group : groupsOfKind(groupType)) {
        count += group->size();
    }
    return count;
}

// Counts through the groups of the kind as if they were one list: with groups of 3 and 2 nodes,
// row 1 of the second group gives 4. Text that is no node id, or a node not found, gives -1.
int SignalChainUiModel::getNodeIndex(GroupType::Type groupType, QString nodeStringId) const {
    const std::optional<NodeId> id = parseNodeId(nodeStringId);
    if (!id) {
        return -1;
    }
    int total = 0;
    for (const auto& group : groupsOfKind(groupType)) {
        const int row = group->indexOfNode(*id);
        if (row >= 0) {
            return total + row;
        }
        total += group->size();
    }
    return -1;
}

// The signal-chain manager offers no request to switch the active display parameters off, nor a
// query of them (the device keeps no such list for this program): there is nothing to send, and
// the list logged is empty.
void SignalChainUiModel::disableAllActiveDisplayParameters() {}

void SignalChainUiModel::printAllActiveDisplayParameters() {
    logBackend(spdlog::level::info, describeActiveDisplayParameters({}));
}

// On a partial load the name and favorite state are looked up in the preset list of the loaded tab
// by slot. If the load is not partial, the tab has no list or the slot is not found, the preset
// shown stays unchanged.
void SignalChainUiModel::onPresetLoaded(LoadedPresetInfo loadedPresetInfo) {
    const std::optional<Selection::Choice> choice = choiceOfTab(loadedPresetInfo.tabType);
    if (loadedPresetInfo.partially && choice && presetsProvider_ != nullptr) {
        const int slot = static_cast<int>(loadedPresetInfo.presetSlot);
        const QList<PresetListExchangeInfo> entries = presetsProvider_->getPresets(*choice);
        for (const PresetListExchangeInfo& entry : entries) {
            if (entry.displayIndex != slot) {
                continue;
            }
            // An entry taken from the favorite list needs no further search; for the other lists
            // the favorite list is searched for the same slot.
            bool favorite = *choice == Selection::Favorite;
            if (!favorite) {
                for (const PresetListExchangeInfo& other : presetsProvider_->getPresets(Selection::Favorite)) {
                    favorite = favorite || other.displayIndex == slot;
                }
            }
            // A preset that has just been loaded is reported without unsaved changes, hence the
            // false.
            onCurrentPresetInfoChanged(entry.name, favorite, false);
            break;
        }
    }
    // Every load, partial or not, shows the first page of footswitch assignments again.
    assignments_->setPageIndex(0);
}

// Each value is stored before its signal, and equal values emit nothing. The three are handled in
// turn, so a handler of presetNameChanged still sees the previous favorite and dirty states.
void SignalChainUiModel::onCurrentPresetInfoChanged(QString presetName, bool isFavorite, bool isDirty) {
    if (presetName_ != presetName) {
        presetName_ = presetName;
        Q_EMIT presetNameChanged(presetName_);
    }
    if (isFavorite_ != isFavorite) {
        isFavorite_ = isFavorite;
        Q_EMIT isFavoriteChanged(isFavorite_);
    }
    if (isDirty_ != isDirty) {
        isDirty_ = isDirty;
        Q_EMIT isDirtyChanged(isDirty_);
    }
}

// Compares only the shape, that is the number of groups and of nodes in each: sizes 2 and 1 do not
// match 3 and 0. Node identities are not compared. A match also guarantees that the refresh loops
// in onCurrentSignalChainChanged stay within both lists.
bool SignalChainUiModel::groupsMatch(const vlx::SignalChain& chain) const {
    const auto match = [](const Groups& groups, const std::vector<std::vector<vlx::NodeData>>& chainGroups) {
        if (groups.size() != chainGroups.size()) {
            return false;
        }
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (static_cast<std::size_t>(groups[i]->size()) != chainGroups[i].size()) {
                return false;
            }
        }
        return true;
    };
    return match(guitarGroups_, chain.guitarGroups) && match(micGroups_, chain.micGroups);
}

// Makes new models for all groups and reuses none, so pointers to the previous group models are
// invalid afterwards. A group's position in the chain becomes its index.
void SignalChainUiModel::rebuildGroups(Groups& groups, const std::vector<std::vector<vlx::NodeData>>& chainGroups,
                                       int groupType) {
    Groups fresh;
    for (std::size_t i = 0; i < chainGroups.size(); ++i) {
        fresh.push_back(createGroupModel(groupType));
        fresh.back()->setNodes(chainGroups[i], static_cast<int>(i));
    }
    // The old models go only after their successors are installed.
    Groups old = std::exchange(groups, std::move(fresh));
    old.clear();
}

// The order of steps matters to listeners: signalChainAboutToBeLoaded goes out while the old
// models still exist, which is the time to let go of them, and signalChainLoaded once the guitar
// and microphone groups are new. sceneLoaded is only passed on to these two signals.
void SignalChainUiModel::onCurrentSignalChainChanged(vlx::SignalChain model, bool sceneLoaded) {
    // A chain of either sort ends the wait for a move, so moveNodeTo accepts requests again.
    moveInProgress_ = false;
    if (localMoveApplied_) {
        // The mark serves for one chain. If the shape does not match, the method goes on to a full
        // rebuild, which corrects what the local move showed.
        localMoveApplied_ = false;
        // The chain that follows a move the groups already show: only the node names change.
        if (groupsMatch(model)) {
            for (std::size_t i = 0; i < guitarGroups_.size(); ++i) {
                guitarGroups_[i]->refreshNodeNames(model.guitarGroups[i]);
            }
            for (std::size_t i = 0; i < micGroups_.size(); ++i) {
                micGroups_[i]->refreshNodeNames(model.micGroups[i]);
            }
            // No load signals are sent on this path, and the template, the split and mix groups,
            // the preset settings and the outputs stay as they are. The node models survive, so
            // pointers to them remain valid.
            return;
        }
    }
    Q_EMIT signalChainAboutToBeLoaded(sceneLoaded);
    // The counts must be taken before the rebuild to tell afterwards whether the number of groups
    // changed.
    const int guitarCount = numOfGuitarGroups();
    const int micCount = numOfMicGroups();
    rebuildGroups(guitarGroups_, model.guitarGroups, GroupType::Guitar);
    rebuildGroups(micGroups_, model.micGroups, GroupType::Mic);
    if (guitarCount != numOfGuitarGroups() || micCount != numOfMicGroups()) {
        Q_EMIT groupCountsChanged();
    }

    // Starting from the present type means that a template fromSdkTemplateType rejects leaves it
    // in place, with a warning in the log.
    SignalPathTemplate::Type type = templateType_;
    try {
        type = fromSdkTemplateType(model.templateType);
    } catch (const std::exception& error) {
        logBackend(spdlog::level::warn, std::string("SignalChainUiModel: ") + error.what());
    }
    if (type != templateType_) {
        templateType_ = type;
        Q_EMIT templateTypeChanged(templateType_);
    }
    Q_EMIT isEmptyChanged(isEmpty());
    Q_EMIT signalChainLoaded(sceneLoaded);

    // Until here the split and mix groups were those of the previous chain, even during
    // signalChainLoaded. Listeners that need the new ones have to wait for splitMixGroupsChanged.
    mixerGroup_.reset();
    if (isSeriesTemplate(templateType_)) {
        splitterGroup_.reset();
    } else {
        mixerGroup_ = createGroupModel(GroupType::Mix);
        mixerGroup_->setSplitMixNodes(model.mixNodes);
        std::unique_ptr<GroupUiModel> splitter = createGroupModel(GroupType::Split);
        splitter->setSplitMixNodes(model.splitNodes);
        splitterGroup_ = std::move(splitter);
    }
    Q_EMIT splitMixGroupsChanged();

    // Only guitar and microphone nodes are listed, and a velmarId used by two nodes appears twice.
    QStringList velmarIds;
    for (const Groups* groups : {&guitarGroups_, &micGroups_}) {
        for (const auto& group : *groups) {
            for (NodeUiModel* node : group->nodes()) {
                velmarIds << node->velmarId();
            }
        }
    }
    Q_EMIT allNodesReplaced(velmarIds);
    // Settings and output routing are part of the chain, so both sub-models are refilled from it
    // after the groups.
    currentPresetSettingsModel_.updateFromPresetSettings(model);
    outputs_.updateFromSignalChain(model);
}

// position names the node to insert in front of, and its group part also decides which group
// receives the new one.
void SignalChainUiModel::onNodeInserted(vlx::NodeData nodeData, NodeId position) {
    GroupUiModel* group = groupModelForNodeId(position);
    if (group == nullptr) {
        return;
    }
    // The size before and after is how this method learns whether insertNode took the node;
    // without that check a refused insertion would still be announced.
    const int before = group->size();
    group->insertNode(nodeData, position);
    if (group->size() == before) {
        return; // in front of a node the group does not hold
    }
    // The new node's id joins its own name with the group of position, whose name part belongs to
    // the neighbour.
    const NodeId inserted(nodeData.nodeId, position.group);
    Q_EMIT nodeInserted(QString::fromStdString(nodeData.velmarId), textOf(inserted));
    Q_EMIT isEmptyChanged(isEmpty());
    Q_EMIT updated();
}

void SignalChainUiModel::onNodeRemoved(NodeId nodeId) {
    GroupUiModel* group = groupModelForNodeId(nodeId);
    NodeUiModel* node = group != nullptr ? group->nodeModelForId(nodeId) : nullptr;
    if (node == nullptr) {
        return;
    }
    // Both texts are taken before the removal because node must not be used after removeNode,
    // while nodeDeleted still needs them.
    const QString velmarId = node->velmarId();
    const QString text = textOf(nodeId);
    // Sent while the node model still exists, so that listeners can drop their references to it.
    Q_EMIT nodeAboutToBeDeleted(text);
    group->removeNode(nodeId);
    Q_EMIT nodeDeleted(velmarId, text);
    Q_EMIT isEmptyChanged(isEmpty());
    Q_EMIT updated();
}

void SignalChainUiModel::onNodeReplaced(vlx::NodeData nodeData, NodeId replacedNode) {
    GroupUiModel* group = groupModelForNodeId(replacedNode);
    NodeUiModel* node = group != nullptr ? group->nodeModelForId(replacedNode) : nullptr;
    if (node == nullptr) {
        return;
    }
    // Read first, because setNodeData overwrites it.
    const QString oldVelmarId = node->velmarId();
    // The existing model takes the new data, so its place in the group and pointers to it are
    // kept.
    node->setNodeData(nodeData, replacedNode.group);
    Q_EMIT nodeReplaced(oldVelmarId, QString::fromStdString(nodeData.velmarId));
    Q_EMIT updated();
}

// Changes the group models without telling the device. newNodeName matters only for a move between
// groups; within one group the node keeps its name. The early returns leave the groups unchanged
// and localMoveApplied_ unset.
void SignalChainUiModel::applyLocalMove(const NodeId& node, const NodeId& inFrontOf,
                                        const std::string& newNodeName) {
    GroupUiModel* source = groupModelForNodeId(node);
    if (source == nullptr) {
        return;
    }
    if (inFrontOf.group != node.group) {
        GroupUiModel* target = groupModelForNodeId(inFrontOf);
        NodeUiModel* moved = source->nodeModelForId(node);
        // Both lookups come before the removal, so a move whose target is missing does not lose
        // the node.
        if (target == nullptr || moved == nullptr) {
            return;
        }
        // Between groups the node travels as data: it is copied out, renamed, removed from the
        // source and inserted into the target. The copy must come first, as moved is not to be
        // used after removeNode.
        vlx::NodeData data = moved->toNodeData();
        data.nodeId = newNodeName;
        source->removeNode(node);
        target->insertNode(data, inFrontOf);
    } else {
        source->moveNode(node, inFrontOf);
    }
    // Tells onCurrentSignalChainChanged that the groups already show the next chain's order, and
    // onNodeMoved that the move has been made.
    localMoveApplied_ = true;
    Q_EMIT updated();
}

// When moveNodeTo has already applied the move, the device's event only confirms it; applying it
// again would move a node that is no longer at its old place. Otherwise the move is carried out
// here with the id the device gave.
void SignalChainUiModel::onNodeMoved(NodeId node, NodeId inFrontOf, std::string newNodeId) {
    if (localMoveApplied_) {
        return;
    }
    moveInProgress_ = false;
    applyLocalMove(node, inFrontOf, newNodeId);
    Q_EMIT nodeMoved(textOf(node), textOf(inFrontOf));
}

// Moves a node in front of the one now at position, or to the end of the group. In a group of
// three nodes, position 1 means in front of the second node, while 3 or more means the end. A
// request is dropped while an earlier move is still waiting.
void SignalChainUiModel::moveNodeTo(NodeId nodeId, GroupType::Type groupType, int groupIndex, int position) {
    if (moveInProgress_) {
        return;
    }
    const Groups& targets = groupsOfKind(groupType);
    if (groupIndex < 0 || groupIndex >= static_cast<int>(targets.size()) || position < 0) {
        return;
    }
    GroupUiModel* target = targets[static_cast<std::size_t>(groupIndex)].get();
    // The end of a group has no node to name, so it is written as an id with an empty name and the
    // group of the target.
    const NodeId inFrontOf = position < target->size()
                                 ? target->nodeModelForIndex(position)->nodeId()
                                 : NodeId(std::string(), makeNodeGroup(groupType != GroupType::Guitar, groupIndex));
    NodeUiModel* moved = nodeModelForId(nodeId);
    if (moved == nullptr) {
        return;
    }
    // Set only after the checks above, so a refused request does not block the next one.
    moveInProgress_ = true;
    if (moved->isIR() && inFrontOf.group != nodeId.group) {
        // The device answers the move of an impulse response into another group with a new
        // node; the groups wait for it.
        NodeDataIR ir;
        // The first MultiParameter among the regular parameters supplies the selected index of the
        // impulse response. If there is none, ir is sent with its default values.
        if (ParametersModel* parameters = moved->parametersModel()) {
            for (const QVariant& entry : parameters->regularParameters()) {
                if (auto* list = qobject_cast<MultiParameter*>(entry.value<QObject*>())) {
                    ir.name = moved->nodeName();
                    ir.irIndex = list->selectedIndex();
                    break;
                }
            }
        }
        if (signalChainManager_ != nullptr) {
            signalChainManager_->moveNode(nodeId, inFrontOf, QVariant::fromValue(ir));
        }
        return;
    }
    // The groups change before the request is sent, so localMoveApplied_ is already set when an
    // answer arrives. The node keeps its old name for now; the chain that follows brings the
    // device's name through refreshNodeNames.
    applyLocalMove(nodeId, inFrontOf, nodeId.name);
    if (signalChainManager_ != nullptr) {
        signalChainManager_->moveNode(nodeId, inFrontOf, QVariant());
    }
}

// Relays the update as a signal and changes no model itself.
void SignalChainUiModel::onParameterUpdateReceived(NodeId nodeId, vlx::ParameterId parameterId,
                                                   vlx::DisplayDataVariant data, bool isLocal) {
    Q_EMIT parameterUpdateReceived(nodeId, parameterId, data, isLocal);
    // The second cabinet's switch is also part of what guitarAndMicNodes reports, so it gets a
    // signal of its own. It is sent last, which lets directly connected listeners of
    // parameterUpdateReceived take the new value first.
    if (parameterId == CAB_SIM_2_ENABLED_ID) {
        Q_EMIT cab2EnabledChanged();
    }
}
