/*
 * Filters fixed-size blocks through four bells in series whose gain, frequency and Q follow
 * smoothed controls. Setters log the request, clamp it and hand it to a smoother as a target; the
 * bells themselves are touched only at the start of the next block, when the smoothers are stepped
 * and the bells redesigned. Smoothers therefore run at the block rate and bells at the sample
 * rate.
 */
#include "common/UserImpedance.h"

#include <algorithm>
#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

// One row per smoothed value: its initial value and the range its setter accepts.
struct UserControl {
    // The name written to the log for a request.
    const char* setter;
    float initial;
    float min;
    float max;
};

// The constructor uses the initial values unclamped, so each must lie inside its own row's range.
constexpr UserControl kLowFreq{"setLowFreq", 55.0f, 20.0f, 500.0f};
constexpr UserControl kLowFreqResonance{"setLowFreqResonance", 7.0f, 0.0f, 12.0f};
constexpr UserControl kLowFreqQ{"setLowFreqQ", 1.5f, 0.1f, 10.0f};
constexpr UserControl kCabinetResonance{"setCabinetResonance", 2.0f, 0.0f, 12.0f};
constexpr UserControl kHighFreq{"setHighFreq", 2500.0f, 1000.0f, 20000.0f};
constexpr UserControl kHighFreqResonance{"setHighFreqResonance", 3.0f, 0.0f, 12.0f};
constexpr UserControl kHighFreqQ{"setHighFreqQ", 0.2f, 0.1f, 10.0f};

// The cabinet resonance's two fixed bells.
constexpr float kCabinetBell1Hz = 250.0f;
constexpr float kCabinetBell1Q = 8.0f;
constexpr float kCabinetBell2Hz = 350.0f;
constexpr float kCabinetBell2Q = 8.5f;

constexpr TimeConstantSec kGlide{0.01f};

// One step per block: at 48 kHz with blocks of 64 the smoother runs at 750 Hz, and the 0.01 s time
// constant spans 7.5 steps. blockSize must be above 0, as it divides the rate.
SmoothedValue smoothed(const UserControl& control, int blockSize, float sampleRate) {
    return SmoothedValue(control.initial, kGlide, sampleRate / static_cast<float>(blockSize));
}

// Logging comes first, so the log shows the value as asked for, a NaN included, and not the
// clamped one. A low frequency of 10 Hz is logged as 10 and set as 20; an infinity ends at the
// nearer limit.
void apply(SmoothedValue& value, const UserControl& control, float requested, bool init) {
    vlx::VelmarLogger::log("UserImpedance", "%s(%f, %s)", control.setter, static_cast<double>(requested),
                           init ? "true" : "false");
    // A NaN would reach the bells' coefficients and stay there: it is ignored, the value kept.
    if (std::isnan(requested)) {
        return;
    }
    const float v = std::clamp(requested, control.min, control.max);
    value.setTarget(v, init);
}

} // namespace

// The bells are designed from the same initial values the smoothers start at, so the two agree
// before any control is set. The second cabinet bell gets half the gain here as in process(): 1 dB
// for the initial 2 dB.
UserImpedance::UserImpedance(int blockSize, float sampleRate)
    : blockSize(blockSize), lowFreq(smoothed(kLowFreq, blockSize, sampleRate)),
      lowFreqResonance(smoothed(kLowFreqResonance, blockSize, sampleRate)),
      lowFreqQ(smoothed(kLowFreqQ, blockSize, sampleRate)),
      cabinetResonance(smoothed(kCabinetResonance, blockSize, sampleRate)),
      highFreq(smoothed(kHighFreq, blockSize, sampleRate)),
      highFreqResonance(smoothed(kHighFreqResonance, blockSize, sampleRate)),
      highFreqQ(smoothed(kHighFreqQ, blockSize, sampleRate)),
      lowBell(kLowFreqResonance.initial, kLowFreq.initial, kLowFreqQ.initial, sampleRate),
      cabinetBell1(kCabinetResonance.initial, kCabinetBell1Hz, kCabinetBell1Q, sampleRate),
      cabinetBell2(0.5f * kCabinetResonance.initial, kCabinetBell2Hz, kCabinetBell2Q, sampleRate),
      highBell(kHighFreqResonance.initial, kHighFreq.initial, kHighFreqQ.initial, sampleRate) {}

void UserImpedance::setLowFreq(float hz, bool init) {
    apply(lowFreq, kLowFreq, hz, init);
}
void UserImpedance::setLowFreqResonance(float db, bool init) {
    apply(lowFreqResonance, kLowFreqResonance, db, init);
}
void UserImpedance::setLowFreqQ(float q, bool init) {
    apply(lowFreqQ, kLowFreqQ, q, init);
}
void UserImpedance::setCabinetResonance(float db, bool init) {
    apply(cabinetResonance, kCabinetResonance, db, init);
}
void UserImpedance::setHighFreq(float hz, bool init) {
    apply(highFreq, kHighFreq, hz, init);
}
void UserImpedance::setHighFreqResonance(float db, bool init) {
    apply(highFreqResonance, kHighFreqResonance, db, init);
}
void UserImpedance::setHighFreqQ(float q, bool init) {
    apply(highFreqQ, kHighFreqQ, q, init);
}

void UserImpedance::process(const float* in, float* out) {
    // Q, then frequency, then gain; each bell is redesigned from the stepped values.
    const float lowQ = lowFreqQ.process();
    const float lowHz = lowFreq.process();
    lowBell.setAllParameters(lowFreqResonance.process(), lowHz, lowQ);
    // The cabinet resonance takes two steps: the second bell uses the later value.
    cabinetBell1.setGainDB(cabinetResonance.process());
    // Settled at 6 dB, the bells get 6 and 3 dB; during a glide the second gets half of a value
    // one step further on.
    cabinetBell2.setGainDB(0.5f * cabinetResonance.process());
    const float highQ = highFreqQ.process();
    const float highHz = highFreq.process();
    highBell.setAllParameters(highFreqResonance.process(), highHz, highQ);

    // All redesigns are done, so the coefficients hold still over the block. Only this first bell
    // reads the input; the others work on out, and both buffers must hold blockSize samples.
    lowBell.process(in, in + blockSize, out);
    cabinetBell1.processInPlace(out, blockSize);
    cabinetBell2.processInPlace(out, blockSize);
    highBell.processInPlace(out, blockSize);
}
