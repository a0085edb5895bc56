/*
 * Runs a mono amp chain on fixed-size blocks, using the left output buffer as its working signal
 * until the last step copies it to the right. The preamp does most of the work: its input stage
 * shapes the signal at the base rate, bends it through a first curve at four times the rate and
 * passes it through the gain network at twice the rate. Three fixed stages then follow at four
 * times the rate. Setters only move smoother targets, which the next process call turns into
 * filter settings. Filter states carry over between blocks, so blocks must arrive in order.
 */
#include "amp/DualRectifier/DualRectifier.h"

#include "amp/common/CurveBlocks.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SVChainLanes.h"
#include "tables/DualRectifierTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/DualRectifierCurves.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kStartPosition = 0.5f;
// These offsets are added to a curve's output, not its input. The DC blocker behind each curve
// takes out the constant part they leave.
constexpr float kFirstCurveOffset = 0.05149321f;
constexpr float kStageAOffset = 0.016550327f;
constexpr float kStageCOffset = 0.45509684f;
constexpr int kFactor4 = 4;
constexpr int kFactor2 = 2;

// The gain network's parts: the coupling corner, the bright cap's two corners and its lift, and the
// grid's low-pass.
constexpr double kCouplingTau = 1.0 / (kTwoPi * 15.0);
// Time constants in seconds, 1 / (2 pi f): 800 Hz gives about 199 microseconds, and 6000 Hz on the
// next line about 26.5.
constexpr double kBrightTau = 1.0 / (kTwoPi * 800.0);
constexpr double kBrightZeroTau = 1.0 / (kTwoPi * 6000.0);
constexpr double kBrightLift = 1.5;
constexpr double kGridOmega = kTwoPi * 9000.0;
constexpr double kGridQ = 0.6;

// y = curve(y) + offset over [first, last), the curve four values per vector (calcBlock).
template <int N> void shape(CubicSpline<N, float>& curve, float offset, float* first, float* last) {
    // Runs over the whole range before the offset loop, because that loop moves first up to last.
    curve.calcBlock(first, first, static_cast<int>(last - first), true);
    for (; first != last; ++first) {
        *first = *first + offset;
    }
}

} // namespace

// c_ is the bilinear constant 2 fs. The coefficients start at zero and tick divides by a_[0], so a
// design has to be in place before the first sample.
DualRectifierGainNetwork::DualRectifierGainNetwork(float sampleRate) : c_(2.0 * static_cast<double>(sampleRate)) {
    updateCoefficients(0.5);
}

// Expands the analogue fractions by hand and maps them to a fourth-order digital filter. The
// position reaches only the numerator: the a_ values come out the same on every call, so moving
// the gain never moves the poles.
void DualRectifierGainNetwork::updateCoefficients(double p) {
    // Written so that a NaN fails the first comparison and becomes 0, which mutes, instead of
    // entering the coefficients.
    p = p > 0.0 ? (p < 1.0 ? p : 1.0) : 0.0;
    // The lift is a parabola: 0 at both ends and 0.375 at p = 0.5. At p = 1 the numerator is
    // therefore tau1 s (1 + taub s), which cancels the bright pole and leaves the coupling
    // high-pass and the grid low-pass.
    const double bright = kBrightLift * p * (1.0 - p);
    const double n1 = kCouplingTau * p;
    const double n2 = kCouplingTau * kBrightTau * (p + bright);
    const double n3 = kCouplingTau * kBrightTau * kBrightZeroTau * bright;
    // (1 + tau1 s)(1 + taub s)(1 + s / (Q w) + s^2 / w^2)
    const double la = 1.0 / (kGridQ * kGridOmega), lb = 1.0 / (kGridOmega * kGridOmega);
    // t1 and t2 are the product of the two first-order factors; the d values multiply that by the
    // grid's quadratic, lowest power of s first.
    const double t1 = kCouplingTau + kBrightTau, t2 = kCouplingTau * kBrightTau;
    const double d0 = 1.0, d1 = t1 + la, d2 = lb + la * t1 + t2, d3 = lb * t1 + la * t2, d4 = lb * t2;
    const double c = c_, c2 = c * c, c3 = c2 * c, c4 = c3 * c;
    // Puts s = c (1 - z^-1) / (1 + z^-1) and multiplies through by (1 + z^-1)^4, so the s term
    // gives the weights 1, 2, 0, -2, -1 and the s^2 term 1, 0, -2, 0, 1. These weights add up to
    // 0, so the network passes no constant level.
    b_ = {n1 * c + n2 * c2 + n3 * c3, 2.0 * n1 * c - 2.0 * n3 * c3, -2.0 * n2 * c2, 2.0 * n3 * c3 - 2.0 * n1 * c,
          n2 * c2 - n1 * c - n3 * c3};
    // Left unnormalised: tick divides by a_[0] on every sample, so these values and b_ must keep
    // the same scale.
    a_ = {d0 + d1 * c + d2 * c2 + d3 * c3 + d4 * c4, 4.0 * d0 + 2.0 * d1 * c - 2.0 * d3 * c3 - 4.0 * d4 * c4,
          6.0 * d0 - 2.0 * d2 * c2 + 6.0 * d4 * c4, 4.0 * d0 - 2.0 * d1 * c + 2.0 * d3 * c3 - 4.0 * d4 * c4,
          d0 - d1 * c + d2 * c2 - d3 * c3 + d4 * c4};
}

