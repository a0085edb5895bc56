#pragma once

#include "dsp4-math/BbdDelay.h"
#include "modulation/common/TriStereoChorusVoices.h"

// The three-voice chorus on bucket-brigade lines (1024 stages): each voice's sweep sets its
// line's clock, 32..75 kHz (preset), 35..105 kHz (manual) or 20..118 kHz (both); with neither
// sweep the clocks stay where they were. Each voice feeds back its own output (TriStereoChorusVoices
// tells the controls and the output). One sample per process call; built for one sample rate; one
// owner thread; process allocates, locks and logs nothing.
class TriStereoChorus : public TriStereoChorusVoices {
public:
    static constexpr float kMaxClockHz = 256000.0f;

    TriStereoChorus(int blockSize, float sampleRate);

    StereoFrame process(float x);

    float getClock(int voice) const { return lines[voice < 0 ? 0 : (voice > 2 ? 2 : voice)].getClockRate(); }

private:
    BbdDelay lines[3];
    float feedbackState[3] = {};
};
