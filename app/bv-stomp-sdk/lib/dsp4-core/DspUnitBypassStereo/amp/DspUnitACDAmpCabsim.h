#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"
#include "dsp4-core/DspUnitBypassStereo/cabsim/ACD_CabSimBVS.h"

// Amp base with a speaker-cabinet stage: an embedded two-cabinet unit processes the amp's
// outputs in place, before the gates and the output level of DspUnitACDAmp.
//
// The embedded unit is no node of the graph; it is reached only through this unit's eighteen
// cabinet controls, which store their value and forward it to the cabinet unchecked:
//   first cabinet  "cabsimid", "mic", "micposition", "micdistance", "micaxis" (texts), "hpf",
//                  "lpf" (Hz);
//   second cabinet "cab2simid", "miccab2", "micpositioncab2", "micdistancecab2", "micaxiscab2",
//                  "hpfcab2", "lpfcab2";
//   "cabsim2enabled" (bool), "pancab1", "pancab2", "dualcabblend" (0..1).
// Setting "cabsim2enabled" to true copies the first cabinet's stored values into the second and
// sets the pans and the blend to 0.5, as the cabinet unit does; its notification reaches the ten
// second-cabinet parameters linked to it. init forwards to the cabinet's init operations, except
// for "cabsim2enabled", the pans and the blend, which use the set operations.
//
// The cabinet unit is built with this base, before the model unit's own members: at any sample
// rate but 44,100 Hz its simulator throws (CabSimBVS) and the model unit is refused there with the
// cabinet's error, even where the model's own algorithm would refuse that rate with another.
class DspUnitACDAmpCabsim : public DspUnitACDAmp {
public:
    DspUnitACDAmpCabsim(std::string name, int blockSize, float sampleRate);

    void processAmp(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void setAmpArchive(DspArchive& archive) override;
    void getAmpArchive(DspArchive& archive) override;

    virtual void processAmpCabsim(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void setAmpCabsimArchive(DspArchive& archive) = 0;
    virtual void getAmpCabsimArchive(DspArchive& archive) = 0;

    bool getCabsim2Enabled();
    void setCabsim2Enabled(const bool& enabled);
    void initCabsim2Enabled(const bool& enabled);

protected:
    int blockSize;
    float sampleRate;

private:
    // The text controls, in the order they are created.
    enum TextControl {
        kCabsimId,
        kMic,
        kMicPosition,
        kMicDistance,
        kMicAxis,
        kCab2simId,
        kMicCab2,
        kMicPositionCab2,
        kMicDistanceCab2,
        kMicAxisCab2,
        kTextControlCount
    };
    // The number controls, in the order they are created.
    enum NumberControl { kHpf, kHpfCab2, kLpf, kLpfCab2, kPanCab1, kPanCab2, kDualCabBlend, kNumberControlCount };

    // The getter, set and init handlers of control C, bound by its property slot: each handler
    // logs, stores the value and forwards it to the cabinet operation of the control's row.
    template <int C> std::string getText();
    template <int C> void setText(const std::string& value);
    template <int C> void initText(const std::string& value);
    template <int C> float getNumber();
    template <int C> void setNumber(const float& value);
    template <int C> void initNumber(const float& value);
    template <int... C> void createTextParameters(std::integer_sequence<int, C...>);
    template <int... C> void createNumberParameters(std::integer_sequence<int, C...>);

    void initDefault(TextControl control);
    void initDefault(NumberControl control);
    void read(DspArchive& archive, TextControl control);
    void read(DspArchive& archive, NumberControl control);
    void write(DspArchive& archive, TextControl control);
    void write(DspArchive& archive, NumberControl control);

    std::array<std::string, kTextControlCount> textValues;
    std::array<float, kNumberControlCount> numberValues{};
    bool cabsim2EnabledValue = false;
    std::array<std::unique_ptr<Parameter<std::string>>, kTextControlCount> textParameters;
    Parameter<bool> cabsim2Enabled;
    std::array<std::unique_ptr<Parameter<float>>, kNumberControlCount> numberParameters;

protected:
    ACD_CabSimBVS cabinet; // runs in place on the amp's outputs; its own parameters are not used
};
