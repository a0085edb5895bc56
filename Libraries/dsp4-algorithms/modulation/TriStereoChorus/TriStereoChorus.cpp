#include "modulation/TriStereoChorus/TriStereoChorus.h"

#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

TriStereoChorus::TriStereoChorus(int blockSize, float sampleRate)
    : TriStereoChorusVoices(blockSize, sampleRate),
      lines{{1024, 50000.0f, blockSize, sampleRate, 0.0f, 0.0f, 0.0f, -120.0f},
            {1024, 100000.0f, blockSize, sampleRate, 0.0f, 0.0f, 0.0f, -120.0f},
            {1024, 150000.0f, blockSize, sampleRate, 0.0f, 0.0f, 0.0f, -120.0f}},
      sparkleLeft(-9.6f, 7200.0f, 0.707f, sampleRate), sparkleRight(-9.6f, 7200.0f, 0.707f, sampleRate),
      rateEndpoints(tables::endpoints(tables::kTriStereoChorusRateHz)), sparkleTaper(30.0f) {
    rateTaper.init(rateEndpoints);
    for (BbdDelay& line : lines) {
        line.setDepth(-120.0f); // no hiss
    }
}

void TriStereoChorus::setSparkle(float knob) {
    float db = 0.0f;
    if (sparkleDbOf(sparkleTaper, knob, db)) {
        sparkleLeft.setGainDB(db);
        sparkleRight.setGainDB(db);
    }
}

void TriStereoChorus::process(float x, float* out) {
    float feedbackState[3] = {feedbackState1, feedbackState2, feedbackState3};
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
        // The line's step and its clock/4 output filter: the line names that step processFiltered
        // (its processSample is the step alone, without the output filter).
        y[v] = lines[v].processFiltered(x + f * feedbackState[v]);
        feedbackState[v] = y[v];
    }
    feedbackState1 = feedbackState[0];
    feedbackState2 = feedbackState[1];
    feedbackState3 = feedbackState[2];
    mix(y, sparkleLeft, sparkleRight, out);
}
