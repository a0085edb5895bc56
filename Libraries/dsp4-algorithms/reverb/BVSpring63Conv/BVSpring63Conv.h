#pragma once

#include <memory>
#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

class BVReverbConvolver;

// A standalone tube spring reverb with three knobs (Dwell, Mixer, Tone):
//
//   dry   (left + right) / 2
//   send  4x oversampled: tube curve -> Dwell network -> tube curve -> 271 Hz high-pass -> tube
//         curve; -2.2 dB
//   tank  the engine's "Standalone63TubeReverb" response; 250 Hz low cut, -6 dB bell at 500 Hz,
//         +12 dB bell at 7.8 kHz; x -8.241e-4 (-61.7 dB, inverted); the return network
//   wet   4x oversampled recovery tube curve -> tone/mixer network (Tone: volume, Mixer: treble)
//   out   (wet + dry through the dry tone network (Mixer: treble)) -> +15 dB shelf at 18 kHz,
//         the same signal on both outputs
//
// The networks are circuit sections in s whose coefficients are polynomials in the tapered knob
// values (CircuitSection, its normalised design). Dwell glides once a block (3.2 ms), the tone
// networks every sample (30 and 20 ms); a knob set with the flag jumps and clears its network's
// history. A NaN knob counts as 0. The return network's common factor s is cancelled, so it runs
// as the first-order shelf it is. Without an engine the tank is skipped and the wet path carries
// (up to the curves' small offsets) nothing. Built with every knob at 0.5. One owner thread; the
// constructor allocates, process allocates, locks and logs nothing (the setters log).
class BVSpring63Conv {
public:
    BVSpring63Conv(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver);

    // blockSize samples per buffer; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setDwell(float knob, bool immediate);
    void setMixer(float knob, bool immediate); // both networks' treble
    void setTone(float knob, bool immediate);  // the wet network's volume

    float getDwellValue() const { return dwellValue_.getTarget(); }
    float getVolumeValue() const { return volumeValue_.getTarget(); }
    float getWetTrebleValue() const { return wetTrebleValue_.getTarget(); }
    float getDryTrebleValue() const { return dryTrebleValue_.getTarget(); }

    static const char* impulseResponseName() { return "Standalone63TubeReverb"; }

private:
    // Sets one network's knob: the taper's value jumps (clearing the history) or glides; logs the
    // knob, the value and the panel figure knob x 9 + 1 under the network's tag.
    void setKnob(SmoothedValue& value, const TaperPiecewiseLinear& taper, float knob, bool immediate, const char* tag,
                 const char* label);
    void setDwellCoefficients(float x);
    void setToneCoefficients(float v, float t);
    void setDryToneCoefficients(float x);
    void oversampled(UpDownSampler& sampler, const float* in, float* out);

    int blockSize_;
    int oversampledSize_;
    UpDownSampler driverSampler_;
    UpDownSampler recoverySampler_;
    std::vector<float> dry_;
    std::vector<float> wet_;
    std::vector<float> oversampled_;
    std::vector<float> tank_;
    CurveStage<CubicSpline<128, float>> driverCurve1_;
    CircuitSection<2> dwell_;
    SmoothedValue dwellValue_;
    CurveStage<CubicSpline<128, float>> driverCurve2_;
    OnePoleHpf driverHighPass_;
    CurveStage<CubicSpline<128, float>> driverCurve3_;
    OnePoleHpf tankLowCut_;
    SVBell tankBell1_;
    SVBell tankBell2_;
    CurveStage<CubicSpline<256, float>> recoveryCurve_;
    CircuitSection<1> returnFilter_;
    CircuitSection<4> toneMixer_;
    SmoothedValue volumeValue_;
    SmoothedValue wetTrebleValue_;
    CircuitSection<3> dryToneMixer_;
    SmoothedValue dryTrebleValue_;
    SVHighShelf outputShelf_;
    TaperPiecewiseLinear dwellTaper_;
    TaperPiecewiseLinear volumeTaper_;
    TaperPiecewiseLinear trebleTaper_;
    std::shared_ptr<BVReverbConvolver> convolver_;
};
