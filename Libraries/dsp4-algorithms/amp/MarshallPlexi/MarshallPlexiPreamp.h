#pragma once

#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/WideSpline.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The stages of the MarshallPlexi preamp. Each is built with (block size, sample rate), applies its
// knob-driven settings once per block through smoothers and tapers, runs its tube curves in double
// precision at three or four times the base rate (each sample held, the anti-imaging cascade, the
// curve less its rest value, the anti-aliasing cascade, the first sample of each group kept), and
// processes up to its block size per call. Setter values are knob positions 0..1 (NaN reads as 0,
// the tapers clamp the rest); jump sets a smoother's target and state at once. Everything belongs
// to the owner's audio thread and is allocated at construction.

// Channel 1: a -11.2 dB shelf above 7400 Hz, the triode at 3x, a 10 Hz DC blocker, the cathode shelf
// (-20.8 dB at 61 Hz up to volume 1 = 0.75, -26.1 dB at 70 Hz at 1) and the bass shelf that volume 2
// raises once volume 1 passes 0.5 (up to +20.1 dB at 57 Hz).
class MarshallPlexiChannel1Stage {
public:
    MarshallPlexiChannel1Stage(int blockSize, float sampleRate);
    // The triode's curve, as built.
    const CubicSpline<43, double>& getCurve() const { return curve_; }
    void process(const float* input, float* output, int count);
    void setVolume1(float value, bool jump);
    void setVolume2(float value, bool jump);

private:
    SVHighShelf inputShelf_;
    SVLowShelf cathodeShelf_;
    SVLowShelf bassShelf_;
    OnePoleHpf dcBlocker_;
    UpDownSampler::UpSampleFilter36 upFilter_;
    UpDownSampler::UpSampleFilter36 downFilter_;
    CubicSpline<43, double> curve_;
    SmoothedValue volume1_;
    SmoothedValue volume2_;
    TaperPiecewiseLinear cathodeGain_;
    TaperPiecewiseLinear cathodeFreq_;
    TaperPiecewiseLinear cathodeQ_;
    TaperPiecewiseLinear level_;
    TaperPiecewiseLinear bassGain_;
    std::vector<float> work_;
    std::vector<float> over_;
};

// Channel 2: a -23.6 dB shelf above 9100 Hz, the triode at 3x and a 10 Hz DC blocker; no control.
class MarshallPlexiChannel2Stage {
public:
    MarshallPlexiChannel2Stage(int blockSize, float sampleRate);
    // The triode's curve, as built.
    const CubicSpline<59, double>& getCurve() const { return curve_; }
    void process(const float* input, float* output, int count);

private:
    OnePoleHpf dcBlocker_;
    SVHighShelf inputShelf_;
    UpDownSampler::UpSampleFilter36 upFilter_;
    UpDownSampler::UpSampleFilter36 downFilter_;
    CubicSpline<59, double> curve_;
    std::vector<float> work_;
    std::vector<float> over_;
};

// The two volume pots and their bright networks: channel 1 through a low shelf and three high
// shelves, channel 2 through one high shelf, each at its pot's level (-96 dB at knob 0), summed
// times 0.451 and DC-blocked at 10 Hz.
class MarshallPlexiVolumeMixer {
public:
    MarshallPlexiVolumeMixer(int blockSize, float sampleRate);
    void process(const float* channel1, const float* channel2, float* output, int count);
    void setVolume1(float value, bool jump);
    void setVolume2(float value, bool jump);

private:
    TaperPiecewiseLinear tapers_[14];
    SmoothedValue volume1_;
    SmoothedValue volume2_;
    BqLowShelf lowShelf_;
    BqHighShelf brightShelf1_;
    BqHighShelf brightShelf2_;
    BqHighShelf airShelf_;
    BqHighShelf channel2Shelf_;
    OnePoleHpf dcBlocker_;
};

// The second gain stage: a +3.8 dB shelf above 5200 Hz, a -4.2 dB shelf below 350 Hz, the drive
// 5.0625, then at 4x two cascaded curves (the coupling 0.7032 between them, the output 1.45) and a
// 10 Hz DC blocker.
class MarshallPlexiGainStage {
public:
    MarshallPlexiGainStage(int blockSize, float sampleRate);
    // The two curves, as built.
    const CubicSpline<75, double>& getCurveA() const { return curveA_; }
    const CubicSpline<64, double>& getCurveB() const { return curveB_; }
    // Up to blockSize samples; output may be input itself.
    void process(const float* input, float* output, int count);

private:
    int blockSize_;
    UpDownSampler::UpSampleFilter46 upFilter_;
    UpDownSampler::UpSampleFilter46 downFilter_;
    SVHighShelf highShelf_;
    SVLowShelf lowShelf_;
    CubicSpline<75, double> curveA_;
    CubicSpline<64, double> curveB_;
    OnePoleLag dcBlocker_;
    std::vector<float> over_;
};

// The passive treble/middle/bass network: a third-order analog transfer function whose coefficients
// are polynomials in the three pot rotations, bilinear-transformed at the base rate once per block
// and run in direct form I in double. It passes no DC. The pots glide (30 ms) towards their tapers'
// rotations; the treble knob at 1 turns its pot to 0.92.
class MarshallPlexiTonestack {
public:
    MarshallPlexiTonestack(int blockSize, float sampleRate);
    // Up to blockSize samples; output may be input itself.
    void process(const float* input, float* output, int count);
    void setTreble(float value, bool jump);
    void setMiddle(float value, bool jump);
    void setBass(float value, bool jump);

    // The analog network at the pot rotations t, m, l.
    static CircuitSection<3>::Analog networkAt(double t, double m, double l);

private:
    void updateCoefficients();

    CircuitSection<3> network_;
    SmoothedValue treble_;
    SmoothedValue middle_;
    SmoothedValue bass_;
    TaperPiecewiseLinear trebleTaper_;
    TaperPiecewiseLinear middleTaper_;
    TaperPiecewiseLinear bassTaper_;
};

// The preamp: the input times 0.9 into both channel stages, the volume mixer, the gain stage, the
// tone stack, an output EQ (+1.1 dB below 120 Hz, -5 dB above 8000 Hz, +6.6 dB at 750 Hz) and 5.9.
class MarshallPlexiPreamp {
public:
    MarshallPlexiPreamp(int blockSize, float sampleRate);
    // count samples, up to the block size; output may be input itself.
    void process(const float* input, float* output, int count);
    void setVolume1(float value, bool jump);
    void setVolume2(float value, bool jump);
    void setTreble(float value, bool jump) { tonestack_.setTreble(value, jump); }
    void setMiddle(float value, bool jump) { tonestack_.setMiddle(value, jump); }
    void setBass(float value, bool jump) { tonestack_.setBass(value, jump); }

private:
    MarshallPlexiChannel1Stage channel1_;
    MarshallPlexiChannel2Stage channel2_;
    MarshallPlexiVolumeMixer mixer_;
    MarshallPlexiGainStage gainStage_;
    MarshallPlexiTonestack tonestack_;
    SVLowShelf outputLowShelf_;
    BqLowShelf outputHighCut_;
    BqPeak2 outputPeak_;
    std::vector<float> trimmed_;
    std::vector<float> channel1Out_;
    std::vector<float> channel2Out_;
    std::vector<float> mixed_;
};
