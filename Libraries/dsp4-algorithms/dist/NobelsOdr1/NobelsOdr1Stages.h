#pragma once

#include <vector>

#include "common/CircuitSection.h"
#include "dist/JRockettDude/JRockettDudeStages.h"
#include "dist/common/FeedbackClipCore.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The stages of NobelsOdr1's chain. Each runs one block (at most the block size it was built with) in
// place; states and smoothers (0.005 s, stepped once per block) run on from block to block. One owner
// thread; nothing allocates after construction.

// The clipping stage: a third-order gain filter following the drive and the bass-cut switch, the 5x
// diode feedback core, a low shelf and a level compensation following the drive knob, and a 5 Hz
// high-pass.
class NobelsOdr1ClipStage {
public:
    NobelsOdr1ClipStage(int blockSize, float sampleRate);
    // The knob, 0..1.
    void setDrive(float knob, bool immediate);
    // 0 = bass cut on, 1 = off.
    void setBassCut(float value, bool immediate);
    void process(float* buffer, int count);

private:
    int blockSize;
    CircuitSection<3> gainFilter;
    std::vector<float> clean;
    FeedbackClipCore<256> core;
    SmoothedValue drive;
    SmoothedValue knob;
    SmoothedValue bassCut;
    TaperPiecewiseLinear driveTaper;
    BqLowShelf shelf;
    TaperPiecewiseLinear compensationTaper;
    TaperPiecewiseLinear shelfGainTaper;
    TaperPiecewiseLinear shelfFrequencyTaper;
    TaperPiecewiseLinear shelfQTaper;
    OnePoleHpf dcBlocker;
};

// The input voicing: a low shelf (-14 dB at 68 Hz), a low-pass with a zero at 3875 Hz and x 0.5522,
// the same stage as JRockettDude's, whose members and steps it takes over.
class NobelsOdr1InputStage : public JRockettDudeInputStage {
public:
    using JRockettDudeInputStage::JRockettDudeInputStage;
};

// A diode-loaded low-pass, two shelves and x 20 x 10^-1.395.
class NobelsOdr1DiodeStage {
public:
    NobelsOdr1DiodeStage(int blockSize, float sampleRate);
    void process(float* buffer, int count);

private:
    [[maybe_unused]] int blockSize;
    float sampleRate;
    DiodeClipper diode;
    BqLowShelf lowShelf;
    BqHighShelf highShelf;
    // The clipper, the shelves and the gain run in place on the block, so the stage keeps no buffer.
    float outputGain;
};

// Five filters and an output gain, every setting looked up from the smoothed spectrum knob.
class NobelsOdr1SpectrumStage {
public:
    NobelsOdr1SpectrumStage(int blockSize, float sampleRate, float spectrum);
    // Held within 0..1 (a NaN is ignored).
    void setSpectrum(float value, bool immediate);
    void process(float* buffer, int count);

private:
    struct Tapers {
        TaperPiecewiseLinear gain;
        TaperPiecewiseLinear frequency;
        TaperPiecewiseLinear q;
    };

    int blockSize;
    float sampleRate;
    int startIndex = 5; // the taper point the filters are built from: floor(10 x 0.5 + 0.5)
    BqLowShelf lowShelf;
    BqPeak2 peak1;
    BqPeak2 peak2;
    BqHighShelf highShelf1;
    BqHighShelf highShelf2;
    float outputGain;
    SmoothedValue spectrum;
    Tapers lowShelfTapers;
    Tapers peak1Tapers;
    Tapers peak2Tapers;
    Tapers highShelf1Tapers;
    Tapers highShelf2Tapers;
    TaperPiecewiseLinear outputGainTaper;
};

// The fixed fifth-order output voicing, a broad band-pass (about +17.5 dB at 100 Hz, +0.9 dB at 10 kHz).
class NobelsOdr1OutputFilter {
public:
    NobelsOdr1OutputFilter(int blockSize, float sampleRate);
    void process(float* buffer, int count) { section.process(buffer, count); }

private:
    [[maybe_unused]] int blockSize;
    [[maybe_unused]] int rate; // the sample rate truncated to whole hertz: K is twice it
    // K, the coefficients and the histories live in the section.
    CircuitSection<5> section;
};
