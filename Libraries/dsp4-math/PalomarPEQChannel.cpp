#include "dsp4-math/PalomarPEQChannel.h"

#include <algorithm>
#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "RUVO_PalomarPEQ";
constexpr TimeConstantSec kSmoothing{0.008f};

float clampTo(float value, float low, float high) {
    return std::min(high, std::max(low, value)); // NaN lands at `low`
}

float shelfGain(float gainDb) {
    return std::pow(10.0f, clampTo(gainDb, -12.0f, 12.0f) / 40.0f);
}

} // namespace

PalomarPEQChannel::PalomarPEQChannel(int blockSize, float sampleRate, const Band& bass, const Band& mid,
                                     const Band& treble, float midFreqMin, float midFreqMax)
    : blockSize_(blockSize), bass_(bass.gainDb, bass.freqHz, bass.q, sampleRate), mid_(mid.gainDb, mid.freqHz, mid.q, sampleRate),
      treble_(treble.gainDb, treble.freqHz, treble.q, sampleRate), bassGain_(kSmoothing, sampleRate),
      midGain_(kSmoothing, sampleRate / static_cast<float>(blockSize)),
      trebleGain_(kSmoothing, sampleRate / static_cast<float>(blockSize)),
      midFreq_(kSmoothing, sampleRate / static_cast<float>(blockSize)),
      midQ_(kSmoothing, sampleRate / static_cast<float>(blockSize)), midFreqMin_(midFreqMin), midFreqMax_(midFreqMax) {
    bassGain_.setTarget(1.0f);
    midGain_.setTarget(1.0f);
    trebleGain_.setTarget(1.0f);
    midFreq_.setTarget(clampTo(700.0f, midFreqMin_, midFreqMax_));
    const float midQ = 1.0377753f;
    midQ_.setTarget(midQ);
    vlx::VelmarLogger::log(kTag, "Mid Q internal, %f", midQ);
}

void PalomarPEQChannel::setBass(float gainDb, bool immediate) {
    bassGain_.setTarget(shelfGain(gainDb), immediate);
}

void PalomarPEQChannel::setMid(float gainDb, bool immediate) {
    midGain_.setTarget(shelfGain(gainDb), immediate);
}

void PalomarPEQChannel::setTreble(float gainDb, bool immediate) {
    trebleGain_.setTarget(shelfGain(gainDb), immediate);
}

void PalomarPEQChannel::setMidFreq(float freqHz, bool immediate) {
    midFreq_.setTarget(clampTo(freqHz, midFreqMin_, midFreqMax_), immediate);
}

void PalomarPEQChannel::setMidQ(float control, bool immediate) {
    // The law as it comes; where it gives no Q above 0 (a control below about -0.0345, or a NaN) the
    // control is taken as 0: the peak's design divides by the Q and turns unstable below it. A control
    // whose Q is not a finite number (an infinity, or one beyond about 5.9e37) is refused and the last
    // Q kept: an infinite Q would stay in the smoother for good, every later setting gliding from
    // infinity and staying there, and leave the middle band flat.
    float q = control * 5.8f + 0.2f;
    if (!(q > 0.0f)) {
        q = 0.2f;
    } else if (!std::isfinite(q)) {
        return;
    }
    vlx::VelmarLogger::log(kTag, "Mid Q internal, %f", q);
    midQ_.setTarget(q, immediate);
}

void PalomarPEQChannel::process(const float* first, const float* last, float* out) {
    const float midGain = midGain_.process();
    const float trebleGain = trebleGain_.process();
    const float midFreq = midFreq_.process();
    const float midQ = midQ_.process();
    mid_.setAllParameters(midGain, midFreq, midQ);
    treble_.setGainLinear(trebleGain);
    while (first != last) {
        bass_.setGainLinear(bassGain_.process());
        const float x = *first++;
        *out++ = treble_.processSample(mid_.processSample(bass_.processSample(x)));
    }
}

void PalomarPEQChannel::reset() {
    bass_.reset();
    mid_.reset();
    treble_.reset();
    bassGain_.setImmediate(bassGain_.getTarget());
    midGain_.setImmediate(midGain_.getTarget());
    trebleGain_.setImmediate(trebleGain_.getTarget());
    midFreq_.setImmediate(midFreq_.getTarget());
    midQ_.setImmediate(midQ_.getTarget());
}