// The histories hold plain past inputs and outputs, newest first, so they stay valid when the
// coefficients change between blocks. At position 0 every b_ is 0 and the output dies away from
// its own history instead of stopping at once.
float DualRectifierGainNetwork::tick(float input) {
    const double x = input;
    const double y = (b_[0] * x + b_[1] * x_[0] + b_[2] * x_[1] + b_[3] * x_[2] + b_[4] * x_[3] - a_[1] * y_[0] -
                      a_[2] * y_[1] - a_[3] * y_[2] - a_[4] * y_[3]) /
                     a_[0];
    // The braces build a whole new array from the old values before the assignment, so the shift
    // does not overwrite an entry it still needs.
    x_ = {x, x_[0], x_[1], x_[2]};
    y_ = {y, y_[0], y_[1], y_[2]};
    return static_cast<float>(y);
}

// The network's DC blocker runs at twice the base rate but is designed for eight times it, which
// puts its 5 Hz setting at 5 x 2 / 8 = 1.25 Hz.
DualRectifierInputStage::DualRectifierInputStage(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), gainShelf_(0.0f, 100.0f, 0.707f, sampleRate),
      lowShelf1_(tables::kDualRectGainLowShelfGainDb[0], 275.0f, 0.45f, sampleRate),
      lowShelf2_(tables::kDualRectGainSubShelfGainDb[0], 30.0f, 0.35f, sampleRate), lowPass_(0.0f, 4150.0f, 0.8f, sampleRate),
      first4x_(blockSize_, kFactor4, 10), network2x_(blockSize_, kFactor2, 8),
      firstCurve_(splineOf(tables::kDualRectFirstCurve)), gainNetwork_(sampleRate),
      networkDcBlocker_(5.0f, 8.0f * sampleRate, 0.0f) {
    schedules_[kNetworkPosition].init(tables::endpoints(tables::kDualRectGainTaper));
    schedules_[kGainShelfGain].init(tables::endpoints(tables::kDualRectGainShelfGainDb));
    schedules_[kGainShelfFreq].init(tables::endpoints(tables::kDualRectGainShelfFreq));
    schedules_[kGainShelfQ].init(tables::endpoints(tables::kDualRectGainShelfQ));
    schedules_[kLowShelf1Gain].init(tables::endpoints(tables::kDualRectGainLowShelfGainDb));
    schedules_[kLowShelf2Gain].init(tables::endpoints(tables::kDualRectGainSubShelfGainDb));
    schedules_[kInputLevel].init(tables::endpoints(tables::kDualRectGainLevel));
    smoothers_.reserve(kScheduleCount);
    // The smoothers are appended in the order of Schedule, so each enum value is also an index
    // here. kNetworkPosition has to stay last before the count, as it also serves as the number of
    // per-sample smoothers.
    for (int i = 0; i < kNetworkPosition; ++i) {
        smoothers_.emplace_back(sampleRate);
    }
    // Stepped once a block, with a coefficient for four times the block rate.
    smoothers_.emplace_back(4.0f * sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1));
}

// One knob drives all seven schedules, each through its own table. No filter is touched here:
// process sees that a smoothed value has moved and redesigns from it.
void DualRectifierInputStage::setGain(float value, bool immediate) {
    for (std::size_t i = 0; i < schedules_.size(); ++i) {
        const float v = schedules_[i].calc(value);
        smoothers_[i].setTarget(v, immediate);
    }
}

