/*
 * Decides which blocks an assignment may pick. One filter refuses a fixed list of split and mix
 * ids. The other keeps two sets of node ids, which classifyNode fills from each block's
 * parameters, and acceptsNode answers from those sets after two tests on the node's name. The
 * rebuild, insert, remove and replace operations keep the sets in step with the chain, so an
 * answer is only as current as the last of these calls.
 */
#include "SignalChain/AssignmentNodeFilters.h"

#include <array>
#include <variant>

#include "Constants/SpecialBlockIds.h"
#include "Logging/AppLogger.h"
#include "SignalChain/AssignableChainControls.h"

namespace {

const std::string kBypass = "bypass";
constexpr int kGuitarGroups = 7;
constexpr int kMicGroups = 4;

bool isContinuous(const vlx::ControlDataVariant& control) {
    return std::holds_alternative<vlx::KnobControlData>(control) ||
           std::holds_alternative<vlx::SliderControlData>(control);
}

} // namespace

bool SplitMixAssignmentFilter::acceptsNode(const NodeId& node) const {
    static const std::array<NodeId, 6> splitMixNodes{
        NodeId("split1", NodeGroup()), NodeId("split2", NodeGroup()), NodeId("split3", NodeGroup()),
        NodeId("mix1", NodeGroup()),   NodeId("mix2", NodeGroup()),   NodeId("mix3", NodeGroup()),
    };
    for (const NodeId& splitMix : splitMixNodes) {
        if (node == splitMix) {
            return false;
        }
    }
    return true;
}

// The initialisers rely on the declaration order in the class: chainControls_ must exist before
// controls_ takes its raw pointer. With a null chain both stay null, and classifyNode then counts
// every control except "bypass".
NodesWithoutParamsAssignmentFilter::NodesWithoutParamsAssignmentFilter(const SignalChainUiModel* signalChain,
                                                                       QObject* parent)
    : NodesFilter(parent), signalChain_(signalChain),
      chainControls_(signalChain_ != nullptr ? std::make_unique<AssignableChainControls>(signalChain_) : nullptr),
      controls_(chainControls_.get()) {}

NodesWithoutParamsAssignmentFilter::NodesWithoutParamsAssignmentFilter(const AssignableControlsSource* controls,
                                                                       QObject* parent)
    : NodesFilter(parent), controls_(controls) {}

NodesWithoutParamsAssignmentFilter::~NodesWithoutParamsAssignmentFilter() = default;

bool NodesWithoutParamsAssignmentFilter::acceptsNode(const NodeId& node) const {
    if (isUserIrNode(node.name) || node.name == EXTERNAL_CAB_VELMAR_ID) {
        return false;
    }
    // A block in neither set passes here, whether it has both kinds of control or was never
    // classified.
    if (noContinuous_.count(node) == 0) {
        return true;
    }
    // Reached only without a continuous control. A block with just a switch is in noContinuous_
    // but not in noDiscrete_, so the flag decides; one with just "bypass" is in both sets and
    // stays hidden.
    return checkForDiscreteParams_ && noDiscrete_.count(node) == 0;
}

void NodesWithoutParamsAssignmentFilter::rebuildFromSignalChain(const vlx::SignalChain& signalChain) {
    noContinuous_.clear();
    noDiscrete_.clear();
    const auto classifyGroups = [this](const std::vector<std::vector<vlx::NodeData>>& groups, NodeGroup::Kind kind,
                                       int groupCount, const char* prefix) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (g >= static_cast<std::size_t>(groupCount)) {
                // The index is zero-based and the label one-based: an eighth guitar group has g =
                // 7 and is logged as "G8".
                AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                                          std::string("Assignment filter: signal chain group ") + prefix +
                                              std::to_string(g + 1) + " does not exist; its blocks are ignored");
                continue;
            }
            const NodeGroup group{kind, static_cast<std::int32_t>(g)};
            for (const vlx::NodeData& node : groups[g]) {
                classifyNode(NodeId(node.nodeId, group), node);
            }
        }
    };
    classifyGroups(signalChain.guitarGroups, NodeGroup::Kind::Guitar, kGuitarGroups, "G");
    classifyGroups(signalChain.micGroups, NodeGroup::Kind::Mic, kMicGroups, "M");
}

void NodesWithoutParamsAssignmentFilter::onNodeInserted(const vlx::NodeData& node, const NodeId& position) {
    // Only the group of the position is used; the name comes from the inserted block itself.
    classifyNode(NodeId(node.nodeId, position.group), node);
}

void NodesWithoutParamsAssignmentFilter::onNodeRemoved(const NodeId& node) {
    noContinuous_.erase(node);
    noDiscrete_.erase(node);
}

void NodesWithoutParamsAssignmentFilter::onNodeReplaced(const vlx::NodeData& node, const NodeId& replacedNode) {
    // Removal must come first: a replacement with the same id would otherwise lose its new
    // entries.
    onNodeRemoved(replacedNode);
    classifyNode(NodeId(node.nodeId, replacedNode.group), node);
}

// Only adds to the sets, so entries left from an earlier classification of the same id must be
// gone before the call.
void NodesWithoutParamsAssignmentFilter::classifyNode(const NodeId& id, const vlx::NodeData& node) {
    // Asked at the time of classification: a block whose parameters model does not exist yet has
    // its cabinet and response controls counted like any others.
    const bool canSkip = controls_ != nullptr && controls_->hasParametersModel(id);
    bool hasContinuous = false;
    bool hasDiscrete = false;
    for (const vlx::ParameterControlData& control : node.parameters) {
        if (canSkip && controls_->isCabinetOrIrResponseControl(id, control.first)) {
            continue;
        }
        if (isContinuous(control.second)) {
            hasContinuous = true;
        } else if (control.first != kBypass) {
            hasDiscrete = true;
        } else {
            continue;
        }
        // Both kinds: always offered, in neither set.
        if (hasContinuous && hasDiscrete) {
            // Leaving early is enough, since further controls could not put the block in either
            // set.
            return;
        }
    }
    if (!hasContinuous) {
        noContinuous_.insert(id);
    }
    if (!hasDiscrete) {
        noDiscrete_.insert(id);
    }
}
