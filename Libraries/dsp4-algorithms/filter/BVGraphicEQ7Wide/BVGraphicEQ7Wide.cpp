/*
 * Tunes the base equaliser pair purely through a constant band table.
 */
#include "filter/BVGraphicEQ7Wide/BVGraphicEQ7Wide.h"

// The 4950 Hz peak lies just 50 Hz below the shelf's corner, so their gains overlap there.
const GraphicEQ7::BandTable BVGraphicEQ7Wide::kBands{{
    {0.0f, 50.0f, 0.7f, 15.0f},
    {0.0f, 120.0f, 0.9f, 15.0f},
    {0.0f, 400.0f, 2.6f, 15.0f},
    {0.0f, 563.0f, 3.0f, 15.0f},
    {0.0f, 800.0f, 2.6f, 15.0f},
    {0.0f, 4950.0f, 1.5f, 15.0f},
    {0.0f, 5000.0f, 1.7f, 15.0f},
}};

BVGraphicEQ7Wide::BVGraphicEQ7Wide(int blockSize, float sampleRate) : GraphicEQ7Pair(blockSize, sampleRate, kBands) {}