// work4x needs room for four blocks and work2x for two. Their old contents do not matter, since
// both are overwritten by upsampling.
void DualRectifierInputStage::process(float* block, float* work4x, float* work2x) {
    const int n = blockSize_;
    if (n == 0) {
        return;
    }
    // Being settled is not enough: a jump can leave a smoother at rest on a value the filters were
    // not designed for, so each is also compared with the value last applied.
    bool rests = designed_;
    for (std::size_t k = 0; rests && k < kNetworkPosition; ++k) {
        rests = smoothers_[k].isSettled() && smoothers_[k].getCurrent() == applied_[k];
    }
    if (rests) {
        // Every input schedule stays at the value its filters were set for: the level as one
        // value and the four filters in series in skewed vector lanes, the loop's arithmetic.
        const float level = applied_[kInputLevel];
        for (int i = 0; i < n; ++i) {
            block[i] *= level;
        }
        processSVChain<4>({&gainShelf_, &lowShelf1_, &lowShelf2_, &lowPass_}, block, n);
    }
    // With the schedules at rest this loop makes no pass, as the block has already been filtered
    // above.
    for (int i = 0; i < n && !rests; ++i) {
        std::array<float, kNetworkPosition> now;
        for (std::size_t k = 0; k < now.size(); ++k) {
            now[k] = smoothers_[k].process();
        }
        // A redesign only where a smoothed value moved: the same value designs the same coefficients
        // bit for bit, and a redesign on every sample regardless would spend far more than the unit may.
        if (!designed_ || now[kGainShelfGain] != applied_[kGainShelfGain] ||
            now[kGainShelfFreq] != applied_[kGainShelfFreq] || now[kGainShelfQ] != applied_[kGainShelfQ]) {
            gainShelf_.setAllParameters(now[kGainShelfGain], now[kGainShelfFreq], now[kGainShelfQ]);
        }
        if (!designed_ || now[kLowShelf1Gain] != applied_[kLowShelf1Gain]) {
            lowShelf1_.setGainDB(now[kLowShelf1Gain]);
        }
        if (!designed_ || now[kLowShelf2Gain] != applied_[kLowShelf2Gain]) {
            lowShelf2_.setGainDB(now[kLowShelf2Gain]);
        }
        // applied_ starts as zeros, so this flag, not a comparison, forces the first design of all
        // three shelves.
        designed_ = true;
        std::copy(now.begin(), now.end(), applied_.begin());
        float v = block[i] * now[kInputLevel];
        // Each filter gets a range of one sample, because its coefficients may change before the
        // next one.
        gainShelf_.process(&v, &v + 1, &v);
        lowShelf1_.process(&v, &v + 1, &v);
        lowShelf2_.process(&v, &v + 1, &v);
        lowPass_.process(&v, &v + 1, &v);
        block[i] = v;
    }

    float* end4x = work4x + kFactor4 * n;
    first4x_.getUpsampler().upsample(block, work4x, n, kFactor4);
    first4x_.getUpFilter()->process(work4x, end4x, work4x);
    const int samples = static_cast<int>(end4x - work4x);
    shape(firstCurve_, kFirstCurveOffset, work4x, work4x + samples);
    // Band-limits the curve's harmonics before samples are dropped; without it they would fold
    // back into the audible range.
    first4x_.getDownFilter()->process(work4x, end4x, work4x);
    first4x_.getDownsampler().downsample(work4x, block, n, kFactor4);

    float* end2x = work2x + kFactor2 * n;
    network2x_.getUpsampler().upsample(block, work2x, n, kFactor2);
    // The network steps once a block, then runs chunk by chunk between its resampling filters.
    gainNetwork_.updateCoefficients(smoothers_[kNetworkPosition].process());
    // The up filter over the whole block, the stage, then the down filter give the same bits at 5 %
    // more instructions a block (the input stage's 246,600 against 234,600 at 512 samples,
    // callgrind), so the shared pass stays.
    network2x_.filterAround(work2x, static_cast<int>(end2x - work2x), [this](float* chunk, int samples) {
        // Both the blocker and the network carry their state from chunk to chunk, so the chunks
        // must be run in order and once each.
        float* const last = chunk + samples;
        networkDcBlocker_.processHighPass(chunk, last, chunk);
        for (float* x = chunk; x != last; ++x) {
            *x = gainNetwork_.tick(*x);
        }
    });
    network2x_.getDownsampler().downsample(work2x, block, n, kFactor2);
}

// rate_ is declared ahead of the filters, whose initialisers read it; moving it below them would
// design them from an unset value.
DualRectifierStageA::DualRectifierStageA(int /*blockSize*/, float sampleRate)
    : rate_(kFactor4 * sampleRate),
      shelf_(-1.35f, 97.0f, 0.5f, rate_), curve_(splineOf(tables::kDualRectStageACurve)),
      dcBlocker_(5.0f, rate_, 0.0f) {}

// The blocker comes after the offset, so the next stage's curve is not pushed off centre by the
// constant part of this one.
void DualRectifierStageA::process(float* chunk, int count) {
    float* const last = chunk + count;
    shelf_.process(chunk, last, chunk);
    shape(curve_, kStageAOffset, chunk, last);
    dcBlocker_.processHighPass(chunk, last, chunk);
}

