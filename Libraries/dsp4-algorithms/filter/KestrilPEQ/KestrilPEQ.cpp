#include "filter/KestrilPEQ/KestrilPEQ.h"

#include <cmath>
#include <limits>

#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kLowestMidFreqHz = 20.0f;
constexpr float kHighestMidFreqHz = 20000.0f;
constexpr float kLowestDesignHz = 10.0f;
// How far short of half the rate the middle frequency is held: the low hold's 10 Hz, mirrored.
constexpr float kHighestDesignShortfallHz = 10.0f;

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
    // more). The top mirrors the bottom: at half the rate less d the design's sine is the one at d
    // and its cosine the one at d negated, so its poles are the low end's mirrored to z = -1. Within
    // 4e-5 of the rate of half the rate (1.7 Hz at 44.1 kHz) the cosine rounds to -1 and a pole sits
    // on z = -1: at the largest float under half the rate a +15 dB band ran a 1e-3 alternating input
    // up to infinity at 44.1, 48 and 96 kHz, and a -15 dB band took it to 0.25. Between that point
    // and 10 Hz short the poles lie a few float steps inside z = -1 and the output comes in coarse
    // steps (a flat band 2 Hz short at 44.1 kHz, or 5 Hz short at 96 kHz, passed that input four
    // to five times too loud); 10 Hz short it passes it as designed at 44.1, 48 and 96 kHz, and
    // 10 Hz stays clear of the z = -1 point at every rate up to about 250 kHz. So it is held to
    // 10 Hz .. half the rate less 10 Hz, the same margin at both ends.
    const float highest = 0.5f * sampleRate - kHighestDesignShortfallHz;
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
