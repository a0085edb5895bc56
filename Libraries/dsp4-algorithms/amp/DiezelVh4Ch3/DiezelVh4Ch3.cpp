#include "amp/DiezelVh4Ch3/DiezelVh4Ch3.h"
#include "common/WidenedSpline.h"

#include <algorithm>
#include <cmath>

#include "amp/common/PassiveNetworkPolynomials.h"
#include "common/ControlValues.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/VectorOps.h"
#include "tables/DiezelVh4Ch3Tables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"

namespace {

constexpr float kCouplingHz = 5.0f;
constexpr float kToneSmoothingSec = 0.02f;
constexpr float kStartPosition = 0.5f;

// The driver's input and output levels.
constexpr float kDriverInputLevel = 0.046562f;
constexpr float kDriverOutputLevel = 0.04022f;

float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1);
}

// A position held to 0..1; NaN reads as 0, so no NaN reaches a schedule or the tone network.
float unitPosition(float value) {
    return value >= 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// The stage-2 schedules, in the order of DiezelVh4Ch3Stage2::schedules_.
enum Stage2Schedule {
    kInputLevel,
    kLowShelfGain,
    kLowShelfFreq,
    kLowShelfQ,
    kHighShelfGain,
    kHighShelfFreq,
    kHighShelfQ,
};
const tables::Vh4Ch3Schedule* const kStage2Schedules[7] = {
    &tables::kVh4Ch3GainInputLevel, &tables::kVh4Ch3GainLowShelfGainDb,  &tables::kVh4Ch3GainLowShelfFreq,
    &tables::kVh4Ch3GainLowShelfQ,  &tables::kVh4Ch3GainHighShelfGainDb, &tables::kVh4Ch3GainHighShelfFreq,
    &tables::kVh4Ch3GainHighShelfQ,
};

} // namespace

