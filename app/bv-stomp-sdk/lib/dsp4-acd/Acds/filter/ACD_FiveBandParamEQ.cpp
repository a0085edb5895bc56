#include "dsp4-acd/Acds/filter/ACD_FiveBandParamEQ.h"

#include <string>
#include <utility>

#include "dsp4-utility/VelmarLogger.h"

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

// The unit keeps no values of its own (its getters read the algorithm). A band gain's handler
// traces the value and hands it to the algorithm as given, as every handler does.
void ACD_FiveBandParamEQ::setFilter1GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter1GainDB set, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter1GainDB(gainDb, false);
}
void ACD_FiveBandParamEQ::initFilter1GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter1GainDB init, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter1GainDB(gainDb, true);
}
void ACD_FiveBandParamEQ::setFilter2GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter2GainDB set, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter2GainDB(gainDb, false);
}
void ACD_FiveBandParamEQ::initFilter2GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter2GainDB init, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter2GainDB(gainDb, true);
}
void ACD_FiveBandParamEQ::setFilter3GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter3GainDB set, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter3GainDB(gainDb, false);
}
void ACD_FiveBandParamEQ::initFilter3GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter3GainDB init, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter3GainDB(gainDb, true);
}
void ACD_FiveBandParamEQ::setFilter4GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter4GainDB set, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter4GainDB(gainDb, false);
}
void ACD_FiveBandParamEQ::initFilter4GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter4GainDB init, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter4GainDB(gainDb, true);
}
void ACD_FiveBandParamEQ::setFilter5GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter5GainDB set, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter5GainDB(gainDb, false);
}
void ACD_FiveBandParamEQ::initFilter5GainDB(const float& gainDb) {
    vlx::VelmarLogger::log("ACD_FiveBandParamEQ", "Filter5GainDB init, %f", static_cast<double>(gainDb));
    getAlgorithm().setFilter5GainDB(gainDb, true);
}
