#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PolyShaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// Builds the bass-treble tone stack in place over the shared constant table (tables/ModernBassOverdriveTables.h):
// control 1 is bass, control 3 treble; control 2 changes nothing. All three start at 0.5, where the
// stack is not flat (low -14.85 dB, mid -13.11 dB, high -12.08 dB, corners 320 Hz and 1600 Hz).
ThreeDli& buildModernBassOverdriveTonestack(ThreeDli& toneStack, int blockSize, float sampleRate);

// The drive path's clipper: its six curve coefficients (numerator, then denominator, highest power
// first), the samples of the oversampled block, the order-2 rational curve over those coefficients,
// the gains before and after it (both 10^0 = 1) and the drive knob's "t10" law. The curve is the
// fuzzes' (PolyShaperStage) but for the last denominator term, 0.012284464 here, where that stage
// holds 0.01228446 (five floats below), so the clipper keeps its own table.
class ModernBassOverdriveClipper {
public:
    explicit ModernBassOverdriveClipper(int count);
    ModernBassOverdriveClipper(const ModernBassOverdriveClipper&) = delete; // the curve reads this object's table
    ModernBassOverdriveClipper& operator=(const ModernBassOverdriveClipper&) = delete;

    // samples samples: times the pre-gain, held to -1..1 (a NaN taken as 0), the curve, times the
    // post-gain; out may be in.
    void process(const float* in, float* out, int samples) const;
    // The drive knob's gain into the curve, (0.99 t10(knob) + 0.01) 10^1.8 with the "t10" law
    // (81^knob - 1) / 80: 0.631 (-4 dB) at 0, 6.877 at 0.5 and 63.096 (+36 dB) at 1, the 0.01 keeping
    // a floor under the law's 0.
    float driveGain(float knob) const;

private:
    std::array<float, 6> coefficients;
    // The oversampled block's length (the drive path hands the clipper its chunks one by one).
    [[maybe_unused]] int count;
    PolyShaper curve;
    float preGain;
    float postGain;
    StandardTaper driveTaper;
};

// Bass overdrive: a fixed pre-emphasis (27 Hz DC blocker, low shelf, 716 Hz notch), then at 3x a
// low-pass, the presence voicing, the drive gain, a hard limit and the rational clipper, mixed half
// and half with the clean oversampled signal; back down, a fixed voicing chain, a bass/treble tone
// stack, the dry/driven blend against the scaled input and the level. The stereo input is summed to
// mono and one result goes to both outputs. All buffers are sized at construction; process allocates
// nothing. One owner thread.
class ModernBassOverdrive {
public:
    ModernBassOverdrive(int blockSize, float sampleRate, float inputLevel);
    ModernBassOverdrive(const ModernBassOverdrive&) = delete;
    ModernBassOverdrive& operator=(const ModernBassOverdrive&) = delete;

    // Level -12..+12 dB over 0..1, drive and blend as given (a value that is not finite, or a level
    // or drive whose gain is not, is ignored; a level knob of -infinity is a gain of 0); bass,
    // treble and presence 0..1, clamped.
    void setLevel(float knob, bool immediate);
    void setDrive(float knob, bool immediate);
    void setBlend(float knob, bool immediate);
    void setBass(float knob, bool immediate);
    void setTreb(float knob, bool immediate);
    void setPres(float knob, bool immediate);

    void process(float* inL, float* inR, float* outL, float* outR);
    // Smoothers at their targets, every filter cleared.
    void reset();

private:
    std::int32_t blockSize;
    std::int32_t oversampledSize;
    float inputScale;
    float outputScale;
    SmoothedValue level;
    SmoothedValue drive;
    SmoothedValue blend;
    ThreeDli toneStack;
    std::int32_t oversampledCount;
    float oversampledRate;
    // The presence rows (low, mid and high gain, two corners), five knob steps, copied from the
    // library's table; the presence interpolator reads them here.
    float presenceTable[OneDli::kRows][OneDli::kColumns];
    OneDli presence;
    UpDownSampler sampler;
    OnePoleLag dcBlocker1;
    BqLowShelf lowShelf;
    BqPeak notch;
    OnePoleLpf oversampledLowPass;
    BqHighShelf highShelf;
    BqLpf lowPass1;
    BqLpf lowPass2;
    BqPeak midCut;
    OnePoleLag dcBlocker2;
    OnePoleLag dcBlocker3;
    ModernBassOverdriveClipper clipper;
    std::vector<float> dry;
    std::vector<float> oversampled;
    std::vector<float> cleanOversampled;
    std::vector<float> mono;
};
