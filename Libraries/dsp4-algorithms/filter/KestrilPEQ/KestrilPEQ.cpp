#include "filter/KestrilPEQ/KestrilPEQ.h"

#include <cmath>
#include <limits>

#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kLowestMidFreqHz = 20.0f;
constexpr float kHighestMidFreqHz = 20000.0f;
constexpr float kLowestDesignHz = 10.0f;
constexpr float kHighestDesignFraction = 0.49f;

} // namespace

void KestrilControls::start(SmoothedValue& low, SmoothedValue& mid, SmoothedValue& high, SmoothedValue& midFreq) {
    low.setTarget(1.0f);
    mid.setTarget(1.0f);
    high.setTarget(1.0f);
    midFreq.setTarget(kInitialMidFreqHz);
}

float KestrilControls::amplitudeForKnob(float knob) {
    return std::pow(10.0f, (30.0f * knob - 15.0f) / 40.0f);
}

// A knob whose amplitude is no finite number would stay in the smoother for good; one so far below
// 0 that the amplitude underflows to 0 would give the bell a zero amplitude, which its design divides
// by. Either is refused and the band keeps its setting.
void KestrilControls::setAmplitude(SmoothedValue& amplitude, float knob) {
    const float target = amplitudeForKnob(knob);
    if (std::isfinite(target) && target >= std::numeric_limits<float>::min()) {
        amplitude.setTarget(target);
    }
}

bool KestrilControls::isUnexpectedMidFreq(float hz) {
    return !(hz >= kLowestMidFreqHz && hz <= kHighestMidFreqHz);
}

void KestrilControls::setMidFreq(SmoothedValue& midFreq, float hz, float sampleRate) {
    // A NaN fails the holds below and would stay in the smoother for good.
    if (std::isnan(hz)) {
        return;
    }
    // Applied as it comes, reported or not, within the band the peak can be designed in: at or
    // below 0 Hz its bandwidth term turns negative and the section grows without bound, near 1 Hz
    // its single-precision poles sit on z = 1 (a move up from there rings the band up by 80 dB and
    // more), and past half the rate its centre folds back, so it is held to 10 Hz .. 0.49 of the rate.
    const float highest = kHighestDesignFraction * sampleRate;
    midFreq.setTarget(hz < kLowestDesignHz ? kLowestDesignHz : (hz > highest ? highest : hz));
}

void KestrilControls::snap(SmoothedValue& low, SmoothedValue& mid, SmoothedValue& high, SmoothedValue& midFreq) {
    for (SmoothedValue* s : {&low, &mid, &high, &midFreq}) {
        s->setImmediate(s->getTarget());
    }
}

KestrilPEQ::KestrilPEQ(std::int32_t blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high)
    : blockSize_(blockSize > 0 ? blockSize : 0), low_(low.gainDb, low.freqHz, low.q, sampleRate),
      mid_(mid.gainDb, mid.freqHz, mid.q, sampleRate), high_(high.gainDb, high.freqHz, high.q, sampleRate),
      midQ_(mid.q), lowAmplitude_(sampleRate), midAmplitude_(sampleRate), highAmplitude_(sampleRate),
      midFreq_(sampleRate) {
    KestrilControls::start(lowAmplitude_, midAmplitude_, highAmplitude_, midFreq_);
}

void KestrilPEQ::setMidFreq(float hz) {
    if (KestrilControls::isUnexpectedMidFreq(hz)) {
        VLX_LOG_ERROR("unexpected valueHz == %f", static_cast<double>(hz));
    }
    KestrilControls::setMidFreq(midFreq_, hz, mid_.getSampleRate());
}

void KestrilPEQ::process(float* block) {
    for (std::int32_t i = 0; i < blockSize_; ++i) {
        low_.setGainLinear(lowAmplitude_.process());
        mid_.setAllParameters(midAmplitude_.process(), midFreq_.process(), midQ_);
        high_.setGainLinear(highAmplitude_.process());
        const auto trimmed = static_cast<float>(static_cast<double>(block[i]) * KestrilControls::kInputTrim);
        block[i] = high_.processSample(mid_.processSample(low_.processSample(trimmed)));
    }
}

void KestrilPEQ::reset() {
    low_.reset();
    mid_.reset();
    high_.reset();
    KestrilControls::snap(lowAmplitude_, midAmplitude_, highAmplitude_, midFreq_);
}
