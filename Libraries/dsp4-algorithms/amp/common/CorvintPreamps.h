#pragma once

#include <vector>

#include "amp/common/CorvintPreampBlocks.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"

// The three Corvint channel preamps. Each runs its tube chain at five times the host rate (the
// triodes' fitted curves, the gain network, fixed shelves, couplings and stage gains, every filter
// designed for that rate), then its tone stack and fixed post filters at the host rate. Input and
// output are one mono block of blockSize samples; out may be in. The knobs are 0..1 (outside held to
// the nearest end, NaN as 0); immediate jumps, otherwise the pots glide for about 3.2 ms.
//
// Setters and process on the owning channel's thread; everything is allocated at construction.

// Blue: four triodes with the gain pot between the first two (its +6 dB treble shelf fading as the
// Gain knob rises), the four-pot tone stack times 0.7922 and four fixed post filters. The second
// triode's range is not centred on 0, so its curve's value at rest is taken off after it: silence
// stays silence.
class CorvintBluePreamp {
public:
    CorvintBluePreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // process() on the inputs' mean into scratch, then copied into out (no channel plays it).
    void processStereo(const float* inL, const float* inR, float* scratch, float* out);
    void setGain(float value, bool immediate);
    // The gain network's second pot (no channel turns it; it rests at 0).
    void setSecondPot(float value, bool immediate);
    // The Low, Mid, High and Volume knobs.
    CorvintTonePots& tonePots() { return tonestack_.pots(); }
    void setLow(float value, bool immediate) { tonePots().setLow(value, immediate); }
    void setMid(float value, bool immediate) { tonePots().setMid(value, immediate); }
    void setHigh(float value, bool immediate) { tonePots().setHigh(value, immediate); }
    void setVolume(float value, bool immediate) { tonePots().setVolume(value, immediate); }
    void reset();

    CorvintGainNetwork<4>& gainNetwork() { return gainNetwork_; }
    const CorvintTonestack& tonestack() const { return tonestack_; }

private:
    int blockSize_;
    CorvintOversampler frame_;
    SVLowShelf lowShelf105_;
    SVHighShelf highShelf3200_;
    SVBell bell7300_;
    OnePoleLag hp7_;
    SVHighShelf highShelf290_;
    SVHighShelf highShelf10k_;
    OnePoleLag hp275_;
    OnePoleLpf lp3100_;
    SVHighShelf highShelf5950_;
    OnePoleLag hp70_;
    CubicSpline<35, float> stage1_;
    CubicSpline<21, float> stage2_;
    float stage2Rest_;
    CubicSpline<37, float> stage3_;
    CubicSpline<27, float> stage4_;
    TaperPiecewiseLinear gainTaper_;
    TaperPiecewiseLinear shelfTaper_;
    TaperPiecewiseLinear secondPotTaper_;
    CorvintGainNetwork<4> gainNetwork_;
    CorvintTonestack tonestack_;
    SVBell post1_;
    SVHighShelf post2_;
    SVBell post3_;
    SVLowShelf post4_;
    std::vector<float> inputCopy_; // the inputs' mean for processStereo
};

// Green: four triodes with the one-pot third-order gain network after the first, then the four-pot
// tone stack times 0.9505; no post filters.
class CorvintGreenPreamp {
public:
    CorvintGreenPreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // process() on the inputs' mean into scratch, then copied into out (no channel plays it).
    void processStereo(const float* inL, const float* inR, float* scratch, float* out);
    void setGain(float value, bool immediate);
    // The Low, Mid, High and Volume knobs.
    CorvintTonePots& tonePots() { return tonestack_.pots(); }
    void setLow(float value, bool immediate) { tonePots().setLow(value, immediate); }
    void setMid(float value, bool immediate) { tonePots().setMid(value, immediate); }
    void setHigh(float value, bool immediate) { tonePots().setHigh(value, immediate); }
    void setVolume(float value, bool immediate) { tonePots().setVolume(value, immediate); }
    void reset();

    CorvintGainNetwork<3>& gainNetwork() { return gainNetwork_; }
    const CorvintTonestack& tonestack() const { return tonestack_; }

private:
    int blockSize_;
    CorvintOversampler frame_;
    SVLowShelf lowShelf144_;
    SVBell bell1100_;
    SVHighShelf highShelf4000_;
    SVBell bell41_;
    OnePoleLpf lp15000_;
    SVHighShelf highShelf20kA_;
    OnePoleLag hp100_;
    OnePoleLpf lp10000_;
    SVLowShelf lowShelf30_;
    SVHighShelf highShelf20kB_;
    OnePoleLag hp70_;
    OnePoleLag hp10_;
    CubicSpline<37, float> stage1_;
    CubicSpline<33, float> stage2_;
    CubicSpline<41, float> stage3_;
    CubicSpline<27, float> stage4_;
    TaperPiecewiseLinear gainTaper_;
    CorvintGainNetwork<3> gainNetwork_;
    CorvintTonestack tonestack_;
    std::vector<float> inputCopy_; // the inputs' mean for processStereo
};

// Red: six triodes with the two-coupling gain network (behind a fixed +3 dB shelf at 15 kHz) after
// the first, the Red tone stack and two fixed post filters.
class CorvintRedPreamp {
public:
    CorvintRedPreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // process() on the inputs' mean into scratch, then copied into out (no channel plays it).
    void processStereo(const float* inL, const float* inR, float* scratch, float* out);
    void setGain(float value, bool immediate);
    // The gain network's second pot (no channel turns it; it rests at 0).
    void setSecondPot(float value, bool immediate);
    // The Low, Mid, High and Volume knobs.
    CorvintTonePots& tonePots() { return tonestack_.pots(); }
    void setLow(float value, bool immediate) { tonePots().setLow(value, immediate); }
    void setMid(float value, bool immediate) { tonePots().setMid(value, immediate); }
    void setHigh(float value, bool immediate) { tonePots().setHigh(value, immediate); }
    void setVolume(float value, bool immediate) { tonePots().setVolume(value, immediate); }
    // The chain and the tone stack; the two post filters keep their states.
    void reset();

    CorvintGainNetwork<4>& gainNetwork() { return gainNetwork_; }
    const CorvintRedTonestack& tonestack() const { return tonestack_; }

private:
    int blockSize_;
    CorvintOversampler frame_;
    SVLowShelf lowShelf90_;
    SVBell bell458_;
    SVHighShelf highShelf20k_;
    SVHighShelf highShelf1500_;
    SVHighShelf highShelf17k_;
    OnePoleLpf lp2600_;
    SVLowShelf lowShelf140_;
    SVBell bell3169_;
    OnePoleLag hp85_;
    OnePoleLpf lp17000a_;
    OnePoleLpf lp17000b_;
    SVLowShelf lowShelf50_;
    OnePoleLag hp65_;
    OnePoleLpf lp18600_;
    CubicSpline<35, float> stage1_;
    CubicSpline<23, float> stage2_;
    CubicSpline<21, float> stage3_;
    CubicSpline<77, float> stage4_;
    CubicSpline<23, float> stage5_;
    CubicSpline<33, float> stage6_;
    TaperPiecewiseLinear gainTaper_;
    TaperPiecewiseLinear secondPotTaper_;
    CorvintGainNetwork<4> gainNetwork_;
    CorvintRedTonestack tonestack_;
    SVHighShelf post1_;
    SVBell post2_;
    std::vector<float> inputCopy_; // the inputs' mean for processStereo
};
