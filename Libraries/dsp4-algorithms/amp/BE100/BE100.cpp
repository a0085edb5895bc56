#include "amp/BE100/BE100.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/BE100Tables.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/BE100StagesCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kBE100PowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

constexpr const char* kTag = "RUVO_BE100";
constexpr float kBlendTimeSec = 0.02f;

PiecewiseCubic curve(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

CurveStage<PiecewiseCubic> stage(const tables::FittedPiecewiseCubic<8>& c, int blockSize) {
    return CurveStage<PiecewiseCubic>(CurveStageSettings(), curve(c), BE100Preamp::kOversampling, blockSize);
}

// Per sample: both blend gains step; a = gainB * b + gainA * a.
void blend(SmoothedPair& pair, const float* b, float* a, int count) {
    if (pair.isSettled()) {
        // A resting blend: the same two gains for every sample.
        const float gainA = pair.getA();
        const float gainB = pair.getB();
        for (int i = 0; i < count; ++i) {
            a[i] = gainB * b[i] + gainA * a[i];
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        pair.advance();
        a[i] = pair.getB() * b[i] + pair.getA() * a[i];
    }
}

} // namespace

BE100C45Switch::Filters::Filters(int blockSize, float sampleRate)
    : blockSize_(blockSize), mid_(-6.5f, 280.0f, 0.25f, sampleRate), low_(-2.0f, 40.0f, 0.7f, sampleRate) {}

void BE100C45Switch::Filters::process(float* block) {
    // The two bells in series side by side in vector lanes, bit for bit as one after the other.
    SVCore* const bells[2] = {&mid_, &low_};
    processSVChain(bells, block, blockSize_);
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= 2.0654f;
    }
}

BE100C45Switch::BE100C45Switch(int blockSize, float sampleRate)
    : PushbuttonFilter(&filters_, blockSize, sampleRate), filters_(blockSize, sampleRate) {}

BE100VoiceSwitch::Filter::Filter(int blockSize, float sampleRate)
    : blockSize_(blockSize), shelf_(-3.6f, 390.0f, 0.4f, sampleRate) {}

BE100VoiceSwitch::BE100VoiceSwitch(int blockSize, float sampleRate)
    : PushbuttonFilter(&filter_, blockSize, sampleRate), filter_(blockSize, sampleRate) {}

BE100Preamp::BE100Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate),
      inputHighPass_(0.0f, kBranchHighPassHz, 0.3f, kOversampling * sampleRate),
      fatHighPass_(kFatHighPassHz, kOversampling * sampleRate, 0.0f),
      highShelf_(kHighShelfDb, kHighShelfHz, 0.5f, kOversampling * sampleRate),
      fatBell_(kFatBellDb, kFatBellHz, 0.1f, kOversampling * sampleRate),
      c45_(kOversampling * blockSize, kOversampling * sampleRate),
      coupling1_(kCouplingHz, kOversampling * sampleRate, 0.0f),
      stageHighPass_(0.0f, kStageHighPassHz, 0.27f, kOversampling * sampleRate),
      gain_(0.0f, TimeConstantSec{0.02f}, kOversampling * sampleRate),
      lowShelf_(kLowShelfDb, kLowShelfHz, 0.5f, kOversampling * sampleRate),
      coupling2_(kCouplingHz, kOversampling * sampleRate, 0.0f),
      voice_(kOversampling * blockSize, kOversampling * sampleRate),
      hbe_(1.0f, 0.0f, kBlendTimeSec, kOversampling * sampleRate),
      fat_(1.0f, 0.0f, kBlendTimeSec, kOversampling * sampleRate),
      sat_(0.0f, 1.0f, kBlendTimeSec, kOversampling * sampleRate),
      stages_{stage(tables::kBE100PreampStage1Curve, blockSize), stage(tables::kBE100PreampStage2Curve, blockSize),
              stage(tables::kBE100PreampStage3Curve, blockSize), stage(tables::kBE100PreampStage4Curve, blockSize),
              stage(tables::kBE100PreampStage5Curve, blockSize)},
      block_(static_cast<std::size_t>(blockSize), 0.0f), a_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      b_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {
    hbe_.setImmediate(1.0f, 0.0f);
    fat_.setImmediate(1.0f, 0.0f);
    sat_.setImmediate(0.0f, 1.0f);
}

