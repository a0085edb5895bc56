#include "reverb/common/SpringTank.h"

#include <algorithm>

SpringAllpassCascade::SpringAllpassCascade(const tables::SpringTankAllpasses& table) {
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const float a1 = table[s][0];
        const float a2 = table[s][1];
        const float coefficients[BiQuad::kNumCoefficients] = {a1, a2, 1.0f, a1, a2};
        sections[s].setCoefficients(coefficients);
    }
}

void SpringAllpassCascade::process(const float* in, float* out, int count) {
    for (int n = 0; n < count; ++n) {
        float x = in[n];
        for (BiQuad& section : sections) {
            x = section.processSample(x);
        }
        out[n] = x;
    }
}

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
