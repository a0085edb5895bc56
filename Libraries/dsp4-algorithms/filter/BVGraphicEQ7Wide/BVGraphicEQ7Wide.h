#pragma once

#include "filter/GraphicEQ7/GraphicEQ7.h"

// The wide-range seven-band graphic equaliser: peaks at 50, 120, 400, 563, 800 and 4950 Hz and a
// 5 kHz high shelf, each band and the overall gain within +-15 dB; one channel a side.
class BVGraphicEQ7Wide : public GraphicEQ7Pair {
public:
    // Initial gain (dB), centre or corner (Hz), Q, limit (dB) of each band.
    static const GraphicEQ7::BandTable kBands;

    BVGraphicEQ7Wide(int blockSize, float sampleRate);
};
