#pragma once

// The electrical constants of one tube stage: the grid-voltage span that maps onto the transfer
// curve's normalised input [-1, 1], the resting bias in that input, the coupling high-pass and
// the grid-current bias-shift model. Each tube stage holds its own copy by value.
//
// The charge and discharge poles and the envelope coefficients are per-block figures (the
// bias-shift model steps once per block), so they are taken from blockSize / sampleRate at the
// base rate; the oversampling factor cancels out and is accepted only for the callers' symmetry.
//
// Plain data: no thread of its own, touched only by the owning amp's audio thread.
struct PowerAmpStage {
    PowerAmpStage(float couplingPole, float vSpan, float biasNominal, float shiftDepth, float chargeCornerHz,
                  float dischargeCornerHz, float gain, bool flag, float sampleRate, float blockSize, float oversampling,
                  float biasLow, float biasHigh);

    // Moves the bias piecewise linearly through biasLow (knob 0), biasNominal (0.5) and biasHigh
    // (1), each normalised by normalisedGrid(). The knob is not clamped: outside 0..1 it
    // extrapolates along the outer segments. Returns the new bias.
    float setBiasKnob(float knob);

    // A grid voltage in the curve's normalised input.
    float normalisedGrid(float volts) const { return 2.0f * volts / vSpan + 1.0f; }

    bool flag;
    float gain;
    float vSpan;
    float chargePole;
    float chargeGain;
    float dischargePole;
    float attackCoef;
    float releaseCoef;
    float bias;
    float envelope = 0.0f;
    float shiftState = 0.0f;
    float shift = 0.0f;
    float couplingPole;
    float couplingX1 = 0.0f;
    float couplingY = 0.0f;
    float biasLow;
    float biasHigh;
    float biasNominal;
};

// exp(-2 pi cornerHz / rate): the pole of a one-pole coupling high-pass at a stage's own rate.
float couplingPoleFor(float cornerHz, float stageRate);
