#pragma once

#include <string>

#include "cabsim/MonoEffectsLoop.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDMonoAmp.h"
#include "dsp4-core/Parameter/Parameter.h"

// Base of the KV amp model units: the mono amp chain (DspUnitACDMonoAmp) with the effects loop
// as its insert, after the cabinets.
//
//   "volume" (float, -80): level in dB. A model that registers a "volume" of its own takes over
//       the name: lookups find the model's control, and on an archive load the base reads the
//       same key into its own level first (DspUnitACDMonoAmp::setArchiveHook).
//   "gatePreset", "cabsimType": as DspUnitACDMonoAmp says.
//   "fxLoopConnected" (bool, false): the loop's return, read from the loop itself; not archived.
//
// The effects loop runs only when the audio buffer storage held a send buffer (entry 2) and a
// return buffer (entry 1) when the unit was built. Called on the thread that owns the preset.
class DspUnitACDAmpKV : public DspUnitACDMonoAmp {
public:
    static constexpr float kDefaultVolume = -80.0f; // dB

    DspUnitACDAmpKV(std::string name, int blockSize, float sampleRate);

    bool getFxLoopConnected();
    void setFxLoopConnected(const bool& connected);
    void initFxLoopConnected(const bool& connected);

protected:
    void processInsert(float* left) final;

    MonoEffectsLoop effectsLoop;
    Parameter<bool> fxLoopConnected;
    float* sendBuffer = nullptr;   // not owned
    float* returnBuffer = nullptr; // not owned
    bool loopUsable = false;
};
