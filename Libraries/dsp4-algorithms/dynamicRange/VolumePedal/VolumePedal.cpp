#include "dynamicRange/VolumePedal/VolumePedal.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSmootherCutoffHz = 31.83f;
constexpr std::size_t kDefaultTaper = 4; // "t30"
} // namespace

const std::array<const char*, VolumePedal::kTapers> VolumePedal::kTaperNames{"t10", "t15", "t20", "t25",
                                                                             "t30", "t35", "t40", "t45"};

VolumePedal::VolumePedal(int blockSize, float sampleRate)
    : blockSize(blockSize),
      sampleRate(sampleRate), tapers{StandardTaper(kTaperNames[0]), StandardTaper(kTaperNames[1]),
                                     StandardTaper(kTaperNames[2]), StandardTaper(kTaperNames[3]),
                                     StandardTaper(kTaperNames[4]), StandardTaper(kTaperNames[5]),
                                     StandardTaper(kTaperNames[6]), StandardTaper(kTaperNames[7])},
      selected(&tapers[kDefaultTaper]), pedal(1.0f, kSmootherCutoffHz, sampleRate) {}

void VolumePedal::setPedal(float position, bool immediate) {
    // A position beyond the travel passes on as it is (above 1 it boosts, below 0 it inverts
    // quietly). One that some taper turns into an infinite or NaN gain (NaN itself, infinities,
    // or above about 20 under "t10") is refused and the last position kept: the smoother glides
    // between finite positions, so no gain it passes through can overflow, whichever taper is
    // selected later.
    for (const StandardTaper& taper : tapers) {
        if (!std::isfinite(taper.calc(position))) {
            return;
        }
    }
    pedal.setTarget(position, immediate);
}

void VolumePedal::setTaperType(const std::string& name) {
    selected = &tapers[0];
    for (std::size_t i = 0; i < kTapers; ++i) {
        if (name == kTaperNames[i]) {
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
