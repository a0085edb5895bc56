#pragma once

#include <cstdint>

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/StandardTaper.h"

// Polyphonic slow attack: the signal is split into bands on an auditory (ERB) scale up to
// 8 kHz, three bands per step of four ERB numbers; each band's magnitude has its own
// attack/release follower, and the bands are resynthesised and summed (gain 2.4). The attack
// knob (0..1, "t20" taper: 0 s to 1 s, at least 1 ms) sets the attack of every band at once, so
// a new note swells in within its band while notes in other bands keep sounding.
//
// Knobs outside 0..1 are limited. The bank holds its four section banks and the attack reaches
// them all; the output is its track sum, which runs bank D alone. The unit mixes its block to
// mono and runs process once a sample. One owner thread; process allocates, locks and logs nothing.
class SlowAttack {
public:
    SlowAttack(std::int32_t blockSize, float sampleRate);

    // The knob alone: the filter bank takes a new attack time at once, with no glide for an init flag
    // to skip, so the unit's init and set handlers make the same call.
    void setAttack(float knob);
    // The bank's track sum: every band after the first, each its phase carrier times its followed
    // magnitude, times 2.4. The bank has one per-sample operation for each effect it serves and no
    // plain process; processTrack is the one that forms this sum.
    float process(float x) { return bank.processTrack(x); }

    std::int32_t getBlockSize() const { return blockSize; }
    std::int32_t getSampleRate() const { return sampleRate; }

private:
    std::int32_t blockSize;
    std::int32_t sampleRate; // whole hertz
    ComplexFilterBank bank;
    StandardTaper attackTaper;
};
