#include "reverb/BVReverbConvolver/BVReverbConvolverData.h"

#include <algorithm>
#include <cstring>

namespace {

// Four floats, loaded and stored through memcpy at any alignment.
typedef float Quad __attribute__((vector_size(16)));

Quad loadQuad(const float* p) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}

void storeQuad(float* p, Quad q) {
    std::memcpy(p, &q, sizeof q);
}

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
    const float* h = coefficients.data();
    int j = 0;
    // Sixteen outputs at a time: each accumulator lane is one output's running sum.
    for (; j + 16 <= count; j += 16) {
        Quad a0 = {}, a1 = {}, a2 = {}, a3 = {};
        for (int k = 0; k < taps; ++k) {
            const Quad c = Quad{} + h[k];
            const float* s = x + j - k;
            a0 += c * loadQuad(s);
            a1 += c * loadQuad(s + 4);
            a2 += c * loadQuad(s + 8);
            a3 += c * loadQuad(s + 12);
        }
        storeQuad(out + j, a0);
        storeQuad(out + j + 4, a1);
        storeQuad(out + j + 8, a2);
        storeQuad(out + j + 12, a3);
    }
    for (; j < count; ++j) {
        float sum = 0.0f;
        for (int k = 0; k < taps; ++k) {
            sum += h[k] * x[j - k];
        }
        out[j] = sum;
    }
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
