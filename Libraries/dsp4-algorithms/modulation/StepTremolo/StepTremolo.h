#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/StepDraws.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "modulation/StepTremolo/StepPanGain.h"

// Step sequencer of gains: up to eight steps, each with its level in dB (scaled by the depth),
// play in turn for the synced step time, each at a random stereo position within the stereo
// and depth range; a random order and random single-step length changes (an eighth, a quarter,
// a half or twice the step) are optional. Gain and pan glide over the smoothness time (1..150
// ms). The mix law keeps both dry and wet at 1 around the middle.
//
// One stereo frame per process call: the output slots hold the input frame on entry and are
// scaled in place, then mixed with the input. The random draws come from a fixed-seed xorshift,
// so a run is reproducible. Controls are taken as they come (one whose mapping would leave a
// smoother or the step gains no number is refused), with the glide time held at 0 at least, a step
// gain at +223.6 dB at most, the step count to 1..8, the step length to +-2^30 samples and the pan
// range's half width to 1e7 (a wider one keeps the last range). Built for one sample rate; one
// owner thread; process allocates, locks and logs nothing.
class StepTremolo {
public:
    static constexpr int kMaxSteps = 8;

    StepTremolo(int blockSize, float sampleRate);

    // The inputs by value; the outputs are the frame's two slots, which hold that frame's input on
    // entry (the unit's hook hands them so) and are scaled and mixed in place. The slots come by
    // reference, the algorithm's own interface: the hook's outL[i] and outR[i] are the same two
    // locations a pointer form would take, with no null slot to guard.
    void process(float inL, float inR, float& outL, float& outR);

    void setSyncTime(float seconds, bool immediate);
    // Takes a flag beside the knob, but the depth has no glide to skip: the step gains and the pan
    // range take it at once either way, so the flag changes nothing. The unit's init and set
    // handlers both call it with the value alone (the flag then false), so a loaded depth and a
    // turned one are the same call, as they are for the tremolo's other float controls.
    void setDepth(float knob, bool immediate = false);
    void setMix(float knob);
    void setNumSteps(int count);
    void setRandomizeOrder(float knob);
    void setRestartSequence(bool restart);
    void setSpeedGlitch(float knob);
    void setStep1GainDB(float db) { setStepGainDB(0, db); }
    void setStep2GainDB(float db) { setStepGainDB(1, db); }
    void setStep3GainDB(float db) { setStepGainDB(2, db); }
    void setStep4GainDB(float db) { setStepGainDB(3, db); }
    void setStep5GainDB(float db) { setStepGainDB(4, db); }
    void setStep6GainDB(float db) { setStepGainDB(5, db); }
    void setStep7GainDB(float db) { setStepGainDB(6, db); }
    void setStep8GainDB(float db) { setStepGainDB(7, db); }
    void setStepSmoothness(float knob);
    void setStereo(float knob);

    int getBlockSize() const { return blockSize; }
    int getNumSteps() const { return numSteps; }
    int getCurrentStep() const { return currentStep; }
    float getRandomizeChance() const { return randomizeChance; }
    float getGlitchChance() const { return glitchChance; }
    // The range the steps' random pan positions are drawn from (0 left, 1 right).
    float getPanMin() const { return panMin; }
    float getPanMax() const { return panMax; }
    const StepPanGain& getPanGain() const { return panGain; }
    float getStepGain(int step) const {
        return stepGains[static_cast<std::size_t>(step < 0 ? 0 : (step >= kMaxSteps ? kMaxSteps - 1 : step))];
    }

    // The shared draw and glitch law (common/StepDraws.h).
    static double uniform(std::uint32_t word) { return stepdraws::uniform(word); }
    static float glitchFactor(double u) { return stepdraws::glitchFactor(u); }

private:
    void setStepGainDB(int step, float db);
    void updatePanRange();
    std::uint32_t nextRandom();
    double nextUniform() { return uniform(nextRandom()); }

    int blockSize;
    float sampleRate;
    int maxSteps = kMaxSteps;
    std::vector<float> stepGains = std::vector<float>(kMaxSteps, 0.0f);
    int sampleCounter = 0;
    int numSteps = 4;
    int currentStep = 0;
    int previousStep = 0;
    SmoothedValue stepLength;
    // The pan and gain stage: the tremolo voice's stage under the tremolo's names for it.
    StepPanGain panGain;
    float panMin = 0.25f;
    float panMax = 0.75f;
    float stereo = 0.5f;
    float randomizeChance = 0.0f;
    float depthTapered = 1.0f;
    float depthShaped = 1.0f;
    float glitchChance = 0.0f;
    float speedFactor = 1.0f;
    float stepDb[kMaxSteps] = {0.0f, -100.0f, 0.0f, -100.0f, 0.0f, -100.0f, 0.0f, -100.0f};
    StandardTaper smoothTaper;
    StandardTaper depthTaperInner;
    StandardTaper depthTaperOuter;
    StandardTaper glitchTaper;
    MNTaper mixTaper;
    SmoothedValue dry;
    SmoothedValue wet;
    bool restartFlag = false;
    std::uint32_t rngState = 0x12345678u;
};
