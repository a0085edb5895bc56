#pragma once

#include <vector>

#include "common/ICabSim.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/UpDownSampler.h"

// The fixed stages around the rotors of the 122-type rotary cabinet. One owner thread; the
// block and sample operations allocate, lock, log and throw nothing.

namespace tables {
struct TorvaneDriveCurve;
}

namespace torvane_drive {
struct Steps;
}

// The overdrive in front of the rotors, one class per cabinet type: per input sample, three
// passes at three times the rate of u = upsampling filter (x), positive = curve 3 (curve 1 (u)),
// negative = curve 4 (curve 2 (u)) and v = decimation filter (their difference in the 122 type,
// their sum in the 147 type); the third pass's v less its slow lag (10 Hz, 147: 180 Hz) is the
// output. The two have the same members and differ in their curves, the lag's cutoff and how the
// branches are combined (each class's combine).
// The rotary cabinets' block process runs this stage as their 122 or 147 preamp and the drum
// cabinet below as their drum filter: TorvaneDrive122, TorvaneDrive147 (the drive stages) and
// LeslieDrumCabinet (beside the other rotary cabinets). A 10 Hz lag ahead of the curves that no
// step would read and a drum-cabinet gain of 1 that no step would apply are left out; the block
// and sample results are the same without them.
class TorvaneDrive122 {
public:
    TorvaneDrive122(int blockSize, float sampleRate);

    float process(float x);
    // The samples of [first, last), any count, into out, which may be first: the range form the
    // rotary cabinets' block process runs its preamp in. The sample form's values bit for bit.
    void process(const float* first, const float* last, float* out);

    const OnePoleLag& dcBlock() const { return dcBlock_; }

private:
    friend struct torvane_drive::Steps;

    // How this type joins its two branches: the drive step's own helper.
    static float combine(float positive, float negative) { return positive - negative; }

    [[maybe_unused]] float sampleRate_;
    // Each stage holds its own transfer curve.
    CurveStage<PiecewiseCubic> stage1_;
    CurveStage<PiecewiseCubic> stage2_;
    CurveStage<PiecewiseCubic> stage3_;
    CurveStage<PiecewiseCubic> stage4_;
    UpDownSampler::UpSampleFilter36 upsampler_;
    UpDownSampler::UpSampleFilter36 decimator_;
    OnePoleLag dcBlock_;
    // The last oversampled pass's values: the upsampled input, the branches' difference and the
    // two branch outputs.
    [[maybe_unused]] float upsampled_ = 0.0f;
    [[maybe_unused]] float branchResult_ = 0.0f;
    [[maybe_unused]] float positive_ = 0.0f;
    [[maybe_unused]] float negative_ = 0.0f;
};

// The 122 type's overdrive under the name its rotary algorithm gives it: the 122 drive stage, with
// nothing added.
class TorvaneDrive : public TorvaneDrive122 {
public:
    using TorvaneDrive122::TorvaneDrive122;
};

class TorvaneDrive147 {
public:
    TorvaneDrive147(int blockSize, float sampleRate);

    float process(float x);
    // The samples of [first, last), any count, into out, which may be first: the range form the
    // rotary cabinets' block process runs its preamp in. The sample form's values bit for bit.
    void process(const float* first, const float* last, float* out);

    const OnePoleLag& dcBlock() const { return dcBlock_; }

private:
    friend struct torvane_drive::Steps;

    // How this type joins its two branches: the drive step's own helper.
    static float combine(float positive, float negative) { return positive + negative; }

    [[maybe_unused]] float sampleRate_;
    // Each stage holds its own transfer curve.
    CurveStage<PiecewiseCubic> stage1_;
    CurveStage<PiecewiseCubic> stage2_;
    CurveStage<PiecewiseCubic> stage3_;
    CurveStage<PiecewiseCubic> stage4_;
    UpDownSampler::UpSampleFilter36 upsampler_;
    UpDownSampler::UpSampleFilter36 decimator_;
    OnePoleLag dcBlock_;
    // The last oversampled pass's values: the upsampled input, the branches' sum and the two
    // branch outputs.
    [[maybe_unused]] float upsampled_ = 0.0f;
    [[maybe_unused]] float branchResult_ = 0.0f;
    [[maybe_unused]] float positive_ = 0.0f;
    [[maybe_unused]] float negative_ = 0.0f;
};

// The bass drum's cabinet: a 71.6 Hz state-variable high-pass into a work buffer, then +4 dB at
// 85 Hz, -5 dB at 562 Hz, -8 dB at 200 Hz, -5 dB at 367 Hz and two -15 dB shelves at 5 kHz; no
// output gain. src may be dst.
class LeslieDrumCabinet {
public:
    LeslieDrumCabinet(int blockSize, float sampleRate);

    // [src, srcEnd) into dst; at most the block size.
    void process(const float* src, const float* srcEnd, float* dst);

    // Read-only views of the high-pass and two of the peaks.
    const ChamberlinSvf& highPass() const { return highPass_; }
    const BqPeak& peak562() const { return peak562_; }
    const BqPeak& peak367() const { return peak367_; }

private:
    std::vector<float> work_;
    ChamberlinSvf highPass_;
    BqPeak peak85_;
    BqPeak peak562_;
    BqPeak peak200_;
    BqPeak peak367_;
    BqHighShelf shelfA_;
    BqHighShelf shelfB_;
};

// The treble horn's cabinet: a 3 kHz low-pass, then a 1.5 kHz high-pass (state-variable, Q
// 0.707), times 10^((offset + 3.5)/20). src may be dst.
class CabSimLeslieHorn final : public ICabSim {
public:
    CabSimLeslieHorn(float gainOffsetDb, float sampleRate);

    void process(const float* src, float* dst, int count) override;
    void reset() override;

private:
    float gainOffsetDb_;
    SVLpf lowPass_;
    SVHpf highPass_;
};
