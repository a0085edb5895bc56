#pragma once

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"

// Composite modulation source: a main sine whose phase is modulated by a second sine (balance
// sets the modulation amount, phase spread its phase), blended by shape with a triangle
// (mode != 0) or a plain sine (mode 0), both at -90°. The oscillators share one rate. process()
// without arguments runs with the stored controls.
class LfoQuad : public LfoSine {
public:
    explicit LfoQuad(float sampleRate);

    void processBlock(float* out, int count) override;
    float process() override { return process(rate_, amplitude_, offset_, balance_, spread_, mode_, shape_); }
    float process(float rate, float amplitude, float offset, float balance, float spread, int mode, float shape);
    // Each control as a per-sample list of count values, except mode.
    void processBlock(float* out, int count, const float* rate, const float* amplitude, const float* offset,
                      const float* balance, const float* spread, int mode, const float* shape);
    // count process() values while only the rate moves: rates holds the rate of each sample (set
    // as setFreq sets it, before its value), or is null to keep the rate. The stored controls are
    // applied once, before the first value, rather than before every one; the values and the
    // state after are those of count setFreq and process() calls.
    void processRun(float* out, int count, const float* rates);
    // setFreq(hz), then one value with the other controls as they stand: for an owner that moves
    // only the rate from sample to sample and sets the rest through their setters (which apply them
    // at once), so the value is process()'s after setFreq(hz) without applying them again. Not after
    // setPhase, whose shift of the modulator process() undoes by putting it back at its spread.
    float processAtRate(float hz) {
        setFreq(hz);
        return step();
    }

    void setFreq(float hz) override;
    void setPhase(float degrees) override;
    void setAmplitude(float amplitude) override;
    void setOffset(float offset) override;
    void reset() override;

    void setBalance(float balance);
    void setPhaseSpread(float spread);
    void setMode(int mode) { mode_ = mode; }
    void setShape(float shape) { shape_ = shape; }

private:
    // One value with the controls as they stand.
    float step();

    LfoSine modulator_;
    LfoTriangle triangle_;
    LfoSine second_;
    float rate_ = 100.0f;
    float balance_ = 0.5f;
    float spread_ = 0.5f;
    int mode_ = 0;
    float shape_ = 0.0f;
};
