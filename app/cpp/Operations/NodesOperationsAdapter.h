#pragma once

// The structural edits of the current signal chain: inserting, replacing, removing and moving
// blocks, and auditioning a model in a place (previewing it on the device, then keeping it or
// going back). The adapter keeps its own copy of the chain, follows it with the SDK's node
// notifications and re-emits each in the application's vocabulary.
//
// - The two effects loops are loop settings on the device, not nodes; the adapter shows them as
//   the first blocks of G1 (loop 1 before loop 2). Removing, inserting or replacing a loop block
//   enables or disables its loop, and the loops' enable notifications become node insertions and
//   removals.
// - Every request sent counts as one own change pending, every node notification consumes one; a
//   notification that finds none raises signalChainModifiedFromAnotherDevice.
// - A replace-mode audition first fetches the replaced block's JSON text, so that cancelling can
//   put the block back with its exact settings; footswitch and pedal assignments that pointed at
//   the replaced block follow to the replacement.
//
// Threading: GUI thread only. The requests run there, and every SDK notification is handed to the
// GUI thread before it touches the copy, the audition state or the counters (see SdkAttachment),
// so that state has one thread and needs no lock.
//
// Errors: a place outside its group raises std::out_of_range, a split or mix group
// std::bad_variant_access and an effects-loop position of another model std::invalid_argument
// ("Invalid Velmar ID passed"); the connection manager catches and logs them at its interface.
// A notification naming a group outside the eleven names is logged and dropped.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/ConnectionTypes.h"

#include <QObject>

#include "Operations/NodeAuditionData.h"

namespace vlx {
class BrevikStomp;
class PresetInterface;
} // namespace vlx
class ExpFtswAssignmentOperationsAdapter;
class PresetRequests;
class SdkAttachment;

class NodesOperationsAdapter : public QObject {
    Q_OBJECT

public:
    // `footswitchAdapter` may be null (no assignment follows the blocks then); it must outlive
    // this object otherwise.
    explicit NodesOperationsAdapter(ExpFtswAssignmentOperationsAdapter* footswitchAdapter, QObject* parent = nullptr);
    ~NodesOperationsAdapter() override;

    // Attaching to another core object (or detaching) empties the copy of the chain and replaces
    // the subscriptions; the audition state and the counters stay.
    void setStomp(vlx::BrevikStomp* stomp);
    // The same, on a preset interface and its requests directly (the tests' seam).
    void attach(vlx::PresetInterface* notifications, PresetRequests* requests);

    // The node requests; each does nothing while detached.
    void auditionNode(const NodeAuditionData& data);
    void cancelNodeAudition();
    void commitNodeAudition();
    void removeNode(const NodeId& node);
    void replaceNode(const NodeId& node, const std::string& modelId, int blockIndex);
    void moveNode(const NodeId& node, const NodeId& position);
    void moveNode(const NodeId& node, const NodeId& position, const std::string& irName, int irIndex);

    // Replaces the copy of the chain (from the signal-chain operations adapter).
    void onCurrSignalChainChanged(const vlx::SignalChain& signalChain);

    // For the tests: the copy, the running audition and the own changes pending.
    const vlx::SignalChain& signalChain() const { return signalChain_; }
    const std::optional<NodeAuditionData>& runningAudition() const { return audition_; }
    int ownChangesPending() const { return ownChangesPending_; }
    std::size_t subscriptionCount() const;

Q_SIGNALS:
    // An empty node name in `pos` means the end of the group.
    void nodeInserted(vlx::NodeData node, NodeId pos, std::string displayData);
    void nodeRemoved(NodeId node, std::string displayData);
    void nodeReplaced(vlx::NodeData node, NodeId replacedNode, std::string displayData);
    void nodeMoved(NodeId node, NodeId newPosition, std::string newNodeId, std::string displayData);
    // This adapter disabled the loop on a removal request.
    void fxLoop1Removed();
    void fxLoop2Removed();
    void signalChainModifiedFromAnotherDevice();

private:
    void subscribe();
    PresetRequests* requests() const;

    std::vector<vlx::NodeData>& groupList(const NodeGroup& group);
    std::vector<vlx::NodeData>* findGroup(const NodeGroup& group);
    NodeId fxLoopInsertPosition(const std::string& modelId) const;

    void insertNode(const NodeId& position, const std::string& modelId, int blockIndex);
    void removeRunningLoopBlock();
    void restoreReplacedBlock();
    void retarget(const NodeGroup& group, const std::string& oldName, const vlx::NodeData& newNode);
    void applyPendingIr(const NodeId& node);
    void accountNotification();

    void onNodeInserted(const NodeGroup& group, const std::string& position, const std::string& displayData,
                        const vlx::NodeData& node);
    void onNodeRemoved(const NodeGroup& group, const std::string& nodeName, const std::string& displayData);
    void onNodeReplaced(const NodeGroup& group, const std::string& replacedName, const std::string& displayData,
                        const vlx::NodeData& node);
    void onNodeMoved(const NodeGroup& destination, const NodeGroup& source, const std::string& movedName,
                     const std::string& position, const std::string& newName, const std::string& displayData);
    void onFxLoopEnableChanged(int loop, bool enabled);
    void onFxLoopBypassChanged(int loop, bool bypassed);
    void onNodeJsonResponse(const std::string& json);

    std::unique_ptr<SdkAttachment> attachment_;
    vlx::SignalChain signalChain_;
    ExpFtswAssignmentOperationsAdapter* footswitchAdapter_;
    std::optional<std::pair<int, std::string>> pendingIr_;
    std::optional<NodeAuditionData> savedNode_;
    std::optional<NodeAuditionData> audition_;
    std::optional<NodeAuditionData> pendingJsonAudition_;
    std::string savedNodeName_;
    bool savedLoopBypass_ = false;
    bool reassignAssignments_ = false;
    int ownChangesPending_ = 0;
};
