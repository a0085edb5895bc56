// The VibratoVB2 algorithm's stand-in, written by hand because it also takes the unit's bypass:
// the algorithm runs its own dry/wet fade and rise envelope from that flag.
#pragma once

#include "standins/SetterLog.h"
#include "modulation/VibratoVB2/VibratoVB2Setters.h"

// The generated setters and pass-through process, plus the bypass the unit hands over. Called on
// the thread that owns the unit that owns it.
class VibratoVB2 : public VibratoVB2Setters {
public:
    using VibratoVB2Setters::VibratoVB2Setters;

    // Called by the unit before its base bypass operation, so the fade starts on the same block.
    void setBypass(bool value) {
        bypassed = value;
        record("setBypass", value, amp::SetterFlag::none);
    }
    bool getBypass() const { return bypassed; }

private:
    bool bypassed = false;
};
