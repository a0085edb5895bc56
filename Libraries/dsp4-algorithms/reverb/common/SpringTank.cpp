#include "reverb/common/SpringTank.h"

#include <algorithm>

DampedCombBank::DampedCombBank(int count, float sampleRate)
    : array(count, sampleRate), states(static_cast<std::size_t>(count), 0.0f) {}

void DampedCombBank::process(const float* in, float* out, int count) {
    // Comb by comb over the block: each comb takes its reads and writes in the per-sample order,
    // and each output sums the combs' reads in comb order, as a sample-by-sample pass would. The
    // input is copied first, so out may be in.
    constexpr int kPiece = 256;
    const int combs = array.size();
    float x[kPiece];
    for (int first = 0; first < count; first += kPiece) {
        const int n = count - first < kPiece ? count - first : kPiece;
        std::copy(in + first, in + first + n, x);
        float* sum = out + first;
        std::fill(sum, sum + n, 0.0f);
        for (int c = 0; c < combs; ++c) {
            DampedDelay& comb = array[c];
            std::vector<float>& storage = comb.getBuffer();
            if (storage.empty()) {
                continue;
            }
            float* line = storage.data();
            const int size = static_cast<int>(storage.size());
            const float b = comb.getDampingB();
            const float a = comb.getDampingA();
            const float gain = comb.getGain();
            float state = states[static_cast<std::size_t>(c)];
            int pos = comb.getWriteIndex();
            for (int k = 0; k < n; ++k) {
                const float d = line[pos];
                state = b * state + a * d;
                line[pos] = x[k] + gain * state;
                if (++pos == size) {
                    pos = 0;
                }
                sum[k] += d;
            }
            states[static_cast<std::size_t>(c)] = state;
            comb.setWriteIndex(pos);
        }
    }
}
