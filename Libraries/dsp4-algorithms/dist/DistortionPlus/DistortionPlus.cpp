#include "dist/DistortionPlus/DistortionPlus.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "tables/DistortionPlusTables.h"
#include "tables/EndpointList.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

std::vector<float> lowPassEndpoints(float nyquist) {
    std::vector<float> points(4, nyquist);
    points.insert(points.end(), tables::kDistortionPlusLowPassTaperTail.begin(),
                  tables::kDistortionPlusLowPassTaperTail.end());
    return points;
}

// Copies the first Breakpoints breakpoints and every row of a curve's table into an object's own fields.
template <std::size_t Breakpoints, std::size_t TableBreakpoints, std::size_t Rows>
void copyCurve(const float (&tableBreakpoints)[TableBreakpoints], const float (&tableRows)[Rows][4],
               float (&breakpoints)[Breakpoints], float (&rows)[Rows][4]) {
    static_assert(Breakpoints <= TableBreakpoints, "the table holds every breakpoint");
    std::copy(tableBreakpoints, tableBreakpoints + Breakpoints, breakpoints);
    for (std::size_t r = 0; r < Rows; ++r) {
        std::copy(tableRows[r], tableRows[r] + 4, rows[r]);
    }
}

} // namespace

DiodeClipCurve::DiodeClipCurve(int count)
    : oversampledLength(std::max(count, 0)), curve(PiecewiseCubic::kWithEndRows, rows, breakpoints, 1.0f, -5.9f, 5.72f) {
    copyCurve(tables::kDistortionPlusDiodeBreakpoints, tables::kDistortionPlusDiodeRows, breakpoints, rows);
}

void DiodeClipCurve::process(float* buffer) const {
    curve.calcBlockWithEnds(buffer, buffer, oversampledLength);
}

// A negative block size is taken as 0 and a factor below 1 as 1 (as the oversampler takes it), so that
// no buffer length or oversampled count turns negative.
DistortionPlus::DistortionPlus(int blockSize, float sampleRate, float inputScale, int factor, int filterOrder)
    : sampleRate(sampleRate), nyquist(0.5f * sampleRate), blockSize(std::max(blockSize, 0)), inputScale(inputScale),
      factor(std::max(factor, 1)), filterOrder(filterOrder), oversampledLength(this->blockSize * this->factor),
      upDown(blockSize, this->factor, this->filterOrder), oversampled(lengthOf(oversampledLength)),
      input(lengthOf(blockSize)), distortion(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      output(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)), hpf(0.0f, sampleRate, 0.0f),
      lpf(nyquist, this->sampleRate),
      opAmp(opAmpRows, opAmpBreakpoints, 1.0f, -3.94f, 5.06f),
      slew(kSlewVoltsPerMicrosecond, sampleRate * static_cast<float>(this->factor), 0.0f),
      dcBlock(kDcBlockerHz, sampleRate * static_cast<float>(this->factor), 0.0f),
      diode(oversampledLength), outputDcBlock(kDcBlockerHz, sampleRate, 0.0f) {
    hpfTaper.init(tables::endpoints(tables::kDistortionPlusHighPassTaper));
    lpfTaper.init(lowPassEndpoints(nyquist));
    gainTaper.init(tables::endpoints(tables::kDistortionPlusGainTaper));
    outputTaper.init(tables::endpoints(tables::kDistortionPlusOutputTaper));
    copyCurve(tables::kDistortionPlusOpAmpBreakpoints, tables::kDistortionPlusOpAmpRows, opAmpBreakpoints, opAmpRows);
}

// Both knobs are stored unclamped; a NaN or infinite one would stay in its smoother for good (a
// later target cannot pull it back), so the last setting stays.
void DistortionPlus::setDistortion(float knob, bool immediate) {
    if (std::isfinite(knob)) {
        distortion.setTarget(knob, immediate);
    }
}

void DistortionPlus::setOutputLevel(float knob, bool immediate) {
    if (std::isfinite(knob)) {
        output.setTarget(knob, immediate);
    }
}

void DistortionPlus::process(const float* in, float* out) {
    const int count = blockSize;
    const int size = count * factor;
    for (int i = 0; i < count; ++i) {
        out[i] = in[i] * inputScale;
    }
    const float d = distortion.process();
    const float gain = gainTaper.calc(d);
    hpf.setFreqFast(hpfTaper.calc(d));
    lpf.setFreqFast(lpfTaper.calc(d));
    lpf.processBlock(out, out + count, out);
    hpf.processHighPass(out, out + count, out);
    for (int i = 0; i < count; ++i) {
        out[i] *= gain;
    }

    float* work = oversampled.data();
    upDown.getUpsampler().upsample(out, work, count, factor);
    upDown.getUpFilter()->process(work, work + size, work);
    // The curves a vector at a time; the slew limiter and the DC blocker in one pass on local
    // steps, so their recursions overlap (each sees its samples in order, as in a pass each).
    opAmp.calcBlockWide(work, work, size);
    SlewLimiter::Step slewStep(slew);
    OnePoleLag::HighPassStep blockDc(dcBlock);
    for (int i = 0; i < size; ++i) {
        work[i] = blockDc(slewStep(work[i]));
    }
    slewStep.store(slew);
    blockDc.store(dcBlock);
    diode.process(work);
    upDown.getDownFilter()->process(work, work + size, work);
    upDown.getDownsampler().downsample(work, out, count, factor);

    const float level = outputTaper.calc(output.process());
    for (int i = 0; i < count; ++i) {
        out[i] *= level;
    }
    outputDcBlock.processHighPass(out, out + count, out);
    // Divided by the input scale (not multiplied by its inverse, which rounds apart for most scales).
    for (int i = 0; i < count; ++i) {
        out[i] /= inputScale;
    }
}
