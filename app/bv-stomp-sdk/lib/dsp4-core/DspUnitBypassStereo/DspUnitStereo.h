#pragma once

#include <string>

#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"

// Base of every two-in two-out unit. Wraps the subclass's processStereo in click-free input and
// output mutes (1 ms) and a clip detector, registers the reserved tap-tempo, clip and mute
// parameters, and hands archive reads and writes to the subclass's hooks.
//
// The tap-tempo parameters are bound to virtual functions: a delay or modulation model
// overrides what a tempo change does while the parameter objects stay here.
class DspUnitStereo : public DspUnit {
public:
    DspUnitStereo(std::string name, int blockSize, float sampleRate);

    void process() override;
    void setArchive(DspArchive& archive) override;
    void getArchive(DspArchive& archive) override;

    virtual void setTapTimeBPM(const float& bpm);
    virtual void initTapTimeBPM(const float& bpm);
    virtual float getTapTimeBPM();
    virtual void setTapTimeBPMSeamless(const float& bpm);
    virtual void initTapTimeBPMSeamless(const float& bpm);
    virtual float getTapTimeBPMSeamless();
    virtual void setTapTime(const float& seconds);
    virtual void initTapTime(const float& seconds);
    virtual float getTapTime();
    // One block, in place or not; the inputs are already muted.
    virtual void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void setArchiveHook(DspArchive& archive) = 0;
    virtual void getArchiveHook(DspArchive& archive) = 0;

    // Read and reset: whether an output sample exceeded 1 in magnitude since the last reading.
    bool getClipState();
    void setClipState(const bool& value);
    void initClipState(const bool& value);
    // set glides over 1 ms; init restarts from silence (and stays silent when muted).
    void setMuteInput(const bool& muted);
    void initMuteInput(const bool& muted);
    bool getMuteInput();
    void setMuteOutput(const bool& muted);
    void initMuteOutput(const bool& muted);
    bool getMuteOutput();

protected:
    Parameter<float> tapTimeBPM;
    Parameter<float> tapTimeBPMSeamless;
    Parameter<float> tapTime;
    int blockSize;
    Parameter<bool> clipState;
    Parameter<bool> muteInput;
    Parameter<bool> muteOutput;
    bool clipFlag = false;
    bool muteInputFlag = false;
    bool muteOutputFlag = false;
    SmoothedValue inputGain;
    SmoothedValue outputGain;
    float tempoBPM = 120.0f; // until the host hands over a tempo
};
