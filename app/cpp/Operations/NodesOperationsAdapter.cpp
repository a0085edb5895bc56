// NodesOperationsAdapter: the node requests, the audition, and the node notifications that keep
// the copy of the chain.

#include "Operations/SdkAttachment.h"
#include "source/Interfaces/PresetInterface.h"

#include "Operations/NodesOperationsAdapter.h"

#include <stdexcept>
#include <variant>

#include "Core/NodeId.h"
#include "Logging/AppLogger.h"
#include "Operations/ExpFtswAssignmentOperationsAdapter.h"
#include "Operations/LoopSwitch.h"

namespace {

const std::string kIrFileControl = "file";
// The first guitar group. The loop blocks are inserted into, removed from and looked up in this
// group only.
const NodeGroup kG1 = makeNodeGroup(false, 0);

// The largest std::size_t value, which no real list index reaches. Callers must compare with it
// before they use an index as an iterator offset.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Returns the place of the first node with this id. An empty name gets no special treatment here,
// so callers that take it to mean "at the end" test for it first.
std::size_t indexOf(const std::vector<vlx::NodeData>& list, const std::string& name) {
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (list[index].nodeId == name) {
            return index;
        }
    }
    return kNotFound;
}

NodeGroup auditionGroup(const NodeAuditionData& data) {
    return makeNodeGroup(data.groupType != 0, static_cast<int>(data.groupIndex));
}

// Loops are numbered 1 and 2 in this file. Any number other than 1 selects loop 2, here and in
// loopBlockId.
const vlx::NodeData& loopNodeData(int loop) {
    return loop == 1 ? FX_LOOP_1_NODE_DATA : FX_LOOP_2_NODE_DATA;
}
const FxLoopBlockId& loopBlockId(int loop) {
    return loop == 1 ? FX_LOOP_1_BLOCK_ID : FX_LOOP_2_BLOCK_ID;
}

// The bypass switch state of a loop block; false when it has no such control.
bool loopBypassState(const vlx::NodeData& node) {
    for (const vlx::ParameterControlData& control : node.parameters) {
        if (control.first == "bypass") {
            if (const auto* bypass = std::get_if<vlx::TwoPositionSwitchControlData>(&control.second)) {
                return bypass->displayData.position;
            }
        }
    }
    return false;
}

// The group of a notification's group name; nothing (logged) for a name outside the eleven.
std::optional<NodeGroup> groupNamed(const std::string& groupName, const char* notification) {
    // The NodeId constructor does the name lookup and throws std::out_of_range for an unknown
    // name. The exception is caught here so that it does not leave a notification handler.
    try {
        return NodeId(std::string(), groupName).group;
    } catch (const std::out_of_range&) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                                  std::string(notification) + " of an unknown group dropped: " + groupName);
        return std::nullopt;
    }
}

} // namespace

// The footswitch adapter is held as a plain pointer and not deleted here, so it must outlive its
// use by this object. It may be null: the audition then runs without refreshing or rewriting
// assignments.
NodesOperationsAdapter::NodesOperationsAdapter(ExpFtswAssignmentOperationsAdapter* footswitchAdapter, QObject* parent)
    : QObject(parent), attachment_(std::make_unique<SdkAttachment>()), footswitchAdapter_(footswitchAdapter) {
    // Its signals reach the connection manager through queued connections.
    registerConnectionMetaTypes();
}

// Defaulted in this file, where SdkAttachment is a complete type, because unique_ptr needs that to
// delete it.
NodesOperationsAdapter::~NodesOperationsAdapter() = default;

// The chain is emptied and the notifications are subscribed only when attachCore returns true.
// Otherwise the copy and the subscriptions stay as they are. After a reset the copy is refilled by
// onCurrSignalChainChanged.
void NodesOperationsAdapter::setStomp(vlx::BrevikStomp* stomp) {
    if (attachment_->attachCore(stomp)) {
        signalChain_ = vlx::SignalChain{};
        subscribe();
    }
}

void NodesOperationsAdapter::attach(vlx::PresetInterface* notifications, PresetRequests* requests) {
    if (attachment_->attach(notifications, requests)) {
        signalChain_ = vlx::SignalChain{};
        subscribe();
    }
}

std::size_t NodesOperationsAdapter::subscriptionCount() const {
    return attachment_->subscriptionCount();
}

