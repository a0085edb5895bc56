#pragma once

#include <vector>

#include "common/ChorusSine.h"
#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/FastHPFLPF.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/StandardTaper.h"

// Stereo ambient reverb. The two inputs are summed to mono; a six-tap early-reflection line
// (23.3 ms, feedback 0.3) and two banks of eight damped comb lines (63 to 93 ms, one bank a side)
// build the tail, four all-pass diffusion elements a side smear it, flat shelves (-12.5 dB on the
// early reflections, -15 dB on each tail) level it, a one-pole tone low-pass and a sine chorus
// colour it, and a dry/wet cross-fade gives the stereo output.
//
// Controls: Mix 0..1 (wet rises to 1 at 0.52, dry falls from 1 at 0.48; both 0.8921 at 0.5;
// glides 3.2 ms unless immediate), Tone 0..1 (500..12,000 Hz), Decay 0..1 (comb feedback
// 0.33..0.997), Diffuse 0..1 (element input gain -0.925..-0.995), HiDampFreq 1500..15,000 Hz and
// LoDampFreq 20..800 Hz (the comb lines' low-pass and low-cut), RateHz and Depth (the chorus).
// Knobs are clamped to their ranges and a NaN counts as 0, so the comb feedback stays below 1.
//
// Built for one block size and sample rate; everything is allocated in the constructor. process
// allocates, locks and logs nothing; one owner thread.
class CloudReverb {
public:
    CloudReverb(int blockSize, float sampleRate);
    // Releases the work buffers first; the other fields then go in reverse of their order: the
    // chorus (its two sine LFOs, its taper, its line), the tone filters, the three tapers, the
    // diffusers' all-pass chains and the two comb banks.
    ~CloudReverb();
    CloudReverb(const CloudReverb&) = delete;
    CloudReverb& operator=(const CloudReverb&) = delete;

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setMix(const float& value, bool immediate);
    void setTone(const float& value);
    void setDecay(const float& value);
    void setDiffuse(const float& value);
    void setHiDampFreq(const float& value);
    void setLoDampFreq(const float& value);
    void setRateHz(const float& value, bool immediate);
    void setDepth(const float& value, bool immediate);

    // Nothing in the program calls these two. computeMixGains writes the wet and dry gains by the
    // mix law without holding the value to 0..1 (the pairs are not touched); resetSmoothing sets
    // all four pairs to 0.9999 at once and gives them the glide time.
    void computeMixGains(const float& value);
    void resetSmoothing(float timeSec, float sampleRate);

    float getDryGain() const { return dryGain; }
    float getWetGain() const { return wetGain; }
    float getToneHz() const { return toneHz; }
    // The left or right tone low-pass, at toneHz.
    const OnePoleLpf& getToneFilter(bool left) const { return left ? toneLeft : toneRight; }
    float getDecayGain() const { return decayGain; }
    // The diffusers' input gain, as every element holds it.
    float getDiffuseGain() const { return diffuserLeft.getInputGain(0); }
    // What of the mono sum each tank is fed: 0.3 x that tank's input gain.
    float getTankFeedLeft() const { return tankFeedLeft; }
    float getTankFeedRight() const { return tankFeedRight; }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    const ConstFractDelay& getEarly() const { return early; }
    const FastHPFLPF& getBankLeft() const { return bankLeft; }
    const FastHPFLPF& getBankRight() const { return bankRight; }
    // The left or right chain of four diffusion elements.
    const AllpassDiffuserChain& getDiffuser(bool left) const { return left ? diffuserLeft : diffuserRight; }
    const ChorusSine& getChorus() const { return chorus; }
    const ReverbShelf& getEarlyShelf() const { return earlyShelf; }
    const ReverbShelf& getLeftShelf() const { return leftShelf; }
    const ReverbShelf& getRightShelf() const { return rightShelf; }
    // One side's (early reflections, side tail) pair and its (dry, wet) pair.
    const SmoothedPair& getEarlyPair(bool left) const { return left ? earlyToLeft : earlyToRight; }
    const SmoothedPair& getMixPair(bool left) const { return left ? mixLeft : mixRight; }

private:
    // The fields in the reverb's own order. The destructor frees the work buffers first, then the
    // rest go in reverse: the chorus (its two sine LFOs, its "t30" taper and its line), the tone
    // filters, the three tapers, the pairs, the diffusers, the shelves and the two comb banks. The
    // reverb holds the three laws its setters read (mix "t20", decay "t20r", tone "t35") and the
    // chorus its one, four tapers in all; a further taper would be a field that nothing reads. The
    // chorus's taper goes with the chorus, between its LFOs and its line, as the chorus's own
    // teardown frees it: the chorus is one object, and the reverb does not reach into it.
    int blockSize;
    float sampleRate;
    ConstFractDelay early;
    FastHPFLPF bankLeft;
    FastHPFLPF bankRight;
    ReverbShelf earlyShelf;
    ReverbShelf leftShelf;
    ReverbShelf rightShelf;
    AllpassDiffuserChain diffuserLeft;
    AllpassDiffuserChain diffuserRight;
    // (early reflections, side tail) and (dry, wet), each pair gliding together. All four are
    // SmoothedPairs; the early two are of the gain-pair kind, whose process is the block step that
    // cross-fades the early reflections into each tail (the same sum as mix).
    SmoothedGainPair earlyToLeft;
    SmoothedGainPair earlyToRight;
    SmoothedPair mixLeft;
    SmoothedPair mixRight;
    std::vector<float> wetLeft;
    std::vector<float> wetRight;
    std::vector<float> dryLeft;
    std::vector<float> dryRight;
    std::vector<float> earlyShelved;
    std::vector<float> bankLeftIn;
    std::vector<float> bankRightIn;
    float decayGain = 0.945f;
    float toneHz = 12000.0f;
    float tankFeedLeft;
    float tankFeedRight;
    float wetLevel;
    // The two gains of the mix law: computeMixGains writes them, and setMix hands them on to the mix
    // pairs. computeMixGains does nothing else (it leaves the pairs where they are), so these two
    // are its whole result and are held nowhere else after it; the pairs' targets move only with
    // setMix and resetSmoothing.
    float dryGain = 0.9999f;
    float wetGain = 0.9999f;
    StandardTaper mixTaper{"t20"};
    StandardTaper decayTaper{"t20r"};
    StandardTaper toneTaper{"t35"};
    OnePoleLpf toneLeft;
    OnePoleLpf toneRight;
    ChorusSine chorus;
};
