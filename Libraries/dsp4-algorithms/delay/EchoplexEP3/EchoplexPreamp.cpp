/*
 * Carries each block through buffers sized once at construction. Samples are filtered in work,
 * tripled in number into oversampled, shaped there in place, then brought back through downsampled
 * to the output. The filters keep state between calls, so blocks must arrive in stream order.
 */
#include "delay/EchoplexEP3/EchoplexPreamp.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

#include "tables/DelayReverbTables.h"

namespace {

constexpr float kCurveLimit = 3.5f;
constexpr int kFilterOrder = 10;

} // namespace

// Members are built in the header's declaration order, which must keep work before downsampled,
// and both oversampled and curve before curveStage, which uses them.
EchoplexPreamp::EchoplexPreamp(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)), work(static_cast<std::size_t>(std::max(blockSize, 1))),
      downsampled(work.size()), oversampled(static_cast<std::size_t>(kOversampling * std::max(blockSize, 1))),
      sampler(this->blockSize, kOversampling, kFilterOrder),
      curve(tables::kEchoplexPreampRows, tables::kEchoplexPreampBreakpoints.data(), 1.0f, -kCurveLimit, kCurveLimit),
      curveStage(curve, static_cast<int>(oversampled.size())),
      dcBlocker(9.0f, sampleRate, 0.0f), rollOff(14000.0f, sampleRate), outputGain(-std::pow(10.0f, -0.5335f)) {}

void EchoplexPreamp::process(const float* first, const float* last, float* out) {
    // With blockSize 64, a range of 100 gives count 64, and out[64] onwards stays untouched.
    const auto count = static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize));
    // The input is read only here, before out is written, so the two may share a buffer.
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
    curveStage.process(up, up + n, up);
    sampler.getDownFilter()->process(up, up + n, up);
    sampler.getDownsampler().downsample(up, downsampled.data(), count, kOversampling);
    for (int i = 0; i < count; ++i) {
        out[i] = outputGain * downsampled[static_cast<std::size_t>(i)];
    }
}
