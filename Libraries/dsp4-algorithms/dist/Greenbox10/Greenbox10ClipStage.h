#pragma once

#include <cstdint>
#include <vector>

#include "dist/common/ThirdOrderSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The stages of Greenbox10's drive section and of its tone network. One owner thread; nothing here
// allocates after construction.

// The op-amp feedback network of the drive section: the drive pot (position α) and the switchable
// bass capacitor Cb. Both glide at the block rate from 0; the stage runs at 5x. Blocks DC and tends
// to about 0.98 at high frequencies.
class Greenbox10DriveFilter : private third_order_section::OwnFields<Greenbox10DriveFilter> {
public:
    Greenbox10DriveFilter(int blockSize, float sampleRate);

    // α is held within 0.001..0.999 (a NaN is ignored); immediate jumps and clears the history.
    void setDrive(float alpha, bool immediate);
    // 0 "Stock" 47 nF, 1 "Bass+" 69 nF, any other "Bass++" 115 nF; always glides.
    void setBassMode(int mode);
    // Steps both controls once, redesigns, then filters count samples; out may equal in.
    void process(const float* in, float* out, int count);

private:
    // The halves of process the drive section's block step runs itself (private to the two): step
    // both controls and redesign (updateCoefficients) once a block; then filterThen, which filters
    // count samples in parts of kPart and runs after(start, n) over each part's samples once
    // filtered: the network's steps stay on local copies, so the independent work after a part
    // overlaps the next part's recursion. The same bits as filter then after over the whole.
    friend class Greenbox10ClipStage;
    void step();
    template <int kPart, typename After> void filterThen(const float* in, float* out, int count, After after) {
        third_order_section::Steps steps(numerator(), denominator(), history());
        for (int start = 0; start < count; start += kPart) {
            const int n = count - start < kPart ? count - start : kPart;
            for (int i = start; i < start + n; ++i) {
                out[i] = static_cast<float>(steps(in[i]));
            }
            after(start, n);
        }
        storeHistory(steps.history());
    }

    // The bilinear design of the network at the smoothed α and Cb, after both have stepped.
    void updateCoefficients();
    // The section's numerator, denominator and history as the arithmetic of
    // dist/common/ThirdOrderSection.h takes them, and back (over the fields below).
    friend class third_order_section::OwnFields<Greenbox10DriveFilter>;

    std::int32_t blockSize;
    float sampleRate;
    // K = 2 fs and its powers.
    double k;
    double k2;
    double k3;
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b3 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    // x0 is the latest input (kept, not read: the step reads x1 once it has shifted), x1..x3 and
    // y1..y3 the three past inputs and outputs.
    [[maybe_unused]] double x0 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double x3 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double y3 = 0.0;
    SmoothedValue alpha;
    SmoothedValue capacitance;
};

// The diode limiter: eleven inverting clip curves, one per tenth of the drive knob, blended at the
// morph position; then the output-swing curve.
class Greenbox10Clipper {
public:
    // The oversampled block length and rate it runs at (kept with it; the curves need neither).
    Greenbox10Clipper(int blockSize, float sampleRate);

    // The raw drive knob, held within 0..1; a NaN is ignored (the position picks curves by index).
    void setMorph(float morph);
    void processMorph(float* buffer, int count);
    void processOutput(float* buffer, int count);

private:
    [[maybe_unused]] std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
    float morph = 0.5f;
    // Split from morph at each processMorph.
    float fraction = 0.0f;
    float whole = 0.0f;
    std::int32_t nextOffset = 0;
    std::vector<CubicSpline<256, float>> clipCurves;
    CubicSpline<128, float> outputCurve;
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
    // One block of blockSize samples, in place.
    void process(float* buffer);
    // The drive's low shelf as last tuned (as built before the first block).
    const SVLowShelf& getLowShelf() const { return lowShelf; }

private:
    // The two halves of process, private to it and to the overdrive's block step, which runs the
    // shelf in a pass of its own with the stages after it (fewer instructions a block, the same
    // bits): the 5x drive section, then the shelf stepped and redesigned once and its step handed
    // out; storeShelf takes the step back after the pass.
    friend class Greenbox10;
    void processOversampled(float* buffer);
    SVStep shelfStep();
    void storeShelf(const SVStep& step) { step.store(lowShelf); }

    std::int32_t blockSize;
    float sampleRate;
    std::int32_t oversampledLength;
    UpDownSampler upDown;
    std::vector<float> input;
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
class Greenbox10ToneStage : private third_order_section::OwnFields<Greenbox10ToneStage> {
public:
    Greenbox10ToneStage(int blockSize, float sampleRate);

    // Positions held within 0.001..0.999 (a NaN is ignored); immediate jumps and clears the history.
    void setTone(float position, bool immediate);
    void setLevel(float position, bool immediate);
    // Steps both controls once, redesigns, then filters count samples in place.
    void process(float* buffer, int count);

private:
    // process's step and redesign alone, the filter's step handed out for the overdrive's block
    // step, which runs it in its own pass with the shelves (private to the two); store takes it
    // back after the pass.
    friend class Greenbox10;
    third_order_section::Steps steps();
    void store(const third_order_section::Steps& step) { storeHistory(step.history()); }

    // The bilinear design of the network at the smoothed T and L, after both have stepped.
    void updateCoefficients();
    // The section's numerator, denominator and history as the arithmetic of
    // dist/common/ThirdOrderSection.h takes them, and back (over the fields below).
    friend class third_order_section::OwnFields<Greenbox10ToneStage>;

    std::int32_t blockSize;
    float sampleRate;
    // K = 2 fs and its powers.
    double k;
    double k2;
    double k3;
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b3 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    // x0 is the latest input (kept, not read: the step reads x1 once it has shifted), x1..x3 and
    // y1..y3 the three past inputs and outputs.
    [[maybe_unused]] double x0 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double x3 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double y3 = 0.0;
    SmoothedValue tone;
    SmoothedValue level;
};
