#pragma once

#include <array>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The two stages of TubeScreamer. Their controls are smoothed at the block rate (3.2 ms, stepped once
// per block), so drive, tone and volume move once per block. One owner thread; nothing allocates
// after construction.

// The diode-feedback clipping stage. Only the part of the signal above about 740 Hz is clipped: a
// 740 Hz lag is taken off the input and a 15.6 Hz lag off what remains. That band is raised by the
// pre-curve gain, taken to five times the sample rate and through the drive's blend of two
// neighbouring clipping curves of three (curve 0 at drive 0, curve 1 at 0.5, 98 % of curve 2 at the
// highest drive, 0.99), less the blend's rest offset so that silence stays near silence, then
// lowered by the post-curve gain and brought back to the sample rate.
class TubeScreamerClipper {
public:
    TubeScreamerClipper(int blockSize, float sampleRate);
    TubeScreamerClipper(const TubeScreamerClipper&) = delete;
    TubeScreamerClipper& operator=(const TubeScreamerClipper&) = delete;

    // The overdrive knob (0..1): the gains ahead of and after the curves from the two gain tapers
    // (dB, applied as 10^(dB/20)), and the knob held within 0..0.99 as the curve blend.
    void setDrive(float knob, bool immediate);
    // count samples (at most one block) in place.
    void process(float* buffer, int count);

    // The two lags that leave the band the curves clip, as built.
    const OnePoleLag& getClipBand() const { return clipBand; }
    const OnePoleLag& getClipFloor() const { return clipFloor; }
    // The curve blend and the two gains (linear) where their smoothers stand, and the oversampler
    // around the curves, as built.
    float getDrive() const { return drive.getCurrent(); }
    float getPreGain() const { return preGain.getCurrent(); }
    float getPostGain() const { return postGain.getCurrent(); }
    UpDownSampler& getOversampler() { return oversampler; }

private:
    static constexpr int kCurves = 3;

    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float sampleRate;
    SmoothedValue drive;
    UpDownSampler oversampler;
    std::vector<float> oversampled;
    OnePoleLag clipBand;
    OnePoleLag clipFloor;
    std::array<CubicSpline<512, float>, kCurves> curves;
    // Each curve's value at 0, in the curves' order.
    std::array<float, kCurves> restOffsets;
    // The gains ahead of and after the curves, fed from the two gain tapers.
    SmoothedValue preGain;
    SmoothedValue postGain;
    TaperPiecewiseLinear preGainTaper;
    TaperPiecewiseLinear postGainTaper;
};

// The tone and volume network, a third-order circuit with no response at DC: a 1 kΩ / 0.22 µF
// low-pass into the tone amplifier, whose 20 kΩ tone pot sends the treble either to ground (position
// 0, dark) or round the amplifier's feedback (position 1, bright) through 220 Ω and 0.22 µF, and a
// 1 µF coupling into the 100 kΩ volume pot. The tone knob goes through the tone taper; tone and
// volume values at or above 0.99 act as 0.9999 and at or below 0.01 as 0.0001.
class TubeScreamerToneStage {
public:
    TubeScreamerToneStage(int blockSize, float sampleRate);

    // Knob 0..1.
    void setTone(float knob, bool immediate);
    // The volume pot's position, 0..1.
    void setVolume(float position, bool immediate);
    // count samples (at most one block) in place.
    void process(float* buffer, int count);
    // Clears the network's past inputs and outputs.
    void reset();
    // The parts in the order the fields below hold them (farads, then ohms), then the output factor.
    std::array<double, 11> getComponents() const {
        return {inputCap,       toneCap,      couplingCap,    inputResistor, biasResistor, feedbackResistor,
                potEndResistor, wiperResistor, tonePot,       volumePot,     outputFactor};
    }
    // The tone and volume glides, stepped once a call.
    const SmoothedValue& getToneSmoother() const { return tone; }
    const SmoothedValue& getVolumeSmoother() const { return volume; }

private:
    void design(double t, double v);

    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float sampleRate;
    TaperPiecewiseLinear toneTaper;
    // The network's parts, farads and ohms, and the output factor.
    double inputCap = 2.2e-7;      // to ground after the input resistor
    double toneCap = 2.2e-7;       // in the pot wiper's leg to ground
    double couplingCap = 1e-6;     // into the volume pot
    double inputResistor = 1000.0; // ahead of the amplifier's input
    double biasResistor = 10000.0; // from the amplifier's input to ground
    double feedbackResistor = 1000.0;
    double potEndResistor = 1000.0; // from the pot's bright end to the amplifier's inverting input
    double wiperResistor = 220.0;
    double tonePot = 20000.0; // the resistance the tone position splits
    double volumePot = 100000.0;
    double outputFactor = 1.0;
    // 2 fs, (2 fs)^2, (2 fs)^3, each the one before times 2 fs.
    double twoFs, twoFs2, twoFs3;
    // b0..b3 and a0..a3 (a0 not normalised); the last three inputs and outputs.
    std::array<double, 4> b{};
    std::array<double, 4> a{1.0};
    std::array<double, 3> x{};
    std::array<double, 3> y{};
    SmoothedValue tone;
    SmoothedValue volume;
};
