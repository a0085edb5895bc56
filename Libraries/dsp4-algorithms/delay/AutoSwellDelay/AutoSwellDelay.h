#pragma once

#include <cstdint>

#include "delay/common/SeamlessTimeChange.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SwellDetector.h"

// Auto-swell delay: each detected note onset pulls the input to silence and lets it swell back
// over the swell time (a volume pedal rolled up after every pick attack); the swelled signal
// feeds a stereo delay with tape-like wow and flutter and a one-knob tone tilt on the echoes.
// The line is read at d·fs samples before the sample is written, so the first echo of a d s
// delay sits d·fs + 1 samples after the swelled, look-ahead-delayed input.
//
// Controls are clamped to their ranges and logged; NaN gives the lower end. Feedback, wow and
// levels glide once per block (0.02 s), the time per sample (four 25 Hz stages). A seamless change
// fades the echoes out over 10 ms, clears the lines 512 cells a sample with the echoes silent and
// fades back in along the fourth power. The lines hold 1.6 s from construction and are never
// resized. One owner thread; process allocates, locks and logs nothing.
class AutoSwellDelay {
public:
    AutoSwellDelay(int blockSize, float sampleRate);

    // One block; the outputs may be the inputs.
    void process(float* inL, float* inR, float* outL, float* outR);

    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setFeedback(float x, bool immediate);
    void setMix(float x, bool immediate);
    // Sensitivity, swell and tone take the value alone and act at once: none of the three glides
    // (the detectors' threshold and rise step and the shelves' gains have no smoother), so there is
    // no immediate flag to pass; the unit hands them the value only.
    void setSensitivity(float x); // -24 dB at 0 to -60 dB at 1
    void setSwell(float seconds);
    void setSwellTaper(int choice);
    void setTone(float x);
    void setWowFlutter(float x, bool immediate);
    void setDrySwell(bool on) { drySwell = on; }
    // The shelves' corners, taken as they come; one that is no finite number is refused.
    void setLowShelfFreq(float hz);
    void setHighShelfFreq(float hz);
    // Empties the echo path's memories (flutter filters, both oscillators, the four shelves); the
    // end of a seamless change's fade-out runs it. This is the wet path's reset: it resets nothing
    // of the dry path, the lines or the smoothers, and keeps the one name the delay's setters give
    // it (resetState), so the block and the tests call it by that name.
    void resetState();

    float getDelayTime() const { return delayTime.getTarget(); }
    // The per-sample delay-time smoother, and the block-rate ones: 0 feedback, 1 wow depth, 2 dry
    // gain, 3 wet gain.
    const SmoothedValue4& getDelayTimeSmoother() const { return delayTime; }
    const SmoothedValue& getBlockSmoother(int which) const {
        return which == 0 ? feedback : which == 1 ? wowFlutter : which == 2 ? dryGain : wetGain;
    }
    // The glides as they stand: the delay per sample, the rest per block.
    float getDelayTimeNow() const { return delayTime.getCurrent(); }
    float getFeedback() const { return feedback.getCurrent(); }
    float getWowFlutter() const { return wowFlutter.getCurrent(); }
    float getDryGain() const { return dryGain.getCurrent(); }
    float getWetGain() const { return wetGain.getCurrent(); }
    int getSwellTaper() const { return swellTaper; }
    float getSwellRiseStep() const { return detectorLeft.getRiseStep(); }
    // The change state 0..3 (running, fading out, clearing, fading in).
    SeamlessTimeChange::Phase getTransitionPhase() const { return static_cast<SeamlessTimeChange::Phase>(changeState); }
    std::size_t getBufferSize() const { return bufferSize; }
    int getLookAhead() const { return detectorLeft.getLookAhead(); }
    // The onset threshold of one side's detector (0 left, 1 right), in dB.
    float getThresholdDb(int side) const { return (side == 0 ? detectorLeft : detectorRight).getThresholdDb(); }
    // The wow's sine and the triangle that sweeps its rate; the left side's tone shelves (the right
    // side's are built alike).
    const LfoSine& getWow() const { return wow; }
    const LfoTriangle& getWowRate() const { return wowRate; }
    // The flutter's noise source and the low-pass and the slower lag whose difference it plays.
    const RandomUniform& getFlutterNoise() const { return flutterNoise; }
    const OnePoleLpf& getFlutterLowPass() const { return flutterLpf; }
    const OnePoleLag& getFlutterLag() const { return flutterLag; }
    const BqHighShelf& getHighShelfLeft() const { return highShelfLeft; }
    const BqLowShelf& getLowShelfLeft() const { return lowShelfLeft; }
    const BqHighShelf& getHighShelfRight() const { return highShelfRight; }
    const BqLowShelf& getLowShelfRight() const { return lowShelfRight; }

private:
    float readSamples(float delaySec, float wowFlutterAmount);
    void stepFade();
    float shape(float gain) const;

    // The members in the delay's own order (the flutter lag before its low-pass, the low shelves
    // before the high ones, the clear chunk before the buffer size, and the maximum delay kept
    // beside the lines). The fade is kept as its position and step alone: the 10 ms fade's time
    // and length in samples would be read by nothing.
    float sampleRate;
    int blockSize;
    SmoothedValue4 delayTime;
    SmoothedValue feedback;
    SmoothedValue wowFlutter;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    bool drySwell = true;
    int maxDelay;
    FractionalDelay left;
    FractionalDelay right;
    float lastLeft = 0.0f;
    float lastRight = 0.0f;
    RandomUniform flutterNoise;
    OnePoleLag flutterLag;
    OnePoleLpf flutterLpf;
    LfoSine wow;
    LfoTriangle wowRate;
    BqLowShelf lowShelfLeft;
    BqLowShelf lowShelfRight;
    BqHighShelf highShelfLeft;
    BqHighShelf highShelfRight;
    SwellDetector detectorLeft;
    SwellDetector detectorRight;
    float swellLeft = 1.0f;
    float swellRight = 1.0f;
    int swellTaper = 1;
    StandardTaper taperT20;
    StandardTaper taperT25r;
    MNTaper mixTaper;
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingDelay = 0.0f;
    std::uint64_t clearPosition = 0;
    std::uint64_t clearChunk = 512;
    std::uint64_t bufferSize;
};
