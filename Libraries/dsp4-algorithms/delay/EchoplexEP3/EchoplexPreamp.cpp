#include "delay/EchoplexEP3/EchoplexPreamp.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>

#include "tables/DelayReverbTables.h"

namespace {

constexpr float kCurveLimit = 3.5f;
constexpr int kFilterOrder = 10;

std::array<PiecewiseCubicShaper<float>::Row, 8> curveRows() {
    std::array<PiecewiseCubicShaper<float>::Row, 8> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            rows[r][k] = tables::kEchoplexPreampRows[r][k];
        }
    }
    return rows;
}

} // namespace

EchoplexPreamp::EchoplexPreamp(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)), work(static_cast<std::size_t>(std::max(blockSize, 1))),
      downsampled(work.size()), oversampled(static_cast<std::size_t>(kOversampling * std::max(blockSize, 1))),
      sampler(this->blockSize, kOversampling, kFilterOrder),
      curve(-kCurveLimit, kCurveLimit, tables::kEchoplexPreampBreakpoints, curveRows(), 1.0f,
            kOversampling * this->blockSize),
      dcBlocker(9.0f, sampleRate, 0.0f), rollOff(14000.0f, sampleRate), outputGain(-std::pow(10.0f, -0.5335f)) {}

void EchoplexPreamp::process(const float* first, const float* last, float* out) {
    const auto count = static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize));
    dcBlocker.processHighPass(first, first + count, work.data());
    for (int i = 0; i < count; ++i) {
        work[static_cast<std::size_t>(i)] = rollOff.process(work[static_cast<std::size_t>(i)]);
    }
    float* const up = oversampled.data();
    sampler.getUpsampler().upsample(work.data(), up, count, kOversampling);
    // The anti-imaging filter, the curve and the anti-aliasing filter, each over the whole
    // oversampled block in turn.
    const int n = kOversampling * count;
    sampler.getUpFilter()->process(up, up + n, up);
    curve.processCopy(up, up + n, up);
    sampler.getDownFilter()->process(up, up + n, up);
    sampler.getDownsampler().downsample(up, downsampled.data(), count, kOversampling);
    for (int i = 0; i < count; ++i) {
        out[i] = outputGain * downsampled[static_cast<std::size_t>(i)];
    }
}
