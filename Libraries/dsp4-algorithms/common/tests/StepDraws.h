#pragma once

// The uniform draw and the glitch factor of the step voices (the step filter's and the step
// tremolo's), read over the edges of the draw.

#include <cstdint>

#include <gtest/gtest.h>

namespace stepdraws {

// A draw is the word times 2^-32, exact: below 1 for the top words, and a word just past 2^30 is
// past 0.25 and gives the glitch factor 0.25, not 0.125 (a float draw rounds both to the edge).
template <typename Step>
void expectExactDrawsAndGlitchEdges() {
    struct Row {
        std::uint32_t word;
        float factor;
    };
    const Row rows[] = {
        {0u, 0.125f},
        {1u << 30, 0.125f},       // exactly 0.25
        {(1u << 30) + 1u, 0.25f}, // just past 0.25
        {(1u << 30) + 63u, 0.25f},
        {(1u << 31) - 1u, 0.25f}, // just below 0.5
        {1u << 31, 0.5f},
        {(3u << 30) - 1u, 0.5f},
        {3u << 30, 2.0f},         // exactly 0.75
        {0xFFFFFF80u, 2.0f},      // within 128 of 2^32
        {0xFFFFFFFFu, 2.0f},
    };
    for (const Row& row : rows) {
        const double u = Step::uniform(row.word);
        EXPECT_GE(u, 0.0) << row.word;
        EXPECT_LT(u, 1.0) << row.word;
        EXPECT_EQ(Step::glitchFactor(u), row.factor) << row.word;
    }
}

} // namespace stepdraws