PresetRequests* NodesOperationsAdapter::requests() const {
    return attachment_->requests();
}

// Connects the preset's notifications to the handlers below. Insert, remove, replace and move
// carry group names as text, which groupNamed turns into a NodeGroup first. An event with an
// unknown name never reaches its handler, so it changes neither the copy nor the count of own
// changes.
void NodesOperationsAdapter::subscribe() {
    vlx::PresetInterface* preset = attachment_->notifications();
    if (preset == nullptr) {
        return;
    }
    SdkAttachment& a = *attachment_;
    a.subscribe(preset->fxLoop1EnableChanged, [this](bool enabled) { onFxLoopEnableChanged(1, enabled); });
    a.subscribe(preset->fxLoop2EnableChanged, [this](bool enabled) { onFxLoopEnableChanged(2, enabled); });
    a.subscribe(preset->fxLoop1BypassChanged, [this](bool bypassed) { onFxLoopBypassChanged(1, bypassed); });
    a.subscribe(preset->fxLoop2BypassChanged, [this](bool bypassed) { onFxLoopBypassChanged(2, bypassed); });
    a.subscribe(preset->nodeJsonResponse, [this](const std::string& json, const std::string&, const std::string&) {
        onNodeJsonResponse(json);
    });
    a.subscribe(preset->nodeInserted, [this](const std::string& groupName, const std::string& position,
                                             const std::string& displayData, const vlx::NodeData& node) {
        if (const auto group = groupNamed(groupName, "Node insertion")) {
            onNodeInserted(*group, position, displayData, node);
        }
    });
    a.subscribe(preset->nodeRemoved,
                [this](const std::string& groupName, const std::string& nodeName, const std::string& displayData) {
                    if (const auto group = groupNamed(groupName, "Node removal")) {
                        onNodeRemoved(*group, nodeName, displayData);
                    }
                });
    a.subscribe(preset->nodeReplaced, [this](const std::string& groupName, const std::string& replacedName,
                                             const std::string& displayData, const vlx::NodeData& node) {
        if (const auto group = groupNamed(groupName, "Node replacement")) {
            onNodeReplaced(*group, replacedName, displayData, node);
        }
    });
    a.subscribe(preset->nodeMoved,
                [this](const std::string& destinationName, const std::string& sourceName, const std::string& movedName,
                       const std::string& position, const std::string& newName, const std::string& displayData) {
                    // Both names are looked up before either is tested, so each unknown one is
                    // logged. The move is handled only when both are known.
                    const auto destination = groupNamed(destinationName, "Node move");
                    const auto source = groupNamed(sourceName, "Node move");
                    if (destination && source) {
                        onNodeMoved(*destination, *source, movedName, position, newName, displayData);
                    }
                });
    a.subscribe(preset->presetLoaded,
                [this](vlx::TabType, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, bool) {
                    // The audition refers to a place and a block of the preset just left, so it
                    // ends without a request to restore anything.
                    savedNode_.reset();
                    audition_.reset();
                });
}

// ---- The copy of the chain.

std::vector<vlx::NodeData>& NodesOperationsAdapter::groupList(const NodeGroup& group) {
    // Throws for a group that the copy lacks: std::out_of_range for a bad index,
    // std::bad_variant_access for a kind other than guitar or microphone. Callers that must cope
    // with a missing group use findGroup, which returns null instead.
    switch (group.kind) {
    case NodeGroup::Kind::Guitar:
        return signalChain_.guitarGroups.at(static_cast<std::size_t>(group.index));
    case NodeGroup::Kind::Mic:
        return signalChain_.micGroups.at(static_cast<std::size_t>(group.index));
    default:
        throw std::bad_variant_access();
    }
}

std::vector<vlx::NodeData>* NodesOperationsAdapter::findGroup(const NodeGroup& group) {
    // A SplitMix group lands on the microphone list here, but the test below rejects it before
    // that list is indexed. A negative index turns into a huge one in the cast and is rejected as
    // well.
    auto& groups = group.kind == NodeGroup::Kind::Guitar ? signalChain_.guitarGroups : signalChain_.micGroups;
    const auto index = static_cast<std::size_t>(group.index);
    if (group.kind == NodeGroup::Kind::SplitMix || group.index < 0 || index >= groups.size()) {
        return nullptr;
    }
    return &groups[index];
}

