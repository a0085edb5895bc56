/*
 * Runs a chain of peaking filters and an output gain over a channel's samples, each level taken
 * from a one-pole smoother. setBand and setGain hand new targets to the smoothers; process steps
 * every smoother once, loads the results into the filters, filters the range and writes the scaled
 * samples out. Because the smoothers are built for the rate sampleRate / blockSize, glide times
 * hold only if process is called once for each block of blockSize samples.
 */
#include "common/PalomarGraphicEqChannel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "common/ControlValues.h"
#include "dsp4-math/BiQuadSeries.h"

namespace {

// A band level held to +-12 dB; a NaN, which the hold would let through into a smoother for good,
// as 0 dB.
float heldDb(float db) {
    return std::isnan(db) ? 0.0f : std::clamp(db, -12.0f, 12.0f);
}

template <std::size_t N, std::size_t... I>
std::array<BqPeak, N> peaksOf(const std::array<tables::PalomarEqBand, N>& table, float sampleRate,
                              std::index_sequence<I...>) {
    // Band b of the channel is row b of the table, which is the index setBand takes.
    return {BqPeak(table[I].gainDb, table[I].freqHz, table[I].q, sampleRate)...};
}

template <std::size_t N, std::size_t... I>
std::array<SmoothedValue, N> smoothersOf(float rate, std::index_sequence<I...>) {
    // The index only repeats the expression N times; the cast to void drops its value, so the N
    // smoothers start out equal, at 0.
    return {((void)I, SmoothedValue(0.0f, SmoothedValue::kDefaultCutoffHz, rate))...};
}

} // namespace

template <std::size_t Bands>
PalomarGraphicEqChannel<Bands>::PalomarGraphicEqChannel(std::int32_t blockSize, float sampleRate,
                                                        const std::array<tables::PalomarEqBand, Bands>& table,
                                                        Start start)
    : blockSize(blockSize), sampleRate(sampleRate),
      bands(peaksOf(table, sampleRate, std::make_index_sequence<Bands>{})),
      amplitudes(smoothersOf<Bands>(sampleRate / static_cast<float>(blockSize), std::make_index_sequence<Bands>{})),
      gain(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)) {
    const bool immediate = start == Start::atUnity;
    // An amplitude of 1 is 0 dB. From silence the smoothers climb to it from 0; at unity they jump
    // there.
    for (SmoothedValue& amplitude : amplitudes) {
        amplitude.setTarget(1.0f, immediate);
    }
    gain.setTarget(1.0f, immediate);
}

template <std::size_t Bands>
void PalomarGraphicEqChannel<Bands>::setBand(std::size_t band, float gainDb, bool immediate) {
    // For +12 dB, 10^(12/40) is about 1.995, whose square, 3.98, is the centre gain of +12 dB.
    amplitudes[band].setTarget(std::pow(10.0f, heldDb(gainDb) / 40.0f), immediate);
}

template <std::size_t Bands> void PalomarGraphicEqChannel<Bands>::setGain(float gainDb, bool immediate) {
    gain.setTarget(std::pow(10.0f, heldDb(gainDb) / 20.0f), immediate);
}

template <std::size_t Bands>
void PalomarGraphicEqChannel<Bands>::process(float* first, float* last, float* out) {
    for (std::size_t b = 0; b < Bands; ++b) {
        // Stepped ahead of the empty-range test below, so a call with no samples still moves the
        // glides on by one block.
        bands[b].setGainLinear(amplitudes[b].process());
    }
    const float g = gain.process();
    if (last <= first) {
        return;
    }
    // The bands in series over the range in place, in skewed vector lanes (their passes in turn,
    // bit for bit), then the gain into out.
    const int count = static_cast<int>(last - first);
    BiQuadSection<float>* series[Bands];
    for (std::size_t b = 0; b < Bands; ++b) {
        series[b] = &bands[b];
    }
    processBiQuadSeries<static_cast<int>(Bands)>(series, first, count);
    for (int i = 0; i < count; ++i) {
        out[i] = first[i] * g;
    }
}

template <std::size_t Bands>
void PalomarGraphicEqChannel<Bands>::processConst(const float* first, const float* last, float* out) {
    const std::ptrdiff_t count = last > first ? last - first : 0;
    // Apart from being first itself, out must not start inside the range: std::copy forbids it.
    if (first != out) {
        std::copy(first, first + count, out);
    }
    process(out, out + count, out);
}

template <std::size_t Bands> void PalomarGraphicEqChannel<Bands>::reset() {
    for (std::size_t b = 0; b < Bands; ++b) {
        bands[b].reset();
        amplitudes[b].setImmediate(amplitudes[b].getTarget());
    }
    gain.setImmediate(gain.getTarget());
}

template class PalomarGraphicEqChannel<5>;
template class PalomarGraphicEqChannel<7>;
