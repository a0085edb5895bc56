#include "delay/EchoplexEP3/EchoplexPreamp.h"

#include <algorithm>
#include <cmath>

#include "tables/DelayReverbTables.h"

namespace {
constexpr float kCurveLimit = 3.5f;
const float kOutputGain = -std::pow(10.0f, -0.5335f);
} // namespace

EchoplexPreamp::EchoplexPreamp(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 1)), work(static_cast<std::size_t>(std::max(blockSize, 1))),
      oversampled(static_cast<std::size_t>(kOversampling * std::max(blockSize, 1))),
      curve(tables::kEchoplexPreampRows, tables::kEchoplexPreampBreakpoints.data(), 1.0f, kCurveLimit),
      dcBlocker(9.0f, sampleRate, 0.0f), rollOff(14000.0f, sampleRate) {}

void EchoplexPreamp::process(const float* first, const float* last, float* out) {
    const auto count = static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize));
    dcBlocker.processHighPass(first, first + count, work.data());
    for (int i = 0; i < count; ++i) {
        work[static_cast<std::size_t>(i)] = rollOff.process(work[static_cast<std::size_t>(i)]);
    }
    upsampler.upsample(work.data(), oversampled.data(), count, kOversampling);
    float* const up = oversampled.data();
    antiImaging.process(up, up + kOversampling * count, up);
    for (int i = 0; i < kOversampling * count; ++i) {
        up[i] = curve.calc(up[i]);
    }
    antiAliasing.process(up, up + kOversampling * count, up);
    downsampler.downsample(up, work.data(), count, kOversampling);
    for (int i = 0; i < count; ++i) {
        out[i] = kOutputGain * work[static_cast<std::size_t>(i)];
    }
}
