#pragma once

#include <cmath>
#include <cstdint>

// One phase-shift stage of the OTA phaser: a first-order all-pass whose integrator is driven
// through tanh, so large signals saturate as the transistor stage does; for small signals it is
// exactly (a - 1/z) / (1 - a/z), a = exp(-2 pi f / fs): -1 at DC, +1 at Nyquist. The integrator
// step never exceeds g x 2 R VT / I in size. The corner may move every sample; the two state
// values persist. One owner thread; nothing here allocates, locks or logs. The phaser holds its
// stages as SmallStoneStage, this stage under its own names (setFreq for setFrequency).
class SmallStoneAllpassStage {
public:
    SmallStoneAllpassStage(int blockSize, float sampleRate);

    float process(float x);
    void setFrequency(float hz);
    float getCoefficient() const { return g; }

private:
    // The phaser sets stages 2 and 4 to their partners' corners each sample; it copies the
    // coefficient its partner has just computed (bit for bit what setFrequency would give) rather
    // than taking the fast power again, so this step is the phaser's own.
    friend class SmallStone;
    void setFrequencyAs(const SmallStoneAllpassStage& other) { g = other.g; }

    [[maybe_unused]] std::int32_t blockSize; // kept with the design values; the stage runs sample by sample
    float sampleRate;
    float resistance = 27000.0f;
    float current = 1800.0f;
    float thermalVoltage = 0.026f;
    float g;
    float s = 0.0f;
    float previousInput = 0.0f;
};
