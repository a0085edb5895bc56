#include "modulation/Flanger/FlangerTriangle.h"

// Both sweeps stay centred on 4.4 ms; the amplitude and the right phase are set again before
// every block.
//
// The right sweep leads the left by the LR phase only at the 0.25 Hz the oscillators are built at. A
// triangle counts samples, and a new rate keeps each counter's sample count (wrapped below the new
// period) rather than its fraction of the period, while the phase setter shifts by the change of
// phase alone: so after a rate change the two counters' distance, and the lead it stands for, is no
// longer the knob's (at 1 Hz a quarter turn leaves the sweeps together). The block follows the
// flanger's own steps over the oscillator's own law, and the sine form, which keeps its phase as an
// angle, leads by the knob at every rate; holding the lead here would take a phase-keeping rate
// change on the shared triangle and move the sound of every effect built on it, which is the
// oscillator's to decide, not this flanger's.
FlangerTriangle::FlangerTriangle(int blockSize, float sampleRate)
    : FlangerBase(blockSize, sampleRate), left(0.25f, 0.0f, sampleRate, 4.2f, kCentreDelayMs),
      right(0.25f, 90.0f, sampleRate, 4.2f, kCentreDelayMs) {
    setOscillators(&left, &right);
}
