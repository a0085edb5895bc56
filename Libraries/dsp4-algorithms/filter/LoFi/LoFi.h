#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "filter/FiveBandParamEQ/FiveBandParamEQ.h"
#include "tables/LoFiTables.h"

// Worn tape or record: a pre-emphasised saturating drive (tanh or sine, at the base rate), wow and
// flutter from modulated short delay lines (a slow sine, a random wobble at a wandering rate and a
// flutter sine a side), band-limited hiss, random level dropouts down to a floor, a tone profile
// that morphs through seven voicings of a five-band parametric equaliser, and a dry/wet mix. The two
// sides run identical, independent paths (their own delay lines, noise draws and filters) on shared
// modulation.
//
// A NaN knob acts as 0: the tapers' clamp lets it through, and it would stay in a smoother or a
// filter for good. The profile knob is held within 0..1: past it the morph would read rows beyond
// the seven profiles. Every delay stays within the line.
// One owner thread; process allocates, locks and logs nothing.
class LoFi {
public:
    LoFi(int blockSize, float sampleRate);
    // Releases the members in reverse order of construction: the block buffers, the drive's emphasis
    // filters and tapers, the mix taper, the noise and dropout stages, the profile equaliser (its own
    // destructor gives back its bands' buffers), the wobble and flutter oscillators and the delay
    // lines. No member holds anything that needs more: the drive shapes at the base rate, so there
    // are no oversampling buffers to give back, and nothing is shared with another object.
    ~LoFi();
    // Moves stay member by member, as they were before the destructor was declared; a copy stays
    // impossible, as some of the members cannot be copied.
    LoFi(const LoFi&) = delete;
    LoFi& operator=(const LoFi&) = delete;
    LoFi(LoFi&&) = default;
    LoFi& operator=(LoFi&&) = default;

    // Dry and wet gains from the "t35" mix law with a flat middle (both 1 at 0.5).
    void setMix(float x, bool immediate);
    // Wow depth "t30" of x, smoothed over 0.3 s; a depth whose "t30" is no finite number is refused.
    void setWobbleDepth(float x, bool immediate);
    // 0.2 to 10 Hz; acts only when the value in hundredths (truncated) changes.
    void setWobbleRate(float x);
    // The level floor of a dropout: 1 - "t50" of x.
    void setDropoutDepth(float x, bool immediate);
    // "t30" of x·75.6 + 4.4 Hz; acts only when the value in hundredths (truncated) changes. The
    // dropout phase steps by 0 to 1 cycle a sample.
    void setDropoutRate(float x);
    // Hiss from -90 to -30 dB through a "t30r" knob taper.
    void setNoiseLevel(float x, bool immediate);
    // Drive gain 1 to 25 with its output gain 0 to -16 dB.
    void setDrive(float x, bool immediate);
    // true sine shaping, false tanh.
    void setDriveType(bool sine) { sineDrive = sine; }
    // Morphs through the seven profiles: frequencies geometrically, gains and Qs linearly.
    void setProfile(float x, bool immediate);

    // One block of blockSize samples a channel; an output may be its input.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight);

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    float getWobbleRateHz() const { return wobbleRateHz; }
    float getDropoutRateHz() const { return dropoutRateHz; }
    float getDropoutFloorTarget() const { return dropoutFloor.getTarget(); }
    float getWobbleDepthTarget() const { return wobbleDepth.getTarget(); }
    // The drive's output gain as a factor (its taper is in dB).
    float getDriveOutputTarget() const { return driveOutput.getTarget(); }
    float getDriveGain() const { return driveGain.getCurrent(); }
    float getDriveOutput() const { return driveOutput.getCurrent(); }
    const std::array<float, 13>& getCurrentProfile() const { return currentProfile; }
    const FiveBandParamEQ& getProfileEq() const { return profileEq; }

private:
    void driveBlock();
    // The delay lines with their wow and flutter, the hiss and the dropouts: driveLeft/Right into
    // tapeLeft/Right.
    void tapeBlock();
    inline void advanceWobble();
    inline void advanceDropout();
    inline float tapeDelay(float flutter, float slow, float wow, float longestRead) const;

    std::int32_t blockSize;
    float sampleRate;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    SmoothedValue wobbleDepth;
    SmoothedValue dropoutFloor;
    SmoothedValue noiseGain;
    SmoothedValue driveGain;
    SmoothedValue driveOutput;
    FractionalDelay leftDelay;
    FractionalDelay rightDelay;
    LfoSine slowWobble;
    // The random wobble: a new target each cycle of a rate that wanders between 0.5 and 2 times the
    // wobble rate.
    float wobbleSampleRate;
    float wobbleRateHz = 1.0f;
    float randomRateHz = 0.0f;
    float wobblePhase = 0.0f;
    float wobbleIncrement;
    float wobbleValue = 0.0f;
    float wobbleScale = 1.0f;
    float wobbleOffset = 0.0f;
    std::uint32_t wobbleState = 1u;
    LfoSine leftFlutter;
    LfoSine rightFlutter;
    SVLpf wobbleSmoother;
    float shortestDelay;
    float longestDelay;
    float wowBase = 0.0f;
    float wowSpan;
    float flutterWeight = 0.07f; // the flutter's share of the sweep
    FiveBandParamEQ profileEq;
    std::array<tables::LoFiProfile, 7> profiles;
    std::array<float, 13> currentProfile{};
    TaperPiecewiseLinear profileLevelTaper;
    RandomUniform noiseSource;
    SVLpf leftHissLowPass;
    SVHpf leftHissHighPass;
    SVLpf rightHissLowPass;
    SVHpf rightHissHighPass;
    TaperPiecewiseLinear noiseLevelTaper;
    StandardTaper noiseKnobTaper;
    float dropoutSampleRate;
    float dropoutRateHz = 1.0f;
    float dropoutPhase = 0.0f;
    float dropoutIncrement;
    float dropoutValue = 0.0f;
    float dropoutScale = 1.0f;
    float dropoutOffset = 0.0f;
    std::uint32_t dropoutState = 1u;
    SVLpf dropoutSmoother;
    MNTaper mixTaper;
    std::int32_t lastWobbleRate = 1;
    std::int32_t lastDropoutRate = 1;
    TaperPiecewiseLinear wobbleRateTaper;
    StandardTaper wobbleDepthTaper;
    StandardTaper dropoutDepthTaper;
    StandardTaper dropoutRateTaper;
    bool sineDrive = true;
    SVHighShelf leftPreEmphasis;
    SVHighShelf rightPreEmphasis;
    SVHighShelf leftDeEmphasis;
    SVHighShelf rightDeEmphasis;
    TaperPiecewiseLinear driveGainTaper;
    TaperPiecewiseLinear driveOutputTaper;
    std::vector<float> inputLeft, inputRight, driveLeft, driveRight, tapeLeft, tapeRight, eqLeft, eqRight;
};
