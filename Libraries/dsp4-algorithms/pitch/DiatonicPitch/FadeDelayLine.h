#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ZeroedArray.h"

// The delay ahead of the pitch shifter core: a line of whole-sample reads whose delay follows a
// 10 Hz smoother. A delay change from the user fades the delayed signal out over 10 ms, clears
// the whole line in chunks of 1,024 samples (one chunk a call, the input dropped), jumps to the
// new delay and fades back in over 10 ms along a fourth-power curve.
//
// The line holds one sample more than the longest delay, so the maximum delay is a real delay.
// Built on a control thread (it allocates); process allocates and locks nothing, and logs only the
// limit of a faded change's time (see changeDelay).
class FadeDelayLine {
public:
    // The line's states by name; the line holds its state as the plain int.
    enum State { running = 0, fadingOut = 1, clearing = 2, fadingIn = 3 };

    FadeDelayLine(float maxDelaySeconds, float sampleRate);

    float process(float x);
    // Limited to 0..maxDelaySeconds with an error record; immediate jumps the smoother.
    void setDelay(float seconds, bool immediate);
    // Fade out, clear, jump to the delay, fade in; a change in flight restarts at the fade-out. The
    // delay is limited (and a time outside 0..maxDelaySeconds logged) by setDelay when the
    // fade-out ends, inside process.
    void changeDelay(float seconds);
    // Clears the samples and snaps the delay smoother to its target.
    void reset();

    float getDelaySeconds() const { return delaySeconds; }
    float getMaxDelaySeconds() const { return maxDelaySeconds; }
    State getState() const { return static_cast<State>(state); }
    // The delay smoother's one-pole weight on its target per sample.
    float getDelaySmoothingWeight() const { return delaySamples.getInputWeight(); }

private:
    float readWrite(float x, float gain);

    float sampleRate;
    std::int32_t writeIndex = 0;
    // The line's own floats, every one 0 until written. Held in a ZeroedArray rather than a
    // std::vector, which writes each sample at construction: a preset of many pitch units then
    // loads without faulting in every line's pages. The reads and writes are those of a vector.
    ZeroedArray<float> samples;
    std::int32_t length;
    float maxDelaySeconds;
    SmoothedValue delaySamples;
    float delaySeconds = 0.0f;
    std::int32_t state = running; // a State
    float fadeTime = 0.01f;   // seconds
    float fadeLength;         // sampleRate x fadeTime samples
    float fadePosition = 0.0f;
    float fadeStep;           // 1 / floor(fadeLength)
    float pendingSeconds = 0.0f;
    std::int32_t clearingPosition = 0;
    // Held in its place beside the clearing position; the line does not read it.
    [[maybe_unused]] std::int32_t sampleCount = 0;
    std::int32_t clearingChunk = 1024;
};
