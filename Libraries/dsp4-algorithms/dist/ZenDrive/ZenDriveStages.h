#pragma once

#include <array>

#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The two networks of ZenDrive, run at four times the sample rate, each followed by a high shelf.
// Their controls glide with a 0.01 s time constant counted in blocks (stepped once per call), and
// their coefficients follow once per call. Each is built with the oversampled block length and rate.
// One owner thread; nothing allocates.

// The non-inverting gain network: a fifth-order circuit of the gain pot's resistance g and the voice
// pot's m, with no gain at DC (its corner below 1 Hz) and unity gain at high frequencies; its peak
// runs from +0.8..5.9 dB at gain 0 to +48.6 dB near 2.2 kHz at gain 1, voice 1. A -3.3..-0.8 dB
// shelf at 2500 Hz follows the voice knob.
class ZenDriveGainStage {
public:
    ZenDriveGainStage(int length, float rate);

    // The gain pot's fraction, held to 0..1.
    void setGainResistance(float fraction, bool immediate);
    // The voice knob 0..1.
    void setVoice(float knob, bool immediate);
    // The controls' step and the redesign once a call, then the call's samples in order, in place.
    void process(float* buffer, int count);

    // Where the smoothed controls stand: the gain and voice resistances (ohms) and the shelf (dB).
    float getGainResistance() const { return gainResistance.getCurrent(); }
    float getVoiceResistance() const { return voiceResistance.getCurrent(); }
    float getShelfGainDb() const { return shelfGain.getCurrent(); }

private:
    [[maybe_unused]] int length; // samples per call
    [[maybe_unused]] float rate;
    // k = 2 rate and its powers k^2 .. k^5, each the one before times k.
    double k, k2, k3, k4, k5;
    // b0..b5 and a1..a5, normalised so that a0 is 1.
    std::array<double, 6> b{};
    std::array<double, 6> a{1.0};
    // The five transposed-direct-form-II states.
    std::array<double, 5> s{};
    TaperPiecewiseLinear voiceShelfLaw;
    SVHighShelf highShelf;
    TaperPiecewiseLinear voiceLaw;
    SmoothedValue shelfGain;
    SmoothedValue gainResistance;
    SmoothedValue voiceResistance;
};

// The tone and volume network: a band-pass whose -3 dB corners lie at 3.72 Hz and 899.0 Hz at tone 0
// and 3.75 Hz and 4830 Hz at tone 1, passing 0.9848 (tone 0) to 0.9881 (tone 1) x the volume
// position, then a 0..-2.75 dB shelf at 3000 Hz that follows the volume knob. These are what its
// transfer function gives; the coefficients define the circuit and its sound, so they hold over the
// round 3.8 Hz and 894 Hz edges and a pass band of 0.985 at every tone.
class ZenDriveToneStage {
public:
    ZenDriveToneStage(int length, float rate);

    // The tone pot's position 0..1.
    void setTone(float position, bool immediate);
    // The volume knob 0..1 and the volume pot's position.
    void setVolume(float knob, float position, bool immediate);
    // The controls' step and the redesign once a call, then the call's samples in order, in place.
    void process(float* buffer, int count);

    // Where the smoothed controls stand: the tone and volume positions and the shelf (dB).
    float getTone() const { return tone.getCurrent(); }
    float getVolume() const { return volume.getCurrent(); }
    float getShelfGainDb() const { return shelfGain.getCurrent(); }

private:
    [[maybe_unused]] int length; // samples per call
    [[maybe_unused]] float rate;
    // k = 2 rate and k^2.
    double k, k2;
    // The coefficients, not normalised, and the last two inputs and outputs, all 0 until the first
    // step designs them (filter divides by a0, so it runs only after a step).
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    TaperPiecewiseLinear volumeShelfLaw;
    SVHighShelf highShelf;
    SmoothedValue shelfGain;
    SmoothedValue tone;
    SmoothedValue volume;
};

// The two networks under the names of their places in the drive's block: the voice filter ahead
// of the clipper, the tone filter after it. The drive's members are of the stage classes above.
using ZenDriveVoiceFilter = ZenDriveGainStage;
using ZenDriveToneFilter = ZenDriveToneStage;
