#include "pitch/PolyChord/PolyChord.h"

#include <cmath>

#include "dsp4-math/PitchRatio.h"

namespace {

constexpr float kTopHz = 5500.0f;

float limitUnit(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace

PolyChord::PolyChord(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), bank(blockSize, sampleRate, 5.0f, 4.0f, kTopHz), blend(sampleRate),
      attackGain(sampleRate), loFiGain(sampleRate), attackTaper("t20") {
    bank.setType(2);
}

float PolyChord::process(float x) {
    const float b = blend.process();
    const float g = attackGain.process();
    const float l = loFiGain.process();
    voices = bank.processChord(x);
    float chord = 0.0f;
    for (std::size_t k = 0; k < voices.size(); ++k) {
        chord += voiceOn[k] ? voices[k] : 0.0f;
    }
    return chord * (b * g * l) + (1.0f - b) * x;
}

// An interval without a finite ratio is refused; the voice keeps its interval and its switch.
// The bank names its three chord intervals setChordA, setChordB and setChordC (and the lo-fi band
// reduction setChordReduction, below); the bank's own names are kept here, its calls are the same.
void PolyChord::setVoice(int voice, int semitones) {
    if (!pitchratio::isFiniteInterval(semitones)) {
        return;
    }
    voiceOn[static_cast<std::size_t>(voice)] = semitones != 0;
    if (voice == 0) {
        bank.setChordA(semitones);
    } else if (voice == 1) {
        bank.setChordB(semitones);
    } else {
        bank.setChordC(semitones);
    }
}

// Blend is not limited (the control gives 0..1); non-finite values are ignored here and in the
// setters below: they would stay in a smoother or the bank's settings for good.
void PolyChord::setBlend(float value, bool immediate) {
    if (!std::isfinite(value)) {
        return;
    }
    blend.setTarget(value, immediate);
}

// The value alone, as setLoFi: an immediate flag would have no effect here, so the chord takes the
// attack without one and the unit passes the value alone.
void PolyChord::setAttack(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    const float attack = limitUnit(value);
    bank.setAll(attackTaper.calc(attack));
    attackGain.setTarget(1.0f + 1.2f * attack);
}

// LoFi is not limited: 1.5 drops 22 bands and lifts the chord to 2.005 (the bank keeps the band
// count within itself). A non-finite value is ignored.
void PolyChord::setLoFi(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    bank.setChordReduction(value);
    loFiGain.setTarget(1.0f + 0.67f * value);
}