void BE100Preamp::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* a = a_.data();
    float* b = b_.data();
    Upsampler().upsample(first, a, n, kOversampling);
    stages_[0].processWithEnds(a, a + count, b);
    inputHighPass_.processInPlace(b, count);
    for (int i = 0; i < count; ++i) {
        b[i] *= BE100::kHbePathGain;
    }
    // The anti-aliasing cascades run as two pairs, each cascade a chunk behind the one before it
    // (filterAround: one vector pass serves both); the stages between them take their samples
    // one after another, so the result is the whole-block form's bit for bit. The C45 switch
    // filters whole blocks and stays between the two pairs.
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 3.3 % more instructions a block (the preamp's 537,000 against 519,900 at 512 samples,
    // callgrind), so the shared pass stays.
    UpDownSampler::filterAround(antiAlias_[0], antiAlias_[1], a, count, [this, a, b](float* c, int m) {
        blend(hbe_, b + (c - a), c, m);
        stages_[1].processWithEnds(c, c + m, c);
    });
    fatBell_.process(a, a + count, b);
    fatHighPass_.processHighPass(a, a + count, a);
    blend(fat_, b, a, count);
    highShelf_.processInPlace(a, count);
    c45_.process(a);
    coupling1_.processHighPass(a, a + count, a);
    stages_[2].processWithEnds(a, a + count, a);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 3.1 % more instructions a block (the preamp's 535,800 against 519,900 at 512 samples,
    // callgrind), so the shared pass stays.
    UpDownSampler::filterAround(antiAlias_[2], antiAlias_[3], a, count, [this, a, b](float* c, int m) {
        float* d = b + (c - a);
        stageHighPass_.processInPlace(c, m);
        if (gain_.isSettled()) {
            const float gain = gain_.getCurrent();
            for (int i = 0; i < m; ++i) {
                c[i] *= gain;
            }
        } else {
            for (int i = 0; i < m; ++i) {
                c[i] *= gain_.process();
            }
        }
        lowShelf_.processInPlace(c, m);
        // A gain far out of range (beyond about 1e37) carries the signal past the largest float
        // here, and the shelf then holds an infinity or a NaN, which every later sample shows. It
        // starts again from rest and the chunk is silence, so that no later stage takes a NaN
        // and the preamp plays once the gain is back; a finite chunk is left as it is.
        if (m > 0 && !std::isfinite(c[m - 1])) {
            lowShelf_.reset();
            std::fill(c, c + m, 0.0f);
        }
        stages_[4].processWithEnds(c, c + m, d);
        stages_[3].processWithEnds(c, c + m, c);
        if (sat_.isSettled()) {
            const float gainA = sat_.getA();
            const float gainB = sat_.getB();
            for (int i = 0; i < m; ++i) {
                c[i] = gainA * d[i] + gainB * c[i];
            }
        } else {
            for (int i = 0; i < m; ++i) {
                sat_.advance();
                c[i] = sat_.getA() * d[i] + sat_.getB() * c[i];
            }
        }
    });
    coupling2_.processHighPass(a, a + count, a);
    voice_.process(a);
    Downsampler().downsample(a, out, n, kOversampling);
}

void BE100Preamp::setGain(float value, bool immediate) {
    // A NaN would stay in the gain smoother for good and silence every later block; the gain keeps
    // its setting.
    if (std::isnan(value)) {
        return;
    }
    gain_.setTarget(value, immediate);
}

void BE100Preamp::reset() {
    inputHighPass_.reset();
    fatHighPass_.reset();
    highShelf_.reset();
    fatBell_.reset();
    c45_.reset();
    coupling1_.reset();
    stageHighPass_.reset();
    lowShelf_.reset();
    coupling2_.reset();
    voice_.reset();
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
}

namespace {

// An output tube of the power amp: the bias shift with threshold 39.809544, attack and release
// coefficients 1 - exp(-1 / (t * fs)) for 2 ms and 35 ms at the base rate, offset 0.
BiasShiftShaper outputTube(const tables::FittedPiecewiseCubic<8>& c, float sampleRate, int blockSize) {
    const CurveStageSettings shift(39.809544f, 0.002f, 0.035f, 0.0f, sampleRate, 0, 0);
    return BiasShiftShaper(curve(c), shift.threshold, shift.attackCoef, shift.releaseCoef,
                           static_cast<std::size_t>(BE100PowerAmp::kOversampling * (blockSize > 0 ? blockSize : 0)));
}

} // namespace

BE100PowerAmp::BE100PowerAmp(int blockSize, float sampleRate)
    : sampleRate_(sampleRate), dcBlocker_(10.0f, sampleRate, 0.0f),
      drive1_(stage(tables::kBE100Drive1Curve, blockSize)), drive2_(stage(tables::kBE100Drive2Curve, blockSize)),
      output1_(outputTube(tables::kBE100Output1Curve, sampleRate, blockSize)),
      output2_(outputTube(tables::kBE100Output2Curve, sampleRate, blockSize)),
      presence_(tables::kBE100PresenceTable, blockSize, sampleRate), blockSize_(blockSize),
      over_(static_cast<std::size_t>(kOversampling * (blockSize > 0 ? blockSize : 0)), 0.0f) {
    presence_.calc(0.0f, sampleRate);
    presence_.snapGains();
}

void BE100PowerAmp::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    const int n = blockSize_;
    float* w = over_.data();
    for (int i = 0; i < n; ++i) {
        out[i] = presence_.process(first[i]);
    }
    // A master volume far out of range (beyond about 1e37) carries the signal past the largest
    // float on its way in; the presence splitters then hold an infinity or a NaN, which the last
    // sample of the block shows, and the cascades and tubes behind them would turn it into a
    // constant for good. The stage starts again from rest and the block is silence, so that it plays
    // once the master is back; a finite block is left as it is.
    if (n > 0 && !std::isfinite(out[n - 1])) {
        reset();
        std::fill(out, out + n, 0.0f);
    }
    // Neither cascade is inside the feedback loop: the held samples run through them chunk by
    // chunk around it, the last of every three kept.
    Upsampler().upsample(out, w, n, kOversampling);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 5.7 % more instructions a block (334,200 against 316,100 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(inFilter_, outFilter_, w, kOversampling * n, [this](float* c, int count) {
        float feedback = feedback_;
        for (int j = 0; j < count; ++j) {
            const float u = c[j] - kFeedback * feedback;
            feedback = output1_.processSample(drive1_.evaluate(u)) + output2_.processSample(drive2_.evaluate(u));
            c[j] = feedback;
        }
        feedback_ = feedback;
    });
    Downsampler().downsample(w + kOversampling - 1, out, n, kOversampling);
    dcBlocker_.processHighPass(out, out + n, out);
}

void BE100PowerAmp::setPresence(float value) {
    presence_.calc(value, sampleRate_);
}

void BE100PowerAmp::reset() {
    dcBlocker_.reset();
    inFilter_.reset();
    outFilter_.reset();
    presence_.reset();
    // The output tubes' bias shifts return to rest with the rest of the power amp's state. With the
    // splitter halves as fitted here (at most 12) the tubes never pass their 39.809544 threshold, so
    // the shifts stay 0; a tube curve that did would otherwise keep the last loud passage's shift.
    output1_.setOffset(0.0f);
    output2_.setOffset(0.0f);
    feedback_ = 0.0f;
}

BE100PowerSupply::BE100PowerSupply(float sampleRate)
    : PowerSupply2(tables::kBE100Sag[1][0], tables::kBE100Sag[1][1], tables::kBE100Sag[1][2], tables::kBE100Sag[1][3],
                   sampleRate, tables::kBE100PowerSupplyGain) {}

BE100::BE100(int blockSize, float sampleRate, float inputLevel)
    : preamp_(std::max(blockSize, 0), sampleRate),
      toneStack_(tables::kBE100ToneTable.data(), std::max(blockSize, 0), sampleRate), powerSupply_(sampleRate),
      powerAmp_(std::max(blockSize, 0), sampleRate),
      spare_{std::vector<float>(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
             std::vector<float>(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
             std::vector<float>(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f)},
      work_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      input_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      masterGain_(sampleRate), sampleRate_(sampleRate), inputLevel_(inputLevel), blockSize_(std::max(blockSize, 0)) {}

void BE100::setGain(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Gain set = %f\n", static_cast<double>(value));
    preamp_.setGain(value, immediate);
}

void BE100::setBass(float value, bool /*immediate: the tone gains glide*/) {
    vlx::VelmarLogger::log(kTag, "bass set = %f\n", static_cast<double>(value));
    toneStack_.setControl1(value);
}

void BE100::setTreb(float value, bool /*immediate*/) {
    vlx::VelmarLogger::log(kTag, "treb set = %f\n", static_cast<double>(value));
    toneStack_.setControl2(value);
}

void BE100::setMid(float value, bool /*immediate*/) {
    vlx::VelmarLogger::log(kTag, "mid set = %f\n", static_cast<double>(value));
    toneStack_.setControl3(value);
}

void BE100::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "mvol set = %f\n", static_cast<double>(value));
    // Linear and unclamped as the knob gives it; a NaN or infinite one would stay in the master
    // smoother for good (an infinity times a silent sample is NaN), so the last setting stays.
    if (!std::isfinite(value)) {
        return;
    }
    masterGain_.setTarget(value, immediate);
}

void BE100::setPresence(float value, bool /*immediate: the presence gains glide*/) {
    powerAmp_.setPresence(value);
}

void BE100::setSag(int index, bool /*immediate*/) {
    ampblocks::setSagPreset(powerSupply_, tables::kBE100Sag, index);
}

void BE100::setC45(bool on) {
    preamp_.setC45(on);
}

void BE100::setFat(bool on) {
    preamp_.setFat(on);
}

void BE100::setHBE(bool on) {
    preamp_.setHBE(on);
    outputPolarity_ = on ? -1.0f : 1.0f;
}

void BE100::setSat(bool on) {
    preamp_.setSat(on);
}

void BE100::setVoice(int on) {
    // The switch arrives as an int of which only the low byte carries the flag.
    preamp_.setVoice((on & 0xff) != 0);
}

void BE100::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    const int n = blockSize_;
    // An amp built with no samples per block (the constructor holds a negative size to 0) has
    // nothing to run: the output is left as it is, and no smoother, envelope or filter steps.
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = inputLevel_ * first[i];
    }
    preamp_.process(w, w + n, w);
    toneStack_.processBlock(w, w + n, w);
    // One master step per sample; while the master rests its step would leave the value as it is, so
    // the resting value is used without stepping.
    if (masterGain_.isSettled()) {
        const float master = masterGain_.getCurrent();
        for (int i = 0; i < n; ++i) {
            w[i] *= master;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            w[i] *= masterGain_.process();
        }
    }
    for (int i = 0; i < n; ++i) {
        w[i] *= BE100::kPowerAmpInput;
    }
    powerAmp_.process(w, w + n, w);
    powerSupply_.processBlock(w, w + n, w);
    // The trim into the output with the inversion: x * -k is -(x * k) exactly.
    scaleBlockFunction(out, w, -BE100::kOutputTrim, n);
}

void BE100::reset() {
    preamp_.reset();
    toneStack_.reset();
    toneStack_.snapGains();
    powerSupply_.reset();
    powerAmp_.reset();
    masterGain_.setImmediate(masterGain_.getTarget());
}
