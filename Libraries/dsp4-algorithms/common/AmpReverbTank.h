#pragma once

#include <array>
#include <memory>
#include <vector>

#include "common/CubicSplineDistortionMinMax.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

class BVReverbConvolver;

// The eight-segment curves of the spring path: the send's drive curve and the return tube's
// curve (which also serves as the first preamp stage of the SablinReverb65 channels).
struct SplineDistortionCurve {
    std::array<CubicSplineDistortionMinMax::Row, 8> rows;
    std::array<float, 7> breakpoints;
};
extern const SplineDistortionCurve kSpringDriveCurve;
extern const SplineDistortionCurve kSpringReturnCurve;

// The spring reverb built into the combo amps. A block of the amp's signal becomes a block of
// wet return only; the amp mixes it with its dry path.
//
//   send:   DC blocker (180 Hz) -> 3x oversampled drive curve -> +3.09 dB
//   spring: convolution with "JettanPanel65Reissue" on the convolver the owning unit lends
//   return: -68 dB -> 3x oversampled return-tube curve -> high-pass 370 Hz -> low-pass 1 kHz
//           -> -9.94 dB -> level x on/off (both smoothed, 3.2 ms)
//
// Both curves run centred, so silence stays silence. The convolver may be absent (the pool is
// empty in this program): the send's result then reaches nothing and the return path only ever
// sees +0, from which it gives +0, so the tank writes +0 and runs neither (the same bits as the
// full path). Until the first setLevel the level is 0 and the tank is silent.
//
// One owner thread calls everything; the convolver does part of its work on a thread of its own.
// The constructor allocates every buffer and the level's taper; process, setLevel and setBypass
// allocate, lock and log nothing.
class AmpReverbTank {
public:
    // Asks a present convolver to switch to the spring response and ignores the result.
    AmpReverbTank(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver);

    // Reads blockSize samples of input (left untouched: the amp's dry path) and writes the wet
    // return to output, which also serves as scratch.
    void process(const float* input, float* output);

    // The reverb knob, 0..1 through the "t20" taper (0.5 gives 0.2). Out of range is clamped; a
    // NaN counts as 0.
    void setLevel(float value, bool immediate);
    // true fades the return out, false fades it in.
    void setBypass(bool off, bool immediate);

    static const char* impulseResponseName() { return "JettanPanel65Reissue"; }

private:
    void oversampled(UpDownSampler& sampler, const CubicSplineDistortionMinMax& shaper, float* buffer);

    int blockSize_;
    int oversampledSize_;
    UpDownSampler sendResampler_;
    UpDownSampler returnResampler_;
    OnePoleLag sendDcBlocker_;
    CubicSplineDistortionMinMax driveShaper_;
    std::shared_ptr<BVReverbConvolver> convolver_;
    OnePoleLag returnHighPass_;
    OnePoleLpf returnLowPass_;
    CubicSplineDistortionMinMax returnShaper_;
    SmoothedValue level_;
    SmoothedValue onOff_;
    std::vector<float> work_;
    std::vector<float> return_;
    // The level's "t20" taper, built once so that setLevel allocates nothing.
    StandardTaper levelTaper_;
};
