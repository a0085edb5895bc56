#include "SignalChain/AssignableChainControls.h"

#include <string>
#include <unordered_set>

#include "Parameters/CabinetControlIds.h"
#include "SignalChain/SignalChainUiModel.h"

namespace {

using IdSet = std::unordered_set<std::string>;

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
    // The first cabinet's controls count only on a block that has a cabinet or is one; the second
    // cabinet's controls count on every block.
    const bool cabinetSelection =
        cabinet_controls::second().count(controlId) != 0 ||
        ((model->hasCabinet() || model->isStandaloneCabinet()) && cabinet_controls::first().count(controlId) != 0);
    const bool irResponse = (model->isIR() || model->isExternalCabinet()) && irResponseControls().count(controlId) != 0;
    return cabinetSelection || irResponse;
}