// Returns the node in front of which a loop block goes. With loop 1 enabled and loop 2 not, loop 2
// gets index 0 + 1 = 1, the node right behind loop 1. If G1 has no node at that index the name is
// empty, which means the end of the group. Any other model throws std::invalid_argument.
NodeId NodesOperationsAdapter::fxLoopInsertPosition(const std::string& modelId) const {
    if (!isFxLoopModel(modelId)) {
        throw std::invalid_argument("Invalid Velmar ID passed");
    }
    // Loop 1 goes first; loop 2 after the loops already enabled.
    const std::size_t index = modelId == FX_LOOP_1_BLOCK_ID.velmarId
                                  ? 0
                                  : std::size_t{signalChain_.fxLoop1Enabled} + std::size_t{signalChain_.fxLoop2Enabled};
    const bool hasG1 = !signalChain_.guitarGroups.empty();
    const std::string name =
        hasG1 && signalChain_.guitarGroups.front().size() > index ? signalChain_.guitarGroups.front()[index].nodeId : "";
    return NodeId(name, kG1);
}

// ---- Requests.

void NodesOperationsAdapter::insertNode(const NodeId& position, const std::string& modelId, int blockIndex) {
    // Counted before the request goes out. The matching notification takes the count down again in
    // accountNotification, which is how an own change is told from someone else's.
    ++ownChangesPending_;
    // A loop block is switched on rather than inserted, so position and blockIndex have no effect
    // for the two loop models. Its place comes from fxLoopInsertPosition when the enable
    // notification arrives.
    if (modelId == FX_LOOP_1_BLOCK_ID.velmarId) {
        requests()->enableFxLoop1(true);
    } else if (modelId == FX_LOOP_2_BLOCK_ID.velmarId) {
        requests()->enableFxLoop2(true);
    } else if (blockIndex < 0) {
        requests()->insertNode(toSdkGroupId(position.group), position.name, modelId);
    } else {
        requests()->insertNodeAtBlockIndex(toSdkGroupId(position.group), position.name, modelId,
                                           static_cast<unsigned int>(blockIndex));
    }
}

