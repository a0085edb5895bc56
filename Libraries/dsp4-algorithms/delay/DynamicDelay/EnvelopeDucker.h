#pragma once

#include "dsp4-math/AttackReleaseGain.h"

// A gain in dB that moves towards the attenuation while the key's envelope (3 ms attack, 100 ms
// release) is at or above the threshold, and back to 0 dB below it (ducking mode; the reverse
// otherwise). The attack time governs the change that playing causes, the release time the
// change that silence causes; the release coefficient is 0 until a release time is set, so a
// ducked signal stays ducked. One owner thread; nothing here allocates, locks or logs.
class EnvelopeDucker {
public:
    EnvelopeDucker(int blockSize, float sampleRate);

    void setAttackTime(float seconds);
    void setReleaseTime(float seconds);
    // Both in dB.
    void setThreshold(float dB) { thresholdDb = dB; }
    void setAttenuation(float dB) { attenuationDb = dB; }
    void setMode(bool ducking) { duckingMode = ducking; }

    // blockSize samples; out may be signal.
    void processBlock(const float* signal, const float* sidechain, float* out);
    // One sample by the same rules: the signal sample times the gain, or the linear gain alone.
    float process(float signal, float sidechain) { return processGain(sidechain) * signal; }
    float processGain(float sidechain);

    float getGainDb() const { return gainDb; }
    float getAttackCoefficient() const { return attackCoef; }
    float getReleaseCoefficient() const { return releaseCoef; }
    float getThresholdDb() const { return thresholdDb; }
    float getAttenuationDb() const { return attenuationDb; }
    bool isDucking() const { return duckingMode; }
    // The level follower the gain reads, and the slower one kept beside it.
    const AttackReleaseGain& getFollower() const { return follower; }
    const AttackReleaseGain& getSlowFollower() const { return slowFollower; }

private:
    int blockSize;
    float sampleRate;
    float gainDb = 0.0f;
    float attackCoef = 0.0f;
    float releaseCoef = 0.0f;
    float thresholdDb = 1.0f;
    float attenuationDb = 0.001f;
    bool duckingMode = false;
    AttackReleaseGain follower;
    // A slower follower (3 ms attack, 150 ms release) kept beside the first; the gain does not
    // read it.
    AttackReleaseGain slowFollower;
};
