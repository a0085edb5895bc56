#pragma once

#include "filter/GraphicEQ7/GraphicEQ7.h"

// The bass-range seven-band graphic equaliser: peaks at 62, 125, 250, 500, 1000 and 2000 Hz and a
// 2.5 kHz high shelf, each band and the overall gain within +-15 dB; one channel a side.
class BVBassGraphicEQ7 : public GraphicEQ7Pair {
public:
    // Initial gain (dB), centre or corner (Hz), Q, limit (dB) of each band.
    static const GraphicEQ7::BandTable kBands;

    BVBassGraphicEQ7(int blockSize, float sampleRate);
};
