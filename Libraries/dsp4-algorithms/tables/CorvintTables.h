#pragma once

#include <array>

// The Corvint amps' tapers (knob 0, 0.1, ..., 1 to a filter setting or a pot position) and the
// power supply's sag setting. Pot positions end at 0.999999 (the float nearest it), not 1.
namespace tables {

using CorvintTaper = std::array<float, 11>;

// The power stage's presence equaliser: a shelf and two bells, gain dB, frequency Hz and Q of each.
extern const std::array<CorvintTaper, 9> kCorvintPresenceTapers;
// The power stage's resonance equaliser: a low shelf and a bell, gain dB, frequency Hz and Q of each.
extern const std::array<CorvintTaper, 6> kCorvintResonanceTapers;

// The power supply's sag: attack and release times in seconds, the envelope threshold and the ratio.
struct CorvintSagSetting {
    float attackSec;
    float releaseSec;
    float threshold;
    float ratio;
};
extern const CorvintSagSetting kCorvintSag;

// The Blue chain's gain control: the gain pot's position and the gain shelf's level in dB.
extern const CorvintTaper kCorvintBlueGainPotTaper;
extern const CorvintTaper kCorvintBlueGainShelfTaper;
// The Green chain's gain pot.
extern const CorvintTaper kCorvintGreenGainPotTaper;
// The Blue chain's second pot, which no channel turns.
extern const CorvintTaper kCorvintBlueSecondPotTaper;
// The Red chain's gain pot and its second pot, which no channel turns (the points of the Blue gain pot).
extern const CorvintTaper kCorvintRedGainPotTaper;
extern const CorvintTaper kCorvintRedSecondPotTaper;

// The tone stacks' pots: Low, Mid, High and Volume, in that order. Blue and Green share the first three.
extern const std::array<CorvintTaper, 4> kCorvintBlueTonestackTapers;
extern const std::array<CorvintTaper, 4> kCorvintGreenTonestackTapers;
extern const std::array<CorvintTaper, 4> kCorvintRedTonestackTapers;

} // namespace tables
