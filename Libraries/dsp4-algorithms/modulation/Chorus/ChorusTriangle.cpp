#include "modulation/Chorus/ChorusTriangle.h"

// Amplitude, offset and the right phase are set again before every block.
//
// The right sweep leads the left by the LR phase only at the 0.25 Hz the oscillators are built at, as
// in the triangle flanger. A triangle counts samples, and a new rate keeps each counter's sample count
// (wrapped below the new period) rather than its fraction of the period, while the phase setter
// shifts by the change of phase alone: so after a rate change the two counters' distance, and the
// lead it stands for, is no longer the knob's (at 1 Hz a quarter turn leaves the two taps together,
// and half a turn leads by a quarter). The sine form keeps its phase as an angle and leads by the
// knob at every rate. The chorus's block runs its own steps as they are (the rate to both
// oscillators, then the change of phase to the right one), and the triangle takes them by its own
// law; nothing in those steps re-aims the right counter from the left one on a new rate. Holding the
// lead here would take such a step, or a phase-keeping rate change on the shared triangle that moves
// the sound of every effect built on it, which is the oscillator's law to decide, not this chorus's.
// (At the units' start values, 1 Hz and half a turn, the lead is a quarter turn.)
ChorusTriangle::ChorusTriangle(int blockSize, float sampleRate)
    : ChorusBase(blockSize, sampleRate), left(0.25f, 0.0f, sampleRate, 20.0f, 26.0f),
      right(0.25f, 90.0f, sampleRate, 20.0f, 26.0f) {
    setOscillators(&left, &right);
}
