#pragma once

#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OnePoleLpf.h"
#include "reverb/common/BVSpringReverb.h"

// The BV '63 spring: the two-tank network of BVSpringReverb fed through a soft saturator whose
// drive follows Dwell, a -15 dB low shelf at 320 Hz and a one-pole tone control on the wet sound.
// Dwell 0..1 gives drive 1.2..12 (with make-up 1.35 / drive), comb feedback 0.89..0.94 and a
// tank cross-feed of 0.48..0.71; Tone 0..1 a 500..6000 Hz cutoff. Controls are clamped to 0..1,
// a NaN taken as 0.
class BVSpring63 : public BVSpringReverb {
public:
    BVSpring63(int blockSize, float sampleRate);

    void setDwell(float value);
    void setTone(float value);
    // Every comb's damping, clamped to 3585..8450 Hz. Nothing calls it.
    void setDamping(float hz);
    // Every comb's feedback 0.89 + 0.03 x value (0..1). Nothing calls it.
    void setDiffuse(float value);
    // Dwell's comb feedback and cross-feed without storing the knob or changing the drive; the
    // cross-feed follows the value unclamped, held at +-0.9. Nothing calls it.
    void applyDwell(float value);
    // Drive 1.2 + 10.8 x value with make-up 1.35 / drive, unclamped. Nothing calls it.
    void setDrive(float value);
    // The saturator (driveCurve at the drive, times the make-up) over count samples, in place.
    void applyDrive(float* buffer, int count) const;

    float getDwell() const { return dwellKnob; }
    float getDwellApplied() const { return dwellApplied; }
    float getTone() const { return toneKnob; }

    float getDriveGain() const { return driveGain; }
    float getDriveMakeup() const { return driveMakeup; }
    float getToneHz() const { return toneHz; }
    // The saturator: an odd rational curve close to tanh(u).
    static float driveCurve(float u);

private:
    void shapeInput(float* buffer, int count) override;
    void shapeOutput(float* buffer, int count) override;

    float dwellKnob = 0.5f;
    float toneKnob = 0.0f;
    float dwellApplied = 0.0f;
    float driveGain = 1.2f;
    float driveMakeup = 1.35f / 1.2f;
    float toneHz = 500.0f;
    BqLowShelf lowShelf;
    OnePoleLpf tone;
};
