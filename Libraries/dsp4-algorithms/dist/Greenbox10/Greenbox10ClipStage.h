#pragma once

#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The stages of Greenbox10's drive section and of its tone network. One owner thread; nothing here
// allocates after construction.

// The op-amp feedback network of the drive section: the drive pot (position α) and the switchable
// bass capacitor Cb. Both glide at the block rate from 0; the stage runs at 5x. Blocks DC and tends
// to about 0.98 at high frequencies.
class Greenbox10DriveFilter {
public:
    Greenbox10DriveFilter(int blockSize, float sampleRate);

    // α is held within 0.001..0.999 (a NaN is ignored); immediate jumps and clears the history.
    void setDrive(float alpha, bool immediate);
    // 0 "Stock" 47 nF, 1 "Bass+" 69 nF, any other "Bass++" 115 nF; always glides.
    void setBassMode(int mode);
    // Steps both controls once, redesigns, then filters count samples; out may equal in.
    void process(const float* in, float* out, int count);
    // The two halves of process: step and redesign once a block, then filter the block's samples
    // in order, in as many runs as suit.
    void step();
    void filter(const float* in, float* out, int count);

private:
    CircuitSection<3> network;
    SmoothedValue alpha;
    SmoothedValue capacitance;
};

// The diode limiter: eleven inverting clip curves, one per tenth of the drive knob, blended at the
// morph position; then the output-swing curve.
class Greenbox10Clipper {
public:
    Greenbox10Clipper();

    // The raw drive knob, held within 0..1 (a NaN is ignored).
    void setMorph(float morph);
    void processMorph(float* buffer, int count);
    void processOutput(float* buffer, int count);

private:
    std::vector<CubicSpline<256, float>> clipCurves;
    CubicSpline<128, float> outputCurve;
    float fraction = 0.0f;
    int whole = 5;
    int nextOffset = 1;
};

// The drive section at 5x: the feedback network's output is limited by the morphing diode curve and
// combined with the input as a non-inverting op-amp stage adds it, then the output swing is limited;
// back at the base rate a low shelf follows the drive knob.
class Greenbox10ClipStage {
public:
    Greenbox10ClipStage(int blockSize, float sampleRate);
    Greenbox10ClipStage(const Greenbox10ClipStage&) = delete;
    Greenbox10ClipStage& operator=(const Greenbox10ClipStage&) = delete;

    // taperedDrive sets the feedback network's pot, rawDrive (0..1) the curve morph and the shelf.
    void setDrive(float taperedDrive, float rawDrive, bool immediate);
    void setBassMode(int mode);
    // At most one block, in place.
    void process(float* buffer, int count);

private:
    int blockSize;
    UpDownSampler upDown;
    std::vector<float> filtered;
    std::vector<float> upsampled;
    Greenbox10DriveFilter driveFilter;
    Greenbox10Clipper clipper;
    SVLowShelf lowShelf;
    TaperPiecewiseLinear shelfGain;
    TaperPiecewiseLinear shelfFrequency;
    TaperPiecewiseLinear shelfQ;
    SmoothedValue drive;
};

// The tone and level network after the drive section: a band-pass whose shape follows the tone pot
// position T and whose level scales with the level pot position L. Both glide at the block rate from 0.
class Greenbox10ToneStage {
public:
    Greenbox10ToneStage(int blockSize, float sampleRate);

    // Positions held within 0.001..0.999 (a NaN is ignored); immediate jumps and clears the history.
    void setTone(float position, bool immediate);
    void setLevel(float position, bool immediate);
    // Steps both controls once, redesigns, then filters count samples in place.
    void process(float* buffer, int count);

private:
    CircuitSection<3> network;
    SmoothedValue tone;
    SmoothedValue level;
};