// An ordinary block stays in the copy until its removal notification arrives. A loop block is
// taken out at once, together with its enabled flag, so that code running right after this call
// already sees the chain without it.
void NodesOperationsAdapter::removeNode(const NodeId& node) {
    if (requests() == nullptr) {
        return;
    }
    ++ownChangesPending_;
    const bool loop1 = node == FX_LOOP_1_BLOCK_ID.nodeId;
    if (loop1 || node == FX_LOOP_2_BLOCK_ID.nodeId) {
        // The loop block leaves the copy at once: the loop-disabled notification finds it gone.
        // Only the loop's own block goes: with the loop not in the chain, the block at its place
        // is another one, which stays.
        const std::size_t index = loop1 || !signalChain_.fxLoop1Enabled ? 0 : 1;
        const vlx::VelmarId& loopModel = loop1 ? FX_LOOP_1_BLOCK_ID.velmarId : FX_LOOP_2_BLOCK_ID.velmarId;
        if (!signalChain_.guitarGroups.empty() && signalChain_.guitarGroups.front().size() > index &&
            signalChain_.guitarGroups.front()[index].velmarId == loopModel) {
            auto& g1 = signalChain_.guitarGroups.front();
            g1.erase(g1.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (loop1) {
            requests()->enableFxLoop1(false);
            // Cleared here rather than on the notification because replaceNode calls
            // fxLoopInsertPosition straight after removeNode, and that counts the enabled flags.
            signalChain_.fxLoop1Enabled = false;
            Q_EMIT fxLoop1Removed();
        } else {
            requests()->enableFxLoop2(false);
            signalChain_.fxLoop2Enabled = false;
            Q_EMIT fxLoop2Removed();
        }
        return;
    }
    requests()->removeNode(toSdkGroupId(node.group), node.name);
}

// A replacement that involves a loop block on either side becomes a removal followed by an
// insertion. It therefore counts as two own changes, one in each call, and is answered by two
// notifications. Other replacements are a single request and count once.
void NodesOperationsAdapter::replaceNode(const NodeId& node, const std::string& modelId, int blockIndex) {
    if (requests() == nullptr) {
        return;
    }
    const bool loopNode = node == FX_LOOP_1_BLOCK_ID.nodeId || node == FX_LOOP_2_BLOCK_ID.nodeId;
    if (loopNode) {
        // The new block goes in front of the first node after the loops still enabled.
        removeNode(node);
        // The loop 2 model is passed for its index rule only: the number of loops still enabled.
        // With both loops on and loop 1 being replaced, removeNode has cleared loop 1's flag, so
        // the index is 0 + 1 = 1, the first node behind loop 2.
        insertNode(fxLoopInsertPosition(FX_LOOP_2_BLOCK_ID.velmarId), modelId, -1);
    } else if (isFxLoopModel(modelId)) {
        removeNode(node);
        insertNode(fxLoopInsertPosition(modelId), modelId, -1);
    } else {
        ++ownChangesPending_;
        if (blockIndex < 0) {
            requests()->replaceNode(toSdkGroupId(node.group), node.name, modelId);
        } else {
            requests()->replaceNodeWithBlock(toSdkGroupId(node.group), node.name, modelId,
                                             static_cast<unsigned int>(blockIndex));
        }
    }
}

void NodesOperationsAdapter::moveNode(const NodeId& node, const NodeId& position) {
    if (requests() == nullptr) {
        return;
    }
    ++ownChangesPending_;
    requests()->moveNode(toSdkGroupId(node.group), toSdkGroupId(position.group), node.name, position.name);
}

void NodesOperationsAdapter::moveNode(const NodeId& node, const NodeId& position, const std::string& irName,
                                      int irIndex) {
    if (requests() == nullptr) {
        return;
    }
    // Kept until the move notification, where applyPendingIr selects this impulse response again
    // on the node under its new name. It is stored only after the null test, so a call without a
    // device leaves no selection waiting.
    pendingIr_ = std::make_pair(irIndex, irName);
    moveNode(node, position);
}

// ---- Audition.

void NodesOperationsAdapter::auditionNode(const NodeAuditionData& data) {
    // The first replace-mode request saves the block it replaces and, unless that is a loop block,
    // waits for its JSON text. onNodeJsonResponse then calls this method again with the same
    // request. Later requests swap the auditioned block and leave the saved one alone, so
    // cancelling goes back to the block from before the audition.
    if (requests() == nullptr) {
        return;
    }
    const NodeGroup group = auditionGroup(data);
    std::vector<vlx::NodeData>& list = groupList(group);
    const bool isIr = QString::fromStdString(data.velmarId) == USER_IR_VELMAR_ID;
    const bool loopAudition = audition_ && isFxLoopModel(audition_->velmarId);

    // On the second call, made by onNodeJsonResponse, savedNode_ is already set. The block is
    // skipped then and the request goes on to the replacement below.
    if (!audition_ && !data.addMode && !savedNode_) {
        // First request of a replace-mode audition: keep what it replaces.
        if (data.nodeIndex >= list.size()) {
            return;
        }
        const vlx::NodeData& replaced = list[data.nodeIndex];
        // The place comes from the request and the model from the block in the chain. Its id is
        // copied to a member of its own because the retargeting happens after cancelNodeAudition
        // has reset savedNode_.
        savedNode_ = data;
        savedNode_->velmarId = replaced.velmarId;
        savedNodeName_ = replaced.nodeId;
        if (footswitchAdapter_ != nullptr) {
            // Refreshes the snapshots without signals, so that cancelling can point the saved
            // block's assignments at its restored node.
            footswitchAdapter_->requestFootswitchAssignments(false);
            footswitchAdapter_->requestExpPedalAssignments(false);
        }
        if (!isFxLoopModel(replaced.velmarId)) {
            // Goes on when the block's JSON text arrives (onNodeJsonResponse).
            pendingJsonAudition_ = data;
            requests()->getNodeJson(toSdkGroupId(group), replaced.nodeId);
            return;
        }
        // A loop block is restored by enabling it again, so no JSON text is needed. Only its
        // bypass state has to be remembered.
        savedLoopBypass_ = loopBypassState(replaced);
    }

    // In add mode only the first request inserts. The ones after it replace the block that the
    // first one put in.
    bool insertion = data.addMode && !audition_;
    if (loopAudition) {
        // A loop block cannot be swapped in place: it is switched off and the next model inserted.
        // removeNode takes it out of the copy at once, so the list used below is already the
        // shorter one.
        removeRunningLoopBlock();
        audition_.reset();
        insertion = true;
    }
    const auto storePendingIr = [&] {
        if (!pendingIr_) {
            pendingIr_ = std::make_pair(data.irIndex, data.name.toStdString());
        }
    };
    if (!insertion) {
        // Uses at() so that a place beyond the end throws std::out_of_range instead of reading
        // past the list.
        const NodeId node(list.at(data.nodeIndex).nodeId, group);
        if (isIr) {
            storePendingIr();
            // When the block is already a user impulse response, only its file parameter changes.
            // No node notification is expected, so nothing is counted as an own change.
            if (isUserIrNode(node.name)) {
                applyPendingIr(node);
            } else {
                replaceNode(node, data.velmarId, -1);
            }
        } else {
            replaceNode(node, data.velmarId, data.blockIndex < 0 ? -1 : data.blockIndex);
        }
    } else {
        // An index at or past the end gives an empty name, which onNodeInserted treats as the end.
        // With three nodes, index 3 appends and index 2 inserts in front of the last one.
        const NodeId position(data.nodeIndex < list.size() ? list[data.nodeIndex].nodeId : std::string(), group);
        if (isIr) {
            storePendingIr();
            insertNode(position, data.velmarId, -1);
        } else {
            insertNode(position, data.velmarId, data.blockIndex);
        }
    }
    audition_ = data;
}

void NodesOperationsAdapter::onNodeJsonResponse(const std::string& json) {
    if (!savedNode_ || !pendingJsonAudition_) {
        return;
    }
    savedNode_->nodeJson = json;
    // Copied before the reset because auditionNode takes its argument by reference, and resetting
    // the optional destroys the object it holds.
    const NodeAuditionData request = *pendingJsonAudition_;
    pendingJsonAudition_.reset();
    auditionNode(request);
}

void NodesOperationsAdapter::removeRunningLoopBlock() {
    if (!audition_) {
        return;
    }
    // The enabled flag is tested so that a loop already switched off causes no second request and
    // no own change that nothing would answer.
    if (audition_->velmarId == FX_LOOP_1_BLOCK_ID.velmarId && signalChain_.fxLoop1Enabled) {
        removeNode(FX_LOOP_1_BLOCK_ID.nodeId);
    } else if (audition_->velmarId == FX_LOOP_2_BLOCK_ID.velmarId && signalChain_.fxLoop2Enabled) {
        removeNode(FX_LOOP_2_BLOCK_ID.nodeId);
    }
}

void NodesOperationsAdapter::cancelNodeAudition() {
    if (requests() == nullptr || !audition_) {
        return;
    }
    try {
        if (audition_->addMode) {
            // Loop blocks are found by their flag and not by the audition's index, since their
            // place in G1 does not follow the requested one.
            if (isFxLoopModel(audition_->velmarId)) {
                removeRunningLoopBlock();
            } else {
                // A group or place that no longer exists ends the audition without a request.
                const NodeGroup group = auditionGroup(*audition_);
                const std::vector<vlx::NodeData>* list = findGroup(group);
                if (list != nullptr && audition_->nodeIndex < list->size()) {
                    removeNode(NodeId((*list)[audition_->nodeIndex].nodeId, group));
                }
            }
        } else {
            restoreReplacedBlock();
        }
    } catch (const std::exception& error) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::err,
                                  std::string("Cancelling the audition failed: ") + error.what());
    }
    // Reached after an exception too, so a failed restore still ends the audition.
    savedNode_.reset();
    audition_.reset();
}

