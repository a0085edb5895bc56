#include "dsp4-acd/Acds/filter/ACD_FiveBandParamEQ.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// std::clamp passes a NaN through.
float held(float gainDb) {
    return std::clamp(gainDb, -ACD_FiveBandParamEQ::kLargestGainDb, ACD_FiveBandParamEQ::kLargestGainDb);
}

} // namespace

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

// The unit keeps no values of its own (its getters read the algorithm): the generated handlers log
// the held gain and forward it.
void ACD_FiveBandParamEQ::setFilter1GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::setFilter1GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::initFilter1GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::initFilter1GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::setFilter2GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::setFilter2GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::initFilter2GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::initFilter2GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::setFilter3GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::setFilter3GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::initFilter3GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::initFilter3GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::setFilter4GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::setFilter4GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::initFilter4GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::initFilter4GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::setFilter5GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::setFilter5GainDB(held(gainDb));
}
void ACD_FiveBandParamEQ::initFilter5GainDB(const float& gainDb) {
    ACD_FiveBandParamEQModel::initFilter5GainDB(held(gainDb));
}
