#pragma once

#include <string>
#include <vector>

#include "cabsim/AmpNoiseGate.h"
#include "cabsim/MonoEffectsLoop.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/DspUnitBypassStereo/amp/CabinetTypeControl.h"
#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetControl.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"

// Base of the KV amp model units: a mono amp without bypass. After the model's amp hook the left
// output passes the gate (keyed by the mono sum of the inputs), the volume, the cabinet list and
// the effects loop, and is then copied to the right output; whatever the hook wrote to the right
// output is discarded.
//
//   "volume" (float, -80): level in dB, unchecked; set glides one smoothing step (0.01 s at the
//       block rate) per block, init applies it from the next block on. A model that registers a
//       "volume" of its own takes over the name and the archive key: the base then neither reads
//       nor writes the key, and its level in dB keeps the value it had.
//   "gatePreset" (text, "off"): "off", "low", "mid", "high", "super" (-200, -84, -72, -60,
//       -55 dB); "custom" changes nothing; any other text is an error and changes nothing
//       (GatePresetControl).
//   "cabsimType" (text, "57sablin"): a cabinet id of CabSimList; set fades between cabinets,
//       init switches at once. An unknown id keeps the cabinet but is stored and read back
//       (CabinetTypeControl).
//   "fxLoopConnected" (bool, false): the loop's return, read from the loop itself; not archived.
//
// The effects loop runs only when the audio buffer storage held a send buffer (entry 2) and a
// return buffer (entry 1) when the unit was built. Called on the thread that owns the preset.
class DspUnitACDAmpKV : public DspUnitStereo {
public:
    DspUnitACDAmpKV(std::string name, int blockSize, float sampleRate);

    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void setArchiveHook(DspArchive& archive) override;
    void getArchiveHook(DspArchive& archive) override;

    // The amp: fills the left output from the inputs.
    virtual void processAmp(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void setAmpArchive(DspArchive& archive) = 0;
    virtual void getAmpArchive(DspArchive& archive) = 0;

    float getVolume();
    void setVolume(const float& levelDb);
    void initVolume(const float& levelDb);
    std::string getGatePreset();
    // init and set alike.
    void setGatePreset(const std::string& preset);
    std::string getCabsimType();
    void setCabsimType(const std::string& id);
    void initCabsimType(const std::string& id);
    bool getFxLoopConnected();
    void setFxLoopConnected(const bool& connected);
    void initFxLoopConnected(const bool& connected);

protected:
    // Whether "volume" still names this base's parameter rather than a model's own.
    bool ownsVolumeKey() const;

    int blockSize;
    float sampleRate;
    float volumeDb = -80.0f;
    SmoothedValue volumeGain; // linear, stepped once per block
    Parameter<float> volume;
    AmpNoiseGate gate;
    GatePresetControl gatePresetControl;
    CabinetTypeControl cabinetType;
    std::vector<float> monoKey; // the gate's key: (left + right) * 0.5
    MonoEffectsLoop effectsLoop;
    Parameter<bool> fxLoopConnected;
    float* sendBuffer = nullptr;   // not owned
    float* returnBuffer = nullptr; // not owned
    bool loopUsable = false;
};
