#include "modulation/VibratoVB2/VibratoVB2.h"

#include <algorithm>
#include <cmath>

#include "common/CircuitSection.h"
#include "common/ControlSmoothing.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-math/UpSampleFilterTables.h"
#include "modulation/VibratoVB2/VibratoVB2OutputFilter.h"
#include "tables/ModulationTables.h"

using modulation::guardedControl;

namespace {

constexpr CircuitSection<6>::Polynomial kPreEmphasisNumerator{
    0.0, 0.0, -6.7602027e13, -25126937176.2, -27288.9303189, -0.00116584715514, 0.0};
constexpr CircuitSection<6>::Polynomial kPreEmphasisDenominator{
    6.313970564187e16, 4800409830053390.0, 71477990253746.7,   3983040673.67456,
    20473.5122061833,  0.191057367014329,  2.61526352629523e-7};

// The knob position 0..1 of a rate, by linear interpolation in the rate table. The table's last
// rate is 15.0221844 Hz while setRate holds the rate at 15 Hz, so the fastest rate sits just below
// the last position: 0.9 + 0.1 x (15 - 12.6425171) / (15.0221844 - 12.6425171) = 0.99907, which is
// position 1 to the nearest whole position. The interpolation is kept as it stands (no snap to 1):
// the deviation tables are read at 9.9907, a hair inside their last row.
float knobForRate(float hz) {
    const auto& rates = tables::kVibratoVB2RateToKnob;
    if (hz <= rates.front()) {
        return 0.0f;
    }
    for (std::size_t i = 1; i < rates.size(); ++i) {
        if (hz <= rates[i]) {
            const float t = (hz - rates[i - 1]) / (rates[i] - rates[i - 1]);
            return (static_cast<float>(i - 1) + t) * 0.1f;
        }
    }
    return 1.0f;
}

// Bilinear interpolation in an 11 x 11 table at row and column positions 0..10, as the deviation
// lookup writes it: f and h the whole parts, f1 = f + 1 and h1 = h + 1 (each kept at 10), u and v the
// fractions, and dev = (u T[f1][h1] + (1 - u) T[f][h1]) v + (u T[f1][h] + (1 - u) T[f][h]) (1 - v).
// The smoothed positions stay within 0..1; the clamp only keeps the indices inside the table should
// a position ever lie outside it.
float interpolate(const float (&table)[11][11], float row, float column) {
    row = std::min(std::max(row, 0.0f), 10.0f);
    column = std::min(std::max(column, 0.0f), 10.0f);
    const int f = static_cast<int>(row);
    const int h = static_cast<int>(column);
    const int f1 = f < 10 ? f + 1 : 10;
    const int h1 = h < 10 ? h + 1 : 10;
    const float u = row - static_cast<float>(f);
    const float v = column - static_cast<float>(h);
    return (u * table[f1][h1] + (1.0f - u) * table[f][h1]) * v + (u * table[f1][h] + (1.0f - u) * table[f][h]) * (1.0f - v);
}

// The pre-emphasis in place over up-filtered sample i, and beside it the bucket clock of sample i
// from the sine (its deviation up or down by the sine's sign, times the rise envelope, around the
// rest clock), on copies of the filter's and the sine's states.
struct PreEmphasisStage {
    VibratoVB2PreEmphasis::Steps steps;
    float* work;
    LfoSine lfo;
    float* clock;
    float up;
    float down;
    float envelope;
    void operator()(int i) {
        work[i] = steps(work[i]);
        const float v = lfo.LfoSine::process();
        clock[i] = (v >= 0.0f ? v * up : v * down) * envelope + VibratoVB2::kRestClockHz;
    }
};

// The shelf after the line and the wet gain over sample i in place, on a copy of the shelf. The gain
// is the product scaleBlock would take over the shelved block (the same bits), taken sample by sample
// here so that the shelf and the gain both run beside the output sections' wavefront.
struct ToneStage {
    SVHighShelf tone;
    float* work;
    void operator()(int i) { work[i] = tone.processSample(work[i]) * VibratoVB2::kWetGain; }
};

// The output filter's five sections over the owner's coefficients, for one block: the owner's
// states go in before and come back after. The cascade's block kernel does each sample's recursion
// section by section, w = x - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2, w2 = w1, w1 = w, in that
// order in every schedule.
struct OutputSections final : UpDownSampler::SectionCascade<5> {
    explicit OutputSections(const upsamplefilters::Section (&coefs)[5]) : SectionCascade<5>(coefs) {}
};

} // namespace

VibratoVB2PreEmphasis::VibratoVB2PreEmphasis(int blockSize, float internalRate)
    : blockSize(blockSize), sampleRate(internalRate), c(2.0 * static_cast<double>(internalRate)),
      b(CircuitSection<6>::bilinear(kPreEmphasisNumerator, c)),
      a(CircuitSection<6>::bilinear(kPreEmphasisDenominator, c)) {}

