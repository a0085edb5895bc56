/*
 * Runs a mono amplifier one fixed-size block at a time. Two inputs are averaged, scaled and sent
 * in turn through a 3x oversampled preamp, a high-pass, a tone stack and a push-pull power amp.
 * The supply then derives one gain per sample from the power amp's output and applies it to that
 * same output, before the equaliser and the final gain. The tube stages of both amp sections come
 * from one builder fed with constant settings. Setters only change parameters of the stages, which
 * the next block picks up.
 */
#include "amp/Kelderan65/Kelderan65.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/VectorOps.h"
#include "tables/Kelderan65Tables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/TubeCurves.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::kelderan65 {
constexpr float kStage1CouplingHz = 20.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace tables::kelderan65

namespace {

using ampstage::validBlock;

// The power amp's tube stages are built with this factor too, although it belongs to the preamp,
// so it has to stay equal to the rate that the push-pull core runs at.
constexpr int kFactor = Kelderan65Preamp::kOversampling;
constexpr float kCouplingHz = 20.0f;
constexpr float kDcBlockerHz = 10.0f;

// The constants below are brace-initialised by position, so the order of these fields is part of
// each table entry. The last two do not go to PowerAmpStage: curveScale scales the curve and
// outputOffset goes to the stage itself.
struct StageSettings {
    float vSpan;
    float bias;
    float shiftDepth;
    float gain;
    bool flag;
    // Ends of the bias knob's travel. Only the two output stages are ever given a knob here, so
    // for the preamp triodes both ends simply repeat the nominal bias.
    float biasLow;
    float biasHigh;
    float curveScale;
    float outputOffset;
};

constexpr StageSettings kPreamp1{3.0f, -1.48287f, 0.7f, 2.955944f, false, -1.48287f, -1.48287f, 0.988553f, 0.343736f};
constexpr StageSettings kPreamp2{3.5f, -1.4315f, 0.7f, 1.181144f, false, -1.4315f, -1.4315f, 0.944061f, 0.487254f};
constexpr StageSettings kDriver{12.0f, -1.4178f, 7.0f, 1.017882f, true, -9.0f, -25.0f, 0.988553f, -0.30514f};
constexpr StageSettings kInverter{7.0f, -0.46232f, 0.831048f, 12.165031f, true, -9.0f, -25.0f, 0.988553f, -0.768284f};
constexpr StageSettings kPowerTube{50.0f, -15.4794f, 2.0f, 1.86921f, true, -9.0f, -25.0f, 0.595662f, -0.172602f};

// Builds any of the stages; the caller's Stage type decides whether it is a plain one or one that
// shifts its bias. The rows and breakpoints must describe the same curve.
template <typename Stage>
Stage stageOf(float couplingHz, const StageSettings& s, const float (*rows)[4], const float* breakpoints,
              float sampleRate, int blockSize) {
    // Rate and block size go in at the base rate with the factor beside them, while the last
    // argument is already multiplied: a block of 64 gives 192.
    return Stage(PowerAmpStage(tables::couplingCoefficient(couplingHz, sampleRate, kFactor), s.vSpan, s.bias, s.shiftDepth,
                               3.1652f, 0.48438f, s.gain, s.flag, sampleRate, static_cast<float>(blockSize),
                               static_cast<float>(kFactor), s.biasLow, s.biasHigh),
                 PiecewiseCubic(rows, breakpoints, s.curveScale, 1.0f), s.outputOffset, kFactor * blockSize);
}

std::size_t oversampledSize(int blockSize) {
    return static_cast<std::size_t>(kFactor * blockSize);
}

// This file's own block scaling, out[i] = gain·in[i] over the block, and the pointer through which
// the output level reaches it: each amp file keeps its own copy (the bits of scaleBlock).
void scaleBlockOfKelderan65(float* out, const float* in, float gain, int count) {
    // The count becomes unsigned below, where -1 would turn into a huge length, so empty and
    // negative counts leave the output untouched.
    if (count > 0) {
        vectorScale(out, in, gain, static_cast<unsigned>(count));
    }
}
constexpr ScaleBlockFunction kelderan65ScaleBlock = scaleBlockOfKelderan65;

} // namespace

