#include "reverb/BVReverbConvolver/BVReverbConvolverData.h"

#include <algorithm>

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
    const float* c = coefficients.data();
    float* const first = history.data();
    for (std::size_t i = 0; i < count; ++i) {
        *writePos = in[i];
        // Forward from writePos to the end of the ring, then on from its start: one sum in tap order.
        const auto at = static_cast<std::size_t>(writePos - first);
        const std::size_t toEnd = taps - at;
        float sum = 0.0f;
        for (std::size_t k = 0; k < toEnd; ++k) {
            sum += c[k] * writePos[k];
        }
        for (std::size_t k = 0; k < at; ++k) {
            sum += c[toEnd + k] * first[k];
        }
        // The next sample goes just before this one.
        writePos = writePos == first ? first + (taps - 1) : writePos - 1;
        out[i] = sum;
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
