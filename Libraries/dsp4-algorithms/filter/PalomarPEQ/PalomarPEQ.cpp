#include "filter/PalomarPEQ/PalomarPEQ.h"

#include <algorithm>
#include <cmath>

#include "common/ControlValues.h"
#include "tables/PalomarEqTables.h"

namespace {

using filtercontrols::finiteOrZero;

constexpr TimeConstantSec kSmoothing{0.008f};

PalomarPEQChannel channel(int blockSize, float sampleRate) {
    const auto band = [](const tables::PalomarEqBand& b) { return PalomarPEQChannel::Band{b.gainDb, b.freqHz, b.q}; };
    return PalomarPEQChannel(blockSize, sampleRate, band(tables::kPalomarPEQBands[0]),
                             band(tables::kPalomarPEQBands[1]), band(tables::kPalomarPEQBands[2]),
                             tables::kPalomarPEQMidFreqMinHz, tables::kPalomarPEQMidFreqMaxHz);
}

} // namespace

PalomarPEQ::PalomarPEQ(int blockSize, float sampleRate)
    : blockSize(blockSize), left(channel(blockSize, sampleRate)), right(channel(blockSize, sampleRate)),
      outputGain(kSmoothing, sampleRate) {
    // The output gain starts at 0, target and value: silent until "gain" is first set (a preset
    // load sets it), then fading in.
    outputGain.setTarget(0.0f);
}

PalomarPEQ::~PalomarPEQ() = default;

void PalomarPEQ::setBass(float db) {
    left.setBass(finiteOrZero(db), false);
    right.setBass(finiteOrZero(db), false);
}

void PalomarPEQ::setMid(float db) {
    left.setMid(finiteOrZero(db), false);
    right.setMid(finiteOrZero(db), false);
}

void PalomarPEQ::setTreb(float db) {
    left.setTreble(finiteOrZero(db), false);
    right.setTreble(finiteOrZero(db), false);
}

void PalomarPEQ::setMidFreq(float hz) {
    left.setMidFreq(finiteOrZero(hz), false);
    right.setMidFreq(finiteOrZero(hz), false);
}

void PalomarPEQ::setMidQ(float x) {
    left.setMidQ(finiteOrZero(x), false);
    right.setMidQ(finiteOrZero(x), false);
}

void PalomarPEQ::setGain(float db) {
    // Held within ±12 dB like the bands (a NaN as 0 dB, which would stay in the smoother for good).
    outputGain.setTarget(std::pow(10.0f, std::clamp(finiteOrZero(db), -12.0f, 12.0f) / 20.0f));
}

void PalomarPEQ::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                         float* outRight) {
    // A reversed range is taken as empty: the channels walk first to last and would never meet it.
    const std::ptrdiff_t count = std::max<std::ptrdiff_t>(inLeftEnd - inLeft, 0);
    left.process(inLeft, inLeft + count, outLeft);
    right.process(inRight, inRight + count, outRight);
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const float g = outputGain.process();
        outLeft[i] *= g;
        outRight[i] *= g;
    }
}

void PalomarPEQ::reset() {
    left.reset();
    right.reset();
    outputGain.setImmediate(outputGain.getTarget());
}