// Three cases: the saved block is a loop, only the auditioned one is a loop, or neither is. In
// each, the auditioned model must still be in the chain before it is removed or undone, since
// someone else may have changed the chain meanwhile.
void NodesOperationsAdapter::restoreReplacedBlock() {
    if (!savedNode_) {
        return;
    }
    const NodeGroup group = auditionGroup(*audition_);
    std::vector<vlx::NodeData>& list = groupList(group);
    const std::string current = audition_->nodeIndex < list.size() ? list[audition_->nodeIndex].nodeId : "";
    const std::string saved = savedNode_->velmarId;
    const std::string auditioned = audition_->velmarId;
    // The returned pointer refers into the copy of the chain, so it must not be used after a call
    // that changes that list, such as removeNode for a loop block.
    const auto nodeNamed = [this](const NodeGroup& inGroup, const std::string& name) -> const vlx::NodeData* {
        const std::vector<vlx::NodeData>* nodes = findGroup(inGroup);
        const std::size_t index = nodes == nullptr || name.empty() ? kNotFound : indexOf(*nodes, name);
        return index == kNotFound ? nullptr : &(*nodes)[index];
    };
    const auto retargetCurrent = [&] {
        if (const vlx::NodeData* node = nodeNamed(group, current)) {
            // Old and new id are the same here, which makes the adapter send the affected
            // assignments again unchanged.
            retarget(group, current, *node);
        }
    };

    if (saved == FX_LOOP_1_BLOCK_ID.velmarId || saved == FX_LOOP_2_BLOCK_ID.velmarId) {
        const int loop = saved == FX_LOOP_1_BLOCK_ID.velmarId ? 1 : 2;
        if (auditioned != saved) {
            // Where the auditioned block stands: for loop 1 at a loop's insert position, for loop 2
            // at the audition's place.
            NodeId place(current, group);
            if (loop == 1) {
                // If loop 2 was auditioned in place of loop 1, it stands at index 0, which the
                // loop 1 rule gives. An ordinary block stands behind the enabled loops: index 0
                // with loop 2 off, index 1 with it on.
                place = fxLoopInsertPosition(auditioned == FX_LOOP_2_BLOCK_ID.velmarId ? FX_LOOP_1_BLOCK_ID.velmarId
                                                                                         : FX_LOOP_2_BLOCK_ID.velmarId);
            }
            const vlx::NodeData* node = nodeNamed(place.group, place.name);
            if (node != nullptr && node->velmarId == auditioned) {
                // Set before the requests. The next insertion or replacement notification uses it
                // up and moves the saved block's assignments to the new node.
                reassignAssignments_ = true;
                removeNode(place);
                insertNode(loopBlockId(loop).nodeId, saved, -1);
            } else if (loop == 2) {
                retargetCurrent();
            }
        } else {
            retargetCurrent();
        }
        if (loop == 1) {
            // Bypass requests are not counted, and onFxLoopBypassChanged does not account for them
            // either.
            requests()->setFxLoop1Bypass(savedLoopBypass_);
        } else {
            requests()->setFxLoop2Bypass(savedLoopBypass_);
        }
    } else if (isFxLoopModel(auditioned)) {
        const bool enabled = auditioned == FX_LOOP_1_BLOCK_ID.velmarId ? signalChain_.fxLoop1Enabled
                                                                        : signalChain_.fxLoop2Enabled;
        if (enabled) {
            reassignAssignments_ = true;
            removeRunningLoopBlock();
            const std::vector<vlx::NodeData>& now = groupList(group);
            // Read after the loop has left the copy. Say X in [A, X, B] was replaced by loop 1,
            // giving [loop 1, A, B] with audition index 1. Without the loop the list is [A, B],
            // index 1 is B, and X goes back in front of B.
            const std::string position = audition_->nodeIndex < now.size() ? now[audition_->nodeIndex].nodeId : "";
            insertNode(NodeId(position, group), saved, -1);
        }
    } else {
        const vlx::NodeData* node = nodeNamed(group, current);
        if (node != nullptr && node->velmarId == auditioned) {
            reassignAssignments_ = true;
            // Not counted as an own change.
            requests()->undoReplaceNode(savedNode_->nodeJson, toSdkGroupId(group), current);
        }
    }
}

