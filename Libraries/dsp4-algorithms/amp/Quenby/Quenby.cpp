#include "amp/Quenby/Quenby.h"

#include <algorithm>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "amp/common/SampleSteps.h"
#include "amp/common/TubeStageRows.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-math/VectorOps.h"
#include "tables/Jcm800Tables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/QuenbyTables.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::quenby {
constexpr float kStage1CouplingHz = 50.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace tables::quenby

namespace {

using ampstage::validBlock;

constexpr int kFactor = QuenbyPreamp::kFactor;
constexpr float kCouplingHz = 50.0f;

struct Triode {
    float restVolts;
    float gain;
    const float (*rows)[4];
    float curveScale;
};

// A 12 V grid span and a 0.7 V shift depth each (the shift is off); the resting output is removed.
TubeStage triode(const Triode& t, float sampleRate, int blockSize) {
    const PowerAmpStage record = tubestagerows::record(kCouplingHz, kFactor, 12.0f, t.restVolts, 0.7f, t.gain, false,
                                                       sampleRate, blockSize, t.restVolts, t.restVolts);
    const PiecewiseCubic curve(t.rows, tables::kQuenbyPreampBreakpoints, t.curveScale, 1.0f);
    return tubestagerows::resting<TubeStage>(record, curve, kFactor * blockSize);
}

const Triode kStage1{-1.07191f, 8.948005f, tables::kQuenbyPreampStage1Rows, 0.699842f};
const Triode kStage2{-1.68835f, 9.384166f, tables::kQuenbyPreampStage2Rows, 0.988553f};
const Triode kStage3{-1.27739f, 4.023779f, tables::kQuenbyPreampStage3Rows, 0.595662f};

// Jcm800's power tubes, coupled at 50 Hz into the grids and at 50 Hz out of the pair.
const PushPullPowerAmp4x::Voicing kPowerVoicing{tables::quenby::kStage1CouplingHz,
                                                tables::quenby::kStage2CouplingHz,
                                                9.172235f,
                                                tables::kJcm800PowerCurveA,
                                                tables::kJcm800PowerCurveB,
                                                tables::kJcm800CurveBreakpoints,
                                                0.841395f,
                                                50.0f};

} // namespace

QuenbyPreamp::QuenbyPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), inputHighPass_(234.0f, sampleRate, 0.0f),
      coupling1_(kCouplingHz, kFactor * sampleRate, 0.0f), coupling2_(kCouplingHz, kFactor * sampleRate, 0.0f),
      outputHighPass_(kCouplingHz, sampleRate, 0.0f),
      tone1_(tables::kQuenbyGainTable, blockSize_, kFactor * sampleRate),
      tone2_(tables::kQuenbyGain2Table, blockSize_, kFactor * sampleRate),
      coupling3_(124.0f, kFactor * sampleRate, 0.0f), stage1_(triode(kStage1, sampleRate, blockSize_)),
      stage2_(triode(kStage2, sampleRate, blockSize_)), stage3_(triode(kStage3, sampleRate, blockSize_)),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      base_(static_cast<std::size_t>(blockSize_), 0.0f), oversampledRate_(kFactor * sampleRate) {
    for (OneDli* tone : {&tone1_, &tone2_}) {
        tone->calc(0.0f, oversampledRate_);
        tone->snapGains();
    }
}

void QuenbyPreamp::setGain(float knob, bool init) {
    gain_ = knob;
    setOneDliControl(tone1_, knob, oversampledRate_, init);
}

void QuenbyPreamp::setGain2(float knob, bool init) {
    gain2_ = knob;
    setOneDliControl(tone2_, knob, oversampledRate_, init);
}

void QuenbyPreamp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* d = base_.data();
    float* a = oversampled_.data();
    inputHighPass_.processHighPass(first, first + n, d);
    Upsampler().upsample(d, a, n, kFactor);
    // Every stage between the resampling cascades treats its samples one after another (the
    // triodes' operating points hold for the block), so they run chunk by chunk, the inter-stage
    // cascade in the lanes of the resampling cascades' pass.
    // The up filter over the whole block, the stages and the middle cascade, then the down filter
    // give the same bits at 5.9 % more instructions a block (the preamp's 556,900 against 525,900
    // at 512 samples, callgrind), so the shared pass stays.
    UpDownSampler::filterAroundMiddle(
        antiImaging_, interStage_, antiAliasing_, a, m,
        [this](float* c, int count) {
            // The first two triodes pipelined in parts: each one's coupling and tone network one
            // sample at a time on local copies of their states, the triode after its part, so the
            // two networks' recursions overlap (each filter still sees its samples in order).
            OnePoleLag::HighPassStep coupling1(coupling1_);
            OneDli::Step tone1(tone1_);
            OnePoleLag::HighPassStep coupling2(coupling2_);
            OneDli::Step tone2(tone2_);
            eachSamplePipelined<32>(
                c, count, pipelineStage([&](float x) { return tone1(coupling1(x)); },
                                        [this](float* part, int n) { stage1_.processLanes(part, part + n, part); }),
                pipelineStage([&](float x) { return tone2(coupling2(x)); },
                              [this](float* part, int n) { stage2_.processLanes(part, part + n, part); }));
            coupling1.store(coupling1_);
            tone1.store(tone1_);
            coupling2.store(coupling2_);
            tone2.store(tone2_);
        },
        [this](float* c, int count) {
            float* const end = c + count;
            coupling3_.processHighPass(c, end, c);
            stage3_.processLanes(c, end, c);
        });
    Downsampler().downsample(a, d, n, kFactor);
    outputHighPass_.processHighPass(d, d + n, out);
}

