#include "reverb/common/SpringTank.h"

#include <algorithm>

DampedCombBank::DampedCombBank(int count, float sampleRate)
    : array(count, sampleRate), states(static_cast<std::size_t>(count), 0.0f) {}

void DampedCombBank::process(const float* in, float* out, int count) {
    const int combs = array.size();
    for (int n = 0; n < count; ++n) {
        const float x = in[n];
        float sum = 0.0f;
        for (int c = 0; c < combs; ++c) {
            DampedDelay& comb = array[c];
            std::vector<float>& line = comb.getBuffer();
            if (line.empty()) {
                continue;
            }
            int pos = comb.getWriteIndex();
            const float d = line[static_cast<std::size_t>(pos)];
            float& state = states[static_cast<std::size_t>(c)];
            state = comb.getDampingB() * state + comb.getDampingA() * d;
            line[static_cast<std::size_t>(pos)] = x + comb.getGain() * state;
            comb.setWriteIndex(++pos == static_cast<int>(line.size()) ? 0 : pos);
            sum += d;
        }
        out[n] = sum;
    }
}