// Members initialise in the order of their declaration, so blockSize_ must stay declared first:
// the later initialisers read the checked value from it.
Kelderan65Preamp::Kelderan65Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), dcBlocker1_(kCouplingHz, kFactor * sampleRate, 0.0f),
      dcBlocker2_(kCouplingHz, kFactor * sampleRate, 0.0f),
      gainControl_(tables::kKelderan65PreampGainEq, blockSize_, kFactor * sampleRate),
      stage1_(stageOf<TubeStage>(kCouplingHz, kPreamp1, tables::kKelderan65Preamp1CurveRows, tables::kKelderan65CurveBreakpoints,
                                 sampleRate, blockSize_)),
      stage2_(stageOf<TubeStage>(kCouplingHz, kPreamp2, tables::kPreampTriodeCurveRows, tables::kPreampTriodeCurveBreakpoints,
                                 sampleRate, blockSize_)),
      work_(oversampledSize(blockSize_), 0.0f), oversampledRate_(kFactor * sampleRate) {
    // gain_ already holds 0.5 from its declaration. Calculating and snapping here makes the first
    // block start at that setting.
    gainControl_.calc(gain_, oversampledRate_);
    gainControl_.snapGains();
}

// The length is always blockSize_, whatever the second pointer says. The input is used up by the
// upsampler before out is written, which is why both may be the same array.
void Kelderan65Preamp::process(const float* first, const float* /*last*/, float* out) {
    float* w = work_.data();
    float* const end = w + work_.size();
    Upsampler().upsample(first, w, blockSize_, kFactor);
    stage1_.process(w, end, w);
    dcBlocker1_.processHighPass(w, end, w);
    gainControl_.processBlock(w, end, w);
    stage2_.process(w, end, w);
    // Must come before decimation: with a 48 kHz base the buffer runs at 144 kHz, and content
    // above 24 kHz would fold back into the audible band.
    antiAlias_.process(w, end, w);
    dcBlocker2_.processHighPass(w, end, w);
    Downsampler().downsample(w, out, blockSize_, kFactor);
}

void Kelderan65Preamp::setGain(float knob, bool immediate) {
    // The knob is kept as given, before the control limits it, so getGain() can return a value
    // outside 0..1: 1.4 reads back as 1.4.
    gain_ = knob;
    gainControl_.calc(knob, oversampledRate_);
    if (immediate) {
        gainControl_.snapGains();
    }
}

void Kelderan65Preamp::reset() {
    dcBlocker1_.reset();
    dcBlocker2_.reset();
    gainControl_.reset();
    gainControl_.snapGains();
    antiAlias_.reset();
}

// The output high-pass gets the base rate, unlike the preamp's two, because it runs after
// decimation. Both power tubes share one set of settings and one curve, so their equal resting
// outputs cancel in the difference.
Kelderan65PowerAmp::Kelderan65PowerAmp(int blockSize, float sampleRate)
    : core_(blockSize, Core::Split::splitAfter, OnePoleLag(kCouplingHz, sampleRate, 0.0f),
            stageOf<TubeStageBiasShift>(tables::kelderan65::kStage1CouplingHz, kDriver, tables::kKelderan65DriverCurveRows,
                                        tables::kKelderan65CurveBreakpoints, sampleRate, validBlock(blockSize)),
            stageOf<TubeStageBiasShift>(tables::kelderan65::kStage2CouplingHz, kInverter, tables::kKelderan65InverterCurveRows,
                                        tables::kKelderan65CurveBreakpoints, sampleRate, validBlock(blockSize)),
            stageOf<TubeStageBiasShift>(tables::kelderan65::kStage3CouplingHz, kPowerTube, tables::kKelderan65PowerTubeCurveRows,
                                        tables::kKelderan65CurveBreakpoints, sampleRate, validBlock(blockSize)),
            stageOf<TubeStageBiasShift>(tables::kelderan65::kStage4CouplingHz, kPowerTube, tables::kKelderan65PowerTubeCurveRows,
                                        tables::kKelderan65CurveBreakpoints, sampleRate, validBlock(blockSize))) {}

