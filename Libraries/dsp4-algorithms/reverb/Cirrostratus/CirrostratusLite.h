#pragma once

#include <array>
#include <vector>

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "reverb/Cirrostratus/CirrostratusSteps.h"
#include "reverb/common/DiffuseFdnReverb.h"

// The Cirrostratus reverb without its synth layer: the dry inputs feed the eight-channel diffuse
// network directly; its stereo return is gated by the dry input, high- and low-cut filtered and
// mixed with the dry signal by the "t35" law with knee 0.5 (the wet side times 1.2).
//
// Decay goes on along its law past 0..1 (a NaN as 0), held where the network's feedback would
// reach 1 or -1 (a knob of about 1.0115 or -0.0383), past which the tail grows; the other
// controls go on along their laws (the curves read their tables within 0..1, the cut corners stop
// at 0 Hz, a value whose law has no value, a NaN, is refused). Built on a control thread; one owner
// thread afterwards; process allocates, locks and logs nothing.
class CirrostratusLite {
public:
    CirrostratusLite(int blockSize, float sampleRate);
    // Releases the curves and then the standard tapers, each group first to last, as the full
    // reverb does; the other fields then go in reverse of their order, the mix taper last.
    ~CirrostratusLite();
    CirrostratusLite(const CirrostratusLite&) = delete;
    CirrostratusLite& operator=(const CirrostratusLite&) = delete;

    // blockSize samples each; outLeft and outRight may be the inputs.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);

    void setMix(float value, bool immediate);
    // Decay 0..1: feedback 0.1..0.997, size factor 0.6..1 over the "t20r" curve (held past 1.0115
    // and below -0.0383, where the feedback would reach 1 or -1).
    void setDecay(float value);
    // Damping 0..1: the line shelves' centre 22000..3000 Hz and Nyquist gain 0..-7 dB.
    void setDamping(float value);
    // Modulation 0..1: sweep depth 2..50 samples, rate 0.1..3.33 Hz.
    void setModulation(float value);
    // Gate 0..1: threshold 100 v - 100 dB; below 0.01 the gate stays open.
    void setGate(float value);
    // HighCut 0..1: 22000 Hz down to 50 Hz over the "t5r" curve.
    void setHighCut(float value);
    // LowCut 0..1: 10 Hz up to 10000 Hz over the "t20" curve.
    void setLowCut(float value);

    const diffusefdn::DiffuseFdnReverb& getCore() const { return core; }
    const diffusefdn::ReverbGate& getGate() const { return gateLeft; }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    // The left or right high-cut and low-cut filters of the return.
    const OnePoleLpfWithZero& getHighCutFilter(bool left) const { return left ? highCutLeft : highCutRight; }
    const OnePoleHpf& getLowCutFilter(bool left) const { return left ? lowCutLeft : lowCutRight; }
    // The core's LFO rate, as all eight LFOs hold it.
    float getLfoRateHz() const { return core.lfos[0].getFreq(); }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    friend struct cirrostratus::Steps;

    // The full reverb's fields less its synth layer, released as there.
    int blockSize;
    float sampleRate;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    MNTaper mixTaper;
    OnePoleHpf lowCutLeft;
    OnePoleHpf lowCutRight;
    diffusefdn::DiffuseFdnReverb core;
    diffusefdn::ReverbGate gateLeft;
    diffusefdn::ReverbGate gateRight;
    OnePoleLpfWithZero highCutLeft;
    OnePoleLpfWithZero highCutRight;
    std::vector<float> reverbLeft;
    std::vector<float> reverbRight;
    std::vector<float> gatedLeft;
    std::vector<float> gatedRight;
    StandardTaper decayTaper;
    StandardTaper highCutTaper;
    StandardTaper lowCutTaper;
    TaperPiecewiseLinear depthCurve;
    TaperPiecewiseLinear rateCurve;
    TaperPiecewiseLinear dampingFreqCurve;
    TaperPiecewiseLinear dampingGainCurve;
    diffusefdn::Frame inputVector{};
    std::array<diffusefdn::Frame, 4> stageOutputs{};
    diffusefdn::Frame mixedOutput{};
};
