#include "filter/FiveBandParamEQ/FiveBandParamEQ.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/ControlValues.h"

namespace {

using filtercontrols::finiteOrZero;

constexpr float kSmoothingSec = 0.01f;
constexpr float kCutQ = 0.7f;
std::uint32_t bitsOf(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

bool isCut(int type) {
    return type == 0 || type == 4;
}

SmoothedValue blockRateSmoother(float initial, int blockSize, float sampleRate) {
    return filtercontrols::blockRateSmoother(initial, kSmoothingSec, blockSize, sampleRate);
}

} // namespace

FiveBandParamEQ::FiveBandParamEQ(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      bands{{{blockRateSmoother(1000.0f, blockSize, sampleRate), blockRateSmoother(0.707f, blockSize, sampleRate),
              blockRateSmoother(0.0f, blockSize, sampleRate)},
             {blockRateSmoother(1000.0f, blockSize, sampleRate), blockRateSmoother(0.707f, blockSize, sampleRate),
              blockRateSmoother(0.0f, blockSize, sampleRate)},
             {blockRateSmoother(1000.0f, blockSize, sampleRate), blockRateSmoother(0.707f, blockSize, sampleRate),
              blockRateSmoother(0.0f, blockSize, sampleRate)},
             {blockRateSmoother(1000.0f, blockSize, sampleRate), blockRateSmoother(0.707f, blockSize, sampleRate),
              blockRateSmoother(0.0f, blockSize, sampleRate)},
             {blockRateSmoother(1000.0f, blockSize, sampleRate), blockRateSmoother(0.707f, blockSize, sampleRate),
              blockRateSmoother(0.0f, blockSize, sampleRate)}}},
      level(blockRateSmoother(1.0f, blockSize, sampleRate)), slots{{{blockSize, sampleRate},
                                                                    {blockSize, sampleRate},
                                                                    {blockSize, sampleRate},
                                                                    {blockSize, sampleRate},
                                                                    {blockSize, sampleRate},
                                                                    {blockSize, sampleRate},
                                                                    {blockSize, sampleRate},
                                                                    {blockSize, sampleRate},
                                                                    {blockSize, sampleRate},
                                                                    {blockSize, sampleRate}}} {}

// The members' own destructors in reverse order of declaration do the whole release: the ten slots
// (an array, so its elements from the last to the first), then the level and the band smoothers.
// No member holds anything that needs more.
FiveBandParamEQ::~FiveBandParamEQ() = default;

void FiveBandParamEQ::setType(int band, int type) {
    if (isCut(type)) {
        if (!isCut(left(band).getType())) {
            bands[static_cast<std::size_t>(band)].q.setTarget(kCutQ);
        }
        bands[static_cast<std::size_t>(band)].gainDb.setTarget(0.0f);
    }
    slots[static_cast<std::size_t>(2 * band)].setType(type);
    slots[static_cast<std::size_t>(2 * band + 1)].setType(type);
}

// An infinite frequency or Q is refused and the last one kept: its smoother would hold the
// infinity for good (a one-pole step from an infinite state never comes back), so the band would
// stay at its top or bottom frequency, or at its infinite Q, whatever came after. Every finite
// value is taken as it comes (a NaN as 0).
void FiveBandParamEQ::setFrequency(int band, float hz, bool immediate) {
    if (std::isinf(hz)) {
        return;
    }
    bands[static_cast<std::size_t>(band)].frequency.setTarget(finiteOrZero(hz), immediate);
}

void FiveBandParamEQ::setQ(int band, float q, bool immediate) {
    if (!isCut(left(band).getType()) && !std::isinf(q)) {
        bands[static_cast<std::size_t>(band)].q.setTarget(finiteOrZero(q), immediate);
    }
}

// A shelf or the bell multiplies the signal by 10^(dB/20) at its plateau or centre, and their
// designs square A = 10^(dB/40). A gain is taken as it comes wherever they can design it: a boost
// whose A^2 overflows (above about 770.6 dB, +infinity too) or a cut whose A is 0 (below about
// -1806 dB, -infinity too) gives no design at any Q, every sample out no number, so it is refused
// and the last one kept, which also keeps the smoother within reach of any later gain. Between those
// ends a gain whose design at the band's Q or frequency is no number is met where the band is
// designed (the section keeps its last design). A NaN is taken as 0 dB, and a cut band takes 0 dB
// whatever comes.
void FiveBandParamEQ::setGainDb(int band, float db, bool immediate) {
    const float taken = finiteOrZero(db);
    if (isCut(left(band).getType())) {
        bands[static_cast<std::size_t>(band)].gainDb.setTarget(0.0f, immediate);
        return;
    }
    if (!filtercontrols::isDesignableSvGainDb(taken)) {
        return;
    }
    bands[static_cast<std::size_t>(band)].gainDb.setTarget(taken, immediate);
}

void FiveBandParamEQ::setOrder(int band, int order) {
    slots[static_cast<std::size_t>(2 * band)].setOrder(order);
    slots[static_cast<std::size_t>(2 * band + 1)].setOrder(order);
}

void FiveBandParamEQ::setBypass(int band, bool bypassed, bool immediate) {
    slots[static_cast<std::size_t>(2 * band)].setBypass(bypassed, immediate);
    slots[static_cast<std::size_t>(2 * band + 1)].setBypass(bypassed, immediate);
}

// A level whose gain is not a finite float is refused and the level kept: the smoother would hold
// the infinity for good.
void FiveBandParamEQ::setLevelDB(float db, bool immediate) {
    const double gain = std::pow(10.0, static_cast<double>(finiteOrZero(db)) / 20.0);
    if (!std::isfinite(static_cast<float>(gain))) {
        return;
    }
    level.setTarget(static_cast<float>(gain), immediate);
}

float FiveBandParamEQ::getLevelDB() const {
    return static_cast<float>(20.0 * std::log10(static_cast<double>(level.getTarget())));
}

void FiveBandParamEQ::reset() {
    for (FiveBandParamEQBand& slot : slots) {
        slot.reset();
    }
}

void FiveBandParamEQ::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    float gainDb[kBands];
    float frequency[kBands];
    float q[kBands];
    for (std::size_t b = 0; b < bands.size(); ++b) {
        frequency[b] = bands[b].frequency.process();
        q[b] = bands[b].q.process();
        gainDb[b] = bands[b].gainDb.process();
    }
    const float gain = level.process();
    // Every band follows the block's smoothed gain, frequency and Q. Its design is a function of
    // these three values alone, so re-tuning it with the values it was last tuned to leaves every
    // coefficient as it is: that re-tune is skipped, with the same output as re-tuning every band
    // on every block. The one thing the skip changes is the shelves' and the bell's "Invalid Q
    // Argument" record of a Q at or below 0: it comes with each re-tune that hands such a Q over,
    // so once per change here rather than six times a band on every block, an error log flooded
    // from the audio thread for as long as the Q stays there (and each error record flushes
    // standard output, a locked call the block must not make).
    // The left slots of bands 1 to 5 are re-tuned first, then the right ones, so that the records
    // of a block come in that order too (left band 1, left band 2, ..., right band 1, ...).
    bool retune[kBands];
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const Tuning now{bitsOf(gainDb[b]), bitsOf(frequency[b]), bitsOf(q[b]), true};
        Tuning& last = tunings[b];
        retune[b] = !(last.valid && last.gainDb == now.gainDb && last.frequency == now.frequency && last.q == now.q);
        if (retune[b]) {
            last = now;
        }
    }
    for (std::size_t channel = 0; channel < 2; ++channel) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            if (retune[b]) {
                slots[2 * b + channel].setAll(gainDb[b], frequency[b], q[b]);
            }
        }
    }
    if (blockSize <= 0) {
        return; // no samples to run (and a negative size would wrap in the unsigned count below)
    }
    const std::size_t n = static_cast<std::size_t>(blockSize);
    // Band by band over the whole block, the two channels' bands side by side: the bands are in
    // series and keep their own states, so this equals running each sample through the five in
    // turn, bit for bit, at under a fifth of that form's cost (the per-sample loop over the five
    // bands takes about 5.5 times the instructions a block). Each input sample is read before its
    // output is written, so the outputs may be the inputs.
    // Two or three neighbouring pairs of shelves or bells with resting fades run as one series pass.
    const int count = blockSize;
    const auto pair = [this](int b) -> FiveBandParamEQBand& { return slots[static_cast<std::size_t>(2 * b)]; };
    const auto other = [this](int b) -> FiveBandParamEQBand& { return slots[static_cast<std::size_t>(2 * b + 1)]; };
    const auto inSeries = [&](int b) { return b < kBands && FiveBandParamEQBand::pairsInSeries(pair(b), other(b)); };
    const float* left = inLeft;
    const float* right = inRight;
    for (int b = 0; b < kBands;) {
        if (inSeries(b) && inSeries(b + 1) && inSeries(b + 2)) {
            FiveBandParamEQBand* const firsts[3] = {&pair(b), &pair(b + 1), &pair(b + 2)};
            FiveBandParamEQBand* const seconds[3] = {&other(b), &other(b + 1), &other(b + 2)};
            FiveBandParamEQBand::processPairSeries<3>(firsts, seconds, left, outLeft, right, outRight, count);
            b += 3;
        } else if (inSeries(b) && inSeries(b + 1)) {
            FiveBandParamEQBand* const firsts[2] = {&pair(b), &pair(b + 1)};
            FiveBandParamEQBand* const seconds[2] = {&other(b), &other(b + 1)};
            FiveBandParamEQBand::processPairSeries<2>(firsts, seconds, left, outLeft, right, outRight, count);
            b += 2;
        } else {
            FiveBandParamEQBand::processPair(pair(b), other(b), left, outLeft, right, outRight, count);
            ++b;
        }
        left = outLeft;
        right = outRight;
    }
    for (std::size_t i = 0; i < n; ++i) {
        outLeft[i] *= gain;
    }
    for (std::size_t i = 0; i < n; ++i) {
        outRight[i] *= gain;
    }
}