template <int N> void Vh4Ch3TriodeCore<N>::process(float* block) {
    float* over = oversampled_.data();
    const int n = blockSize_;
    Upsampler().upsample(block, over, n, kFactor);
    // The two cascades chunk by chunk, each chunk's up filter beside the down filter of the one
    // before it; the curve four samples a vector where a chunk holds no NaN (the span form reads a
    // NaN as NaN, the curve's own call as 0, so such a chunk takes the call).
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 14-20 % more instructions a block in the four stages built on this core (the first stage's
    // 132,700 against 115,000 at 512 samples, callgrind), so the shared pass stays.
    UpDownSampler::filterAround(up_, down_, over, kFactor * n, [this](float* chunk, int count) {
        bool ordered = true;
        for (int j = 0; j < count; ++j) {
            ordered &= chunk[j] == chunk[j];
        }
        if (ordered) {
            double_curve::spanWide(curve_, chunk, count);
        } else {
            for (int j = 0; j < count; ++j) {
                chunk[j] = double_curve::at(curve_, chunk[j]);
            }
        }
    });
    Downsampler().downsample(over, block, n, kFactor);
}

DiezelVh4Ch3Stage1::DiezelVh4Ch3Stage1(int blockSize, float sampleRate)
    : blockSize_(blockSize), core_(blockSize, widened_spline::splineOf<94, tables::kVh4Ch3Stage1Curve>()),
      inputHighPass_(kCouplingHz, sampleRate, blockSize), outputHighPass_(kCouplingHz, sampleRate, blockSize),
      cathodeShelf_(-26.7f, 117.0f, 0.4f, sampleRate), presenceCut_(-1.4f, 5000.0f, 0.3f, sampleRate),
      topCut_(-0.7f, 16000.0f, 0.4f, sampleRate) {}

// Every section does its base-rate work in its output buffer (in place allowed).
void DiezelVh4Ch3Stage1::process(const float* input, float* output) {
    const int n = blockSize_;
    inputHighPass_.processBlock(input, output);
    core_.process(output);
    processSVChain<3>({&cathodeShelf_, &presenceCut_, &topCut_}, output, n);
    outputHighPass_.processBlock(output, output);
}

void DiezelVh4Ch3Stage1::reset() {
    core_.reset();
    inputHighPass_.reset();
    outputHighPass_.reset();
    cathodeShelf_.reset();
    presenceCut_.reset();
    topCut_.reset();
}

DiezelVh4Ch3Stage2::DiezelVh4Ch3Stage2(int blockSize, float sampleRate)
    : blockSize_(blockSize), core_(blockSize, widened_spline::splineOf<64, tables::kVh4Ch3Stage2Curve>()),
      outputHighPass_(kCouplingHz, sampleRate, blockSize), gainLowShelf_(-5.8, 190.0, 2.6, sampleRate),
      gainHighShelf_(-2.0f, 15000.0f, 1.0f, sampleRate), subShelf_(-14.0, 33.0, 2.8, sampleRate),
      midShelf_(-1.8, 590.0, 2.0, sampleRate), topShelf_(2.7f, 7500.0f, 3.0f, sampleRate),
      gainSmoother_(kStartPosition, TimeConstantSec{0.0032f}, blockRate(blockSize, sampleRate)) {
    for (std::size_t i = 0; i < schedules_.size(); ++i) {
        schedules_[i].init(tables::endpoints(*kStage2Schedules[i]));
    }
    setGain(kStartPosition, true);
}

void DiezelVh4Ch3Stage2::setGain(float value, bool immediate) {
    gainSmoother_.setTarget(unitPosition(value), immediate);
}

void DiezelVh4Ch3Stage2::process(const float* input, float* output) {
    const int n = blockSize_;
    const float k = gainSmoother_.process();
    auto at = [&](Stage2Schedule s) { return schedules_[s].calc(k); };
    gainLowShelf_.setGain(at(kLowShelfGain));
    gainLowShelf_.setFreq(at(kLowShelfFreq));
    gainLowShelf_.setQ(at(kLowShelfQ));
    gainHighShelf_.setGain(at(kHighShelfGain));
    gainHighShelf_.setFreq(at(kHighShelfFreq));
    gainHighShelf_.setQ(at(kHighShelfQ));
    scaleBlock(output, input, at(kInputLevel), n);
    processDoubleChain<2>({&gainLowShelf_, &gainHighShelf_}, output, n);
    core_.process(output);
    processDoubleChain<3>({&subShelf_, &midShelf_, &topShelf_}, output, n);
    outputHighPass_.processBlock(output, output);
}

void DiezelVh4Ch3Stage2::reset() {
    core_.reset();
    outputHighPass_.reset();
    for (BiQuadDouble* section : {static_cast<BiQuadDouble*>(&gainLowShelf_),
                                  static_cast<BiQuadDouble*>(&gainHighShelf_), static_cast<BiQuadDouble*>(&subShelf_),
                                  static_cast<BiQuadDouble*>(&midShelf_), static_cast<BiQuadDouble*>(&topShelf_)}) {
        section->reset();
    }
}

DiezelVh4Ch3Stage3::DiezelVh4Ch3Stage3(int blockSize, float sampleRate)
    : blockSize_(blockSize), core_(blockSize, widened_spline::splineOf<91, tables::kVh4Ch3Stage3Curve>()),
      outputHighPass_(kCouplingHz, sampleRate, blockSize), lowCut_(-11.2, 148.0, 2.0, sampleRate),
      highCut_(-13.0f, 7410.0f, 1.93f, sampleRate), lowRestore_(6.0, 148.0, 2.0, sampleRate) {}

void DiezelVh4Ch3Stage3::process(const float* input, float* output) {
    const int n = blockSize_;
    std::copy(input, input + n, output);
    processDoubleChain<2>({&lowCut_, &highCut_}, output, n);
    core_.process(output);
    scaleBlock(output, output, kOutputLevel, n);
    lowRestore_.process(output, output + n, output);
    outputHighPass_.processBlock(output, output);
}

void DiezelVh4Ch3Stage3::reset() {
    core_.reset();
    outputHighPass_.reset();
    lowCut_.reset();
    highCut_.reset();
    lowRestore_.reset();
}

DiezelVh4Ch3Driver::DiezelVh4Ch3Driver(int blockSize, float sampleRate)
    : blockSize_(blockSize), core_(blockSize, widened_spline::splineOf<95, tables::kVh4Ch3DriverCurve>()),
      outputHighPass_(kCouplingHz, sampleRate, blockSize) {}

void DiezelVh4Ch3Driver::process(const float* input, float* output) {
    const int n = blockSize_;
    scaleBlock(output, input, kDriverInputLevel, n);
    core_.process(output);
    scaleBlock(output, output, kDriverOutputLevel, n);
    outputHighPass_.processBlock(output, output);
}

void DiezelVh4Ch3Driver::reset() {
    core_.reset();
    outputHighPass_.reset();
}

DiezelVh4Ch3Tonestack::DiezelVh4Ch3Tonestack(int blockSize, float sampleRate)
    : blockSize_(blockSize), network_(sampleRate), highPass_(kCouplingHz, sampleRate, blockSize), bassTaper_("t10"),
      bass_(kStartPosition, TimeConstantSec{kToneSmoothingSec}, blockRate(blockSize, sampleRate)),
      middle_(kStartPosition, TimeConstantSec{kToneSmoothingSec}, blockRate(blockSize, sampleRate)),
      treble_(kStartPosition, TimeConstantSec{kToneSmoothingSec}, blockRate(blockSize, sampleRate)),
      volume_(0.0f, TimeConstantSec{kToneSmoothingSec}, blockRate(blockSize, sampleRate)) {}

void DiezelVh4Ch3Tonestack::setBass(float value, bool immediate) {
    const float tapered = bassTaper_.calc(filtercontrols::finiteOrZero(value));
    // A knob whose taper overflows would leave an infinite bass in the smoother for good.
    if (std::isfinite(tapered)) {
        bass_.setTarget(tapered, immediate);
    }
}
void DiezelVh4Ch3Tonestack::setMiddle(float value, bool immediate) {
    middle_.setTarget(unitPosition(value), immediate);
}
void DiezelVh4Ch3Tonestack::setTreble(float value, bool immediate) {
    treble_.setTarget(unitPosition(value), immediate);
}
void DiezelVh4Ch3Tonestack::setVolume(float value, bool immediate) {
    volume_.setTarget(unitPosition(value), immediate);
}

void DiezelVh4Ch3Tonestack::updateCoefficients(double bass, double middle, double treble, double volume) {
    const NetworkPolynomials p = diezelVh4Ch3TonestackPolynomials(bass, middle, treble, volume);
    network_.setAnalog(p.n, p.d);
}

void DiezelVh4Ch3Tonestack::process(const float* input, float* output) {
    const double b = bass_.process(), m = middle_.process(), t = treble_.process(), v = volume_.process();
    updateCoefficients(b, m, t, v);
    if (output != input) {
        std::copy_n(input, blockSize_, output);
    }
    network_.processTransposedDividing(output, blockSize_);
    highPass_.processBlock(output, output);
    // A bass or middle far outside 0..1 can make the network unstable, and its state then grows
    // past the largest float; an infinity or a NaN in it shows on every later sample. The network
    // and the coupling start again from rest and the block is silence, so that the stack plays once
    // the knob is back; a finite block is left as it is.
    if (blockSize_ > 0 && !std::isfinite(output[blockSize_ - 1])) {
        network_.clear();
        highPass_.reset();
        std::fill_n(output, blockSize_, 0.0f);
    }
}

void DiezelVh4Ch3Tonestack::reset() {
    network_.clear();
}

DiezelVh4Ch3Preamp::DiezelVh4Ch3Preamp(int blockSize, float sampleRate)
    : stage1_(blockSize, sampleRate), stage2_(blockSize, sampleRate), stage3_(blockSize, sampleRate),
      tonestack_(blockSize, sampleRate), driver_(blockSize, sampleRate),
      work_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f) {}

