/*
 * Answers two questions about a signal chain node from its UI model: whether it has a parameters
 * model, and whether a control id belongs to its cabinet or IR response group. The model is looked
 * up afresh on each call and no result is kept; a node without a model gives false.
 */
#include "Backend/AssignableChainControls.h"

#include <string>
#include <unordered_set>

#include "SignalChain/SignalChainUiModel.h"

namespace {

using IdSet = std::unordered_set<std::string>;

// The first cabinet's controls count only on a block that has a cabinet or is one; the second
// cabinet's controls count on every block.
const IdSet& firstCabinetControls() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Matching is exact and case-sensitive.
    static const IdSet ids{"cabsimid", "mic", "micposition", "micdistance", "micaxis", "lpf", "hpf", "pancab1"};
    return ids;
}

const IdSet& secondCabinetControls() {
    static const IdSet ids{"cab2simid", "miccab2", "micpositioncab2", "micdistancecab2", "micaxiscab2",
                           "lpfcab2",   "hpfcab2", "pancab2",         "dualcabblend",    "cabsim2enabled"};
    return ids;
}

const IdSet& irResponseControls() {
    static const IdSet ids{"lowfreq", "lowfreqresonance", "cabinetresonance", "highfreqresonance", "highfreqq"};
    return ids;
}

} // namespace

bool AssignableChainControls::hasParametersModel(const NodeId& node) const {
    const NodeUiModel* const model = signalChain_->nodeModelForId(node);
    return model != nullptr && model->parametersModel() != nullptr;
}

bool AssignableChainControls::isCabinetOrIrResponseControl(const NodeId& node, const std::string& controlId) const {
    const NodeUiModel* const model = signalChain_->nodeModelForId(node);
    if (model == nullptr) {
        return false;
    }
    const bool cabinetSelection =
        secondCabinetControls().count(controlId) != 0 ||
        ((model->hasCabinet() || model->isStandaloneCabinet()) && firstCabinetControls().count(controlId) != 0);
    // For example, "lowfreq" counts on an IR block but not on a plain one, while "cab2simid"
    // counts on both.
    const bool irResponse = (model->isIR() || model->isExternalCabinet()) && irResponseControls().count(controlId) != 0;
    return cabinetSelection || irResponse;
}
