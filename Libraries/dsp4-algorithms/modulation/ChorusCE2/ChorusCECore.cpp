#include "modulation/ChorusCE2/ChorusCECore.h"

#include <algorithm>

#include "common/ControlSmoothing.h"
#include "dsp4-math/UpDownSamplerEngines.h"

namespace {

constexpr float kBaseDelaySec = 0.0039f;
constexpr float kDepthDelaySec = 0.0013117414f;
constexpr float kInitialClockHz = 131282.06f;

// The pre-emphasis in place over the up-filtered dry sample and from it the pre-delay band limit
// into the wet one, as the up filter hands sample i over, and beside them the bucket clock of
// sample i from the triangle (512 / the delay it sets), on copies of the filters' and the
// triangle's states. The band limit runs two samples behind the pre-emphasis (so a sample's trip
// from one lane to the other spans two steps), the two in the lanes of one vector (PairSteps);
// finish() takes the last two samples' band limits.
struct PreStages {
    ChorusCEFilter<4>::PairSteps filters;
    float* dry;
    float* wet;
    LfoTriangle lfo;
    float* clock;
    float depth;
    void operator()(int i) {
        if (i > 1) {
            const ChorusCEFilter<4>::PairSteps::Outputs y = filters(dry[i], dry[i - 2]);
            dry[i] = y.first;
            wet[i - 2] = y.second;
        } else {
            dry[i] = filters.firstOnly(dry[i]);
        }
        const float seconds = depth * kDepthDelaySec * lfo.LfoTriangle::process() + kBaseDelaySec;
        clock[i] = static_cast<float>(512.0 / static_cast<double>(seconds));
    }
    void finish(int count) {
        for (int i = count > 2 ? count - 2 : 0; i < count; ++i) {
            wet[i] = filters.secondOnly(dry[i]);
        }
    }
};

} // namespace

// The analog polynomials, from s^0 up.
ChorusCEPreEmphasis::ChorusCEPreEmphasis(int length, float rate)
    : ChorusCEFilter<4>(length, rate, {0.0, 0.0, 492.847781, 0.1910277999156, 0.0},
                        {-1494827.0, -58218.0653611, -507.020567522111, -0.0361055865429814, -1.58502216060221e-7}) {}

ChorusCEPreDelayFilter::ChorusCEPreDelayFilter(int length, float rate)
    : ChorusCEFilter<4>(length, rate, {0.0, -3333.0, -0.0029766, -1.27182e-9, 0.0},
                        {-1144627.0, -3885.2517407, -0.177070641689, -3.9477860909454e-6, -4.250421295362e-11}) {}

ChorusCEPostDelayFilter::ChorusCEPostDelayFilter(int length, float rate)
    : ChorusCEFilter<5>(length, rate, {0.0, 0.0, -9.553204584e11, -853167.37968, -0.364535153136, 0.0},
                        {-8.1001691064e16, -871842014451677.0, -1145129063902.02, -51833683.7347983, -1143.69232593179,
                         -0.0121854413357283}) {}

ChorusCEDeEmphasis::ChorusCEDeEmphasis(int length, float rate)
    : ChorusCEFilter<3>(length, rate, {0.0, -4700.0, -0.3196, 0.0},
                        {47000.0, 4740.5281, 1.8524909282, 1.509179964e-6}) {}

namespace {

constexpr ChorusCE2BLevelFilter::Polynomial kLevelNumerator{0.0, 0.0, -3.473892576e11, -310242.68352, -0.132558237504,
                                                            0.0};
// a_i(v) = p_i v - q_i, from s^0 up.
constexpr double kLevelP[6] = {1.9341378e16,     4.105595764536e14, 2143082307943.64,
                               97951958.0833205, 2186.20452502164,  0.0235645683434996};
constexpr double kLevelQ[6] = {1.00343069064e17, 1201596938641280.0, 2581196111838.78,
                               117285544.883416, 2607.32606827147,   0.0279956379201281};

ChorusCE2BLevelFilter::Polynomial levelDenominator(float level) {
    ChorusCE2BLevelFilter::Polynomial d{};
    for (int i = 0; i < 6; ++i) {
        d[static_cast<std::size_t>(i)] = kLevelP[i] * static_cast<double>(level) - kLevelQ[i];
    }
    return d;
}

} // namespace

ChorusCE2BLevelFilter::ChorusCE2BLevelFilter(int length, float fo)
    : length(length), rate(fo), k(2.0 * static_cast<double>(fo)), k2(k * k), k3(k2 * k), k4(k3 * k), k5(k4 * k),
      level(0.5f, TimeConstantSec{0.01f}, fo) {}

void ChorusCE2BLevelFilter::updateCoefficients(float v) {
    b = chorusCEBilinear<5>(kLevelNumerator, {1.0, k, k2, k3, k4, k5});
    a = chorusCEBilinear<5>(levelDenominator(v), {1.0, k, k2, k3, k4, k5});
    const double a0 = a[0];
    for (std::size_t j = 0; j < b.size(); ++j) {
        b[j] = b[j] / a0;
        a[j] = a[j] / a0;
    }
}

void ChorusCE2BLevelFilter::process(float* block) {
    Steps steps(*this);
    for (int i = 0; i < length; ++i) {
        block[i] = steps(block[i]);
    }
    steps.store(*this);
}

void ChorusCE2BLevelFilter::stepLevel() {
    updateCoefficients(level.process());
}

void ChorusCE2BLevelFilter::setLevel(float value, bool immediate) {
    level.setTarget(value, immediate);
}

ChorusCECore::ChorusCECore(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), workBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      oversampledSize(oversamplingFactor * std::max(blockSize, 0)),
      resampler(blockSize, oversamplingFactor, oversamplingFilter),
      wet(static_cast<std::size_t>(oversampledSize), 0.0f), dry(wet), lfo(0.3f, 0.0f, 2.0f * sampleRate, 1.0f, 0.0f),
      clockBuffer(static_cast<std::size_t>(oversampledSize), 0.0f),
      rate(0.3f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      depth(0.0f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      line(1024, kInitialClockHz, oversampledSize, 2.0f * sampleRate), shelf(-6.0f, 2700.0f, 0.54f, 2.0f * sampleRate),
      preEmphasis(oversampledSize, 2.0f * sampleRate), preDelayFilter(oversampledSize, 2.0f * sampleRate) {}

void ChorusCECore::runLine(const float* input) {
    const float r = rate.process();
    const float d = depth.process();
    lfo.setFreq(r);
    resampler.getUpsampler().upsample(input, dry.data(), blockSize, 2);
    // The pre-emphasis, the pre-delay band limit and the bucket clock sample by sample beside the
    // up filter.
    PreStages stages{
        ChorusCEFilter<4>::PairSteps(preEmphasis, preDelayFilter), dry.data(), wet.data(), lfo, clockBuffer.data(), d};
    resampler.upFilterConsuming(dry.data(), oversampledSize, stages);
    stages.finish(oversampledSize);
    lfo = stages.lfo;
    stages.filters.store(preEmphasis, preDelayFilter);
    line.process(wet.data(), wet.data(), clockBuffer.data());
}

void ChorusCECore::setRate(float hz, bool immediate) {
    const float value = modulation::guardedControl(hz, kMinRateHz, kMaxRateHz);
    rate.setTarget(value, immediate);
}

void ChorusCECore::setDepth(float knob, bool immediate) {
    const float value = modulation::guardedControl(knob, 0.0f, 1.0f);
    depth.setTarget(value, immediate);
}
