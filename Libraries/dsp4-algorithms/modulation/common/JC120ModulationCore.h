#pragma once

#include "modulation/common/JC120ChorusVibrato.h"

// The engine of the JC120 chorus and vibrato effects: the amp's chorus and vibrato circuit under
// the effects' name for it, with its mode switch as the effects call it (setMode). It adds no state
// and no arithmetic of its own, so the effects' wet signal is the circuit's to the bit. Threading as
// JC120ChorusVibrato.
class JC120ModulationCore : public JC120ChorusVibrato {
public:
    using JC120ChorusVibrato::JC120ChorusVibrato;

    // vibrato: the sine sweep, else the chorus triangle; apply: the clock smoother also takes the
    // mode's cutoff and starting clock (setVibratoMode).
    void setMode(bool vibrato, bool apply) { setVibratoMode(vibrato, apply); }
};
