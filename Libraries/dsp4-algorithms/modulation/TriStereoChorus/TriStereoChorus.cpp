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
        if (mode != Sweep::none) {
            lines[v].setClockRate(clockHz(mode, preset[v], manualSweep[v]), kMaxClockHz);
        }
        // The voice's sample: the line's sixteen clocked sub-steps and then its clock/4 output
        // filter, which the line names processFiltered (its process is the sub-steps alone; the
        // line has no step called processSample). Not limited to -1..1: the line's step as the line
        // defines it has no limit, and only its saturating step (processSaturated, the one the
        // flanger takes) has one; a loud voice at high feedback passing 1 is the line's sound.
        y[v] = lines[v].processFiltered(x + f * feedbackState[v]);
        feedbackState[v] = y[v];
    }
    feedbackState1 = feedbackState[0];
    feedbackState2 = feedbackState[1];
    feedbackState3 = feedbackState[2];
    mix(y, sparkleLeft, sparkleRight, out);
}
