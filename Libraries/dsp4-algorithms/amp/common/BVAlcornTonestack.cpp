/*
 * Turns knob settings into pot positions for the tone network and into gain and corner for the
 * bright shelf, then filters the block in place. A knob passes through a sum of sines, a
 * piecewise-linear taper, or both, depending on the channel. The channel picks one table set at
 * construction, and fits, tapers, network components and shelf tapers all come from it. Audio runs
 * through the bright stage first and the network second.
 */
#include "amp/common/BVAlcornTonestack.h"

#include "amp/common/StageHelpers.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"

namespace {

using ampstage::taperOf;

// Each term holds frequency, phase and amplitude in that order, and the result is the sum of
// amplitude * sin(frequency * x + phase). Nothing clamps the sum to 0..1.
float evaluateFit(const tables::BVAlcornKnobFit& fit, float x) {
    double k = 0.0;
    for (const auto& term : fit.terms) {
        k += term[2] * std::sin(term[0] * static_cast<double>(x) + term[1]);
    }
    return static_cast<float>(k);
}

const tables::BVAlcornTonestackTables& tablesOf(BVAlcornTonestack::Channel channel) {
    return channel == BVAlcornTonestack::Channel::vibrato ? tables::kBVAlcornVibratoTonestack
                                                          : tables::kBVAlcornNormalTonestack;
}

} // namespace

BVAlcornBrightCap::BVAlcornBrightCap(int blockSize, float sampleRate, const std::array<float, 10>& gainDbTaper,
                                     const std::array<float, 10>& freqTaper, const char* logTag)
    : logTag_(logTag), gainTaper_(taperOf(gainDbTaper)), freqTaper_(taperOf(freqTaper)),
      shelf_(blockSize, sampleRate, 0.0f, 0.0f, 7250.0f) {}

void BVAlcornBrightCap::setVolume(float knob) {
    const float gain = gainTaper_.calc(knob);
    const float freq = freqTaper_.calc(knob);
    // The panel figure maps the 0..1 knob onto a 1..10 dial, so 0.5 logs as 5.50.
    vlx::VelmarLogger::log(logTag_, "knob=%0.3f, gain=%0.1fdB, freq=%0.0fHz, panel=%0.2f", static_cast<double>(knob),
                           static_cast<double>(gain), static_cast<double>(freq), 9.0 * static_cast<double>(knob) + 1.0);
    shelf_.setAllParameters(0.0f, gain, freq);
}

// tables_ is declared ahead of the other members because the tapers, network and bright switch are
// all initialised from it.
BVAlcornTonestack::BVAlcornTonestack(int blockSize, float sampleRate, Channel channel, const char* logTag)
    : tables_(tablesOf(channel)), channel_(channel),
      logTag_(logTag), tapers_{taperOf(tables_.bassTaper), taperOf(tables_.middleTaper), taperOf(tables_.trebleTaper),
                               taperOf(tables_.volumeTaper)},
      network_(blockSize, sampleRate, tables_.components),
      bright_(blockSize, sampleRate, tables_.brightGainDbTaper, tables_.brightFreqTaper, logTag) {}

// control indexes the array directly, so it has to be 0 to 3.
float BVAlcornTonestack::fit(int control, float knob) const {
    const tables::BVAlcornKnobFit* fits[4] = {&tables_.bassFit, &tables_.middleFit, &tables_.trebleFit,
                                              &tables_.volumeFit};
    return evaluateFit(*fits[control], knob);
}

float BVAlcornTonestack::position(int control, float knob) const {
    // On the normal channel the fit is bypassed here and reaches only the log lines.
    const float at = channel_ == Channel::vibrato ? fit(control, knob) : knob;
    return tapers_[control].calc(at);
}

void BVAlcornTonestack::setBass(float knob, bool immediate) {
    // k serves the log alone; position() evaluates the fit again when the channel needs it. A k of
    // 0.5 logs as index 4.50.
    const float k = fit(0, knob);
    network_.setBass(position(0, knob), immediate);
    vlx::VelmarLogger::log(logTag_, "Bass: k=%0.3f, knob=%0.3f, index=%0.2f", static_cast<double>(k),
                           static_cast<double>(knob), 9.0 * static_cast<double>(k));
}

void BVAlcornTonestack::setMiddle(float knob, bool immediate) {
    const float k = fit(1, knob);
    network_.setMiddle(position(1, knob), immediate);
    vlx::VelmarLogger::log(logTag_, "Middle: k=%0.3f, knob=%0.3f, index=%0.2f", static_cast<double>(k),
                           static_cast<double>(knob), 9.0 * static_cast<double>(k));
}

void BVAlcornTonestack::setTreble(float knob, bool immediate) {
    const float k = fit(2, knob);
    network_.setTreble(position(2, knob), immediate);
    vlx::VelmarLogger::log(logTag_, "Treble: k=%0.3f, knob=%0.3f, index=%0.2f", static_cast<double>(k),
                           static_cast<double>(knob), 9.0 * static_cast<double>(k));
}

void BVAlcornTonestack::setVolume(float knob, bool immediate) {
    const float k = fit(3, knob);
    const float p = position(3, knob);
    network_.setVolume(p, immediate);
    // The cap takes the raw knob, not p, because its own tapers are indexed by knob travel.
    bright_.cap().setVolume(knob);
    if (channel_ == Channel::vibrato) {
        // The last figure truncates: a p of 0.57 logs as 5.
        vlx::VelmarLogger::log(logTag_, "Volume: knob=%0.3f, k=%0.3f, value=%0.2f, TPL-Index=%i",
                               static_cast<double>(knob), static_cast<double>(k), static_cast<double>(p),
                               static_cast<int>(10.0f * p));
    } else {
        vlx::VelmarLogger::log(logTag_, "Volume: k=%0.3f, knob=%0.3f, index=%0.2f", static_cast<double>(k),
                               static_cast<double>(knob), 9.0 * static_cast<double>(k));
    }
}

void BVAlcornTonestack::setBrightSw(bool on, bool immediate) {
    vlx::VelmarLogger::log(logTag_, "setBrightSw(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    if (immediate) {
        bright_.setEnabledImmediate(on);
    } else {
        bright_.setEnabled(on);
    }
}

void BVAlcornTonestack::process(float* block) {
    bright_.process(block);
    network_.process(block);
}
