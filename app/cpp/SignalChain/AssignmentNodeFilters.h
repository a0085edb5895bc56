#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <unordered_set>

#include "Core/NodeId.h"
#include "UiModels/NodesFilter.h"
#include "source/Shared/CurrentPresetStructs.h"

// The blocks that a footswitch or expression-pedal assignment may pick. GUI thread only.

// Hides the split and mix blocks (by name and the split-and-mix group: a guitar-group node named
// "split1" passes).
class SplitMixAssignmentFilter : public NodesFilter {
    Q_OBJECT

public:
    using NodesFilter::NodesFilter;

    bool acceptsNode(const NodeId& node) const override;
};

class SignalChainUiModel;

// What the assignment filter asks of the current chain's node models: which controls of a node an
// assignment never drives (cabinet selection of either cabinet, the response controls of IR and
// external-cabinet blocks). The signal-chain model answers it through AssignableChainControls;
// tests can answer it themselves.
class AssignableControlsSource {
public:
    virtual ~AssignableControlsSource() = default;
    // Whether the chain has a parameters model for the node; without one no control is skipped.
    virtual bool hasParametersModel(const NodeId& node) const = 0;
    // Asked only for a node that has a parameters model.
    virtual bool isCabinetOrIrResponseControl(const NodeId& node, const std::string& controlId) const = 0;
};

// Hides the blocks without a control an assignment could drive, and always the user-IR and
// external-cabinet blocks. A knob or slider is a continuous control; every other control kind is
// discrete, and "bypass" does not count. Its sets follow the device model's chain signals, to which
// the composition root connects the four update operations. It reads the signal-chain model's
// node models through AssignableControlsSource.
class NodesWithoutParamsAssignmentFilter : public NodesFilter {
    Q_OBJECT
    // Set: a block whose only assignable controls are discrete also passes.
    Q_PROPERTY(bool checkForDiscreteParams READ checkForDiscreteParams WRITE setCheckForDiscreteParams)

public:
    // The chain model is not owned and must outlive the filter (both live as long as the back end).
    // Without a chain model no control is skipped.
    explicit NodesWithoutParamsAssignmentFilter(const SignalChainUiModel* signalChain, QObject* parent = nullptr);
    // Reads the node models through the given source instead (not owned, must outlive the filter).
    explicit NodesWithoutParamsAssignmentFilter(const AssignableControlsSource* controls, QObject* parent = nullptr);
    ~NodesWithoutParamsAssignmentFilter() override;

    bool acceptsNode(const NodeId& node) const override;

    bool checkForDiscreteParams() const { return checkForDiscreteParams_; }
    void setCheckForDiscreteParams(bool check) { checkForDiscreteParams_ = check; }

    // Reclassifies every block of the chain; guitar group n is "G<n>", microphone group n "M<n>".
    // Groups beyond G7 or M4 are skipped with a warning.
    void rebuildFromSignalChain(const vlx::SignalChain& signalChain);
    void onNodeInserted(const vlx::NodeData& node, const NodeId& position);
    void onNodeRemoved(const NodeId& node);
    void onNodeReplaced(const vlx::NodeData& node, const NodeId& replacedNode);

private:
    void classifyNode(const NodeId& id, const vlx::NodeData& node);

    const SignalChainUiModel* signalChain_ = nullptr;
    // The chain model's answers, made from signalChain_; empty when a source was given.
    std::unique_ptr<AssignableControlsSource> chainControls_;
    const AssignableControlsSource* controls_ = nullptr;
    bool checkForDiscreteParams_ = false;
    // Blocks of the current chain without a continuous control.
    std::unordered_set<NodeId> noContinuous_;
    // Blocks of the current chain without a discrete control other than "bypass".
    std::unordered_set<NodeId> noDiscrete_;
};
