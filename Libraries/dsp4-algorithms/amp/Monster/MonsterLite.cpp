#include "amp/Monster/MonsterLite.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/VectorOps.h"
#include "tables/MonsterLiteTables.h"
#include "tables/fitted/MonsterLiteCurves.h"

namespace {

using ampstage::validBlock;

constexpr int kFactor = MonsterLitePreamp::kOversampling;
constexpr float kCouplingHz = 70.0f;
constexpr float kDcBlockerHz = 5.0f;
constexpr float kLowPassHz = 1595.0f;
constexpr float kStageGain = 0.96605086f; // 10^-0.015, -0.3 dB, ahead of the preamp and after each cascade
constexpr float kWetTrim = 0.31622776f;   // 10^-0.5, -10 dB
constexpr float kBlendReach = 1e6f;       // the blend's guard, see setBlend
constexpr float kWetLevel = 0.063095734f; // 10^-1.2, -24 dB, the wet path's share before the blend
constexpr float kInitialGain = 0.1f;

TubeStage triode(int index, float sampleRate, int blockSize) {
    const tables::MonsterLiteTriode& t = tables::kMonsterLiteTriodes[index];
    const tables::FittedPiecewiseCubic<8>& curve = *t.curve;
    return TubeStage(PowerAmpStage(couplingPoleFor(kCouplingHz, kFactor * sampleRate), t.vSpan, t.restVolts,
                                   t.shiftDepth, 253.22f, 38.75f, t.gain, false, sampleRate,
                                   static_cast<float>(blockSize), static_cast<float>(kFactor), t.restVolts,
                                   t.restVolts),
                     PiecewiseCubic(curve.rows, curve.breakpoints, curve.scale, curve.lo, curve.hi), t.outputOffset,
                     kFactor * blockSize);
}

} // namespace

MonsterLitePreamp::MonsterLitePreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), oversampledRate_(kFactor * sampleRate),
      highPassA_(kDcBlockerHz, oversampledRate_, 0.0f), highPassB_(kDcBlockerHz, sampleRate, 0.0f),
      gainControl_(tables::kMonsterLitePreampGainEq, blockSize_, oversampledRate_),
      lowPass_(kLowPassHz, oversampledRate_), lowPeak_(6.0f, 82.0f, 1.0f, sampleRate),
      midCut_(-15.0f, 1000.0f, 1.0f, sampleRate), outputLowPass_(0.0f, 2320.0f, 0.77f, sampleRate),
      blend_(ampstage::blockRate(sampleRate, blockSize_)), triode1_(triode(0, sampleRate, blockSize_)),
      triode2_(triode(1, sampleRate, blockSize_)), triode3_(triode(2, sampleRate, blockSize_)),
      triode4_(triode(3, sampleRate, blockSize_)), dry_(static_cast<std::size_t>(blockSize_), 0.0f),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    gainControl_.calc(kInitialGain, oversampledRate_);
    gainControl_.snapGains();
}

void MonsterLitePreamp::process(float* block) {
    const int n = blockSize_;
    const std::size_t m = oversampled_.size();
    float* o = oversampled_.data();
    float* d = dry_.data();
    const float s = blend_.process();
    for (int i = 0; i < n; ++i) {
        d[i] = block[i] * kStageGain;
    }
    Upsampler().upsample(d, o, n, kFactor);
    antiAlias_[0].process(o, o + m, o);
    triode1_.process(o, o + m, o);
    antiAlias_[1].process(o, o + m, o);
    ampstage::scale(o, static_cast<int>(m), kStageGain);
    highPassA_.processHighPass(o, o + m, o);
    for (std::size_t i = 0; i < m; ++i) {
        o[i] = gainControl_.process(o[i]);
    }
    triode2_.process(o, o + m, o);
    triode3_.process(o, o + m, o);
    antiAlias_[2].process(o, o + m, o);
    ampstage::scale(o, static_cast<int>(m), kStageGain);
    lowPass_.processBlock(o, o + m, o);
    triode4_.process(o, o + m, o);
    antiAlias_[3].process(o, o + m, o);
    ampstage::scale(o, static_cast<int>(m), kStageGain);
    Downsampler().downsample(o, d, n, kFactor);
    highPassB_.processHighPass(d, d + n, d);
    lowPeak_.process(d, d + n, d);
    midCut_.process(d, d + n, d);
    outputLowPass_.process(d, d + n, d);
    for (int i = 0; i < n; ++i) {
        block[i] = s * (-kWetLevel * kWetTrim * d[i]) + (1.0f - s) * block[i];
    }
}

