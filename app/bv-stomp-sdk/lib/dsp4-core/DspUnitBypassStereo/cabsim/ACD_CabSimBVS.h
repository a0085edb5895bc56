#pragma once

#include <string>

#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"

// The generic two-cabinet unit: a first cabinet and an optional second one, each with its own
// microphone set-up and filters, mixed by a blend and two pans.
//
// The amp-with-cabinet base embeds one and drives it through the handlers below; the unit keeps
// the last value given to each handler, unchecked. So far the unit stores its controls and
// passes its input through: the cabinet simulator that the values will drive, and the unit's own
// parameters and archive, are still to come.
class ACD_CabSimBVS : public DspUnitBypassStereo {
public:
    ACD_CabSimBVS(std::string name, int blockSize, float sampleRate);

    void reset() override {}
    // In place (as the amp base runs it) or not.
    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void setArchiveHook(DspArchive&) override {}
    void getArchiveHook(DspArchive&) override {}

    // Cabinet 1.
    std::string getCabSimID() { return cabSimId; }
    void initCabSimID(const std::string& id);
    void setCabSimID(const std::string& id);
    std::string getMic() { return mic; }
    void initMic(const std::string& value);
    void setMic(const std::string& value);
    std::string getMicPosition() { return micPosition; }
    void initMicPosition(const std::string& value);
    void setMicPosition(const std::string& value);
    std::string getMicDistance() { return micDistance; }
    void initMicDistance(const std::string& value);
    void setMicDistance(const std::string& value);
    std::string getMicAxis() { return micAxis; }
    void initMicAxis(const std::string& value);
    void setMicAxis(const std::string& value);
    float getHPF() { return hpf; }
    void initHPF(const float& hz);
    void setHPF(const float& hz);
    float getLPF() { return lpf; }
    void initLPF(const float& hz);
    void setLPF(const float& hz);

    // Cabinet 2.
    std::string getCab2SimID() { return cab2SimId; }
    void initCab2SimID(const std::string& id);
    void setCab2SimID(const std::string& id);
    std::string getMicCab2() { return micCab2; }
    void initMicCab2(const std::string& value);
    void setMicCab2(const std::string& value);
    std::string getMicPositionCab2() { return micPositionCab2; }
    void initMicPositionCab2(const std::string& value);
    void setMicPositionCab2(const std::string& value);
    std::string getMicDistanceCab2() { return micDistanceCab2; }
    void initMicDistanceCab2(const std::string& value);
    void setMicDistanceCab2(const std::string& value);
    std::string getMicAxisCab2() { return micAxisCab2; }
    void initMicAxisCab2(const std::string& value);
    void setMicAxisCab2(const std::string& value);
    float getHPFCab2() { return hpfCab2; }
    void initHPFCab2(const float& hz);
    void setHPFCab2(const float& hz);
    float getLPFCab2() { return lpfCab2; }
    void initLPFCab2(const float& hz);
    void setLPFCab2(const float& hz);

    // Switching the second cabinet on (true, also when already on) makes it a copy of the
    // first: id, microphone, axis, distance, position and filters, with pans and blend at 0.5.
    // Switching it off keeps its values.
    bool getCabSim2Enabled() { return cabSim2Enabled; }
    void setCabSim2Enabled(const bool& enabled);
    float getPanCab1() { return panCab1; }
    void setPanCab1(const float& pan);
    float getPanCab2() { return panCab2; }
    void setPanCab2(const float& pan);
    float getDualCabBlend() { return dualCabBlend; }
    void setDualCabBlend(const float& blend);

private:
    int blockSize;
    float sampleRate;
    std::string cabSimId = "Ampeg810E";
    bool cabSim2Enabled = false;
    std::string cab2SimId = "Ampeg810E";
    std::string mic = "c414";
    std::string micCab2 = "c414";
    std::string micPosition = "cap";
    std::string micPositionCab2 = "cap";
    std::string micDistance = "0inch";
    std::string micDistanceCab2 = "0inch";
    std::string micAxis = "on_axis";
    std::string micAxisCab2 = "on_axis";
    float hpf = 260.0f;
    float hpfCab2 = 260.0f;
    float lpf = 10500.0f;
    float lpfCab2 = 10500.0f;
    float panCab1 = 0.5f;
    float panCab2 = 0.5f;
    float dualCabBlend = 0.5f;
};