DualRectifierStageB::DualRectifierStageB(int /*blockSize*/, float sampleRate)
    : rate_(kFactor4 * sampleRate),
      highPass_(0.0f, 16.5f, 0.6f, rate_), topCut_(-19.0f, 20100.0f, 0.065f, rate_),
      curve_(splineOf(tables::kDualRectStageBCurve)), dcBlocker_(5.0f, rate_, 0.0f) {}

// The states of the high-pass and the top cut live in lanes during a block; the member filters
// stay as they were until store puts the states back.
void DualRectifierStageB::process(float* chunk, int count, SVChainLanes<2>& lanes) {
    float* const last = chunk + count;
    lanes.process(chunk, count);
    shape(curve_, 0.0f, chunk, last);
    dcBlocker_.processHighPass(chunk, last, chunk);
}

DualRectifierStageC::DualRectifierStageC(int /*blockSize*/, float sampleRate)
    : rate_(kFactor4 * sampleRate),
      shelf_(-0.34f, 90.0f, 0.5f, rate_), topCut_(-0.1f, 20100.0f, 0.24f, rate_),
      curve_(splineOf(tables::kDualRectStageCCurve)), dcBlocker_(5.0f, rate_, 0.0f) {}

void DualRectifierStageC::process(float* chunk, int count, SVChainLanes<2>& lanes) {
    float* const last = chunk + count;
    lanes.process(chunk, count);
    // The only large offset of the three stages, about 0.455, added behind the curve and removed
    // by the blocker on the next line.
    shape(curve_, kStageCOffset, chunk, last);
    dcBlocker_.processHighPass(chunk, last, chunk);
}

// At 512 samples the work buffers hold 2048 and 1024 floats. The input stage borrows both.
DualRectifierPreamp::DualRectifierPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), inputStage_(blockSize_, sampleRate), last4x_(blockSize_, kFactor4, 10),
      work4x_(static_cast<std::size_t>(kFactor4 * blockSize_), 0.0f),
      work2x_(static_cast<std::size_t>(kFactor2 * blockSize_), 0.0f),
      stageA_(blockSize_, sampleRate), stageB_(blockSize_, sampleRate), stageC_(blockSize_, sampleRate) {}

void DualRectifierPreamp::process(float* block) {
    const int n = blockSize_;
    if (n == 0) {
        return;
    }
    float* over = work4x_.data();
    inputStage_.process(block, over, work2x_.data());

    float* const end = over + kFactor4 * n;
    // The input stage has used this same buffer for its first curve, but its result is back in
    // block by now, so it may be overwritten.
    last4x_.getUpsampler().upsample(block, over, n, kFactor4);
    // Three fixed triodes between the resampling filters, each over the whole block.
    // The two filters before the second and third curves run side by side in vector lanes, a sample
    // apart (SVChainLanes).
    SVChainLanes<2> stageBFilters = stageB_.lanes();
    SVChainLanes<2> stageCFilters = stageC_.lanes();
    last4x_.getUpFilter()->process(over, end, over);
    const int samples = static_cast<int>(end - over);
    stageA_.process(over, samples);
    stageB_.process(over, samples, stageBFilters);
    stageC_.process(over, samples, stageCFilters);
    last4x_.getDownFilter()->process(over, end, over);
    // Without these two stores the next block would start its lanes from the old filter states and
    // click at the boundary.
    stageB_.store(stageBFilters);
    stageC_.store(stageCFilters);
    last4x_.getDownsampler().downsample(over, block, n, kFactor4);
}

DualRectifier::DualRectifier(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), preamp_(blockSize_, sampleRate), tonestack_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), outputEq_(blockSize_, sampleRate) {
    powerAmp_.setVoicing(kStartPosition, false);
    // The immediate flag starts the controls at the middle instead of letting them glide there
    // during the first blocks.
    tonestack_.setMaster(kStartPosition, true);
    tonestack_.setPresence(kStartPosition, true);
    tonestack_.setBass(kStartPosition, true);
    tonestack_.setMid(kStartPosition, true);
    tonestack_.setTreb(kStartPosition, true);
    preamp_.setGain(kStartPosition, true);
}

// Each input pair is read before its output sample is written, so outL may share a buffer with
// either input.
void DualRectifier::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        outL[i] = (inL[i] + inR[i]) * 0.5f;
    }
    preamp_.process(outL);
    tonestack_.process(outL);
    powerAmp_.process(outL);
    outputEq_.process(outL);
    for (int i = 0; i < n; ++i) {
        outL[i] *= kOutputLevel;
    }
    std::copy(outL, outL + n, outR);
}
