#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "common/AmpReverbTank.h"
#include "common/CircuitSection.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/LfoSineSync.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"

class BVReverbConvolver;

// The stages of the KelderanReverb65 and KelderanReverb68 amps (with and without their spring reverb
// and bias tremolo). Every stage belongs to the audio thread of the amp that owns it; the setters
// are called on the same thread between blocks. Nothing allocates after construction.

namespace kelderanreverb {

// The monomials of the pot positions (bas, tre, vol) that the tone stacks' coefficients are sums of.
enum Monomial {
    kOne,
    kBas,
    kTre,
    kVol,
    kTre2,
    kVol2,
    kBasTre,
    kBasVol,
    kTreVol,
    kBasTre2,
    kBasVol2,
    kTre2Vol,
    kBasTreVol,
    kBasTre2Vol,
    kMonomialCount
};
// The coefficients of N(s) = N1 s + ... + N4 s^4 and D(s) = D0 + ... + D5 s^5.
enum Coefficient { kN1, kN2, kN3, kN4, kD0, kD1, kD2, kD3, kD4, kD5, kCoefficientCount };

struct ToneTerm {
    Coefficient coefficient;
    Monomial monomial;
    double weight;
};
struct ToneTerms {
    const ToneTerm* terms;
    std::size_t count;
};
extern const ToneTerms k65ToneTerms;
extern const ToneTerms k68ToneTerms;

// The fifth-order tone network at positions (vol, tre, bas); vol 0 makes every numerator term 0.
CircuitSection<5>::Analog toneNetwork(const ToneTerms& terms, double vol, double tre, double bas);

// The tone stacks' shared filter: the network recomputed from the three smoothed positions (3.2 ms)
// every sample, no DC path.
class ToneStackFilter {
public:
    ToneStackFilter(int count, float rate, const ToneTerms& terms);
    // count samples in place.
    void process(float* buffer) { process(buffer, count_); }
    // The first samples samples in place (a span of the block; the spans in turn give the block).
    void process(float* buffer, int samples);
    void reset() { filter_.clear(); }
    // A position jumps (and the filter restarts from a clear history) or becomes the target.
    void setVolume(float position, bool immediate) { set(volume_, position, immediate); }
    void setTreble(float position, bool immediate) { set(treble_, position, immediate); }
    void setBass(float position, bool immediate) { set(bass_, position, immediate); }

private:
    void set(SmoothedValue& smoother, float position, bool immediate);

    int count_;
    double weights_[kCoefficientCount][kMonomialCount] = {};
    // NaN: the first sample computes the coefficients.
    std::array<double, 3> positions_{std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
    CircuitSection<5> filter_;
    SmoothedValue volume_;
    SmoothedValue treble_;
    SmoothedValue bass_;
};

} // namespace kelderanreverb

// The 65 amps' treble, bass and volume network (with its bright capacitor), at the preamp's
// oversampled rate. Each knob is first multiplied by its shaping taper, then read by its position
// taper (a NaN shaped knob counts as 0). Built: treble and bass at knob 0.5, volume at knob 0. The
// setters return the panel value, shaped knob x 9 + 1, and log "Bass: knob=..., value=..., panel=..."
// (and "Treble", "Volume") under the class name.
class KelderanReverb65TonestackBright {
public:
    KelderanReverb65TonestackBright(int count, float rate);
    float setBass(float knob, bool immediate);
    float setTreble(float knob, bool immediate);
    float setVolume(float knob, bool immediate);
    // There is no middle control; a middle setting only logs that it is not used.
    void setMiddle();
    void process(float* buffer) { filter_.process(buffer); }
    void process(float* buffer, int samples) { filter_.process(buffer, samples); }
    void reset() { filter_.reset(); }

private:
    kelderanreverb::ToneStackFilter filter_;
    TaperPiecewiseLinear volume_;
    TaperPiecewiseLinear volumeShaping_;
    TaperPiecewiseLinear bass_;
    TaperPiecewiseLinear bassShaping_;
    TaperPiecewiseLinear treble_;
    TaperPiecewiseLinear trebleShaping_;
};

// The 68 amps' network: other components, the knob read by its position taper directly (volume and
// treble stop at 0.76 and 0.77). A NaN knob counts as 0. Built as the 65 stack.
class KelderanReverb68Tonestack {
public:
    KelderanReverb68Tonestack(int count, float rate);
    float setBass(float knob, bool immediate);
    float setTreble(float knob, bool immediate);
    float setVolume(float knob, bool immediate);
    void setMiddle();
    void process(float* buffer) { filter_.process(buffer); }
    void process(float* buffer, int samples) { filter_.process(buffer, samples); }
    void reset() { filter_.reset(); }

private:
    kelderanreverb::ToneStackFilter filter_;
    TaperPiecewiseLinear volume_;
    TaperPiecewiseLinear bass_;
    TaperPiecewiseLinear treble_;
};

// The network around the reverb pot between preamp stages 2 and 3, third order at the base rate:
//   N(s) = (2.2e6 r + 1.023e7) s + (79.2 r + 368.28) s^2
//   D(s) = (1e5 r + 1.000465e9) + (2218923.622 r + 89554214.8423) s
//        + (950.798420792 r + 4421.2205766828) s^2 + (8.712e-8 r + 4.05108e-7) s^3
// with r the smoothed (3.2 ms) pot position: the knob itself, a NaN or a negative knob taken as 0
// (the control's own range is 0 .. 1; above it the position goes on). Built at 0.5. The setter logs
// "Reverb: knob=..., value=..., panel=..." under "KelderanReverb65Stage23".
class KelderanReverb65Stage23 {
public:
    KelderanReverb65Stage23(int count, float rate);
    // Returns knob x 9 + 1.
    float setReverb(float knob, bool immediate);
    void process(float* buffer);
    void reset() { filter_.clear(); }

