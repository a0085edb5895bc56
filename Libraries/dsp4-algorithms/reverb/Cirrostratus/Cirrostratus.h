#pragma once

#include <array>
#include <vector>

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "reverb/Cirrostratus/CirrostratusSteps.h"
#include "reverb/common/DiffuseFdnReverb.h"

// Cirrostratus: an ambient reverb with a resynthesis layer. Thirty-four band-tracking voices
// (of 38, voices 3 to 36 run) follow bands of the mono input from 57 Hz to 1.5 kHz and play an
// oscillator at each band's frequency times the pitch ratio, at the band's level; their sum,
// low-passed twice and scaled by the Synthesis law, is added to the dry input that feeds the
// eight-channel diffuse network. Its stereo return is gated by the dry input, high- and low-cut
// filtered and mixed with the dry signal by the "t35" law with knee 0.5 (the wet side times 1.2).
// Synthesis uses the Mix law: at 0 only the dry input reaches the network, at 1 only the synth
// layer.
//
// Decay goes on along its law past 0..1 (a NaN as 0), held where the network's feedback would
// reach 1 or -1 (a knob of about 1.0115 or -0.0383), past which the tail grows; the other
// controls go on along their laws (the curves read their tables within 0..1, the cut corners stop
// at 0 Hz, a value whose law has no value, a NaN, is refused). Built on a control thread; one owner
// thread afterwards; process allocates, locks and logs nothing.
class Cirrostratus {
public:
    Cirrostratus(int blockSize, float sampleRate);
    // Releases the four curves first to last (depth, rate, damping frequency, damping gain), then
    // the three standard tapers first to last (decay, high cut, low cut); the other fields then go
    // in reverse of their order, the mix taper last.
    ~Cirrostratus();
    Cirrostratus(const Cirrostratus&) = delete;
    Cirrostratus& operator=(const Cirrostratus&) = delete;

    // blockSize samples each; outLeft and outRight may be the inputs.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);

    void setMix(float value, bool immediate);
    void setSynthesis(float value, bool immediate);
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
    // The oscillators' waveform.
    void setSynthWave(int waveform);
    // The synth layer's two low-passes, at the frequency as sent. Below 0 Hz they stop at 0 Hz.
    // A frequency whose integrator gain tan(pi f / fs) is negative or no number (from half the
    // sample rate up to the rate, each later such band as the tangent repeats, an infinity, a NaN)
    // would leave the filters unstable, so it is refused and the last one kept. Past the rate,
    // where the tangent is positive again, the frequency is taken: the filters run at the aliased
    // cutoff it gives (50 kHz at 44.1 kHz as 5.9 kHz).
    void setSynthFiltFc(float hz);
    // Seconds, at least 0.001.
    void setSynthAttack(float seconds);
    // Semitones as sent: the oscillators play at the tracked frequency x 2^(v/12) (an oscillator
    // keeps its own rate within 0..fs/2, so any ratio is safe).
    void setSynthPitch(float semitones);

    // The sum of the running voices for one input sample.
    float synthSample(float x);

    const diffusefdn::DiffuseFdnReverb& getCore() const { return core; }
    const diffusefdn::ReverbGate& getGate() const { return gateLeft; }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    float getReverbInputTarget() const { return reverbInputGain.getTarget(); }
    float getSynthLevelTarget() const { return synthLevel.getTarget(); }
    // The left or right high-cut and low-cut filters of the return.
    const OnePoleLpfWithZero& getHighCutFilter(bool left) const { return left ? highCutLeft : highCutRight; }
    const OnePoleHpf& getLowCutFilter(bool left) const { return left ? lowCutLeft : lowCutRight; }
    // The core's LFO rate, as all eight LFOs hold it.
    float getLfoRateHz() const { return core.lfos[0].getFreq(); }
    // The voices' pitch ratio and the synth low-passes' corner, as the setters left them.
    float getPitchRatio() const { return voices[0].getPitchRatio1(); }
    float getSynthFilterHz() const { return synthFilter1.getFreqHz(); }
    const SVLpf& getSynthFilter(int which) const { return which == 0 ? synthFilter1 : synthFilter2; }
    const SynthVoice& getVoice(int v) const { return voices[static_cast<std::size_t>(v)]; }
    // The block-rate gains in order: dry, wet, reverb input, synth level.
    const SmoothedValue& getGainSmoother(int which) const {
        return which == 0 ? dryGain : which == 1 ? wetGain : which == 2 ? reverbInputGain : synthLevel;
    }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    friend struct cirrostratus::Steps;

    static constexpr int kFirstVoice = 3;

    // The fields in the reverb's own order, the order the setters and the construction steps follow.
    // The destructor releases the curves and then the standard tapers, each group first to last;
    // the rest go in reverse of their order: the work buffers, the core's lines, LFOs and shelves,
    // the voice pool and last the mix taper.
    int blockSize;
    float sampleRate;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    SmoothedValue reverbInputGain;
    SmoothedValue synthLevel;
    MNTaper mixTaper;
    std::vector<SynthVoice> voices;
    int activeVoiceEnd; // one past the last running voice
    OnePoleHpf lowCutLeft;
    OnePoleHpf lowCutRight;
    SVLpf synthFilter1;
    SVLpf synthFilter2;
    diffusefdn::DiffuseFdnReverb core;
    diffusefdn::ReverbGate gateLeft;
    diffusefdn::ReverbGate gateRight;
    OnePoleLpfWithZero highCutLeft;
    OnePoleLpfWithZero highCutRight;
    std::vector<float> coreInputLeft;
    std::vector<float> coreInputRight;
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
