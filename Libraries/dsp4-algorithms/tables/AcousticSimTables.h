#pragma once

#include <array>

// The constants of the acoustic amps: the three-band tone table that Lirrow, AcousticSim and
// AcousticSimKV share, and the six body-model filter banks of the acoustic simulators.
namespace tables {

// A ThreeDli table over bass (slowest), middle and treble (fastest) at 0, 0.25 .. 1: low-, mid- and
// high-band gain, lower and upper crossover (Hz). Ours: each knob sets its own band from -12 dB (0)
// through 0 dB (0.5) to +12 dB (1) in equal steps of dB, over fixed crossovers at 250 Hz and 2500 Hz,
// so the three knobs at 0.5 pass the signal unchanged.
extern const std::array<float, 625> kSharedThreeBandToneTable;

// One filter of a body-model bank, run in place at the sample rate: a cookbook peak, shelf or
// high-pass (gain dB, frequency Hz, Q), the state-variable high-pass output (frequency, Q) or the
// state-variable high shelf (gain dB, frequency, Q).
struct AcousticSimFilter {
    enum Kind { peak, highShelf, lowShelf, highPass, svHighPass, svHighShelf };
    Kind kind;
    float gainDb;
    float freqHz;
    float q;
};

// A bank: its filters in processing order and the scale after them.
struct AcousticSimBank {
    const AcousticSimFilter* filters;
    int count;
    float scale;
};

// Banks 0 to 5, chosen by the body-model type.
extern const AcousticSimBank kAcousticSimBanks[6];

} // namespace tables
