/*
 * Builds a reverb's diffusion elements from a table and forwards calls to them by number. The
 * forwarding methods check the number first, so a wrong one changes nothing.
 */
#include "dsp4-math/AllpassDiffuserChain.h"

#include <algorithm>

AllpassDiffuserChain::AllpassDiffuserChain(const Element* table, int elementCount, float sampleRate)
    : count(static_cast<unsigned>(std::max(elementCount, 0))), sampleRate(sampleRate) {
    elements.reserve(count);
    // Counts with the signed argument, so a negative elementCount adds no elements.
    for (int i = 0; i < elementCount; ++i) {
        AllpassDiffuser element(table[i].inputGain, table[i].feedbackGain);
        // At 44100 Hz, 2.5 ms is 110.25 samples and gives a line of 110.
        const float samples = table[i].delayMs * 0.001f * sampleRate;
        // The comparison also fails for NaN, so such a delay gives length 0 and is never cast to
        // int.
        element.setLength(samples > 0.0f ? static_cast<int>(samples) : 0);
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

void AllpassDiffuserChain::setLength(int n, int samples) {
    if (valid(n)) {
        elements[static_cast<std::size_t>(n)].setLength(samples);
    }
}

void AllpassDiffuserChain::setInputGain(int n, float gain) {
    if (valid(n)) {
        elements[static_cast<std::size_t>(n)].setInputGain(gain);
    }
}

void AllpassDiffuserChain::setFeedbackGain(int n, float gain) {
    if (valid(n)) {
        elements[static_cast<std::size_t>(n)].setFeedbackGain(gain);
    }
}

void AllpassDiffuserChain::clear() {
    // Visits every element directly, so no number check is needed.
    for (AllpassDiffuser& element : elements) {
        element.clear();
    }
}
