#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SlewLimiter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The diode pair to ground of the hard-clip distortion: one curve over the whole oversampled block,
// continuing on straight lines beyond its range (the input is not clamped). The pair is not quite
// symmetric: its rows give 0.085 at +0.3 but -0.0751 at -0.3, and the rows stand as they are.
class DiodeClipCurve {
public:
    explicit DiodeClipCurve(int count);
    // oversampledLength samples in place.
    void process(float* buffer) const;

private:
    std::int32_t oversampledLength;
    // The seven breakpoints and the ten rows (eight segments, then the lines below and above the
    // range), copied from the library's table; the curve reads them here.
    float breakpoints[PiecewiseCubic::kBreakpoints];
    float rows[PiecewiseCubic::kSegments + 2][4];
    PiecewiseCubic curve;
};

// Single op-amp distortion with a diode pair to ground: a gain stage whose gain (3.6 to 350) and band
// (20 Hz..Nyquist at 0 to 853 Hz..2.5 kHz at 1) follow the smoothed Distortion position, then
// oversampled the op-amp's output swing, its slew rate (0.5 V/us), a 5 Hz DC blocker and the diode
// curve, then the tapered output level and a last 5 Hz DC blocker. Mono: the unit writes its mono mix
// into getInputBuffer() and copies the result right. All buffers are sized at construction; process
// allocates nothing. One owner thread.
class DistortionPlus {
public:
    DistortionPlus(int blockSize, float sampleRate, float inputScale, int factor, int filterOrder);
    DistortionPlus(const DistortionPlus&) = delete;
    DistortionPlus& operator=(const DistortionPlus&) = delete;

    // Knobs stored as given (the tapers act on 0..1); a value that is not finite is ignored, since
    // a NaN or infinite target would stay in the knob's smoother for good.
    void setDistortion(float knob, bool immediate);
    void setOutputLevel(float knob, bool immediate);

    // The op-amp's slew rate (V/us, at the oversampled rate: a step of at most 0.5e6 / (fs x factor)
    // a sample) and the corner of both DC blockers.
    static constexpr float kSlewVoltsPerMicrosecond = 0.5f;
    static constexpr float kDcBlockerHz = 5.0f;

    // The two knobs as stored and gliding (block rate), and the op-amp's output curve, its input held
    // within [-3.94, 5.06].
    const SmoothedValue& getDistortionSmoother() const { return distortion; }
    const SmoothedValue& getOutputSmoother() const { return output; }
    float opAmpCurve(float x) const { return opAmp.calc(x); }

    float* getInputBuffer() { return input.data(); }
    // One block of the construction block size from in into out.
    void process(const float* in, float* out);

private:
    float sampleRate;
    float nyquist;
    std::int32_t blockSize;
    float inputScale;
    std::int32_t factor;
    std::int32_t filterOrder;
    std::int32_t oversampledLength;
    UpDownSampler upDown;
    std::vector<float> oversampled;
    std::vector<float> input;
    SmoothedValue distortion;
    SmoothedValue output;
    TaperPiecewiseLinear hpfTaper;
    OnePoleLag hpf;
    TaperPiecewiseLinear lpfTaper;
    OnePoleLpf lpf;
    TaperPiecewiseLinear gainTaper;
    // The op-amp curve's seven breakpoints and eight rows, copied from the library's table; the
    // curve reads them here.
    float opAmpBreakpoints[PiecewiseCubic::kBreakpoints];
    float opAmpRows[PiecewiseCubic::kSegments][4];
    PiecewiseCubic opAmp;
    SlewLimiter slew;
    OnePoleLag dcBlock;
    DiodeClipCurve diode;
    TaperPiecewiseLinear outputTaper;
    OnePoleLag outputDcBlock;
};