void VibratoVB2PreEmphasis::process(float* block, int count) {
    Steps steps(*this);
    for (int i = 0; i < count; ++i) {
        block[i] = steps(block[i]);
    }
    steps.store(*this);
}

VibratoVB2::VibratoVB2(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), monoBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      wetBuffer(monoBuffer), oversampling(2), resamplerFilter(12), internalBlock(oversampling * std::max(blockSize, 0)),
      resampler(blockSize, oversampling, resamplerFilter),
      workBuffer(static_cast<std::size_t>(internalBlock), 0.0f), lfo(2.4f, 0.0f, 2.0f * this->sampleRate, 1.0f, 0.0f),
      clockBuffer(static_cast<std::size_t>(internalBlock), kRestClockHz),
      rateHz(0.25f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      rateKnob(0.0f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      depth(0.0f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      riseTime(0.001f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      rise(0.001f, 0.001f, sampleRate / static_cast<float>(blockSize), 0.0f, 1.0f, 1.0f), riseTaper("t30r"),
      engage(0.07f, 0.018f, sampleRate, 0.0f, 1.0f, 1.0f), bbd(1024, 119846.0f, internalBlock, 2.0f * sampleRate),
      tone(-3.0f, 6000.0f, 0.5f, 2.0f * sampleRate), preEmphasis(internalBlock, 2.0f * sampleRate),
      sosLength(internalBlock) {
    const auto& table = tables::kVibratoVB2BiquadSosFilterCoefs88200;
    for (int s = 0; s < 5; ++s) {
        sosCoefs[s] = {table[s][0], table[s][1], table[s][2], table[s][3], table[s][4]};
    }
    VibratoVB2OutputFilter::checkRate(2.0f * sampleRate);
}

void VibratoVB2::processWet() {
    const float r = rateHz.process();
    const float k = rateKnob.process();
    const float d = depth.process();
    rise.setRiseTime(riseTime.process());
    const float env = riseTaper.calc(rise.step(!bypassed));
    lfo.setFreq(r);
    const float up = interpolate(tables::kVibratoVB2DeviationUp, k * 10.0f, d * 10.0f);
    const float down = interpolate(tables::kVibratoVB2DeviationDown, k * 10.0f, d * 10.0f);
    float* work = workBuffer.data();
    resampler.getUpsampler().upsample(monoBuffer.data(), work, blockSize, 2);
    // The pre-emphasis and the bucket clock sample by sample beside the up filter, and the shelf
    // and the gain sample by sample beside the output filter, so their recursions overlap the
    // cascades'.
    PreEmphasisStage pre{VibratoVB2PreEmphasis::Steps(preEmphasis), work, lfo, clockBuffer.data(), up, down, env};
    resampler.upFilterConsuming(work, internalBlock, pre);
    pre.steps.store(preEmphasis);
    lfo = pre.lfo;
    // The line's block call: every sample of the block through the buckets at its clock. The line's
    // one block kernel is BbdLine::process (the choruses call the same one); it has no second,
    // processBlock form, and it takes the next clock entry once per oversampled sample, every 16 of
    // its own steps.
    bbd.process(work, work, clockBuffer.data());
    ToneStage shaped{tone, work};
    OutputSections sections(sosCoefs);
    sections.loadStates(sosState);
    sections.processProducing(work, sosLength, shaped);
    sections.storeStates(sosState);
    const SVCore::LaneForm toneState = shaped.tone.getLaneForm();
    tone.setStates(toneState.ic1eq, toneState.ic2eq);
    resampler.getDownFilter()->process(work, work + internalBlock, work);
    resampler.getDownsampler().downsample(work, wetBuffer.data(), blockSize, 2);
}

void VibratoVB2::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        monoBuffer[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    processWet();
    for (int i = 0; i < blockSize; ++i) {
        const float e = engage.step(!bypassed);
        const float y = std::sqrt(1.0f - e) * monoBuffer[static_cast<std::size_t>(i)] +
                        std::sqrt(e) * wetBuffer[static_cast<std::size_t>(i)];
        outL[i] = y;
        outR[i] = y;
    }
}

void VibratoVB2::setRate(float hz, bool immediate) {
    const float rate = guardedControl(hz, kMinRateHz, kMaxRateHz);
    rateHz.setTarget(rate, immediate);
    rateKnob.setTarget(knobForRate(rate), immediate);
}

void VibratoVB2::setDepth(float knob, bool immediate) {
    depth.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}

void VibratoVB2::setRiseTime(float seconds, bool immediate) {
    riseTime.setTarget(guardedControl(seconds, 0.001f, 10.0f), immediate);
}
