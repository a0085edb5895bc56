#pragma once

#include "common/CircuitSection.h"
#include "dsp4-math/SmoothedValue.h"

// The two linear networks of TubeDriver. Their positions glide in block steps (3.2 ms) and their
// coefficients follow once per block. A setting applied at once jumps the position and clears the
// network's history. One owner thread; nothing allocates.

// The op-amp drive stage, third order: an inverting stage from 2.2 µF and 680 Ω in, 47 nF into
// 10 kΩ (with the 1 MΩ bias across it) as its coupling, and the 500 kΩ drive pot with 120 pF across
// it as its feedback, so that its gain is proportional to the drive position (about 735 at 1).
class TubeDriverDriveStage {
public:
    TubeDriverDriveStage(int blockSize, float sampleRate);

    // Held to 0.01..0.99.
    void setDrive(float position, bool immediate);
    void process(float* buffer, int count);
    void reset();

private:
    void updateCoefficients(double position);

    int blockSize;
    float sampleRate;
    SmoothedValue drive;
    CircuitSection<3> section;
};

// The level network, fourth order with no response at DC: a 20 Hz coupling high-pass, a bass step at
// 200 Hz that lowers everything above it by up to 12 dB as the low position rises, a treble step at
// 2 kHz that runs from -12 dB (high position 0) to +12 dB (1), and a gentle roll-off above 6 kHz.
// These corners are a voicing of their own, not yet worked out from the pedal's network parts (330 pF,
// 100 nF, two 47 nF; 500 k, 100 k, 2179, 20 k, 220 k, 26830 and 90 k ohm): doing so moves the
// unit's sound.
class TubeDriverToneStage {
public:
    TubeDriverToneStage(int blockSize, float sampleRate);

    // Held to 0.01..0.99.
    void setLow(float position, bool immediate);
    // 0.99 and above act as 0.999, below 0.01 as 0.01.
    void setHigh(float position, bool immediate);
    void process(float* buffer, int count);
    void reset();

private:
    void updateCoefficients(double low, double high);

    int blockSize;
    float sampleRate;
    SmoothedValue low;
    SmoothedValue high;
    CircuitSection<4> section;
};