void NodesOperationsAdapter::commitNodeAudition() {
    if (requests() == nullptr) {
        return;
    }
    // Only the memory of the replaced block is dropped. The auditioned block is already in the
    // chain, so keeping it needs no request.
    savedNode_.reset();
    audition_.reset();
}

void NodesOperationsAdapter::retarget(const NodeGroup& group, const std::string& oldName,
                                      const vlx::NodeData& newNode) {
    if (footswitchAdapter_ != nullptr) {
        footswitchAdapter_->replaceNodeIdInAssignments(nodeGroupName(group), oldName, newNode.nodeId);
    }
}

// Called after each insertion, replacement and move, and directly by auditionNode. A selection
// that meets a node of another kind stays pending.
void NodesOperationsAdapter::applyPendingIr(const NodeId& node) {
    if (!pendingIr_ || !isUserIrNode(node.name) || requests() == nullptr) {
        return;
    }
    // The binding holds a copy, so it stays valid after the reset. Resetting makes the selection
    // apply once and not to the next user impulse response as well.
    const auto [irIndex, irName] = *pendingIr_;
    pendingIr_.reset();
    vlx::MultiDisplayData selection;
    selection.displayValue = DisplayNames{irName, ""};
    selection.index = irIndex;
    requests()->changeParameter(toSdkGroupId(node.group), node.name, kIrFileControl, selection);
}