    static CircuitSection<3>::Analog network(double r);

private:
    int count_;
    double position_ = std::numeric_limits<double>::quiet_NaN(); // the first sample computes them
    CircuitSection<3> filter_;
    SmoothedValue reverb_;
};

// The bias signal of the BVS power amps: a sine (amplitude 120, 3.702 .. 10.52 Hz) through a
// third-order network whose gain follows the intensity i (0 would give none),
//   H(s) = (0.02279 i s + 0.00012871792 i s^2) / (1 + (0.04558 i + 0.179392) s
//        + (0.00691649152 i - 0.0010387682 i^2 + 0.004725376772) s^2
//        + (2.41555157228e-5 (i - i^2) + 1.465229703168e-5) s^3),
// times the mute gain, on the DC bias 18.2 k - 7.1 - 8 k^2 of the bias knob k (-7.1, 0 at 0.5, 3.1).
// Rate and intensity glide per block, bias and mute gain per sample (3.2 ms). Knobs are limited to
// 0..1 (NaN gives 0).
class KelderanReverb65Tremolo {
public:
    KelderanReverb65Tremolo(int count, float rate);
    // Return knob x 9 + 1 of the knob as given, and log it ("Speed: knob=..., value=..., panel=...")
    // under "KelderanReverb65Tremolo".
    float setSpeed(float knob, bool immediate);
    float setIntensity(float knob, bool immediate);
    void setBias(float knob, bool immediate);
    void setMute(bool muted, bool immediate);
    // count control samples.
    void process(float* out);
    // One control sample by process()'s steps, the rate and intensity also stepping once.
    float processSample();

