#pragma once

#include <string>
#include <vector>

#include "cabsim/AmpNoiseGate.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/DspUnitBypassStereo/amp/CabinetTypeControl.h"
#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetControl.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Base of the RW amp model units: as DspUnitACDAmpKV without the effects loop, with the volume a
// taper position instead of a level in dB.
//
//   "volume" (float, 0): a position through the "t30" taper (0.3 at mid-travel), unchecked;
//       set glides one smoothing step (0.01 s at the block rate) per block, init applies it from
//       the next block on.
//   "gatePreset" (text, "off"): "off", "low", "mid", "high", "super" (-200, -84, -72, -60,
//       -55 dB); "custom" changes nothing; any other text is an error and changes nothing
//       (GatePresetControl).
//   "cabsimType" (text, "57sablin"): a cabinet id of CabSimList; set fades between cabinets,
//       init switches at once. An unknown id keeps the cabinet but is stored and read back
//       (CabinetTypeControl).
//
// The left output passes the gate, the volume and the cabinet list and is copied to the right
// output. Called on the thread that owns the preset.
class DspUnitACDAmpRW : public DspUnitStereo {
public:
    DspUnitACDAmpRW(std::string name, int blockSize, float sampleRate);

    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void setArchiveHook(DspArchive& archive) override;
    void getArchiveHook(DspArchive& archive) override;

    // The amp: fills the left output from the inputs.
    virtual void processAmp(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void setAmpArchive(DspArchive& archive) = 0;
    virtual void getAmpArchive(DspArchive& archive) = 0;

    float getVolume();
    void setVolume(const float& position);
    void initVolume(const float& position);
    std::string getGatePreset();
    // init and set alike.
    void setGatePreset(const std::string& preset);
    std::string getCabsimType();
    void setCabsimType(const std::string& id);
    void initCabsimType(const std::string& id);

protected:
    int blockSize;
    float sampleRate;
    float volumePosition = 0.0f;
    StandardTaper volumeTaper;
    SmoothedValue volumeGain; // linear, stepped once per block
    Parameter<float> volume;
    AmpNoiseGate gate;
    GatePresetControl gatePresetControl;
    CabinetTypeControl cabinetType;
    std::vector<float> monoKey; // the gate's key: (left + right) * 0.5
};
