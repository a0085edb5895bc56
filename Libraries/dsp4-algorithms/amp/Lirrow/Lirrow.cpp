#include "amp/Lirrow/Lirrow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/SharedToneStack.h"
#include "dsp4-math/VectorOps.h"
#include "tables/AcousticSimTables.h"

namespace {

constexpr float kLevelForUnitScale = 4.2426f;
constexpr float kOutputGain = 7.5714283f;
constexpr float kBandGainDb = -0.1f;
constexpr float kBandQ = 0.707f;
constexpr float kSmoothingSec = 0.1f;

} // namespace

Lirrow::Lirrow(int blockSize, float sampleRate, float fullScale)
    : blockSize_(std::max(blockSize, 0)), tone_(buildSharedToneStack(blockSize_, sampleRate)),
      gain_(30.0f, TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      strDyn_(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      strDynFreq_(5125.0f, TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      inputScale_(fullScale / kLevelForUnitScale), main_(static_cast<std::size_t>(blockSize_), 0.0f),
      band_(static_cast<std::size_t>(blockSize_), 0.0f), detector_(static_cast<std::size_t>(blockSize_), 0.0f),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f), bandMain_(kBandGainDb, 5120.0f, kBandQ, sampleRate),
      bandDetector1_(kBandGainDb, 5120.0f, kBandQ, sampleRate),
      bandDetector2_(kBandGainDb, 5120.0f, kBandQ, sampleRate), attack_(10000.0f, sampleRate),
      release_(1.0f, sampleRate) {}

// The gain and the two string-dynamics setters: a NaN passes their limits unchanged and would stay
// in the smoother for good, silencing every later block; it keeps the last setting.
void Lirrow::setGain(float value, bool immediate) {
    if (!std::isnan(value)) {
        gain_.setTarget(20.0f * std::min(std::max(value, 0.0f), 1.0f), immediate);
    }
}

void Lirrow::setBass(float value, bool immediate) {
    ampblocks::setTone(tone_, 1, value, immediate);
}

void Lirrow::setMid(float value, bool immediate) {
    ampblocks::setTone(tone_, 2, value, immediate);
}

void Lirrow::setTreb(float value, bool immediate) {
    ampblocks::setTone(tone_, 3, value, immediate);
}

void Lirrow::setStrDyn(float value, bool immediate) {
    if (!std::isnan(value)) {
        strDyn_.setTarget(125.89f * std::min(std::max(value, 0.0f), 1.0f), immediate);
    }
}

void Lirrow::setStrDynFreq(float hz, bool immediate) {
    if (!std::isnan(hz)) {
        strDynFreq_.setTarget(std::min(std::max(hz, 4000.0f), 7000.0f), immediate);
    }
}

void Lirrow::process(const float* detectorIn, const float* mainIn, float* out) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    const float g = gain_.process();
    const float f = strDynFreq_.process();
    bandMain_.setFreq(f);
    bandDetector1_.setFreq(f);
    bandDetector2_.setFreq(f);
    float* main = main_.data();
    float* band = band_.data();
    float* det = detector_.data();
    for (int i = 0; i < n; ++i) {
        main[i] = g * mainIn[i] * inputScale_;
        det[i] = detectorIn[i] * inputScale_;
    }
    bandMain_.process(main, main + n, band);
    const float d = strDyn_.process();
    bandDetector1_.process(det, det + n, det);
    bandDetector2_.process(det, det + n, det);
    // The envelope of the detector band, sample by sample into the detector buffer: the faster of
    // the two followers while it leads, then both restart from it. The magnitude needs no lower
    // limit; it is never below 0. Each follower steps as OnePoleLpf does, its feedback weight
    // formed as 1 - a so that the two weights sum to exactly 1 and a held level stays put; for
    // the 10 kHz follower at 44.1 kHz that weight lies one float step from exp(-2*pi*f/fs).
    for (int i = 0; i < n; ++i) {
        const float e = std::min(std::fabs(d * det[i]), 1.0f);
        const float env = std::max(attack_.process(e), release_.process(e));
        attack_.setState(env);
        release_.setState(env);
        det[i] = env;
    }
    // That share of the band, taken from the main signal.
    for (int i = 0; i < n; ++i) {
        band[i] = det[i] * band[i];
        main[i] -= band[i];
    }
    tone_.processBlock(main, main + n, main);
    scaleBlockFunction(out, main, kOutputGain, n);
}

void Lirrow::reset() {
    gain_.setImmediate(gain_.getTarget());
    strDyn_.setImmediate(strDyn_.getTarget());
    strDynFreq_.setImmediate(strDynFreq_.getTarget());
    tone_.reset();
    tone_.snapGains();
    bandMain_.reset();
    bandDetector1_.reset();
    bandDetector2_.reset();
    attack_.reset();
    release_.reset();
}