void Kelderan65PowerAmp::setBias(float knob) {
    // The bias enters every sample of the output stages: a NaN knob would make their output NaN,
    // and an infinite one an infinite bias (or NaN, 0 times infinity, where an end equals the nominal
    // bias), so neither is taken.
    if (!std::isfinite(knob)) {
        return;
    }
    // Both tubes must get the same knob; unequal biases would leave a constant in their difference
    // at silence.
    core_.outputA().params().setBiasKnob(knob);
    core_.outputB().params().setBiasKnob(knob);
}

// A level of 4.2426 gives an input scale of 1, and 8.4852 gives 2.
Kelderan65::Kelderan65(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), inputScale_(level / kLevelForUnitScale), preamp_(blockSize_, sampleRate),
      dcBlocker_(kDcBlockerHz, sampleRate, 0.0f), toneStack_(blockSize_, sampleRate), powerSupply_(sampleRate),
      powerAmp_(blockSize_, sampleRate),
      outputEq_(BqPeak(-0.01f, 2150.0f, 0.19f, sampleRate), BqHpf(-0.01f, 30.0f, 0.7f, sampleRate),
                BqHighShelf(-0.01f, 3690.0f, 0.71f, sampleRate), BqPeak(2.18f, 92.0f, 0.72f, sampleRate), blockSize_),
      powerOut_(static_cast<std::size_t>(blockSize_), 0.0f), sagGains_(static_cast<std::size_t>(blockSize_), 0.0f),
      main_(static_cast<std::size_t>(blockSize_), 0.0f), mono_(static_cast<std::size_t>(blockSize_), 0.0f) {}

// The snap covers the whole stack, so an immediate change of one knob also ends a glide that
// another knob still has under way.
void Kelderan65::snapIf(bool immediate) {
    if (immediate) {
        toneStack_.snapGains();
    }
}

void Kelderan65::setBass(float value, bool immediate) {
    toneStack_.setControl1(value);
    snapIf(immediate);
}

void Kelderan65::setMid(float value, bool immediate) {
    toneStack_.setControl2(value);
    snapIf(immediate);
}

void Kelderan65::setTreb(float value, bool immediate) {
    toneStack_.setControl3(value);
    snapIf(immediate);
}

// The input is copied into main_ first and out is written last, so they may be one array.
void Kelderan65::processMono(const float* in, float* out) {
    const int n = blockSize_;
    float* w = main_.data();
    float* p = powerOut_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = in[i] * inputScale_;
    }
    preamp_.process(w, w + n, w);
    dcBlocker_.processHighPass(w, w + n, w);
    // The tone stack's step that also glides its band gains: a setter without the immediate flag
    // only moves their targets, which the plain step would never reach.
    for (int i = 0; i < n; ++i) {
        w[i] = toneStack_.processSmoothed(w[i]);
    }
    // The output goes to its own buffer because the supply reads it twice: once to work out the
    // gains, then again to be multiplied by them into w.
    powerAmp_.process(w, w + n, p);
    powerSupply_.processBlock(p, p + n, sagGains_.data());
    powerSupply_.applyBlock(sagGains_.data(), p, p + n, w);
    outputEq_.process(w, w + n, w);
    kelderan65ScaleBlock(out, w, kOutputGain, n);
}

void Kelderan65::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* m = mono_.data();
    for (int i = 0; i < n; ++i) {
        // Equal inputs keep their level (0.8 and 0.8 give 0.8), while opposite ones cancel to 0.
        // Both inputs are read in full before either output is written.
        m[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processMono(m, m);
    for (int i = 0; i < n; ++i) {
        outL[i] = m[i];
        outR[i] = m[i];
    }
}

// The scratch buffers need no clearing, since every block fills them before reading them.
void Kelderan65::reset() {
    preamp_.reset();
    dcBlocker_.reset();
    toneStack_.reset();
    toneStack_.snapGains();
    powerSupply_.reset();
    powerAmp_.reset();
    outputEq_.reset();
}