    static CircuitSection<3>::Analog network(double intensity);

private:
    int count_;
    CircuitSection<3> filter_;
    SmoothedValue rate_;
    SmoothedValue intensity_;
    SmoothedValue bias_;
    SmoothedValue mute_;
    LfoSineSync oscillator_;
    TaperPiecewiseLinear speedTaper_;
    TaperPiecewiseLinear intensityTaper_;
};

// The output compressor of the four amps: 0.14 s attack, 0.13 s release, threshold 21.13 dB, ratio
// 1.59, 3 dB knee; its make-up gain glides from 0 dB to -1.2566 dB after construction.
class KelderanReverbOutputCompressor {
public:
    KelderanReverbOutputCompressor(int blockSize, float sampleRate);
    void process(float* block) { compressor_.process(block); }
    void applySettings();

private:
    CompressorSoftKnee compressor_;
};

// The preamp: input voicing filters at the base rate, stages 1 and 2 around the tone stack at four
// times the rate, the reverb send and return (with the spring reverb only), the reverb-pot network,
// the knob-following shelves of the 68 voicing, stage 3 at four times the rate and a 5 Hz DC
// blocker. Tonestack chooses the voicing (KelderanReverb65TonestackBright or
// KelderanReverb68Tonestack); the spring reverb is there when built with it.
template <typename Tonestack> class KelderanReverbPreamp {
public:
    static constexpr bool k68 = std::is_same_v<Tonestack, KelderanReverb68Tonestack>;

    // withReverb: the spring reverb on the lent convolver (which may be empty).
    KelderanReverbPreamp(int blockSize, float sampleRate, bool withReverb,
                         std::shared_ptr<BVReverbConvolver> convolver);

    // blockSize samples in place.
    void process(float* x);

    void setVolume(float knob, bool immediate);
    void setBass(float knob, bool immediate) { tonestack_.setBass(knob, immediate); }
    void setTreble(float knob, bool immediate);
    // The reverb's return level and the reverb-pot network follow the knob.
    void setReverb(float knob, bool immediate);
    void setReverbMute(bool muted, bool immediate);

    // The 68 voicing's treble shelf as its smoothers hold it: amplitude factor 10^(dB / 40), corner Hz, Q.
    float getTrebleShelfAmplitude() const { return trebleAmplitude_.getCurrent(); }
    float getTrebleShelfFreq() const { return trebleFreq_.getCurrent(); }
    float getTrebleShelfQ() const { return trebleQ_.getCurrent(); }

private:
    using Curve = CurveStage<CubicSpline<256, float>>;

    int blockSize_;
    UpDownSampler sampler12_;
    UpDownSampler sampler3_;
    std::vector<float> a_;
    std::vector<float> b_;
    std::vector<float> c_;
    SVHighShelf inputShelf1_;
    SVHighShelf inputShelf2_;
    BqHighShelfDouble inputShelf68_;
    OnePoleLag inputDcBlocker_;
    BqPeak lowBump_;
    Curve stage1_;
    Tonestack tonestack_;
    Curve stage2_;
    std::unique_ptr<AmpReverbTank> tank_;
    float returnCoefficient_;
    float returnState_ = 0.0f;
    KelderanReverb65Stage23 stage23_;
    BqPeak lowDip_;
    BqHighShelfDouble shelf2200_;
    BqHighShelfDouble volumeShelf_;
    BqHighShelfDouble trebleShelf_;
    BqPeak topDip_;
    Curve stage3_;
    OnePoleLag outputDcBlocker_;
    TaperPiecewiseLinear volumeShelfTaper_;
    TaperPiecewiseLinear trebleGainTaper_;
    TaperPiecewiseLinear trebleFreqTaper_;
    TaperPiecewiseLinear trebleQTaper_;
    SmoothedValue volumeShelfDb_;
    SmoothedValue trebleAmplitude_;
    SmoothedValue trebleFreq_;
    SmoothedValue trebleQ_;
};

// The push-pull power amp at four times the rate: the drive split into two driver halves (A
// inverting), the bias tremolo's signal added (0.707 of it to half A, all of it to half B) when it
// has one, the power tubes with grid-conduction bias shift and -3.5 dB each, their sum decimated and
// a 5 Hz DC blocker. The 68 voicing adds -2.8 dB at the input and +5 dB before each power tube.
class KelderanReverbPowerAmp {
public:
    KelderanReverbPowerAmp(int blockSize, float sampleRate, bool withTremolo, bool voicing68);

    // blockSize samples in place.
    void process(float* x);
    // Null without the tremolo.
    KelderanReverb65Tremolo* tremolo() { return tremolo_.get(); }

private:
    using Curve256 = CurveStage<CubicSpline<256, float>>;
    using Curve128 = CurveStage<CubicSpline<128, float>>;

    int blockSize_;
    bool voicing68_;
    UpDownSampler sampler_;
    std::vector<float> t_;
    std::vector<float> p_;
    std::vector<float> n_;
    Curve256 driverA_;
    Curve256 driverB_;
    Curve128 powerA_;
    Curve128 powerB_;
    OnePoleLag dcBlocker_;
    std::unique_ptr<KelderanReverb65Tremolo> tremolo_;
};

// One KelderanReverb amp: the inputs' mean through the preamp, the power amp and the output
// compressor (and on the 68 voicing a 31 Hz DC blocker), then x -0.028005283 (65) or -0.020831287 (68)
// to both outputs. With its effects it has the spring reverb (on the lent convolver, which may be
// empty: the return is then silent) and the bias tremolo. The classes of the four models expose the
// setters of their controls.
template <typename Tonestack> class KelderanReverbAmp {
public:
    static constexpr bool k68 = KelderanReverbPreamp<Tonestack>::k68;

    KelderanReverbAmp(int blockSize, float sampleRate, bool withEffects, std::shared_ptr<BVReverbConvolver> convolver);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setVolume(float value, bool immediate) { preamp_.setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp_.setBass(value, immediate); }
    void setTreb(float value, bool immediate) { preamp_.setTreble(value, immediate); }
    void setReverb(float value, bool immediate) { preamp_.setReverb(value, immediate); }
    void setReverbMute(bool muted, bool immediate) { preamp_.setReverbMute(muted, immediate); }
    void setSpeed(float value, bool immediate);
    void setIntensity(float value, bool immediate);
    void setBias(float value, bool immediate);
    void setTremoloMute(bool muted, bool immediate);
    void applySettings() { compressor_.applySettings(); }

    static constexpr float kOutputGain = k68 ? 0.020831287f : 0.028005283f;

private:
    int blockSize_;
    std::vector<float> mono_;
    KelderanReverbPreamp<Tonestack> preamp_;
    OnePoleLag outputDcBlocker_;
    KelderanReverbPowerAmp powerAmp_;
    KelderanReverbOutputCompressor compressor_;
};

extern template class KelderanReverbAmp<KelderanReverb65TonestackBright>;
extern template class KelderanReverbAmp<KelderanReverb68Tonestack>;
