#pragma once

#include <array>

// Three-knob tone-stack tables: a 5 × 5 × 5 grid over the three 0..1 controls, each grid
// point holding five floats (the meaning is the user's: band gains and crossovers). Entry
// (i, j, k) starts at float offset ((i·5 + j)·5 + k)·5, so a table is 625 floats. The tables
// are constant data of the amp algorithms, which own them.
namespace tonestack {

constexpr int kGridPoints = 5;
constexpr int kValuesPerEntry = 5;
constexpr int kTableSize = kGridPoints * kGridPoints * kGridPoints * kValuesPerEntry;

using Entry = std::array<float, kValuesPerEntry>;

// Clamps a control to [0, 1]; NaN lands at 0.
inline float clampControl(float value) {
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// Trilinear interpolation of the table at three controls (clamped here). A control at a grid
// point reproduces that grid entry exactly; a control of 1 reads cell 3 with weight 1 on
// index 4.
Entry interpolate(const float* table, float control1, float control2, float control3);

} // namespace tonestack

// Two cascaded one-pole low-passes splitting the input into low (below the lower crossover),
// mid and high (above the upper crossover) bands, recombined with three gains. The state of
// the tone stacks' per-sample path.
struct ThreeBandSplitter {
    float c1 = 0.0f; // lower crossover: coefficient and pole
    float p1 = 1.0f;
    float c2 = 0.0f; // upper crossover
    float p2 = 1.0f;
    float s1 = 0.0f; // lower stage state
    float s2 = 0.0f; // upper stage state

    // Coefficients of a one-pole low-pass at f: p = exp(-2π·f/fs), c = 1 - p.
    void setLowerCrossover(float freqHz, float sampleRate);
    void setUpperCrossover(float freqHz, float sampleRate);

    float process(float x, float g1, float g2, float g3) {
        s2 = c2 * x + p2 * s2;
        s1 = c1 * s2 + p1 * s1;
        return g1 * s1 + g2 * (s2 - s1) + g3 * (x - s2);
    }

    void reset() {
        s1 = 0.0f;
        s2 = 0.0f;
    }
};
