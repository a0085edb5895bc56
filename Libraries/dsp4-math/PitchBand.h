#pragma once

#include <cmath>
#include <vector>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/FreezeLatch.h"
#include "dsp4-math/ZeroedArray.h"

// One band of the polyphonic pitch filter bank: the complex band-pass whose output magnitude is
// the band's amplitude and whose phase advance per sample is its instantaneous frequency (its
// coefficients), the transposition and chord ratios, a compensation delay of up to 20 ms, and
// the hold and freeze state of the freeze effects. ComplexFilterBank builds, tunes and runs the
// bands; the fields are its working state. The bank runs the analysis and the resynthesis of
// all bands side by side in its own arrays (ComplexFilterBank::Lanes) from this filter's
// coefficients and keeps the filter state, the update counters, the level followers, the
// freeze glides and hold counters and the phases there; while every band of a bank runs at
// every sample it serves the delays from one shared history, and these rings take over after
// the first reduced sum.
struct PitchBand {
    explicit PitchBand(float sampleRate);

    // The compensation delay: length int(min(ms·fs/1000, maxDelay)) + 1 samples, and a cleared
    // ring of that length (allocates: control thread).
    void setDelayMs(float ms);
    // The length alone, on a band as built (before makeRing).
    void setInitialDelayMs(float ms);
    // A ring of delayLength zeroes. A band is built without one (its length is the full 20 ms): the
    // bank gives a ring only to the bands it delays, once their lengths are set, so that no band
    // holds more than it reads.
    void makeRing();

    // Reads the ring at the write position, writes x there and advances; returns what was read
    // (on a band with its ring).
    float delayed(float x) {
        const float y = delayLine[static_cast<std::size_t>(writeIndex)];
        delayLine[static_cast<std::size_t>(writeIndex)] = x;
        writeIndex = writeIndex + 1 < delayLength ? writeIndex + 1 : 0;
        return y;
    }

    float sampleRate;
    float centreHz = 1000.0f;
    BqBandPassComplex filter;
    float ratio = 1.0f;

    float maxDelay; // samples
    ZeroedArray<float> delayLine;
    int delayLength;
    int writeIndex = 0;

    float phaseStep = 0.0f;

    float chordRatioA = 1.0f;
    float chordRatioB = 1.0f;
    float chordRatioC = 1.0f;

    // Deep freeze and freeze: the held and live partial (the bank's lanes keep a copy of the
    // held one and the hold counters and flags).
    float heldAmp = 0.0f;
    float liveAmp = 0.0f;
    float heldStep = 0.0f;
    float liveStep = 0.0f;
    bool decayMode = false;
    bool decaying = false;
    float decayFactor = 1.0f;

    // Gated freeze (its latched step, level snapshot and the glides are lanes of the bank).
    FreezeLatch latch;
};
