#pragma once

#include <string>

#include "cabsim/CabSimBVS/CabSimBVS.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/Parameter/Parameter.h"

// The generic two-cabinet unit: a first cabinet and an optional second one, each with its own
// microphone set-up and filters, mixed by a blend and two pans.
//
// It is used two ways. As the model "ACD_CabSimBVS" of a block of its own, the model database
// builds it and its 18 parameters (registered in the order of the members below, which is also
// the archive's order) reach the handlers. As the cabinet of the amp-with-cabinet base it is a
// member whose parameters nothing reaches: the base calls the handlers directly.
//
// The unit keeps the last value given to each handler, unchecked and unclamped, and hands it on
// to its cabinet simulator, which clamps or refuses it; the constructor calls no simulator
// operation. Used by one thread at a time, its owner's.
class ACD_CabSimBVS : public DspUnitBypassStereo {
public:
    ACD_CabSimBVS(std::string name, int blockSize, float sampleRate);
    // Destroys the simulator, the cached values, then the parameters last to first, then the base.
    ~ACD_CabSimBVS() override;

    void reset() override {}
    // In place (as the amp base runs it) or not.
    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    // The 18 controls in registration order; a load runs every init handler once, so the
    // second-cabinet switch and id come before the second cabinet's own values.
    void setArchiveHook(DspArchive& archive) override;
    void getArchiveHook(DspArchive& archive) override;
    const CabSimBVS& getCabSim() const { return cabSim; }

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

    // Setting the second cabinet on (true, also when already on) makes it a copy of the first:
    // id, microphone, axis, distance, position and filters, with pans and blend at 0.5. Setting
    // it off keeps its values; the init handler copies nothing (an archive load brings the
    // second cabinet's own values after it). The parameter's notification reaches the ten
    // second-cabinet parameters linked to it, so their observers see the copy.
    bool getCabSim2Enabled() { return cabSim2Enabled; }
    void initCabSim2Enabled(const bool& enabled);
    void setCabSim2Enabled(const bool& enabled);
    float getPanCab1() { return panCab1; }
    void initPanCab1(const float& pan);
    void setPanCab1(const float& pan);
    float getPanCab2() { return panCab2; }
    void initPanCab2(const float& pan);
    void setPanCab2(const float& pan);
    float getDualCabBlend() { return dualCabBlend; }
    void initDualCabBlend(const float& blend);
    void setDualCabBlend(const float& blend);

private:
    template <typename T> using Handler = void (ACD_CabSimBVS::*)(const T&);
    template <typename T> Property<T> slot(T (ACD_CabSimBVS::*getter)(), Handler<T> setter, Handler<T> initialiser) {
        return bindProperty<T>(this, getter, setter, initialiser);
    }
    Parameter<std::string> cabSimIdParameter;
    Parameter<bool> cabSim2EnabledParameter;
    Parameter<std::string> cab2SimIdParameter;
    Parameter<std::string> micParameter;
    Parameter<std::string> micCab2Parameter;
    Parameter<std::string> micPositionParameter;
    Parameter<std::string> micPositionCab2Parameter;
    Parameter<std::string> micDistanceParameter;
    Parameter<std::string> micDistanceCab2Parameter;
    Parameter<std::string> micAxisParameter;
    Parameter<std::string> micAxisCab2Parameter;
    Parameter<float> hpfParameter;
    Parameter<float> hpfCab2Parameter;
    Parameter<float> lpfParameter;
    Parameter<float> lpfCab2Parameter;
    Parameter<float> panCab1Parameter;
    Parameter<float> panCab2Parameter;
    Parameter<float> dualCabBlendParameter;
    // What the unit was built with (the simulator keeps its own copies).
    [[maybe_unused]] int constructedBlockSize;
    [[maybe_unused]] float constructedSampleRate;

    // Calls `visit` with each parameter, in registration order.
    template <typename Visit> void forEachParameter(Visit visit) {
        visit(cabSimIdParameter);
        visit(cabSim2EnabledParameter);
        visit(cab2SimIdParameter);
        visit(micParameter);
        visit(micCab2Parameter);
        visit(micPositionParameter);
        visit(micPositionCab2Parameter);
        visit(micDistanceParameter);
        visit(micDistanceCab2Parameter);
        visit(micAxisParameter);
        visit(micAxisCab2Parameter);
        visit(hpfParameter);
        visit(hpfCab2Parameter);
        visit(lpfParameter);
        visit(lpfCab2Parameter);
        visit(panCab1Parameter);
        visit(panCab2Parameter);
        visit(dualCabBlendParameter);
    }

    // The cached values, in control order. They start empty (strings) or zero and take the
    // control table's defaults in the constructor, once the simulator is built.
    std::string cabSimId;
    bool cabSim2Enabled{};
    std::string cab2SimId;
    std::string mic;
    std::string micCab2;
    std::string micPosition;
    std::string micPositionCab2;
    std::string micDistance;
    std::string micDistanceCab2;
    std::string micAxis;
    std::string micAxisCab2;
    float hpf{};
    float hpfCab2{};
    float lpf{};
    float lpfCab2{};
    float panCab1{};
    float panCab2{};
    float dualCabBlend{};
    CabSimBVS cabSim;
};
