#include "reverb/common/VelmarModulatedReverb.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "reverb/common/ReverbParts.h"

using reverb_parts::orZero;

namespace {

constexpr float kCombInputBoost = 3.0f;
constexpr float kLowestLowCutHz = 20.0f;
constexpr float kLowCutSpanHz = 780.0f;
constexpr float kMutedWetDb = -60.0f;
// The chorus sweep until Depth or RateHz is first set: 3.5 ms, as its 0..1 knob.
constexpr float kBuiltChorusDepth = 0.35f;

// The share of the depth the chorus gets at a rate: 1.019614 e^(-0.7018473 r) + 0.04949338, the
// exponential taken from the bits of a float (a fast 2^x), as the rate compensation was tuned.
float depthScale(float rateHz) {
    // The chorus takes any rate, and the law goes on as far as its bits are an int: from p past
    // 128.018829 (a rate below about -126.43 Hz) the factor is an infinity or no number, which the
    // chorus's depth setter takes as a sweep of 0, and past 129.057281 (about -127.457 Hz) the
    // product is past the int range, where the conversion has no defined value. p is held there;
    // below, at -126 (from about 124.4 Hz up), by the law itself.
    const float p = std::clamp(rateHz * -0.7018473f * 1.442695f, -126.0f, 129.057281f);
    const auto bits = static_cast<std::int32_t>((p + 126.942696f) * 8388608.0f);
    float e = 0.0f;
    std::memcpy(&e, &bits, sizeof e);
    return 1.019614f * e + 0.04949338f;
}

} // namespace

namespace rvb {

// A negative block size gives empty chorus buffers, as a negative length would wrap round to a huge
// allocation.
VelmarModulatedReverb::VelmarModulatedReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate)
    : VelmarBaseReverb(config, blockSize, sampleRate), blockSize_(blockSize), chorus_(blockSize, sampleRate),
      chorusOutL_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      chorusOutR_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f), lowCutHz_(kLowestLowCutHz),
      lowCut_(kLowestLowCutHz, sampleRate, 0.0f) {
    chorus_.setDelay(0.25f, true);
    chorus_.setDepth(kBuiltChorusDepth, true);
    chorus_.setRate(0.8f, true);
    setLevelDb(0.0f, true);
}

void VelmarModulatedReverb::process(const float* inL, const float* inR, float* outL, float* outR, int count) {
    beginBlock(inL, inR, count);
    float* mono = monoBuffer();
    float* combL = combInputLeft();
    float* combR = combInputRight();
    const float gainL = kCombInputBoost * combGainLeft();
    const float gainR = kCombInputBoost * combGainRight();
    for (int i = 0; i < count; ++i) {
        const float high = mono[i] - lowCut_.process(mono[i]);
        mono[i] = high;
        combL[i] = gainL * high;
        combR[i] = gainR * high;
    }
    float* chorusL = chorusOutL_.data();
    float* chorusR = chorusOutR_.data();
    chorus_.process(combL, combR, chorusL, chorusR);
    finishBlock(chorusL, chorusR, outL, outR, count);
}

float VelmarModulatedReverb::getChorusInputGainLeft() const {
    return kCombInputBoost * combGainLeft();
}

float VelmarModulatedReverb::getChorusInputGainRight() const {
    return kCombInputBoost * combGainRight();
}

void VelmarModulatedReverb::setWetLevelDb(float db, int flag) {
    db = orZero(db);
    if (db <= kMutedWetDb) {
        if (flag == 0 || flag == 1) {
            setOutputGains(dryGain(), 0.0f, flag == 1);
        }
        return;
    }
    VelmarBaseReverb::setWetLevelDb(db, flag);
}

// Depth, rate and low-cut are taken as they come; only a NaN counts as 0 (orZero), since it
// would stay in the chorus's depth and rate smoothers or the lag's coefficient for good.
void VelmarModulatedReverb::setDepth(float knob) {
    depth_ = orZero(knob);
    applyDepth();
}

void VelmarModulatedReverb::setRateHz(float hz) {
    chorus_.setRate(orZero(hz), false);
    applyDepth();
}

void VelmarModulatedReverb::setLowCut(float knob) {
    lowCutHz_ = kLowestLowCutHz + kLowCutSpanHz * orZero(knob);
    // Below 0 Hz the lag's pole would leave the unit circle: it stops at 0 Hz there.
    lowCut_.setFreq(std::max(lowCutHz_, 0.0f));
}

void VelmarModulatedReverb::reset() {
    chorus_.reset();
    lowCut_.reset();
    VelmarBaseReverb::reset();
}

void VelmarModulatedReverb::applyDepth() {
    chorus_.setDepth(depth_ * depthScale(chorus_.getRate()), false);
}

} // namespace rvb
