#pragma once

#include "SignalChain/AssignmentNodeFilters.h"

class SignalChainUiModel;

// The assignment filter's questions answered from the signal-chain model's node models: whether a
// block of the current chain has a parameters panel, and whether one of its controls is a cabinet
// selection of either cabinet or a response control of an IR or external-cabinet block, which no
// assignment drives.
//
// GUI thread only, like the chain model it reads. The chain model is not owned and outlives this
// object (both are members of the composition root).
class AssignableChainControls final : public AssignableControlsSource {
public:
    explicit AssignableChainControls(const SignalChainUiModel* signalChain) : signalChain_(signalChain) {}

    bool hasParametersModel(const NodeId& node) const override;
    bool isCabinetOrIrResponseControl(const NodeId& node, const std::string& controlId) const override;

private:
    const SignalChainUiModel* signalChain_;
};
