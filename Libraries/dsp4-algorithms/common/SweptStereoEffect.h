#pragma once

#include "common/SweptTapPair.h"
#include "dsp4-math/Lfo.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// What the stereo chorus and flanger share around their swept two-tap line: the two oscillators
// the derived class owns, the rate (Hz, gliding with a 20 Hz cutoff at the block rate), the sweep
// depth, the right oscillator's phase (knob x 360 degrees) and the wet level (through the named
// taper), each gliding with 5 Hz unless set immediately. A NaN control is taken as 0. The rate is
// used as given (the oscillators hold it at half the sample rate; see setRate for the guard at 0);
// the phase and wet knobs are taken as given (see their setters for the values that would leave
// no finite number).
//
// One owner thread; nothing per block allocates, locks or logs.
class SweptStereoEffect {
public:
    // What a rate at or below 0 Hz runs at (see setRate).
    static constexpr float kSlowestRateHz = 1e-6f;

    virtual ~SweptStereoEffect() = default;
    SweptStereoEffect(const SweptStereoEffect&) = delete;
    SweptStereoEffect& operator=(const SweptStereoEffect&) = delete;

    void setRate(float hz, bool immediate);
    void setLRPhase(float knob, bool immediate);
    void setWetLvl(float knob, bool immediate);

    float getRate() const { return rate; }
    // The tap delays of the last sample, in ms.
    float getDelayL() const { return taps.getDelayL(); }
    float getDelayR() const { return taps.getDelayR(); }
    int getBlockSize() const { return blockSize; }

protected:
    SweptStereoEffect(int blockSize, float sampleRate, float maxDelayMs, float initialDelayMs, float feedback,
                      float initialDepthMs, const char* wetTaperName);

    void setOscillators(Lfo* left, Lfo* right) {
        leftLfo = left;
        rightLfo = right;
    }
    // The block's rate and depth steps (in this order), for the derived class's own steps to follow.
    float stepRate() { return rateSmoother.process(); }
    float stepDepth() { return depthSmoother.process(); }
    // The phase and wet steps, the rate and phase given to the oscillators, then the line.
    void runLine(float rateHz, const float* inL, const float* inR, float* outL, float* outR);
    void setDepthMs(float ms, bool immediate);
    // Ends the glides of the shared controls and of the taps at their targets.
    void snapControls();
    bool hasOscillators() const { return leftLfo != nullptr && rightLfo != nullptr; }

    Lfo* leftLfo = nullptr;
    Lfo* rightLfo = nullptr;
    SweptTapPair taps;

private:
    float rate = 0.25f;
    float inputGain = 1.0f;
    SmoothedValue rateSmoother;
    SmoothedValue depthSmoother;
    SmoothedValue phaseSmoother;
    SmoothedValue wetSmoother;
    StandardTaper wetTaper;
    int blockSize;
};
