/*
 * Blends the sum of the two inputs with one shifted voice whose interval the pedal sweeps between
 * the ends of a chosen pair. setPitch loads the pair and hands over to setPedal, which alone sends
 * a shift to the core; process then works sample by sample with a mix that is fixed for the block.
 */
#include "pitch/WhammyV5/WhammyV5Harmony.h"

#include <algorithm>

#include "dsp4-utility/VelmarLogger.h"

// A negative block size gives an empty scratch block (a block of nothing) rather than a vector
// length that cannot be made.
WhammyV5Harmony::WhammyV5Harmony(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), scratch(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      shifter(blockSize, sampleRate, 0.5f, scratch.data()), mixSmoother(sampleRate / static_cast<float>(blockSize)),
      intervals{{200.0f, 400.0f}, {300.0f, 400.0f},  {400.0f, 500.0f},   {500.0f, 700.0f},  {700.0f, 900.0f},
                {700.0f, 1000.0f}, {-500.0f, -300.0f}, {-700.0f, -500.0f}, {-1200.0f, 1200.0f}} {
    // Chromatic mode: the core's type switch, which it names setMode.
    shifter.setMode(1);
    setMix(0.5f, true);
    // Needs the pair list, and loads the end points that any pedal calculation depends on.
    setPitch(0, true);
    setPedal(0.0f, true);
}

std::pair<float, float> WhammyV5Harmony::getInterval(int index) const {
    return intervals[index >= 0 && index < static_cast<int>(intervals.size()) ? static_cast<std::size_t>(index) : 0];
}

void WhammyV5Harmony::setMix(float value, bool immediate) {
    if (!(value >= 0.0f && value <= 1.0f)) {
        VLX_LOG_WARN("Harmony Ignoring Mix = %f, out of range", static_cast<double>(value));
        value = 0.5f;
    }
    mix = value;
    mixSmoother.setTarget(value, immediate);
    vlx::VelmarLogger::log("Harmony", "Mix = %f", static_cast<double>(mix));
}

void WhammyV5Harmony::setPitch(int index, bool immediate) {
    // The upper bound 8 is the last entry of the nine-pair list; the two must change together,
    // since the lookups below are unchecked.
    if (index < 0 || index > 8) {
        VLX_LOG_WARN("Harmony: Ignoring Pitch Index = %d, out of range", index);
        index = 0;
    }
    pitchIndex = index;
    lowCents = intervals[static_cast<std::size_t>(index)].first;
    highCents = intervals[static_cast<std::size_t>(index)].second;
    setPedal(pedal, immediate);
    vlx::VelmarLogger::log("Harmony", "Pitch Index = %d", pitchIndex);
}

void WhammyV5Harmony::setPedal(float value, bool /*immediate*/) {
    // The core glides to every new shift at 5 Hz, immediate or not.
    if (!(value >= 0.0f && value <= 1.0f)) {
        value = 0.0f;
    }
    pedal = value;
    // Unlike a sweep from unison, the heel already shifts: pair 0 gives 200 cents at 0, about 200
    // + 200 * 0.309 = 262 at mid-travel and 400 at 1, sent as 2, 2.62 and 4 semitones.
    const float cents = (highCents - lowCents) * pedalTaper.calc(value) + lowCents;
    shifter.setChromaticPitchInterval(cents / 100.0f);
    vlx::VelmarLogger::log("Harmony", "Pedal = %f", static_cast<double>(pedal));
}

void WhammyV5Harmony::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float m = mixSmoother.process();
    for (int i = 0; i < blockSize; ++i) {
        const float s = inL[i] + inR[i];
        // This is the storage the shifter was given at construction, so the sum is written before
        // the shifter runs on the same sample.
        scratch[static_cast<std::size_t>(i)] = s;
        const float y = shifter.process(s, s) * m + s * (1.0f - m);
        outL[i] = y;
        outR[i] = y;
    }
}

void WhammyV5Harmony::reset() {
    shifter.reset();
    // Ends any mix glide at its target, so the next block starts at the mix last set.
    mixSmoother.setImmediate(mixSmoother.getTarget());
}