void NodesOperationsAdapter::onCurrSignalChainChanged(const vlx::SignalChain& signalChain) {
    // Replaces the whole copy, both loop flags included.
    signalChain_ = signalChain;
}

// ---- Notifications (GUI thread).

void NodesOperationsAdapter::accountNotification() {
    // Each node notification settles one own request. After a loop replacement the count is 2 and
    // two notifications bring it to 0; a third finds nothing pending and is reported as a change
    // from elsewhere.
    if (ownChangesPending_ < 1) {
        ownChangesPending_ = 0;
        Q_EMIT signalChainModifiedFromAnotherDevice();
    } else {
        --ownChangesPending_;
    }
}

// The audition's place is adjusted before accountNotification runs, because the test for someone
// else's change reads the count before this event is taken off. The signal is sent even when the
// position is not found and the copy stays unchanged.
void NodesOperationsAdapter::onNodeInserted(const NodeGroup& group, const std::string& position,
                                            const std::string& displayData, const vlx::NodeData& node) {
    if (std::vector<vlx::NodeData>* list = findGroup(group)) {
        const std::size_t index = position.empty() ? list->size() : indexOf(*list, position);
        if (index != kNotFound) {
            list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), node);
            // Someone else's insertion in front of the auditioned place moves it along.
            if (audition_ && ownChangesPending_ < 1 && auditionGroup(*audition_) == group &&
                audition_->nodeIndex >= index) {
                // With the audition at index 2, an insertion at 1 or at 2 pushes the auditioned
                // block to 3, while one at 3 leaves it where it is.
                ++audition_->nodeIndex;
            }
        }
    }
    Q_EMIT nodeInserted(node, NodeId(position, group), displayData);
    applyPendingIr(NodeId(node.nodeId, group));
    accountNotification();
    if (reassignAssignments_) {
        // Cleared before use so that only one node takes over the saved block's assignments.
        reassignAssignments_ = false;
        retarget(group, savedNodeName_, node);
    }
}

