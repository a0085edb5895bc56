#include "reverb/BVReverbConvolver/BVReverbConvolverData.h"

#include <algorithm>
#include <cstring>

#include "dsp4-math/kernels/DirectFir.h"

namespace {

int segmentTaps(std::size_t count, std::size_t first, std::size_t length) {
    return count <= first ? 0 : static_cast<int>(std::min(count - first, length));
}

const float* segment(const float* samples, std::size_t count, std::size_t first) {
    return count <= first ? samples : samples + first;
}

} // namespace

Fir::Fir(const float* response, int count)
    : taps(std::clamp(count, 0, BVReverbConvolverData::kHeadTaps)), coefficients(response, response + taps),
      history(static_cast<std::size_t>(std::max(taps - 1, 0) + kMaxChunk), 0.0f) {}

void Fir::clearHistory() {
    std::fill(history.begin(), history.end(), 0.0f);
}

void Fir::process(const float* in, float* out, int count) {
    if (taps == 0) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    const int past = taps - 1;
    float* x = history.data() + past;
    std::copy(in, in + count, x);
    directfir::run(coefficients.data(), taps, x, out, count);
    // The newest taps - 1 samples become the history of the next chunk.
    std::memmove(history.data(), history.data() + count, static_cast<std::size_t>(past) * sizeof(float));
}

BVReverbConvolverData::BVReverbConvolverData(const float* samples, std::size_t count)
    : fir(samples, segmentTaps(std::min(count, kMaxSamples), 0, kHeadTaps)),
      middle(kMidPartition, segmentTaps(std::min(count, kMaxSamples), kHeadTaps, kFrame)),
      tail(kFrame, segmentTaps(std::min(count, kMaxSamples), kHeadTaps + kFrame, kMaxSamples)) {
    count = std::min(count, kMaxSamples);
    middle.setResponse(segment(samples, count, kHeadTaps), segmentTaps(count, kHeadTaps, kFrame));
    tail.setResponse(segment(samples, count, kHeadTaps + kFrame), segmentTaps(count, kHeadTaps + kFrame, kMaxSamples));
}

void BVReverbConvolverData::clearState() {
    fir.clearHistory();
    middle.reset();
    tail.reset();
}
