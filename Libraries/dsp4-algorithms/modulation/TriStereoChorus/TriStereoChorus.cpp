#include "modulation/TriStereoChorus/TriStereoChorus.h"

TriStereoChorus::TriStereoChorus(int blockSize, float sampleRate)
    : TriStereoChorusVoices(blockSize, sampleRate),
      lines{{1024, 50000.0f, blockSize, sampleRate, 0.0f, 0.0f, 0.0f, -120.0f},
            {1024, 100000.0f, blockSize, sampleRate, 0.0f, 0.0f, 0.0f, -120.0f},
            {1024, 150000.0f, blockSize, sampleRate, 0.0f, 0.0f, 0.0f, -120.0f}} {
    for (BbdDelay& line : lines) {
        line.setDepth(-120.0f); // no hiss
    }
}

StereoFrame TriStereoChorus::process(float x) {
    float preset[3];
    float manualSweep[3];
    const float f = step(preset, manualSweep);
    const Sweep mode = sweep();
    float y[3];
    for (int v = 0; v < 3; ++v) {
        float clock = 0.0f;
        switch (mode) {
        case Sweep::preset:
            clock = (preset[v] + 1.18f) * 43000.0f / 2.36f + 32000.0f;
            break;
        case Sweep::manual:
            clock = (manualSweep[v] + 1.0f) * 70000.0f * 0.5f + 35000.0f;
            break;
        case Sweep::both:
            clock = (manualSweep[v] + preset[v] + 2.18f) * 98000.0f / 4.36f + 20000.0f;
            break;
        case Sweep::none:
            break;
        }
        if (mode != Sweep::none) {
            lines[v].setClockRate(clock, kMaxClockHz);
        }
        y[v] = lines[v].processFiltered(x + f * feedbackState[v]);
        feedbackState[v] = y[v];
    }
    return mix(y);
}
