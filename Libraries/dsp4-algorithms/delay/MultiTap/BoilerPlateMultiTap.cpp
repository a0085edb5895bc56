#include "delay/MultiTap/BoilerPlateMultiTap.h"

#include <cmath>

#include "delay/common/Levels.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr float g = BoilerPlateMultiTap::kTapGain;
} // namespace

BoilerPlateMultiTap::BoilerPlateMultiTap(int blockSize, float sampleRate, float)
    : core({0.2f, 0.4f, 0.6f}, {g, g, g, g, g, g}, 2.0f, blockSize, 0.02f, sampleRate),
      blockSize(blockSize) {
    core.setDryLevel(0.0f, true);
}

// A level whose gain is not a finite number (a NaN, +infinity, or above about 770 dB) is ignored: it
// would leave the wet gain's smoother not a number for good. -infinity dB is a wet gain of 0.
void BoilerPlateMultiTap::setLevel(float dB, bool immediate) {
    if (delaylevel::isFiniteLevelDb(dB)) {
        core.setWetLevel(dB, immediate);
    }
}

void BoilerPlateMultiTap::setDelayTime(float seconds, bool immediate) {
    float t = seconds;
    if (t > kMaxTimeSec) {
        // This warning flushes standard output as the delay's errors do, so the record is out
        // before the truncated time is taken.
        VLX_LOG_WARN_FLUSHED("requested delay time = %f will be truncated", static_cast<double>(t));
        t = kMaxTimeSec;
    }
    for (int k = 0; k < 3; ++k) {
        core.setDelayTime(k, t * static_cast<float>(k + 1), immediate);
    }
}

// A knob, held to its travel 0..1 before the core takes its sixth, as the delays' knobs are; an
// infinity is held to its end. A NaN, which would stay in the feedback smoother for good, is 0.
void BoilerPlateMultiTap::setFeedback(float feedback, bool immediate) {
    core.setFeedback(delaylevel::knob(feedback), immediate);
}

// Taken as it comes; a negative cutoff (or a NaN) is refused: it would put the feedback
// low-pass's pole above 1, and the loop would grow without bound.
void BoilerPlateMultiTap::setBrite(float hz, bool) {
    if (onepole::isStableCutoff(hz)) {
        core.setFeedbackCutoff(hz);
    }
}

void BoilerPlateMultiTap::setMode(int mode) {
    static constexpr float kGains[4][3] = {{g, g, 0.0f}, {0.0f, g, g}, {g, 0.0f, g}, {g, g, g}};
    if (mode < 0 || mode > 3) {
        VLX_LOG_ERROR("%s", "");
        return;
    }
    for (int channel = 0; channel < 2; ++channel) {
        for (int k = 0; k < 3; ++k) {
            core.setTapGain(channel, k, kGains[mode][k]);
        }
    }
}
