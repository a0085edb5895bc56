#pragma once

#include <vector>

#include "dsp4-math/DiffusionDelay.h"

// One diffusion element of a reverb: y = g_in·x + d, line <- d·g_fb + x, the step of the
// library's DiffusionDelay, over its own record: its line, an unsigned read and write position,
// its input gain (1 as built) and its feedback gain (0 as built). process (one sample or a block,
// in place allowed) and clear are the shared step's.
class AllpassDiffuser : public BasicDiffusionDelay<unsigned> {
public:
    AllpassDiffuser() = default;
    AllpassDiffuser(float inputGain, float feedbackGain) : BasicDiffusionDelay(inputGain, feedbackGain) {}

    // The line becomes samples zeros. The position stays, taken back to the start only when it
    // would lie past the end of a shorter line.
    void setLength(int samples) { resize(samples); }
    void setInputGain(float gain) { setFf(gain); }
    void setFeedbackGain(float gain) { setFb(gain); }
    float getInputGain() const { return getFf(); }
    float getFeedbackGain() const { return getFb(); }
};

// The diffusion elements of a reverb in one list, each an AllpassDiffuser whose line is
// ms·fs/1000 samples long (truncated). The owner runs them one element at a time, in whatever
// order its network needs.
//
// Lines are allocated by the constructor and by setLength; processElement allocates, locks and
// logs nothing. An element number outside the chain does nothing (the output is left as it was).
class AllpassDiffuserChain {
public:
    struct Element {
        float delayMs;
        float inputGain;
        float feedbackGain;
    };

    AllpassDiffuserChain(const Element* elements, int elementCount, float sampleRate);

    // Element n over [first, last) into out; out may be first.
    void processElement(int n, const float* first, const float* last, float* out);
    // The same through DiffusionDelay::processRun (the same bits). Kept beside processElement: the
    // reverbs' block functions run their elements this way over whole blocks (the element loop
    // they run inline); processElement is the one-element step the per-sample paths take.
    void processElementRun(int n, const float* in, float* out, int count);
    // Element n's line becomes samples zeros; its position and gains stay (see
    // AllpassDiffuser::setLength).
    void setLength(int n, int samples);
    void setInputGain(int n, float gain);
    void setFeedbackGain(int n, float gain);
    // Zeroes every element's line; positions and gains stay.
    void clear();

    int size() const { return static_cast<int>(elements.size()); }
    int getLength(int n) const { return valid(n) ? elements[static_cast<std::size_t>(n)].getLength() : 0; }
    // Element n's input gain (0 for a number outside the chain).
    float getInputGain(int n) const { return valid(n) ? elements[static_cast<std::size_t>(n)].getInputGain() : 0.0f; }

private:
    bool valid(int n) const { return n >= 0 && n < size(); }

    std::vector<AllpassDiffuser> elements;
    [[maybe_unused]] unsigned count = 0;
    [[maybe_unused]] float sampleRate = 0.0f;
};
