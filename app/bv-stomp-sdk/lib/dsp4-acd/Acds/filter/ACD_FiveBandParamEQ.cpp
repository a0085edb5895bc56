#include "dsp4-acd/Acds/filter/ACD_FiveBandParamEQ.h"

#include <string>
#include <utility>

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
}
