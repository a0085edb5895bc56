#include "filter/PalomarSevenBandEq/PalomarSevenBandEq.h"

#include <algorithm>

// Every band amplitude and the output gain start at unity at once: the start belongs to the
// seven-band channel class, which the equaliser only pairs. The unit's first "gain" setting (every
// preset load sends one) then moves the output gain wherever it is to be.
PalomarSevenBandEq::PalomarSevenBandEq(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      left(blockSize, sampleRate, tables::kPalomarSevenBandEqBands, PalomarSevenBandEqChannel::Start::atUnity),
      right(blockSize, sampleRate, tables::kPalomarSevenBandEqBands, PalomarSevenBandEqChannel::Start::atUnity) {}

void PalomarSevenBandEq::setBand(std::size_t band, float db, bool immediate) {
    left.setBand(band, db, immediate);
    right.setBand(band, db, immediate);
}

void PalomarSevenBandEq::setGain(float db) {
    left.setGain(db, false);
    right.setGain(db, false);
}

void PalomarSevenBandEq::process(const float* firstLeft, const float* lastLeft, const float* inRight, float* outLeft,
                                 float* outRight) {
    // The inputs are the caller's, read-only: each side runs in place on its output (see
    // processConst). The right side is one whole block, whatever the length of the left range.
    left.processConst(firstLeft, lastLeft, outLeft);
    right.processConst(inRight, inRight + std::max(blockSize, 0), outRight);
}

void PalomarSevenBandEq::reset() {
    left.reset();
    right.reset();
}