void QuenbyPreamp::reset() {
    for (OnePoleLag* f : {&inputHighPass_, &coupling1_, &coupling2_, &outputHighPass_, &coupling3_}) {
        f->reset();
    }
    antiImaging_.reset();
    interStage_.reset();
    antiAliasing_.reset();
    for (OneDli* tone : {&tone1_, &tone2_}) {
        tone->reset();
        tone->snapGains();
    }
}

QuenbyVoicingEQ::QuenbyVoicingEQ(int blockSize, float sampleRate)
    : highPass_(-0.01f, 60.0f, 0.74f, sampleRate), shelf_(3.2f, 2700.0f, 0.71f, sampleRate),
      lowPeak_(4.92f, 128.0f, 2.11f, sampleRate), midPeak_(5.2f, 1000.0f, 0.37f, sampleRate),
      work_(static_cast<std::size_t>(validBlock(blockSize)), 0.0f) {}

void QuenbyVoicingEQ::process(float* first, float* last, float* out) {
    float* w = work_.data();
    const std::ptrdiff_t n = last - first;
    highPass_.process(first, last, w);
    shelf_.process(w, w + n, first);
    lowPeak_.process(first, last, w);
    midPeak_.process(w, w + n, out);
}

void QuenbyVoicingEQ::reset() {
    for (BiQuad* section : {static_cast<BiQuad*>(&highPass_), static_cast<BiQuad*>(&shelf_),
                            static_cast<BiQuad*>(&lowPeak_), static_cast<BiQuad*>(&midPeak_)}) {
        section->reset();
    }
}

Quenby::Quenby(int blockSize, float sampleRate, float level)
    : inputLevel_(level / kLevelForUnitScale), preamp_(blockSize, sampleRate), dcBlocker_(10.0f, sampleRate, 0.0f),
      tone_(tables::kQuenbyTonestackTable.data(), validBlock(blockSize), sampleRate), supply_(sampleRate),
      powerAmp_(validBlock(blockSize), sampleRate, kPowerVoicing), voicing_(validBlock(blockSize), sampleRate),
      work_(static_cast<std::size_t>(validBlock(blockSize)), 0.0f),
      powerOut_(static_cast<std::size_t>(validBlock(blockSize)), 0.0f),
      mono_(static_cast<std::size_t>(validBlock(blockSize)), 0.0f), blockSize_(validBlock(blockSize)) {
    tone_.setControl1(0.5f);
    tone_.setControl2(0.5f);
    tone_.setControl3(0.5f);
    tone_.snapGains();
}

void Quenby::processMono(const float* in, float* out) {
    const int n = blockSize_;
    float* w = work_.data();
    float* p = powerOut_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = in[i] * inputLevel_;
    }
    preamp_.process(w, w + n, w);
    dcBlocker_.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = tone_.processSmoothed(w[i]);
    }
    powerAmp_.process(w, p);
    for (int i = 0; i < n; ++i) {
        w[i] = supply_.apply(p[i], supply_.process(p[i]));
    }
    voicing_.process(w, w + n, w);
    vectorScale(out, w, kOutputGain, n);
}

void Quenby::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* x = mono_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = inL[i] * 0.5f + inR[i] * 0.5f;
    }
    processMono(x, x);
    std::copy(x, x + n, outL);
    std::copy(x, x + n, outR);
}

// The preamp's lags and filter sets, the DC blocker, the tone stack, the supply's envelope, the power
// amp's high-pass, filter sets and volume glide, and the output biquads. The tube stages keep their
// records: the preamp's three their couplings, the power amp's two halves their couplings and bias
// shifts. The reset clears no more.
void Quenby::reset() {
    preamp_.reset();
    dcBlocker_.reset();
    tone_.reset();
    tone_.snapGains();
    supply_.reset();
    powerAmp_.reset();
    voicing_.reset();
}
