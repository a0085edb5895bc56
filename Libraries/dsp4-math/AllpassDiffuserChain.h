#pragma once

#include <vector>

#include "dsp4-math/DiffusionDelay.h"

// The diffusion elements of a reverb in one list, each a DiffusionDelay (y = g_in·x + d,
// line <- d·g_fb + x) whose line is ms·fs/1000 samples long (truncated). The reverbs call the
// element AllpassDiffuser; it keeps the name the math library defines it under. The owner runs
// them one element at a time, in whatever order its network needs.
//
// Lines are allocated by the constructor; processElement allocates, locks and logs nothing.
// An element number outside the chain does nothing (the output is left as it was).
class AllpassDiffuserChain {
public:
    struct Element {
        float delayMs;
        float inputGain;
        float feedbackGain;
    };

    AllpassDiffuserChain(const Element* elements, int count, float sampleRate);

    // Element n over [first, last) into out; out may be first.
    void processElement(int n, const float* first, const float* last, float* out);
    // The same over count samples from in.
    void processElement(int n, const float* in, float* out, int count) {
        processElement(n, in, in + (count > 0 ? count : 0), out);
    }
    // The same through DiffusionDelay::processRun (the same bits).
    void processElementRun(int n, const float* in, float* out, int count);
    void setInputGain(int n, float gain);
    void setFeedbackGain(int n, float gain);
    void clear();

    int size() const { return static_cast<int>(elements.size()); }
    int getLength(int n) const { return valid(n) ? elements[static_cast<std::size_t>(n)].getLength() : 0; }

private:
    bool valid(int n) const { return n >= 0 && n < size(); }

    std::vector<DiffusionDelay> elements;
    [[maybe_unused]] unsigned elementCount = 0;
    [[maybe_unused]] float sampleRate = 0.0f;
};
