#include "dsp4-math/AllpassDiffuserChain.h"

#include <algorithm>

AllpassDiffuserChain::AllpassDiffuserChain(const Element* table, int count, float sampleRate)
    : elementCount(static_cast<unsigned>(std::max(count, 0))), sampleRate(sampleRate) {
    elements.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        DiffusionDelay element(table[i].inputGain, table[i].feedbackGain);
        const float samples = table[i].delayMs * 0.001f * sampleRate;
        element.resize(samples > 0.0f ? static_cast<int>(samples) : 0);
        elements.push_back(std::move(element));
    }
}

void AllpassDiffuserChain::processElement(int n, const float* first, const float* last, float* out) {
    if (valid(n)) {
        elements[static_cast<std::size_t>(n)].process(first, last, out);
    }
}

void AllpassDiffuserChain::processElementRun(int n, const float* in, float* out, int count) {
    if (valid(n)) {
        elements[static_cast<std::size_t>(n)].processRun(in, out, count);
    }
}

void AllpassDiffuserChain::setInputGain(int n, float gain) {
    if (valid(n)) {
        elements[static_cast<std::size_t>(n)].setFf(gain);
    }
}

void AllpassDiffuserChain::setFeedbackGain(int n, float gain) {
    if (valid(n)) {
        elements[static_cast<std::size_t>(n)].setFb(gain);
    }
}

void AllpassDiffuserChain::clear() {
    for (DiffusionDelay& element : elements) {
        element.clear();
    }
}
