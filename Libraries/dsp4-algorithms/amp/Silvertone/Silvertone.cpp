#include "amp/Silvertone/Silvertone.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/CascadePair.h"
#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "amp/common/TubeStageRows.h"
#include "tables/Kelderan65Tables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/SablinTables.h"
#include "tables/SilvertoneTables.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::silvertone {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace tables::silvertone

namespace {

using ampstage::validBlock;

constexpr int kFactor = SilvertonePreamp::kFactor;
constexpr float kCouplingHz = 10.0f;
constexpr float kDcBlockerHz = 10.0f;
constexpr float kStartPosition = 0.5f;
constexpr float kBiasLowVolts = -20.0f;
constexpr float kBiasHighVolts = -8.0f;

// A stage of the table: grid span a, resting grid volts b, shift depth c, gain, whether the bias
// shifts, the curve with its scale and the output offset removed after it.
struct Stage {
    float a, b, c, gain;
    bool shifts;
    const float (*rows)[4];
    const float* breakpoints;
    float curveScale;
    float outputOffset;
};

template <typename Tube>
Tube tube(float couplingHz, const Stage& s, float biasLow, float biasHigh, float sampleRate, int blockSize) {
    return Tube(tubestagerows::record(couplingHz, kFactor, s.a, s.b, s.c, s.gain, s.shifts, sampleRate, blockSize,
                                      biasLow, biasHigh),
                PiecewiseCubic(s.rows, s.breakpoints, s.curveScale, 1.0f), s.outputOffset, kFactor * blockSize);
}

const Stage kPreampTriode{6.0f,
                          -2.2021f,
                          0.7f,
                          1.108323f,
                          false,
                          tables::kSablin57PreampRows,
                          tables::kSablin57PreampBreakpoints.data(),
                          0.7079453f,
                          0.486675f};
const Stage kDriver1{12.0f,
                     -1.4178f,
                     2.0f,
                     2.030942f,
                     true,
                     tables::kKelderan65DriverCurveRows,
                     tables::kKelderan65CurveBreakpoints,
                     0.94406086f,
                     -0.291406f};
const Stage kDriver2{7.0f,
                     -0.46232f,
                     0.831048f,
                     12.738351f,
                     true,
                     tables::kKelderan65InverterCurveRows,
                     tables::kKelderan65CurveBreakpoints,
                     0.94406086f,
                     -0.733706f};
const Stage kPowerTube1{40.0f,
                        -16.4109f,
                        2.0f,
                        1.937301f,
                        false,
                        tables::kSilvertonePowerTube1CurveRows,
                        tables::kSilvertonePowerTubeBreakpoints,
                        0.84139514f,
                        0.594016f};
const Stage kPowerTube2{40.0f,
                        -16.4109f,
                        2.0f,
                        1.937301f,
                        false,
                        tables::kSilvertonePowerTube2CurveRows,
                        tables::kSilvertonePowerTubeBreakpoints,
                        0.84139514f,
                        0.578981f};

// Splits at 100 Hz and 2 kHz; the outer bands fixed at 0.5, the middle one 0.01 .. 0.999.
const ThreeBandTone::Parameters kMidBand{100.0f, 2000.0f, 0.5f, 0.5f, 0.5f, 0.01f, 0.999f, 0.5f, 0.5f, 0.5f, 0.5f};


} // namespace

SilvertonePreamp::SilvertonePreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), dcBlocker_(kDcBlockerHz, kFactor * sampleRate, 0.0f),
      gainNetwork_(tables::kSablin65GainNetworkTable, blockSize_, kFactor * sampleRate),
      triode_(tube<TubeStage>(kCouplingHz, kPreampTriode, kPreampTriode.b, kPreampTriode.b, sampleRate, blockSize_)),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f), oversampledRate_(kFactor * sampleRate) {
    gainNetwork_.calc(gain_, oversampledRate_);
    gainNetwork_.snapGains();
}

void SilvertonePreamp::setGain(float value, bool immediate) {
    gain_ = value == value ? value : 0.0f;
    setOneDliControl(gainNetwork_, gain_, oversampledRate_, immediate);
}

void SilvertonePreamp::process(float* block) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* o = oversampled_.data();
    Upsampler().upsample(block, o, n, kFactor);
    gainNetwork_.processBlock(o, o + m, o);
    triode_.process(o, o + m, o);
    antiAlias_.process(o, o + m, o);
    dcBlocker_.processHighPass(o, o + m, o);
    Downsampler().downsample(o, block, n, kFactor);
}

void SilvertonePreamp::reset() {
    dcBlocker_.reset();
    gainNetwork_.reset();
    gainNetwork_.snapGains();
    antiAlias_.reset();
    triode_.reset();
}

SilvertonePowerAmp::SilvertonePowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), dcBlocker_(kDcBlockerHz, kFactor * sampleRate, 0.0f),
      driver1_(tube<TubeStageBiasShift>(tables::silvertone::kStage1CouplingHz, kDriver1, kBiasLowVolts, kBiasHighVolts, sampleRate, blockSize_)),
      driver2_(tube<TubeStageBiasShift>(tables::silvertone::kStage2CouplingHz, kDriver2, kBiasLowVolts, kBiasHighVolts, sampleRate, blockSize_)),
      powerTube1_(tube<TubeStage>(tables::silvertone::kStage3CouplingHz, kPowerTube1, kBiasLowVolts, kBiasHighVolts, sampleRate, blockSize_)),
      powerTube2_(tube<TubeStage>(tables::silvertone::kStage4CouplingHz, kPowerTube2, kBiasLowVolts, kBiasHighVolts, sampleRate, blockSize_)),
      halfA_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      halfB_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

