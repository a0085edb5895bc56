#pragma once

#include <string>
#include <vector>

#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetControl.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"

// Base of the amp model units: after the model's amp hook, a noise gate per channel keyed by
// the mono sum of the inputs, then the output level.
//
//   "outputLevel" (float, 0.25): a linear gain, unchecked but for a NaN or an infinity, which is
//       refused with a warning (the level kept). set glides, one smoothing step (0.01 s at the block
//       rate) per block; init applies it from the next block on.
//   "gatePreset" (text, "off"): "off", "low", "mid", "high" or "super" (-200, -84, -78, -72,
//       -66 dB) for both gates; "custom" changes nothing; any other text is an error and changes
//       nothing (GatePresetControl).
//
// The model tables' amp family tail (dsp4-acd) takes the output level default and the gate's
// list items from here.
//
// Each level of the amp bases implements the three hooks its parent declares and declares three
// new ones for the level below; a model unit implements the newest three and reset.
// Called on the thread that owns the preset.
class DspUnitACDAmp : public DspUnitBypassStereo {
public:
    static constexpr float kDefaultOutputLevel = 0.25f;

    DspUnitACDAmp(std::string name, int blockSize, float sampleRate);

    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void setArchiveHook(DspArchive& archive) override;
    void getArchiveHook(DspArchive& archive) override;

    // The amp: fills both outputs from the inputs (in place when the bypass frame calls it so).
    // The inputs are writable pointers, as processStereo's, whose buffers the frame hands on
    // unchanged: read-only inputs would not do, so the unit system's block operation's four plain
    // float pointers hold here too, since the frame runs the hook with its outputs as its inputs
    // and several amps' process takes writable inputs. The
    // cabinet, reverb, KV and RW bases' hooks take the same four pointers.
    virtual void processAmp(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void setAmpArchive(DspArchive& archive) = 0;
    virtual void getAmpArchive(DspArchive& archive) = 0;

    float getOutputLevel();
    void setOutputLevel(const float& level);
    void initOutputLevel(const float& level);
    std::string getGatePreset();
    // init and set alike.
    void setGatePreset(const std::string& preset);

protected:
    bool acceptOutputLevel(float level);

    int blockSize;
    float sampleRate;
    float outputLevelValue = kDefaultOutputLevel;
    SmoothedValue outputLevelGain; // stepped once per block
    Parameter<float> outputLevel;
    NoiseGatePalomar leftGate;
    NoiseGatePalomar rightGate;
    GatePresetControl gatePresetControl;
    std::vector<float> monoKey; // the gates' key: (left + right) * 0.5
};
