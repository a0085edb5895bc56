#pragma once

#include <vector>

#include "dist/SD1/SD1Stages.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The SD1 asymmetric overdrive, all at three times the sample rate: the op-amp gain network (its
// gain following "drive"), an asymmetric diode-clipping curve with a make-up gain that falls from
// 5.2 at drive 0 to 0.97 from drive 0.375, a three-pole tone network ("tone"), an output buffer curve
// and the level network ("level"), with -1 dB, +1 dB and -1 dB trims between them. The result is not
// inverted.
//
// Every control glides every oversampled sample (3.2 ms) unless set at once; all of them start at 0
// and glide toward drive 0, tone 0 and level 0 at construction, so the first blocks before any setter
// are nearly silent. A setter holds the knob to 0..1; the drive takes a NaN as 0 (its smoother
// would keep it for good), the tone and the level pass it on to their tapers, which read it at 0.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing. A call longer than the construction block size runs in
// pieces of that size.
class SD1 {
public:
    SD1(int blockSize, float sampleRate);

    void setDrive(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setLevel(float knob, bool immediate);

    float* getInputBuffer() { return baseBuffer.data(); }
    // The three networks and the clip make-up gain's glide, stepped every oversampled sample.
    const SD1DriveStage& getDriveStage() const { return driveStage; }
    const SD1ToneStage& getToneStage() const { return toneStage; }
    const SD1LevelStage& getLevelStage() const { return levelStage; }
    const SmoothedValue& getClipGainSmoother() const { return clipGainSmoother; }

    // Where the diode curve's middle piece ends on either side.
    double getClipLimit() const { return clipLimit; }
    // [first, last) into out; out may equal first.
    void process(const float* first, const float* last, float* out);

    // The trims: -1 dB (10^-0.05) ahead of the tone network and on the output, +1 dB (10^0.05)
    // behind the level network.
    static constexpr float kMinusOneDb = 0.891250938f;
    static constexpr float kPlusOneDb = 1.12201845f;

private:
    void processBlock(const float* in, float* out, int count);

    int blockSize;
    [[maybe_unused]] float sampleRate;
    std::vector<float> baseBuffer;
    std::vector<float> upBuffer;
    // The oversampled block: its length and its rate.
    int upLength;
    float upRate;
    // Each network with its smoothed control and its pot's law.
    SD1DriveStage driveStage;
    SD1ToneStage toneStage;
    SD1LevelStage levelStage;
    SmoothedValue clipGainSmoother;
    // The diode curve in three pieces, each a curve stage owning its spline and, as every curve
    // stage, a work buffer of one oversampled block, read one sample at a time (in single
    // precision; a NaN sample reads the curve at 0), and the output buffer's
    // curve, a curve stage run over the block through its own buffer. The block could read the
    // three pieces through the borrowing stage (CurveStageRef::evaluate) over splines held beside
    // it; each is an owning stage here because a borrowing stage keeps a pointer to its curve, and
    // in a copied or moved pedal that pointer would still name the original's spline (a dangling
    // read once the original is gone). Both evaluate the same curve the same way, so the samples
    // agree.
    CurveStage<CubicSpline<120, float>> clipLower;
    CurveStage<CubicSpline<25, float>> clipMiddle;
    CurveStage<CubicSpline<120, float>> clipUpper;
    CurveStage<CubicSpline<43, float>> outputCurve;
    // Where the diode curve's middle piece ends on either side, compared in double: as a float it
    // rounds up, which would hand the one sample value at the float limit to the middle piece rather
    // than the outer one.
    double clipLimit = 0.009050966799187809;
    // The up and down filter sets, five biquad sections each, each run over the whole oversampled
    // block in place (processSosCascade5).
    UpDownSampler::UpSampleFilter310 upFilter;
    UpDownSampler::UpSampleFilter310 downFilter;
    TaperPiecewiseLinear clipGainTaper;
};
