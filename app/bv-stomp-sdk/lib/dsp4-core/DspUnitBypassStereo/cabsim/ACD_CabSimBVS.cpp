#include "dsp4-core/DspUnitBypassStereo/cabsim/ACD_CabSimBVS.h"

#include <algorithm>
#include <utility>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "ACD_CabSimBVS";

// Each handler logs "<control> init, <value>" or "<control> set, <value>" and stores the value.
void store(const char* control, const char* step, std::string& stored, const std::string& value) {
    vlx::VelmarLogger::log(kTag, "%s %s, %s", control, step, value.c_str());
    stored = value;
}

void store(const char* control, const char* step, float& stored, float value) {
    vlx::VelmarLogger::log(kTag, "%s %s, %f", control, step, static_cast<double>(value));
    stored = value;
}

} // namespace

ACD_CabSimBVS::ACD_CabSimBVS(std::string unitName, int blockSize, float sampleRate)
    : DspUnitBypassStereo(std::move(unitName), blockSize, sampleRate), blockSize(blockSize), sampleRate(sampleRate) {}

void ACD_CabSimBVS::processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    if (blockSize <= 0) {
        return;
    }
    if (inLeft != outLeft) {
        std::copy(inLeft, inLeft + blockSize, outLeft);
    }
    if (inRight != outRight) {
        std::copy(inRight, inRight + blockSize, outRight);
    }
}

void ACD_CabSimBVS::initCabSimID(const std::string& id) { store("CabSimID", "init", cabSimId, id); }
void ACD_CabSimBVS::setCabSimID(const std::string& id) { store("CabSimID", "set", cabSimId, id); }
void ACD_CabSimBVS::initMic(const std::string& value) { store("Mic", "init", mic, value); }
void ACD_CabSimBVS::setMic(const std::string& value) { store("Mic", "set", mic, value); }
void ACD_CabSimBVS::initMicPosition(const std::string& value) { store("MicPosition", "init", micPosition, value); }
void ACD_CabSimBVS::setMicPosition(const std::string& value) { store("MicPosition", "set", micPosition, value); }
void ACD_CabSimBVS::initMicDistance(const std::string& value) { store("MicDistance", "init", micDistance, value); }
void ACD_CabSimBVS::setMicDistance(const std::string& value) { store("MicDistance", "set", micDistance, value); }
void ACD_CabSimBVS::initMicAxis(const std::string& value) { store("MicAxis", "init", micAxis, value); }
void ACD_CabSimBVS::setMicAxis(const std::string& value) { store("MicAxis", "set", micAxis, value); }
void ACD_CabSimBVS::initHPF(const float& hz) { store("HPF", "init", hpf, hz); }
void ACD_CabSimBVS::setHPF(const float& hz) { store("HPF", "set", hpf, hz); }
void ACD_CabSimBVS::initLPF(const float& hz) { store("LPF", "init", lpf, hz); }
void ACD_CabSimBVS::setLPF(const float& hz) { store("LPF", "set", lpf, hz); }

void ACD_CabSimBVS::initCab2SimID(const std::string& id) { store("Cab2SimID", "init", cab2SimId, id); }
void ACD_CabSimBVS::setCab2SimID(const std::string& id) { store("Cab2SimID", "set", cab2SimId, id); }
void ACD_CabSimBVS::initMicCab2(const std::string& value) { store("MicCab2", "init", micCab2, value); }
void ACD_CabSimBVS::setMicCab2(const std::string& value) { store("MicCab2", "set", micCab2, value); }
void ACD_CabSimBVS::initMicPositionCab2(const std::string& value) {
    store("MicPositionCab2", "init", micPositionCab2, value);
}
void ACD_CabSimBVS::setMicPositionCab2(const std::string& value) {
    store("MicPositionCab2", "set", micPositionCab2, value);
}
void ACD_CabSimBVS::initMicDistanceCab2(const std::string& value) {
    store("MicDistanceCab2", "init", micDistanceCab2, value);
}
void ACD_CabSimBVS::setMicDistanceCab2(const std::string& value) {
    store("MicDistanceCab2", "set", micDistanceCab2, value);
}
void ACD_CabSimBVS::initMicAxisCab2(const std::string& value) { store("MicAxisCab2", "init", micAxisCab2, value); }
void ACD_CabSimBVS::setMicAxisCab2(const std::string& value) { store("MicAxisCab2", "set", micAxisCab2, value); }
void ACD_CabSimBVS::initHPFCab2(const float& hz) { store("HPFCab2", "init", hpfCab2, hz); }
void ACD_CabSimBVS::setHPFCab2(const float& hz) { store("HPFCab2", "set", hpfCab2, hz); }
void ACD_CabSimBVS::initLPFCab2(const float& hz) { store("LPFCab2", "init", lpfCab2, hz); }
void ACD_CabSimBVS::setLPFCab2(const float& hz) { store("LPFCab2", "set", lpfCab2, hz); }

void ACD_CabSimBVS::setCabSim2Enabled(const bool& enabled) {
    vlx::VelmarLogger::log(kTag, "CabSim2Enabled set, %d", enabled ? 1 : 0);
    cabSim2Enabled = enabled;
    if (!enabled) {
        return;
    }
    cab2SimId = cabSimId;
    micCab2 = mic;
    micAxisCab2 = micAxis;
    micDistanceCab2 = micDistance;
    micPositionCab2 = micPosition;
    lpfCab2 = lpf;
    hpfCab2 = hpf;
    panCab1 = 0.5f;
    panCab2 = 0.5f;
    dualCabBlend = 0.5f;
}

void ACD_CabSimBVS::setPanCab1(const float& pan) { store("PanCab1", "set", panCab1, pan); }
void ACD_CabSimBVS::setPanCab2(const float& pan) { store("PanCab2", "set", panCab2, pan); }
void ACD_CabSimBVS::setDualCabBlend(const float& blend) { store("DualCabBlend", "set", dualCabBlend, blend); }
