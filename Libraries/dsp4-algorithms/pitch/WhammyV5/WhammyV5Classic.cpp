/*
 * Turns a pedal position and a chosen interval into one chromatic shift for the pitch core, then
 * runs the mono mix of the input through that core. Both setters end in the same calculation:
 * setPitch stores the interval's end points and calls setPedal again, so the shift always reflects
 * the latest of either. The constructors must fill the name-to-cents map before setPitch reads it.
 */
#include "pitch/WhammyV5/WhammyV5Classic.h"

#include <algorithm>
#include <array>

#include "dsp4-utility/VelmarLogger.h"

namespace {

struct Interval {
    const char* name;
    float cents;
};

// The position in this list is the index setPitch takes, so reordering it changes what each index
// selects, the default included.
constexpr std::array<Interval, 10> kIntervals{{{"Dive Bomb", -3600.0f},
                                               {"-Oct2", -2400.0f},
                                               {"-Oct", -1200.0f},
                                               {"-5th", -700.0f},
                                               {"-4th", -500.0f},
                                               {"-2nd", -200.0f},
                                               {"+4th", 500.0f},
                                               {"+5th", 700.0f},
                                               {"+Oct", 1200.0f},
                                               {"+Oct2", 2400.0f}}};
constexpr int kDefaultInterval = 8; // "+Oct"
// The core's type switch, which the core's own interface names setMode: 1 is its chromatic mode.
constexpr int kChromaticType = 1;

} // namespace

// A negative block size gives an empty scratch block (a block of nothing) rather than a vector
// length that cannot be made.
WhammyV5Classic::WhammyV5Classic(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), scratch(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      shifter(blockSize, this->sampleRate, 0.5f, scratch.data()) {
    shifter.setMode(kChromaticType);
    for (const Interval& interval : kIntervals) {
        intervalCents[interval.name] = interval.cents;
    }
    // highCents is still 0 here, so this asks for no shift; setPitch then sets the 1200-cent span
    // and applies the heel position again, which is still no shift.
    setPedal(0.0f);
    setPitch(kDefaultInterval);
}

WhammyV5Classic::WhammyV5Classic(int blockSize, float sampleRate, float* detectionBuffer)
    : blockSize(blockSize), sampleRate(sampleRate), shifter(blockSize, this->sampleRate, 0.5f, detectionBuffer) {
    shifter.setMode(kChromaticType);
    for (const Interval& interval : kIntervals) {
        intervalCents[interval.name] = interval.cents;
    }
    setPedal(0.0f);
    setPitch(kDefaultInterval);
}

void WhammyV5Classic::setPedal(float value) {
    // Written as a negated range test so that a NaN, which fails both comparisons, is caught too.
    // The nested call passes 0, which is in range, so it recurses only once.
    if (!(value >= 0.0f && value <= 1.0f)) {
        VLX_LOG_WARN("Whammy: Ignoring pedal setting = %f, out of range", static_cast<double>(value));
        setPedal(0.0f);
        return;
    }
    pedal = value;
    // With "-Oct" at mid-travel, -1200 * 0.309 + 0 is about -371 cents, which the core receives as
    // -3.71 semitones.
    const float cents = (highCents - lowCents) * pedalTaper.calc(value) + lowCents;
    shifter.setChromaticPitchInterval(cents / 100.0f);
    vlx::VelmarLogger::log("Whammy", "Pedal = %f", static_cast<double>(pedal));
}

void WhammyV5Classic::setPitch(int index) {
    const Interval& interval = kIntervals[index >= 0 && index < static_cast<int>(kIntervals.size())
                                              ? static_cast<std::size_t>(index)
                                              : static_cast<std::size_t>(kDefaultInterval)];
    lowCents = 0.0f;
    highCents = intervalCents.at(interval.name);
    pitchInterval = interval.name;
    // The new end points reach the core only through setPedal, so the held pedal position is
    // applied again.
    setPedal(pedal);
    vlx::VelmarLogger::log("Whammy", "Pitch Interval = %s", pitchInterval.c_str());
}

void WhammyV5Classic::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        // Both inputs are read before either output is written, which lets the block run in place.
        const float x = 0.5f * (inL[i] + inR[i]);
        const float y = shifter.process(x, x);
        outL[i] = y;
        outR[i] = y;
    }
}
