#pragma once

#include <array>

// The Kdz100S channels' knob schedules: eleven entries each, entry k at knob k/10.
namespace tables {

using Kdz100SSchedule = std::array<float, 11>;

// The power amp's Presence bell (gain dB, Q; 4000 Hz) and Resonance low shelf (gain dB, corner Hz, Q) and
// bell (gain dB, centre Hz, Q), shared by Blue and Green.
extern const Kdz100SSchedule kKdz100SPresenceBellGainDb;
extern const Kdz100SSchedule kKdz100SPresenceBellQ;
extern const Kdz100SSchedule kKdz100SResonanceShelfGainDb;
extern const Kdz100SSchedule kKdz100SResonanceShelfFreq;
extern const Kdz100SSchedule kKdz100SResonanceShelfQ;
extern const Kdz100SSchedule kKdz100SResonanceBellGainDb;
extern const Kdz100SSchedule kKdz100SResonanceBellFreq;
extern const Kdz100SSchedule kKdz100SResonanceBellQ;

// The Red power amp's Presence (3000 Hz bell gain dB and Q, 18 kHz bell gain dB, 300 Hz shelf gain dB
// and Q) and Resonance (low bell gain dB, centre Hz, Q; 63 Hz bell gain dB, centre Hz).
extern const Kdz100SSchedule kKdz100SRedBellAGainDb;
extern const Kdz100SSchedule kKdz100SRedBellAQ;
extern const Kdz100SSchedule kKdz100SRedBellBGainDb;
extern const Kdz100SSchedule kKdz100SRedShelfGainDb;
extern const Kdz100SSchedule kKdz100SRedShelfQ;
extern const Kdz100SSchedule kKdz100SRedBellCGainDb;
extern const Kdz100SSchedule kKdz100SRedBellCFreq;
extern const Kdz100SSchedule kKdz100SRedBellCQ;
extern const Kdz100SSchedule kKdz100SRedBellDGainDb;
extern const Kdz100SSchedule kKdz100SRedBellDFreq;

// The Blue tone stack: knob -> network position (bass, mid, treble) and -> volume gain.
extern const Kdz100SSchedule kKdz100SBlueBassTaper;
extern const Kdz100SSchedule kKdz100SBlueMidTaper;
extern const Kdz100SSchedule kKdz100SBlueTrebleTaper;
extern const Kdz100SSchedule kKdz100SBlueVolumeTaper;
// The Blue tone stack's treble peak, dB, for knob k/10 (the peak is tracked, not heard).
extern const Kdz100SSchedule kKdz100SBlueTreblePeakDb;

// The Blue preamp's gain voicing: stage gain, shelf (corner Hz, gain dB, Q), high-pass corner Hz, bell
// (centre Hz, gain dB, Q).
extern const Kdz100SSchedule kKdz100SBlueStageGain;
extern const Kdz100SSchedule kKdz100SBlueShelfFreq;
extern const Kdz100SSchedule kKdz100SBlueShelfGainDb;
extern const Kdz100SSchedule kKdz100SBlueShelfQ;
extern const Kdz100SSchedule kKdz100SBlueHighPassFreq;
extern const Kdz100SSchedule kKdz100SBlueBellFreq;
extern const Kdz100SSchedule kKdz100SBlueBellGainDb;
extern const Kdz100SSchedule kKdz100SBlueBellQ;

// The Green tone stack (knob -> bass, mid, treble network position and volume gain) and the Green preamp's
// gain (knob -> stage gain before its -21 dB trim).
extern const Kdz100SSchedule kKdz100SGreenBassTaper;
extern const Kdz100SSchedule kKdz100SGreenMidTaper;
extern const Kdz100SSchedule kKdz100SGreenTrebleTaper;
extern const Kdz100SSchedule kKdz100SGreenVolumeTaper;
extern const Kdz100SSchedule kKdz100SGreenGainTaper;

// The Red tone stack (knob -> bass, mid, treble network position and volume gain, which exceeds 1 above
// knob 0.9), the Red preamp's gain voicing (stage gain, shelf corner Hz, gain dB, Q, high-pass corner Hz)
// and the Red output equaliser's Resonance bell gain dB and Presence shelf (gain dB, corner Hz, Q) and top
// bell gain dB.
extern const Kdz100SSchedule kKdz100SRedBassTaper;
extern const Kdz100SSchedule kKdz100SRedMidTaper;
extern const Kdz100SSchedule kKdz100SRedTrebleTaper;
extern const Kdz100SSchedule kKdz100SRedVolumeTaper;
extern const Kdz100SSchedule kKdz100SRedStageGain;
extern const Kdz100SSchedule kKdz100SRedShelfFreq;
extern const Kdz100SSchedule kKdz100SRedVoicingShelfGainDb;
extern const Kdz100SSchedule kKdz100SRedVoicingShelfQ;
extern const Kdz100SSchedule kKdz100SRedHighPassFreq;
extern const Kdz100SSchedule kKdz100SRedOutputResonanceGainDb;
extern const Kdz100SSchedule kKdz100SRedOutputShelfGainDb;
extern const Kdz100SSchedule kKdz100SRedOutputShelfFreq;
extern const Kdz100SSchedule kKdz100SRedOutputShelfQ;
extern const Kdz100SSchedule kKdz100SRedOutputTopBellGainDb;

} // namespace tables
