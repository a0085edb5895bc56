#include "filter/PalomarFiveBandEq1/PalomarFiveBandEq1.h"

#include <algorithm>

PalomarFiveBandEq1::PalomarFiveBandEq1(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      left(blockSize, sampleRate, tables::kPalomarFiveBandEqBands, PalomarFiveBandEq::Start::fromSilence),
      right(blockSize, sampleRate, tables::kPalomarFiveBandEqBands, PalomarFiveBandEq::Start::fromSilence) {}

void PalomarFiveBandEq1::setBand(std::size_t band, float db) {
    left.setBand(band, db, false);
    right.setBand(band, db, false);
}

void PalomarFiveBandEq1::setLow(float db) {
    setBand(0, db);
}

void PalomarFiveBandEq1::setLowMid(float db) {
    setBand(1, db);
}

void PalomarFiveBandEq1::setMid(float db) {
    setBand(2, db);
}

void PalomarFiveBandEq1::setHighMid(float db) {
    setBand(3, db);
}

void PalomarFiveBandEq1::setHigh(float db) {
    setBand(4, db);
}

void PalomarFiveBandEq1::setGain(float db) {
    left.setGain(db, false);
    right.setGain(db, false);
}

void PalomarFiveBandEq1::process(const float* firstLeft, const float* lastLeft, const float* inRight, float* outLeft,
                                 float* outRight) {
    // The inputs are the caller's, read-only: each side runs in place on its output (see
    // processConst). The right side is one whole block, whatever the length of the left range.
    left.processConst(firstLeft, lastLeft, outLeft);
    right.processConst(inRight, inRight + std::max(blockSize, 0), outRight);
}

void PalomarFiveBandEq1::reset() {
    left.reset();
    right.reset();
}