void DiezelVh4Ch3Preamp::process(const float* input, float* output) {
    float* work = work_.data();
    stage1_.process(input, work);
    stage2_.process(work, work);
    stage3_.process(work, work);
    tonestack_.process(work, work);
    driver_.process(work, output);
}

void DiezelVh4Ch3Preamp::reset() {
    stage1_.reset();
    stage2_.reset();
    stage3_.reset();
    tonestack_.reset();
    driver_.reset();
}

DiezelVh4Ch3::DiezelVh4Ch3(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      outputEq_(blockSize_, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f), out_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void DiezelVh4Ch3::processMono(const float* input, float* output) {
    if (blockSize_ == 0) {
        return;
    }
    float* work = work_.data();
    preamp_.process(input, work);
    powerAmp_.process(work, work);
    outputEq_.process(work, work);
    scaleBlock(output, work, kOutputLevel, blockSize_);
}

void DiezelVh4Ch3::process(float* inL, float* inR, float* outL, float* outR) {
    float* mono = mono_.data();
    for (int i = 0; i < blockSize_; ++i) {
        mono[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    // The amp's own output block takes the scaled result; both sides are copies of it.
    float* out = out_.data();
    processMono(mono, out);
    std::copy(out, out + blockSize_, outL);
    std::copy(out, out + blockSize_, outR);
}

void DiezelVh4Ch3::reset() {
    preamp_.reset();
    powerAmp_.reset();
}
