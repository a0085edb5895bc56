#pragma once

#include <vector>

#include "delay/MultiplyDelay/MultiplyChannel.h"

// The one-line form of MultiplyDelay: a modulated digital delay whose time lasts 1, 2, 4 or 8
// times the set time (up to 2 s), with the lo-fi output low-pass that follows the working rate,
// hold, sine or triangle time modulation and a dry/wet mix. Its unit feeds it the mean of both
// inputs and copies its output to both sides.
//
// Construction allocates; setters run on the control thread; process allocates and locks nothing,
// and logs only the line's error record of a delay past its end (a time past 2 s), on every sample
// that reads one.
class MultiplyDelayMono : public multiply::Core<1> {
public:
    MultiplyDelayMono(int blockSize, float sampleRate);

    // One block of the construction block size into out, the unit's block call: its unit writes
    // the mean of its inputs into the input buffer and passes that buffer as in (another block is
    // copied there first). out may be in.
    void process(const float* in, float* out);
    // blockSize samples, where the unit writes the mean of its inputs.
    float* getInputBuffer() { return input.data(); }

    // 0.005 to 2 s, the unit's range; a longer time is read at the line's end (held past 2^31 samples).
    void setDelayTime(float seconds, bool immediate) { setDelaySamples(0, seconds, immediate); }

private:
    std::vector<float> input;
};
