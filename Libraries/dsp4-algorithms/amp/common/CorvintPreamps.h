#pragma once

#include <array>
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
// stays silence. CorvintBlueTubeStages is the oversampled chain.
class CorvintBlueTubeStages {
public:
    CorvintBlueTubeStages(int blockSize, float sampleRate);
    // blockSize samples at the host rate, through the chain at five times the rate; out may be in.
    void process(const float* in, float* out);
    // The gain network's history, every filter of the chain, the frame's filters and work buffer.
    void reset();

    CorvintBlueGainNetwork& gainNetwork() { return gainNetwork_; }

private:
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
    CorvintBlueGainNetwork gainNetwork_;
    // The work buffer and the up and down filters.
    CorvintOversampler frame_;
};

class CorvintBluePreamp {
public:
    CorvintBluePreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // process() on the inputs' mean into scratch, then copied into out (no channel plays it).
    void processStereo(const float* inL, const float* inR, float* scratch, float* out);
    void setGain(float value, bool immediate) { chain_.gainNetwork().setGain(value, immediate); }
    // The gain network's second pot (no channel turns it; it rests at 0).
    void setSecondPot(float value, bool immediate) { chain_.gainNetwork().setSecondPot(value, immediate); }
    // The Low, Mid, High and Volume knobs.
    CorvintTonePots& tonePots() { return tonestack_.pots(); }
    void setLow(float value, bool immediate) { tonestack_.setLow(value, immediate); }
    void setMid(float value, bool immediate) { tonestack_.setMid(value, immediate); }
    void setHigh(float value, bool immediate) { tonestack_.setHigh(value, immediate); }
    void setVolume(float value, bool immediate) { tonestack_.setVolume(value, immediate); }
    void reset();

    CorvintBlueGainNetwork& gainNetwork() { return chain_.gainNetwork(); }
    const CorvintTonestack& tonestack() const { return tonestack_; }

    // The inspection probe: its tone stack's probe at index, kept at that entry when it is one of
    // the 20. Nothing calls it.
    float probe(int index);

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    CorvintBlueTubeStages chain_;
    CorvintBlueTonestack tonestack_;
    // Run post1, post2, post3, post4.
    SVBell post1_;
    SVLowShelf post4_;
    SVHighShelf post2_;
    SVBell post3_;
    std::vector<float> work_;      // the chain's output
    std::vector<float> inputCopy_; // the inputs' mean for processStereo
    // Inspection: probe() writes what it returns into the array (no channel calls it).
    [[maybe_unused]] float inspection_ = 0.0f;
    std::array<float, 20> probe_{};
};

// Green: four triodes with the one-pot third-order gain network after the first, then the four-pot
// tone stack times 0.9505; no post filters. CorvintGreenTubeStages is the oversampled chain.
class CorvintGreenTubeStages {
public:
    CorvintGreenTubeStages(int blockSize, float sampleRate);
    // blockSize samples at the host rate, through the chain at five times the rate; out may be in.
    void process(const float* in, float* out);
    // The gain network's history, every filter of the chain, the frame's filters and work buffer.
    void reset();

    CorvintGreenGainNetwork& gainNetwork() { return gainNetwork_; }

private:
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
    CorvintGreenGainNetwork gainNetwork_;
    // The work buffer and the up and down filters.
    CorvintOversampler frame_;
};

class CorvintGreenPreamp {
public:
    CorvintGreenPreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // process() on the inputs' mean into scratch, then copied into out (no channel plays it).
    void processStereo(const float* inL, const float* inR, float* scratch, float* out);
    void setGain(float value, bool immediate) { chain_.gainNetwork().setGain(value, immediate); }
    // The Low, Mid, High and Volume knobs.
    CorvintTonePots& tonePots() { return tonestack_.pots(); }
    void setLow(float value, bool immediate) { tonestack_.setLow(value, immediate); }
    void setMid(float value, bool immediate) { tonestack_.setMid(value, immediate); }
    void setHigh(float value, bool immediate) { tonestack_.setHigh(value, immediate); }
    void setVolume(float value, bool immediate) { tonestack_.setVolume(value, immediate); }
    void reset();

    CorvintGreenGainNetwork& gainNetwork() { return chain_.gainNetwork(); }
    const CorvintTonestack& tonestack() const { return tonestack_; }

    // The inspection probe: its tone stack's probe at index, kept at that entry when it is one of
    // the 20. Nothing calls it.
    float probe(int index);

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    CorvintGreenTubeStages chain_;
    CorvintGreenTonestack tonestack_;
    std::vector<float> work_;      // the chain's output
    std::vector<float> inputCopy_; // the inputs' mean for processStereo
    // Inspection: probe() writes what it returns into the array (no channel calls it).
    [[maybe_unused]] float inspection_ = 0.0f;
    std::array<float, 20> probe_{};
};

// Red: six triodes with the two-coupling gain network (behind a fixed +3 dB shelf at 15 kHz) after
// the first, the Red tone stack and two fixed post filters. CorvintRedTubeStages is the oversampled
// chain.
class CorvintRedTubeStages {
public:
    CorvintRedTubeStages(int blockSize, float sampleRate);
    // blockSize samples at the host rate, through the chain at five times the rate; out may be in.
    void process(const float* in, float* out);
    // The gain network's history and shelf, every filter of the chain, the frame's filters and work
    // buffer.
    void reset();

    CorvintRedGainNetwork& gainNetwork() { return gainNetwork_; }

private:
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
    CorvintRedGainNetwork gainNetwork_;
    // The work buffer and the up and down filters.
    CorvintOversampler frame_;
};

class CorvintRedPreamp {
public:
    CorvintRedPreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // process() on the inputs' mean into scratch, then copied into out (no channel plays it).
    void processStereo(const float* inL, const float* inR, float* scratch, float* out);
    void setGain(float value, bool immediate) { chain_.gainNetwork().setGain(value, immediate); }
    // The gain network's second pot (no channel turns it; it rests at 0).
    void setSecondPot(float value, bool immediate) { chain_.gainNetwork().setSecondPot(value, immediate); }
    // The Low, Mid, High and Volume knobs.
    CorvintTonePots& tonePots() { return tonestack_.pots(); }
    void setLow(float value, bool immediate) { tonestack_.setLow(value, immediate); }
    void setMid(float value, bool immediate) { tonestack_.setMid(value, immediate); }
    void setHigh(float value, bool immediate) { tonestack_.setHigh(value, immediate); }
    void setVolume(float value, bool immediate) { tonestack_.setVolume(value, immediate); }
    // The chain and the tone stack; the two post filters keep their states.
    void reset();

    CorvintRedGainNetwork& gainNetwork() { return chain_.gainNetwork(); }
    const CorvintRedTonestack& tonestack() const { return tonestack_; }

    // The inspection probe: its tone stack's probe at index, kept at that entry when it is one of
    // the 20. Nothing calls it.
    float probe(int index);

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    CorvintRedTubeStages chain_;
    CorvintRedTonestack tonestack_;
    SVHighShelf post1_;
    SVBell post2_;
    std::vector<float> work_;      // the chain's output
    std::vector<float> inputCopy_; // the inputs' mean for processStereo
    // Inspection: probe() writes what it returns into the array (no channel calls it).
    [[maybe_unused]] float inspection_ = 0.0f;
    std::array<float, 20> probe_{};
};
