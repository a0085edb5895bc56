#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/SmoothedValue.h"
#include "tables/PalomarEqTables.h"

// One channel of the modelling-line graphic equalisers: fixed peaking bands in series whose
// amplitudes A = 10^(dB/40) (a centre gain of A²), and an output gain 10^(dB/20), are smoothed
// (49.7 Hz one-poles stepped once a block) and applied once a block. Decibels are held within
// ±12 dB; a NaN acts as 0 dB (the clamp lets it through, and it would stay in the smoothers for
// good). Built gliding in from silence, or at unity. One owner thread;
// process allocates, locks and logs nothing.
template <std::size_t Bands> class PalomarGraphicEqChannel {
public:
    enum class Start { fromSilence, atUnity };

    PalomarGraphicEqChannel(std::int32_t blockSize, float sampleRate,
                            const std::array<tables::PalomarEqBand, Bands>& table, Start start);

    void setBand(std::size_t band, float gainDb, bool immediate);
    void setGain(float gainDb, bool immediate);

    // [first, last) is filtered in place (the bands in series), then the scaled result is written
    // to out, which may be first. An owner whose input is not its own to write (the equalisers
    // take theirs as const ranges) hands its output here as the range, filled with the input.
    void process(float* first, float* last, float* out);
    // process over a read-only input: [first, last) copied to out (unless out is first), then
    // filtered and scaled there in place; the input is never written. The same samples come out.
    void processConst(const float* first, const float* last, float* out);
    // Clears the bands' states; every smoother jumps to its target.
    void reset();

    float getBandAmplitude(std::size_t band) const { return amplitudes[band].getCurrent(); }
    float getGain() const { return gain.getCurrent(); }

private:
    std::int32_t blockSize;
    float sampleRate;
    std::array<BqPeak, Bands> bands;
    std::array<SmoothedValue, Bands> amplitudes;
    SmoothedValue gain;
};

// The five-band and seven-band channels.
using PalomarFiveBandEq = PalomarGraphicEqChannel<5>;
using PalomarSevenBandEqChannel = PalomarGraphicEqChannel<7>;

extern template class PalomarGraphicEqChannel<5>;
extern template class PalomarGraphicEqChannel<7>;
