#include "reverb/BVReverbConvolver/BVReverbConvolverData.h"

#include <algorithm>

#include "dsp4-math/kernels/DirectFir.h"

namespace {

// The taps of samples[first, first + length) that a response of count samples has.
std::size_t segmentTaps(std::size_t count, std::size_t first, std::size_t length) {
    return count <= first ? 0 : std::min(count - first, length);
}

} // namespace

Fir::Fir(const float* response, std::size_t count)
    : tapCount(static_cast<std::int32_t>(std::min(count, BVReverbConvolverData::kHeadTaps))),
      coefficients(response, response + tapCount), history(static_cast<std::size_t>(tapCount), 0.0f),
      writePos(history.data()) {}

void Fir::clearHistory() {
    std::fill(history.begin(), history.end(), 0.0f);
}

void Fir::process(const float* in, float* out, std::size_t count) {
    if (tapCount == 0) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    const auto taps = static_cast<std::size_t>(tapCount);
    const std::size_t past = taps - 1;
    float* const first = history.data();
    float* const last = first + past;
    // The sums are those of the ring read forward from writePos, sample by sample, but formed
    // for a chunk at a time side by side (directfir): from a line of the taps - 1 latest inputs,
    // oldest first, then the chunk. The ring then takes the chunk as one sample at a time would.
    float line[BVReverbConvolverData::kHeadTaps - 1 + kChunk];
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kChunk, count - done);
        // The m-th latest input (m = 1 ... taps - 1) sits m places after writePos, wrapping: the
        // line is the ring before writePos reversed, then the ring after it reversed.
        const auto at = static_cast<std::size_t>(writePos - first);
        std::reverse_copy(first, writePos, line);
        std::reverse_copy(writePos + 1, first + taps, line + at);
        std::copy(in + done, in + done + n, line + past);
        directfir::run(coefficients.data(), tapCount, line + past, out + done, static_cast<int>(n));
        for (std::size_t j = 0; j < n; ++j) {
            *writePos = line[past + j];
            // The next sample goes just before this one.
            writePos = writePos == first ? last : writePos - 1;
        }
        done += n;
    }
}

std::shared_ptr<BVReverbConvolverData> BVReverbConvolverData::make(const float* samples, std::size_t count,
                                                                   std::int64_t midPartition, std::int64_t frame) {
    count = std::min(count, kMaxSamples);
    const auto frameTaps = static_cast<std::size_t>(frame);
    const std::size_t middleTaps = segmentTaps(count, kHeadTaps, frameTaps);
    const std::size_t tailTaps = segmentTaps(count, kHeadTaps + frameTaps, kMaxSamples);
    auto data = std::make_shared<BVReverbConvolverData>();
    data->middle = std::make_shared<FFTConv2>(static_cast<int>(midPartition), static_cast<int>(middleTaps));
    data->tail = std::make_shared<FFTConv2>(static_cast<int>(frame), static_cast<int>(tailTaps));
    data->fir = std::make_shared<Fir>(samples, count);
    if (middleTaps > 0) {
        data->middle->setResponse(samples + kHeadTaps, static_cast<int>(middleTaps));
    }
    if (tailTaps > 0) {
        data->tail->setResponse(samples + kHeadTaps + frameTaps, static_cast<int>(tailTaps));
    }
    return data;
}
