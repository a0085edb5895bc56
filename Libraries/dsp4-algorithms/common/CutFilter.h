#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The resonant cut filter with a selectable slope, in its two mirror versions (HighPass, LowPass).
//
// Two paths share the controls. The unit path (process, one stereo block) runs two state-variable
// sections a channel at the smoothed cutoff and Q: order 0 is heard after the first (12 dB/octave),
// any other order after the second (24 dB/octave), whose Q the controls reach through a taper that
// ends at 3.1. The mono path (processSample, for algorithms that embed the filter) runs a first-order
// section and a chain of four sections on every sample whatever the order, so a change of order
// continues from settled states; order 0 is heard after the first-order section (6 dB/octave), order n
// after the n-th section (12 to 48 dB/octave). The mono chain is tuned by applyCutoff and setOrder
// only, at Q 0.707, its cutoff corrected for the order and held to 20..20000 Hz.
//
// Every frequency reaching a section stays under half the sample rate (at half of it and above the
// pre-warped gain would change sign and the section run away), a resonance at or below 0 is taken as 1
// by each stereo section it reaches, block by block, with the section's "Invalid Q Argument" record
// (the only record a process writes), and a NaN control as 0. One owner thread; the processes
// allocate and lock nothing.
namespace cutfilter {

struct HighPassKind {
    using FirstOrder = OnePoleHpf;
    using Section = SVHpf;
    using SectionShape = svdesign::HighPassShape;
    static float correct(float hz, float factor) { return hz / factor; }
};

struct LowPassKind {
    using FirstOrder = OnePoleLpfWithZero;
    using Section = SVLpf;
    using SectionShape = svdesign::LowPassShape;
    static float correct(float hz, float factor) { return hz * factor; }
};

} // namespace cutfilter

template <typename Kind> class CutFilter {
public:
    CutFilter(std::int32_t blockSize, float sampleRate);

    // Stored and handed to the cutoff smoother (a jump when immediate); the mono chain is not retuned.
    // A NaN counts as 0 Hz; an infinity is refused.
    void setCutoff(float hz, bool immediate);
    // Stored; at order 1 the smoother gets the taper of (q - 0.1)/9.9, at other orders q itself.
    // A NaN counts as 0; an infinity is refused.
    void setQ(float q, bool immediate);
    // Stored; re-sends the stored Q (mapped as setQ maps it) and cutoff to the smoothers and retunes
    // the mono chain as applyCutoff does.
    void setOrder(std::int32_t order, bool immediate);
    // Stores the cutoff and tunes the mono chain to it, corrected for orders 2 to 4, within 20..20000 Hz.
    void applyCutoff(float hz, float unused = 0.0f);

    // The mono chain, one sample.
    float processSample(float x);
    // The mono chain over count samples, each as processSample takes it; out may equal in. The
    // parametric equaliser's bands run their cut filters through it and the pair form below.
    void processBlock(const float* in, float* out, int count);
    // Two mono chains (distinct filters) over count samples each, as their processBlock would run
    // them, the two in one pass so that their serial steps overlap; an output may equal its input.
    static void processBlockPair(CutFilter& first, const float* inFirst, float* outFirst, CutFilter& second,
                                 const float* inSecond, float* outSecond, int count);
    // The unit path: blockSize samples a channel; an output may equal its input.
    void processStereo(const float* inLeft, const float* inRight, float* outLeft, float* outRight);
    // The same block under the name the units' stereo block form calls (acd::runBlock passes the
    // four buffers of ACD_HighPass and ACD_LowPass to process).
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
        processStereo(inLeft, inRight, outLeft, outRight);
    }
    // Clears the filter states of both paths; the controls and their smoothers stay. The parametric
    // equaliser's band reset clears its two cut filters through it.
    void reset();

    float getCutoff() const { return cutoff; }
    float getQ() const { return q; }
    int getOrder() const { return order; }
    // The smoothers' targets: what the next blocks of the unit path glide to.
    float getCutoffTarget() const { return cutoffSmoother.getTarget(); }
    float getQTarget() const { return qSmoother.getTarget(); }
    // Where the two smoothers stand: the cutoff and the resonance the unit path's last block used.
    float getCutoffNow() const { return cutoffSmoother.getCurrent(); }
    float getQNow() const { return qSmoother.getCurrent(); }
    // The frequency the mono chain is tuned to (all its sections hold it).
    float getChainHz() const { return sections[0].getFreqHz(); }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    // The mono chains of filters[0, N) over their count samples in one pass.
    template <int N>
    static void runChains(CutFilter* const (&filters)[N], const float* const (&in)[N], float* const (&out)[N],
                          int count);
    float resonanceFor(int order) const;
    // Hands a resonance to the Q smoother (a jump when immediate).
    void sendResonance(float resonance, bool immediate);
    float sectionHz(float hz) const;

    std::int32_t blockSize;
    float sampleRate;
    SmoothedValue cutoffSmoother;
    SmoothedValue qSmoother;
    float cutoff = 1000.0f;
    float q = 0.707f;
    std::int32_t order = 1;
    typename Kind::FirstOrder firstOrder;
    // 0-3 the mono chain, 4-5 the left pair, 6-7 the right pair.
    std::array<typename Kind::Section, 8> sections;
    TaperPiecewiseLinear qTaper;
    std::vector<float> qTaperPoints;        // the taper's eleven points, 0.1 to 3.1
    std::array<float, 3> correctionDivisors; // the mono chain's cutoff correction at orders 2, 3 and 4
    // After the filter's own layout: the block step's scratch for the unheard second sections'
    // output at order 0, held so the block step allocates nothing.
    std::vector<float> scratch;
};

extern template class CutFilter<cutfilter::HighPassKind>;
extern template class CutFilter<cutfilter::LowPassKind>;
