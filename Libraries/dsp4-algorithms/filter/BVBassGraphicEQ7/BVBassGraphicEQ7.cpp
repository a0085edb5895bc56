#include "filter/BVBassGraphicEQ7/BVBassGraphicEQ7.h"

namespace {

// Initial gain (dB), centre or corner (Hz), Q, limit (dB).
constexpr GraphicEQ7::BandTable kBassBands{{
    {0.0f, 62.0f, 1.0f, 15.0f},
    {0.0f, 125.0f, 1.3f, 15.0f},
    {0.0f, 250.0f, 1.3f, 15.0f},
    {0.0f, 500.0f, 1.5f, 15.0f},
    {0.0f, 1000.0f, 1.3f, 15.0f},
    {0.0f, 2000.0f, 1.3f, 15.0f},
    {0.0f, 2500.0f, 4.0f, 15.0f},
}};

} // namespace

BVBassGraphicEQ7::BVBassGraphicEQ7(int blockSize, float sampleRate)
    : GraphicEQ7Pair(blockSize, sampleRate, kBassBands) {}