// The gain control's table clamps the value to 0..1 (logging one outside it, a NaN as 0).
void MonsterLitePreamp::setGain(float value, bool immediate) {
    gainControl_.calc(value, oversampledRate_);
    if (immediate) {
        gainControl_.snapGains();
    }
}

// Taken as given, outside 0..1 as well: 0.01 + 0.99 * value is the mix weight of the driven path.
// Two guards against a lasting fault, not a range: a value that is not finite is ignored (it
// would hold the blend smoother there and silence the amp for good), and a magnitude
// past kBlendReach (1e6, a million times the knob's travel) counts as kBlendReach: nothing after the
// preamp limits the level, and near 1e9 the tone stack, the sag and the 10 Hz high-pass charge so far
// that the amp stays silent long after the blend is set back.
void MonsterLitePreamp::setBlend(float value, bool immediate) {
    if (!std::isfinite(value)) {
        return;
    }
    blend_.setTarget(0.01f + 0.99f * ampstage::clampTo(value, -kBlendReach, kBlendReach), immediate);
}

MonsterLite::MonsterLite(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), inputScale_(level / kLevelForUnitScale), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), toneStack_(blockSize_, sampleRate), powerSupply_(sampleRate), presenceCut_(-2.93f, 2150.0f, 0.21f, sampleRate),
      lowCut_(10.0f, 1.4f, sampleRate), shelf_(2.46f, 2700.0f, 0.74f, sampleRate),
      lowPeak_(3.22f, 105.0f, 1.2f, sampleRate), sagGains_(static_cast<std::size_t>(blockSize_), 0.0f),
      sagged_(static_cast<std::size_t>(blockSize_), 0.0f), input_(static_cast<std::size_t>(blockSize_), 0.0f) {}

// Bass, middle and treble pass on as given: the tone stack maps 0..1 to -15 .. +15 dB and beyond,
// and ignores a knob whose amplitude it cannot design with.
void MonsterLite::setBass(float value, bool /*immediate*/) {
    toneStack_.setBass(value);
}

void MonsterLite::setMid(float value, bool /*immediate*/) {
    toneStack_.setMid(value);
}

void MonsterLite::setTreb(float value, bool /*immediate*/) {
    toneStack_.setTreble(value);
}

// Passed on as given, outside the knob's 150 .. 3000 Hz as well: the tone stack logs a value
// outside 20 .. 20000 Hz, ignores a NaN and keeps its design within what the sample rate allows.
void MonsterLite::setMidfreq(float hz, bool /*immediate*/) {
    toneStack_.setMidFreq(hz);
}

void MonsterLite::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* x = input_.data();
    float* s = sagged_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = (inL[i] + inR[i]) * 0.5f * inputScale_;
    }
    preamp_.process(x);
    toneStack_.process(x);
    ampstage::scale(x, n, kDrive);
    powerSupply_.processBlock(x, x + n, sagGains_.data());
    powerSupply_.applyBlock(sagGains_.data(), x, x + n, s);
    ampstage::scale(s, n, kVoicingInput);
    presenceCut_.process(s, s + n, s);
    lowCut_.processHighPass(s, s + n, s);
    shelf_.process(s, s + n, s);
    lowPeak_.process(s, s + n, s);
    for (int i = 0; i < n; ++i) {
        outL[i] = -kOutputGain * s[i];
        outR[i] = -kOutputGain * s[i];
    }
}
