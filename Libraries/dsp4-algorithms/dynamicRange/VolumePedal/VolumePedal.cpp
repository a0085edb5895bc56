#include "dynamicRange/VolumePedal/VolumePedal.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSmootherCutoffHz = 31.83f;
constexpr std::size_t kDefaultTaper = 4; // "t30"
} // namespace

VolumePedal::VolumePedal(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize),
      sampleRate(sampleRate), tapers{StandardTaper(taperNames[0].c_str()), StandardTaper(taperNames[1].c_str()),
                                     StandardTaper(taperNames[2].c_str()), StandardTaper(taperNames[3].c_str()),
                                     StandardTaper(taperNames[4].c_str()), StandardTaper(taperNames[5].c_str()),
                                     StandardTaper(taperNames[6].c_str()), StandardTaper(taperNames[7].c_str())},
      selected(&tapers[kDefaultTaper]), pedal(1.0f, kSmootherCutoffHz, sampleRate),
      blockBuffer(static_cast<std::size_t>(std::max(blockSize, 0))) {}

void VolumePedal::setPedal(float position, bool immediate) {
    // A position beyond the travel passes on as it is (above 1 it boosts, below 0 it inverts
    // quietly). One that some taper turns into an infinite or NaN gain (NaN itself, infinities,
    // or above about 20 under "t10") is refused and the last position kept: the smoother glides
    // between finite positions, so no gain it passes through can overflow, whichever taper is
    // selected later. -infinity is refused too, though every taper gives it a finite gain: the
    // smoother would hold it for good, the pedal deaf to every later position.
    if (!std::isfinite(position)) {
        return;
    }
    for (const StandardTaper& taper : tapers) {
        if (!std::isfinite(taper.calc(position))) {
            return;
        }
    }
    pedal.setTarget(position, immediate);
}

void VolumePedal::setTaperType(std::string name) {
    selected = &tapers[0];
    for (std::size_t i = 0; i < kTapers; ++i) {
        if (name == taperNames[i]) {
            selected = &tapers[i];
        }
    }
}

void VolumePedal::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        const float gain = selected->calc(pedal.process());
        outL[i] = gain * inL[i];
        outR[i] = gain * inR[i];
    }
}