// For a loop block removed by this application the copy no longer holds the node, so the list part
// finds nothing. The signal and the accounting still follow.
void NodesOperationsAdapter::onNodeRemoved(const NodeGroup& group, const std::string& nodeName,
                                           const std::string& displayData) {
    if (std::vector<vlx::NodeData>* list = findGroup(group)) {
        const std::size_t index = indexOf(*list, nodeName);
        if (index != kNotFound) {
            if (audition_ && ownChangesPending_ < 1 && auditionGroup(*audition_) == group) {
                if (index < audition_->nodeIndex) {
                    // With the audition at index 2, removing the node at 0 moves it to 1.
                    --audition_->nodeIndex;
                } else if (index == audition_->nodeIndex) {
                    // Someone else removed the auditioned block.
                    savedNode_.reset();
                    audition_.reset();
                }
            }
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    Q_EMIT nodeRemoved(NodeId(nodeName, group), displayData);
    accountNotification();
}

void NodesOperationsAdapter::onNodeReplaced(const NodeGroup& group, const std::string& replacedName,
                                            const std::string& displayData, const vlx::NodeData& node) {
    if (std::vector<vlx::NodeData>* list = findGroup(group)) {
        const std::size_t index = indexOf(*list, replacedName);
        if (index != kNotFound) {
            (*list)[index] = node;
        }
    }
    Q_EMIT nodeReplaced(node, NodeId(replacedName, group), displayData);
    applyPendingIr(NodeId(node.nodeId, group));
    accountNotification();
    if (reassignAssignments_) {
        reassignAssignments_ = false;
        retarget(group, savedNodeName_, node);
    }
}

void NodesOperationsAdapter::onNodeMoved(const NodeGroup& destination, const NodeGroup& source,
                                         const std::string& movedName, const std::string& position,
                                         const std::string& newName, const std::string& displayData) {
    // The block the audition points at, when someone else moves blocks.
    std::string auditionedName;
    // The name is taken before the lists change, because afterwards the stored index may point at
    // another block.
    if (audition_ && ownChangesPending_ < 1) {
        const std::vector<vlx::NodeData>* list = findGroup(auditionGroup(*audition_));
        if (list != nullptr && audition_->nodeIndex < list->size()) {
            auditionedName = (*list)[audition_->nodeIndex].nodeId;
        }
    }

    if (std::vector<vlx::NodeData>* from = findGroup(source)) {
        const std::size_t index = indexOf(*from, movedName);
        if (index != kNotFound) {
            // Copied out first, since erasing destroys the element in the list.
            vlx::NodeData node = (*from)[index];
            from->erase(from->begin() + static_cast<std::ptrdiff_t>(index));
            node.nodeId = newName;
            if (std::vector<vlx::NodeData>* to = findGroup(destination)) {
                // Looked up after the erase, so the index is right for a move within one group
                // too. Moving A in front of C in [A, B, C] leaves [B, C], finds C at 1 and gives
                // [B, A, C].
                const std::size_t at = position.empty() ? to->size() : indexOf(*to, position);
                if (at != kNotFound) {
                    to->insert(to->begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
                }
            }
        }
    }

    if (!auditionedName.empty()) {
        const NodeGroup group = auditionGroup(*audition_);
        const bool movedTheAuditioned = group == source && movedName == auditionedName;
        if (movedTheAuditioned || group == destination || group == source) {
            // If the auditioned block itself moved, it is looked for in the destination under its
            // new id. Otherwise it kept its group and id and only its index may have shifted. If
            // it is not found, the audition's place stays as it was.
            const NodeGroup followed = movedTheAuditioned ? destination : group;
            const std::vector<vlx::NodeData>* list = findGroup(followed);
            const std::size_t index =
                list == nullptr ? kNotFound : indexOf(*list, movedTheAuditioned ? newName : auditionedName);
            if (index != kNotFound) {
                audition_->groupType = followed.kind == NodeGroup::Kind::Mic ? 1 : 0;
                audition_->groupIndex = static_cast<unsigned int>(followed.index);
                audition_->nodeIndex = static_cast<unsigned int>(index);
            }
        }
    }

    Q_EMIT nodeMoved(NodeId(movedName, source), NodeId(position, destination), newName, displayData);
    applyPendingIr(NodeId(newName, destination));
    accountNotification();
}

// Turns the loop's on and off events into the ordinary insertion and removal handling, so signals,
// accounting and retargeting work as for other blocks.
void NodesOperationsAdapter::onFxLoopEnableChanged(int loop, bool enabled) {
    const FxLoopBlockId& id = loopBlockId(loop);
    if (enabled) {
        // Worked out before the flag is updated at the end. With loop 1 on, loop 2 gets index 1 +
        // 0 = 1; with its own flag already set it would get 2, one place too far.
        const NodeId position = fxLoopInsertPosition(id.velmarId);
        onNodeInserted(kG1, position.name, loop == 1 ? "FX Loop 1" : "FX Loop 2", loopNodeData(loop));
    } else {
        onNodeRemoved(kG1, id.velmarId, id.velmarId);
    }
    (loop == 1 ? signalChain_.fxLoop1Enabled : signalChain_.fxLoop2Enabled) = enabled;
}

// Updates the copy only: no signal is sent and no own change is taken off. An event for a loop
// that is not in G1 is ignored.
void NodesOperationsAdapter::onFxLoopBypassChanged(int loop, bool bypassed) {
    std::vector<vlx::NodeData>* g1 = findGroup(kG1);
    if (g1 == nullptr) {
        return;
    }
    const std::size_t index = indexOf(*g1, loopBlockId(loop).nodeId.name);
    if (index == kNotFound) {
        return;
    }
    setLoopBypass((*g1)[index], bypassed);
}
