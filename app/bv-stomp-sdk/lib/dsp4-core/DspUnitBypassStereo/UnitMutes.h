#pragma once

#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"

// The click-free input and output mutes and the clip flag of a stereo unit base, with the three
// reserved parameters that reach them: "clipState", "muteInput" and "muteOutput".
//
// DspUnitStereo holds one; DspUnitBypassStereo holds its own, registered in place of the stereo
// base's, because its process replaces the stereo base's. Each set logs under its owner's tag.
//
// The mutes glide over a 1 ms time constant: set moves the gain's target, init also restarts the
// gain from silence. Called on the thread that owns the unit; the gain and clip functions run
// inside process and do not allocate, lock or log.
class UnitMutes {
public:
    // `tag` names the owner in the log records and `sourcePath` its source file in the warnings;
    // both must outlive this object (string literals).
    UnitMutes(const char* tag, const char* sourcePath, float sampleRate);

    UnitMutes(const UnitMutes&) = delete;
    UnitMutes& operator=(const UnitMutes&) = delete;

    // One smoothing step per sample, both channels in place. Once the gain has settled the block
    // costs one step: a settled gain of 1 leaves the samples untouched. The input's NaNs and
    // infinities become 0 first (counted), so that one bad sample upstream cannot reach the
    // unit's filter and delay states and silence it for good.
    void applyInputGain(float* left, float* right, int frames);
    void applyOutputGain(float* left, float* right, int frames);
    // Raises the clip flag when a sample of either channel exceeds 1 in magnitude (never lowers
    // it), then makes the output's NaNs and infinities 0 (counted): whatever a setting drives a
    // unit's gains to, no sample that is no number leaves it for the next unit or the converter.
    // A block within +-1 costs one pass.
    void checkOutput(float* left, float* right, int frames);

    // Input samples made 0 because they were not finite, since construction.
    long nonFiniteInputSamples() const;
    // Output samples made 0 by checkOutput because they were not finite, since construction.
    long nonFiniteOutputSamples() const;

    // Read and reset: whether an output sample exceeded 1 in magnitude since the last reading.
    bool getClipState();
    // The flag is raised by the audio only: both log a warning and change nothing.
    void setClipState(const bool& value);
    void initClipState(const bool& value);
    void setMuteInput(const bool& muted);
    void initMuteInput(const bool& muted);
    bool getMuteInput();
    void setMuteOutput(const bool& muted);
    void initMuteOutput(const bool& muted);
    bool getMuteOutput();

    Parameter<bool> clipState;
    Parameter<bool> muteInput;
    Parameter<bool> muteOutput;

private:
    // `what` is "MuteInput" or "MuteOutput"; `jump` is true for an init.
    void apply(const char* what, bool muted, bool jump, bool& flag, SmoothedValue& gain);

    const char* tag;
    const char* sourcePath;
    bool clipFlag = false;
    bool muteInputFlag = false;
    bool muteOutputFlag = false;
    long nonFiniteInputs = 0;
    long nonFiniteOutputs = 0;
    SmoothedValue inputGain;
    SmoothedValue outputGain;
};
