#include "delay/EchoplexEP3/EchoplexPreamp.h"

#include <algorithm>
#include <cmath>

#include "tables/DelayReverbTables.h"

namespace {
constexpr float kCurveLimit = 3.5f;
constexpr int kChunk = UpDownSampler::kPairChunk;
using Cascade = UpDownSampler::SectionCascade<5>;
} // namespace

EchoplexPreamp::EchoplexPreamp(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)), work(static_cast<std::size_t>(std::max(blockSize, 1))),
      downsampled(work.size()), oversampled(static_cast<std::size_t>(kOversampling * std::max(blockSize, 1))),
      curve(tables::kEchoplexPreampRows, tables::kEchoplexPreampBreakpoints.data(), 1.0f, kCurveLimit),
      dcBlocker(9.0f, sampleRate, 0.0f), rollOff(14000.0f, sampleRate), outputGain(-std::pow(10.0f, -0.5335f)) {}

void EchoplexPreamp::process(const float* first, const float* last, float* out) {
    const auto count = static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize));
    dcBlocker.processHighPass(first, first + count, work.data());
    for (int i = 0; i < count; ++i) {
        work[static_cast<std::size_t>(i)] = rollOff.process(work[static_cast<std::size_t>(i)]);
    }
    upsampler.upsample(work.data(), oversampled.data(), count, kOversampling);
    float* const up = oversampled.data();
    // In chunks: the anti-imaging filter of each chunk runs beside the anti-aliasing filter of the
    // chunk before it in one vector pass. Each filter still sees its samples in order, and the curve
    // treats them one by one, so the result is the whole-block one bit for bit.
    const int length = kOversampling * count;
    int previous = 0;
    int previousCount = 0;
    for (int start = 0; start < length; start += kChunk) {
        const int n = std::min(length - start, kChunk);
        float* chunk = up + start;
        if (previousCount == 0) {
            antiImaging.process(chunk, chunk + n, chunk);
        } else {
            float* before = up + previous;
            Cascade::processPair(antiImaging, chunk, chunk, antiAliasing, before, before, n);
            antiAliasing.process(before + n, before + previousCount, before + n);
        }
        for (int i = 0; i < n; ++i) {
            chunk[i] = curve.calc(chunk[i]);
        }
        previous = start;
        previousCount = n;
    }
    if (previousCount > 0) {
        antiAliasing.process(up + previous, up + previous + previousCount, up + previous);
    }
    downsampler.downsample(up, downsampled.data(), count, kOversampling);
    for (int i = 0; i < count; ++i) {
        out[i] = outputGain * downsampled[static_cast<std::size_t>(i)];
    }
}
