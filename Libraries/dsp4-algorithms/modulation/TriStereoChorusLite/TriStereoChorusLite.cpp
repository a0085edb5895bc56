#include "modulation/TriStereoChorusLite/TriStereoChorusLite.h"

#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

namespace {

// The delay of a 1024-stage bucket-brigade line at the given clock, in samples.
float bucketDelay(float sampleRate, float clockHz) {
    return sampleRate * 1024.0f / (2.0f * clockHz);
}

} // namespace

TriStereoChorusLite::TriStereoChorusLite(int blockSize, float sampleRate)
    : TriStereoChorusVoices(blockSize, sampleRate), sparkleLeft(-9.6f, 7200.0f, 0.707f, sampleRate),
      sparkleRight(-9.6f, 7200.0f, 0.707f, sampleRate), lowShelves{{-2.0f, 3000.0f, 0.6f, sampleRate},
                                                               {-2.0f, 3000.0f, 0.6f, sampleRate},
                                                               {-2.0f, 3000.0f, 0.6f, sampleRate}},
      lowPasses{{0.0f, 13000.0f, 0.707f, sampleRate},
                {0.0f, 13000.0f, 0.707f, sampleRate},
                {0.0f, 13000.0f, 0.707f, sampleRate}},
      clockFilters{{12500.0f, sampleRate}, {12500.0f, sampleRate}, {12500.0f, sampleRate}},
      rateEndpoints(tables::endpoints(tables::kTriStereoChorusRateHz)), sparkleTaper(30.0f),
      lines{{kMaxDelaySamples, FractionalDelay::kAllpass},
            {kMaxDelaySamples, FractionalDelay::kAllpass},
            {kMaxDelaySamples, FractionalDelay::kAllpass}},
      presetMin(bucketDelay(sampleRate, 75000.0f)), presetMax(bucketDelay(sampleRate, 32000.0f)),
      manualMin(bucketDelay(sampleRate, 105000.0f)), manualMax(bucketDelay(sampleRate, 35000.0f)),
      bothMin(bucketDelay(sampleRate, 118000.0f)), bothMax(bucketDelay(sampleRate, 20000.0f)),
      cutoffScale(sampleRate * 128.0f) {
    rateTaper.init(rateEndpoints);
}

void TriStereoChorusLite::setSparkle(float knob) {
    float db = 0.0f;
    if (sparkleDbOf(sparkleTaper, knob, db)) {
        sparkleLeft.setGainDB(db);
        sparkleRight.setGainDB(db);
    }
}

void TriStereoChorusLite::process(float x, float* out) {
    float feedbackState[3] = {feedbackState1, feedbackState2, feedbackState3};
    float preset[3];
    float manualSweep[3];
    const float f = step(preset, manualSweep);
    const Sweep mode = sweep();
    float y[3];
    for (int v = 0; v < 3; ++v) {
        const float delay = delayOf(mode, preset[v], manualSweep[v]);
        // A sweep's delay is above 0 (its range starts at the shortest bucket-brigade delay); the
        // check keeps a corner of cutoffScale / 0 out of the clock filter all the same.
        if (mode != Sweep::none && delay > 0.0f) {
            clockFilters[v].setFreqFast(cutoffScale / delay);
        }
        float s = lines[v].process(x + f * feedbackState[v], delay);
        lowShelves[v].processInPlace(&s, 1);
        lowPasses[v].processInPlace(&s, 1);
        s = clockFilters[v].process(s);
        y[v] = s;
        feedbackState[v] = s;
    }
    feedbackState1 = feedbackState[0];
    feedbackState2 = feedbackState[1];
    feedbackState3 = feedbackState[2];
    mix(y, sparkleLeft, sparkleRight, out);
}
