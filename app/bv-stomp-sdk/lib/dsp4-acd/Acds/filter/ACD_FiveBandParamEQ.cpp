#include "dsp4-acd/Acds/filter/ACD_FiveBandParamEQ.h"

#include <algorithm>
#include <string>
#include <variant>

ACD_FiveBandParamEQ::ACD_FiveBandParamEQ(std::string name, int blockSize, float sampleRate)
    : ACD_FiveBandParamEQModel(std::move(name), blockSize, sampleRate) {
    // Per band, in this order: type to gain, type to Q, gain to type, Q to type.
    for (int band = 1; band <= 5; ++band) {
        const std::string prefix = "filter" + std::to_string(band);
        IParameter* type = getParameter(prefix + "type");
        IParameter* gain = getParameter(prefix + "gaindb");
        IParameter* q = getParameter(prefix + "q");
        type->linkParameter(gain);
        type->linkParameter(q);
        gain->linkParameter(type);
        q->linkParameter(type);
    }
    for (const acd::ControlDefinition& control : definition().controls) {
        if (control.ownedByBase) {
            continue;
        }
        const std::string& id = control.controlId;
        bandGains.push_back(id.size() > 6 && id.compare(id.size() - 6, 6, "gaindb") == 0);
    }
}

void ACD_FiveBandParamEQ::forward(std::size_t control, const vlx::WireValueVariant& value, bool init) {
    const float* number = std::get_if<float>(&value);
    if (number == nullptr || !bandGains[control]) {
        ACD_FiveBandParamEQModel::forward(control, value, init);
        return;
    }
    // std::clamp passes a NaN through.
    const float held = std::clamp(*number, -kLargestGainDb, kLargestGainDb);
    ACD_FiveBandParamEQModel::forward(control, vlx::WireValueVariant(held), init);
}
