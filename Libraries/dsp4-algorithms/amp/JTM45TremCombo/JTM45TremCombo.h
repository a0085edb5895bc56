#pragma once

#include "amp/common/JTM45Amp.h"

// The combo form of the JTM45 head with its built-in tremolo after the volume network: the same
// preamp and power amp structure (its half B resting slightly above zero, no presence gain), output
// x 7.0198678e-4, and two more knobs, the tremolo's intensity and speed (gliding once a block for
// 30 ms; the LFO runs free).
class JTM45TremCombo : public JTM45Amp<true> {
public:
    JTM45TremCombo(int blockSize, float sampleRate);

    void setTremIntensity(const float& value, bool immediate) { tremolo().setIntensity(value, immediate); }
    void setTremSpeed(const float& value, bool immediate) { tremolo().setSpeed(value, immediate); }

    static constexpr float kOutputScale = 7.0198678e-4f;
};