void SilvertonePowerAmp::setBias(float knob) {
    // A non-finite knob would give a NaN or infinite bias, which the tubes carry into every later
    // sample for good; the last bias stays.
    if (std::isfinite(knob)) {
        powerTube1_.params().setBiasKnob(knob);
        powerTube2_.params().setBiasKnob(knob);
    }
}

void SilvertonePowerAmp::process(const float* in, float* out) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* a = halfA_.data();
    float* b = halfB_.data();
    Upsampler().upsample(in, a, n, kFactor);
    // The first driver between the anti-imaging cascade and its own, chunk by chunk (its grid shift
    // steps once a block from the first filtered sample); the two tubes' cascades side by side.
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 4.9 % more instructions a block (387,900 against 370,000 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(antiImaging_, afterDriver1_, a, m, [this, a](float* c, int count) {
        if (c == a) {
            driver1_.stepShift(c[0]);
        }
        driver1_.processPart(c, c + count, c);
    });
    driver2_.process(a, a + m, a);
    afterDriver2_.process(a, a + m, a);
    for (int i = 0; i < m; ++i) {
        b[i] = -a[i];
    }
    powerTube1_.process(a, a + m, a);
    powerTube2_.process(b, b + m, b);
    cascadePair(afterTube1_, a, afterTube2_, b, m);
    for (int i = 0; i < m; ++i) {
        a[i] = (b[i] - a[i]) * 0.5f;
    }
    dcBlocker_.processHighPass(a, a + m, a);
    Downsampler().downsample(a, out, n, kFactor);
}

void SilvertonePowerAmp::reset() {
    dcBlocker_.reset();
    for (UpDownSampler::UpSampleFilter36* f :
         {&afterDriver1_, &afterDriver2_, &afterTube1_, &afterTube2_, &antiImaging_}) {
        f->reset();
    }
    for (TubeStage* t :
         {static_cast<TubeStage*>(&driver1_), static_cast<TubeStage*>(&driver2_), &powerTube1_, &powerTube2_}) {
        t->reset();
    }
}

Silvertone::Silvertone(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), inputGain_(level / kLevelForUnitScale), preamp_(blockSize_, sampleRate),
      supply_(sampleRate), tone_(tables::kSilvertoneTonestackTable.data(), blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), shelf_(3.01f, 3030.0f, 4.0f, sampleRate),
      lowPeak_(0.01f, 102.0f, 0.39f, sampleRate), midPeak_(0.01f, 1060.0f, 0.52f, sampleRate),
      highPeak_(0.01f, 2270.0f, 0.71f, sampleRate), midBand_(kMidBand, blockSize_, sampleRate),
      dcBlocker_(kDcBlockerHz, sampleRate, 0.0f), powerOut_(static_cast<std::size_t>(blockSize_), 0.0f),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), input_(static_cast<std::size_t>(blockSize_), 0.0f) {
    tone_.setControl1(kStartPosition);
    tone_.setControl2(kStartPosition);
    tone_.setControl3(kStartPosition);
    tone_.snapGains();
}

void Silvertone::setMid(float value, bool immediate) {
    const float knob = unitPosition(value);
    ampblocks::setTone(tone_, 2, knob, immediate);
    midBand_.setControl2(knob, immediate);
    if (immediate) {
        midBand_.snapGains();
    }
}

void Silvertone::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* x = input_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processBlock(x, x);
    std::copy(x, x + n, outL);
    std::copy(x, x + n, outR);
}

void Silvertone::processBlock(const float* in, float* out) {
    const int n = blockSize_;
    float* x = work_.data();
    float* p = powerOut_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = in[i] * inputGain_;
    }
    preamp_.process(x);
    dcBlocker_.processHighPass(x, x + n, x);
    for (int i = 0; i < n; ++i) {
        x[i] = tone_.processSmoothed(x[i]);
    }
    powerAmp_.process(x, p);
    for (int i = 0; i < n; ++i) {
        x[i] = supply_.apply(p[i], supply_.process(p[i])) * kEqGain;
    }
    for (BiQuad* section : {static_cast<BiQuad*>(&shelf_), static_cast<BiQuad*>(&lowPeak_),
                            static_cast<BiQuad*>(&midPeak_), static_cast<BiQuad*>(&highPeak_)}) {
        section->process(x, x + n, x);
    }
    midBand_.processBlock(x, x + n, x); // its gains step once per block
    for (int i = 0; i < n; ++i) {
        out[i] = x[i] * kOutputGain;
    }
}

// The preamp, the sag envelope, the tone stack, the power amp's DC blocker, filters and tube
// couplings, the four EQ sections, the mid band and the DC blocker, the tone and mid gains snapped.
// The power amp's drivers keep their bias shifts (envelope and shift): a stage's shift is cleared
// only by building the stage anew, so the reset clears no more.
void Silvertone::reset() {
    preamp_.reset();
    supply_.reset();
    tone_.reset();
    tone_.snapGains();
    powerAmp_.reset();
    for (BiQuad* section : {static_cast<BiQuad*>(&shelf_), static_cast<BiQuad*>(&lowPeak_),
                            static_cast<BiQuad*>(&midPeak_), static_cast<BiQuad*>(&highPeak_)}) {
        section->reset();
    }
    midBand_.reset();
    midBand_.snapGains();
    dcBlocker_.reset();
}
