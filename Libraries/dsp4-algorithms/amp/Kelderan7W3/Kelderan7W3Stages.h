#pragma once

#include <array>
#include <limits>

#include "common/CircuitSection.h"
#include "dsp4-math/LfoSineSync.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The linear stages of the Kelderan7W3 amp, all run at its doubled rate: analog networks made
// digital by the bilinear transform (CircuitSection.h), run in double one sample at a time.
//
// Every stage belongs to the audio thread of the amp that owns it; the setters are called on the
// same thread between blocks. Nothing allocates after construction.

// The volume and tone network between the two preamp triodes. Its analog model, with the smoothed
// volume v and tone t (both 0..1 after their tapers):
//
//   H(s) = s Tc / (1 + s Tc)                          the coupling capacitor into the volume pot
//        x v (1 + s Tb (1 - v)) / (1 + s Tb v (1 - v)) the volume pot with its bright capacitor
//        x (1 + s t Tt)^2 / (1 + s Tt)^2               the treble pot: flat at 1, two poles at 3 kHz at 0
//        x (1 + s Tz) / (1 + s Tp)                     the next grid's loading
//
// a fifth-order numerator without constant term (no response at DC) over a fifth-order
// denominator. The coefficients follow v and t every sample. After it a fixed 15 Hz high-pass
// (Q 1/sqrt 2) and the gain 0.018450154 (-34.68 dB), which scales the triode's swing onto the next
// grid. A NaN knob counts as 0; the tapers clamp to 0..1; an immediate setting clears the filter.
class Kelderan7W3Tonestack {
public:
    Kelderan7W3Tonestack(int count, float rate);

    // Return the panel value 9 x knob + 1; each logs its knob, value and panel value under
    // "Kelderan7W3Tonestack" ("Volume: ..." and "Treble: ...").
    float setVolume(float knob, bool immediate) { return set(volume_, volumeTaper_, "Volume", knob, immediate); }
    float setTreble(float knob, bool immediate) { return set(tone_, toneTaper_, "Treble", knob, immediate); }

    // The whole count in place, or its first count samples (at most the whole), so that a block
    // can run in parts one after another.
    void process(float* buffer) { process(buffer, count_); }
    void process(float* buffer, int count);
    // process() one sample at a time, for owners that run several stages per pass: the pots'
    // step, the network, the high-pass on highPass (an SVStep of getHighPass(), whose states the
    // owner stores back after its pass) and the gain, each in process()'s arithmetic.
    float processSample(float x, SVStep& highPass) {
        const double v = volume_.process();
        const double t = tone_.process();
        if (v != positions_[0] || t != positions_[1]) {
            positions_ = {v, t};
            filter_.setAnalog(analog(v, t));
        }
        return highPass(static_cast<float>(filter_.processSample(static_cast<double>(x)))) * kOutputGain;
    }
    SVHpf& getHighPass() { return highPass_; }
    void reset() { filter_.clear(); }

    // The analog model at the given (tapered) positions, for the tests.
    static CircuitSection<5>::Analog analog(double volume, double tone);

    static constexpr float kOutputGain = 0.018450154f;

private:
    float set(SmoothedValue& pot, const TaperPiecewiseLinear& taper, const char* label, float knob, bool immediate);

    int count_;
    // NaN: the first sample computes the coefficients.
    std::array<double, 2> positions_{std::numeric_limits<double>::quiet_NaN(), 0.0};
    CircuitSection<5> filter_;
    SVHpf highPass_;
    SmoothedValue volume_;
    SmoothedValue tone_;
    TaperPiecewiseLinear volumeTaper_;
    TaperPiecewiseLinear toneTaper_;
};

// The fixed interstage network after the tone stack, a gentle shelf (about +0.10 dB below 100 Hz,
// -0.13 dB above 3 kHz) with the strays of the stage around it. Its eight parameters:
//   p1, p7  the shelf's resistance ratio and capacitance; with p4 and p5 they set its time
//           constant T = p1 p7 / (p4 + p5)
//   p2, p3  the two stray time constants (poles 1 / p2, 1 / p3)
//   p4, p5  the two load resistances (normalised)
//   p6, p8  a lead time constant (a zero) and a lag time constant (a pole)
//
//   H(s) = gLow (1 + s T r) (1 + s p6) / ((1 + s T) (1 + s p2) (1 + s p3) (1 + s p8))
//
// with gLow = +0.10 dB and r = -0.23 dB (the shelf's depth).
class Kelderan7W3Network {
public:
    Kelderan7W3Network(int count, float rate);

    // Stores new parameters, recomputes the coefficients and clears the filter.
    void setParameters(double p1, double p2, double p3, double p4, double p5, double p6, double p7, double p8);
    // The whole count in place, or its first count samples (at most the whole), so that a block
    // can run in parts one after another.
    void process(float* buffer) { process(buffer, count_); }
    void process(float* buffer, int count);
    // One sample of process().
    float processSample(float x) { return static_cast<float>(filter_.processSample(static_cast<double>(x))); }
    void reset() { filter_.clear(); }

    CircuitSection<5>::Analog analog() const;

private:
    int count_;
    std::array<double, 8> p_{};
    CircuitSection<5> filter_;
};

// The power amp's bias tremolo: a sine of amplitude 160 through a third-order band-pass network
// whose gain follows the intensity g (0 gives exactly 0):
//
//   H(s) = (0.024860904 g s + 0.0001457122444344 g s^2)
//        / (1 + (0.04558 g + 0.179392) s + (0.00691649152 g - 0.0010387682 g^2 + 0.004725376772) s^2
//           + (2.41555157228e-5 (g - g^2) + 1.465229703168e-5) s^3)
//
// Its output is a control signal added to the power tubes' drive. The rate (3.02 .. 9.45 Hz) and
// intensity glide per block (3.2 ms); the network is recomputed once per block.
class Kelderan7W3Tremolo {
public:
    Kelderan7W3Tremolo(int count, float rate);

    // The knob is limited to 0..1 (NaN counts as 0) before the taper; the log under
    // "Kelderan7W3Tremolo" ("Speed: ..." and "Intensity: ...") and the returned panel value
    // 9 x knob + 1 take the knob as given.
    float setSpeed(float knob, bool immediate);
    float setIntensity(float knob, bool immediate);
    void setMute(bool muted, bool immediate);

    // count samples of the control signal.
    void process(float* out);
    // process() in parts, for owners that run several stages per pass: start() takes the
    // block's rate and intensity, then each of count calls of step() gives the next sample.
    void start();
    float step() {
        const double y = network_.processSample(static_cast<double>(oscillator_.process()));
        return static_cast<float>(y) * mute_.process();
    }

    float getSpeedTarget() const { return speed_.getTarget(); }
    float getIntensityTarget() const { return intensity_.getTarget(); }

private:
    int count_;
    CircuitSection<3> network_;
    TaperPiecewiseLinear speedTaper_;
    TaperPiecewiseLinear intensityTaper_;
    SmoothedValue speed_;
    SmoothedValue intensity_;
    SmoothedValue mute_;
    LfoSineSync oscillator_;
};
