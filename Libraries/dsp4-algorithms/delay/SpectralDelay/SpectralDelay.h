#pragma once

#include <vector>

#include "delay/Doubler/Doubler.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SimpleDelayLine.h"
#include "dsp4-math/SmoothedValue.h"

// Band-wise resynthesising delay: the mono sum is split into 40 bands on the ERB scale (centres
// from 26.6 Hz to 4.83 kHz); each band has its own delay line with feedback, whose length is
// the delay time over a per-band divisor from a density pattern (1 to 5, forward or reversed),
// and is resynthesised as a sine at the band's frequency (times 2^(pitch/12)) with the band's
// envelope. Band 0 and the top trunc(16 x lofi) bands are left out of the sum. The sum passes
// a doubler for width ("Spread"; below 0.15 the doubler fades out and a make-up gain rises to
// 1.41) and is mixed with the dry input by a law that keeps both at 1 at mid-travel.
//
// Feedback is held to -1..1 (a NaN as 0): past it either way a band's loop grows until the line
// holds no number. Lofi, mix, spread and attack are knobs held to 0..1 (an infinity to its end, a
// NaN ignored), so at most the top 16 bands are left out and the bands rise in 1 ms to 1 s. Any other
// NaN or infinite value is ignored: it would stay in a smoother, a band's loop or its length for
// good. The bands' lines (1.5 s each) and the doubler are allocated by the
// constructor (a control thread); one owner thread afterwards, and process allocates, locks and
// logs nothing.
class SpectralDelay {
public:
    static constexpr int kBandCapacity = 40;

    SpectralDelay(int blockSize, float sampleRate);

    void setAttack(float seconds);
    void setDelayDensity(int density);
    // The delay time and the feedback take the value alone: both reach every band at once, with no
    // glide for an init flag to skip, so the unit calls them with the value alone on init, on a
    // live change and from the tempo.
    void setDelayTime(float seconds);
    void setFeedback(float amount);
    void setLofi(float amount);
    void setMix(float mix, bool immediate);
    void setPattern(int orientation);
    void setPitch(int semitones);
    void setSpread(float spread, bool immediate);

    // One block of blockSize samples; outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    int getBandCount() const { return bandCount; }
    float getBandCentreHz(int band) const { return bandFrequency(band) / frequencyDivisor; }
    float getBandQ(int band) const { return bandQ(bandFrequency(band)); }
    float getBandDivisor(int band) const { return divisors[static_cast<std::size_t>(band)]; }
    int getLofiCount() const { return lofiCount; }
    float getMakeUpTarget() const { return makeUp.getTarget(); }
    float getCompensationTarget() const { return compensation.getTarget(); }
    // The four block-rate gains: dry and wet from the mix taper, the attack make-up and the spread
    // compensation.
    const SmoothedValue& getDryGain() const { return dry; }
    const SmoothedValue& getWetGain() const { return wet; }
    const SmoothedValue& getMakeUp() const { return makeUp; }
    const SmoothedValue& getCompensation() const { return compensation; }
    const SimpleDelayLine& getBand(int band) const { return bands[static_cast<std::size_t>(band)]; }
    const Doubler& getDoubler() const { return doubler; }

private:
    void applyDensity();
    // Band j's ERB-spaced frequency F, 4/5 ERB per band from E0 (its centre is F over the frequency
    // divisor), and the Q 2.5 x F over its ERB width.
    float bandFrequency(int band) const;
    static float bandQ(float frequency) { return 2.5f * frequency / (0.108f * frequency + 24.7f); }

    int blockSize;
    float sampleRate;
    std::vector<SimpleDelayLine> bands;
    int lofiCount = 0;
    int orientation = 0;
    int density = 1;
    int bandCount = 0;
    // The ERB-scale layout of the bands (ERB numbers per decade of the ERB-rate formula, the
    // formula's lowest frequency, the highest band centre, the first ERB number, the step between
    // bands as numerator over denominator, and the divisor from F to a band centre).
    [[maybe_unused]] const float erbScale;
    [[maybe_unused]] const float lowestFrequencyHz = 42.2f;
    const float highestCentreHz = 5000.0f;
    const float erbStart;
    const float erbStepNumerator = 4.0f;
    const float erbStepDenominator = 5.0f;
    const float frequencyDivisor;
    // The same 2^(2/3) as the factor of the band Q's layout (the Q formula below is written out in F).
    [[maybe_unused]] const float qFrequencyFactor;
    MNTaper mixTaper;
    SmoothedValue dry;
    SmoothedValue wet;
    SmoothedValue makeUp;
    SmoothedValue compensation;
    Doubler doubler;
    // Each band's divisor as last applied. State, not a copy: a density or pattern the tables lack
    // leaves the bands on their last divisors, which the density and orientation no longer give,
    // and a band holds only the reciprocal.
    std::vector<float> divisors;
    // The block's mono mix and the bands' summed output: the block's working space, sized once so
    // that the block allocates nothing.
    std::vector<float> mono;
    std::vector<float> bandSum;
};
