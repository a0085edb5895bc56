/*
 * Steps the four smoothers once at the start of a block, retunes the three peaks from them, then
 * runs the samples through pad, low, middle and high in place. Setters move only smoother targets,
 * so a new setting is first heard in the next block.
 */
#include "filter/KestrilPEQ/KestrilPEQDouble.h"

#include <cmath>

#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// Smoothers stepped once per block need the block rate to keep their time constant: 48000 Hz in
// blocks of 64 gives 750 Hz. A size of 0 or less divides by 1.
float blockRate(float sampleRate, std::int32_t blockSize) {
    return sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1);
}

} // namespace

KestrilPEQDouble::KestrilPEQDouble(std::int32_t blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high)
    : blockSize_(blockSize > 0 ? blockSize : 0), low_(low.gainDb, low.freqHz, low.q, sampleRate),
      mid_(mid.gainDb, mid.freqHz, mid.q, sampleRate), high_(high.gainDb, high.freqHz, high.q, sampleRate),
      midQ_(mid.q), lowAmplitude_(blockRate(sampleRate, blockSize)), midAmplitude_(blockRate(sampleRate, blockSize)),
      highAmplitude_(blockRate(sampleRate, blockSize)), midFreq_(blockRate(sampleRate, blockSize)) {
    KestrilControls::start(lowAmplitude_, midAmplitude_, highAmplitude_, midFreq_);
}

// The record is written here rather than in the shared control code: its line is then one of this
// file, which it names.
void KestrilPEQDouble::setMidFreq(float hz) {
    if (KestrilControls::isUnexpectedMidFreq(hz)) {
        VLX_LOG_ERROR("unexpected valueHz == %f", static_cast<double>(hz));
    }
    // Takes the full sample rate, not the smoothers' block rate: the ceiling at 48 kHz is 23990
    // Hz.
    KestrilControls::setMidFreq(midFreq_, hz, mid_.getSampleRate());
}

void KestrilPEQDouble::process(float* block) {
    low_.setGainLinear(static_cast<double>(lowAmplitude_.process()));
    const float midA = midAmplitude_.process();
    const float highA = highAmplitude_.process();
    mid_.setAllParameters(midA, midFreq_.process(), midQ_);
    high_.setGainLinear(highA);
    // At size 0 this loop is skipped, though the smoothers have already advanced.
    for (std::int32_t i = 0; i < blockSize_; ++i) {
        const auto trimmed = static_cast<float>(static_cast<double>(block[i]) * KestrilControls::kInputTrim);
        block[i] = high_.processSample(mid_.processSample(low_.processSample(trimmed)));
    }
}

void KestrilPEQDouble::reset() {
    low_.reset();
    mid_.reset();
    high_.reset();
    // Targets survive, so knob settings made before a reset still hold.
    KestrilControls::snap(lowAmplitude_, midAmplitude_, highAmplitude_, midFreq_);
}
