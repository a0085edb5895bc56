#pragma once

#include <string>

#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/DspUnitBypassStereo/UnitMutes.h"
#include "dsp4-core/Parameter/Parameter.h"

// Base of every two-in two-out unit. Wraps the subclass's processStereo in click-free input and
// output mutes (1 ms) and a clip detector (UnitMutes), registers the reserved tap-tempo, clip and
// mute parameters, and hands archive reads and writes to the subclass's hooks. A block runs with
// denormal numbers flushed to zero (DenormalFlushScope), so processStereo never computes with
// one; the caller's floating-point mode is back when process returns. The output's NaNs and
// infinities become 0 after the output mute (UnitMutes::checkOutput): a gain a setting drove past
// the largest float silences the unit's output rather than handing infinities on. A base whose
// process replaces this one flushes and checks the same way.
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
    // One block, in place or not; the inputs are already muted. The inputs are plain float
    // pointers, as the base declares all four: the inputs are written (muted in place before
    // the call), the bypass base calls this in place (its outputs are its inputs), and the amp
    // bases hand the same pointers on to their hooks. An effect unit takes the same form, not
    // two const float inputs, since an override must take the base's signature.
    virtual void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void setArchiveHook(DspArchive& archive) = 0;
    virtual void getArchiveHook(DspArchive& archive) = 0;

    // The mutes and clip flag in use: the stereo base's own, or those of a base that replaced them
    // (useMutes). getClipState reads and resets: whether an output sample exceeded 1 in magnitude
    // since the last reading. The mute sets glide over 1 ms; the inits restart from silence (and
    // stay silent when muted).
    bool getClipState();
    void setMuteInput(const bool& muted);
    void initMuteInput(const bool& muted);
    bool getMuteInput();
    void setMuteOutput(const bool& muted);
    void initMuteOutput(const bool& muted);
    bool getMuteOutput();

protected:
    // Makes `own` the unit's mutes and clip flag and registers its three parameters in place of
    // the stereo base's. For a base whose process replaces this one's; call from its constructor.
    void useMutes(UnitMutes& own);

    Parameter<float> tapTimeBPM;
    Parameter<float> tapTimeBPMSeamless;
    Parameter<float> tapTime;
    int blockSize;
    float tempoBPM = 120.0f; // until the host hands over a tempo

private:
    UnitMutes stereoMutes;
    UnitMutes* activeMutes = &stereoMutes;
};
