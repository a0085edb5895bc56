#pragma once

#include <array>
#include <cstddef>

namespace tables {

// A 5 x 5 x 5 tone-stack grid of five values a node (three band gains, two corners), node (i, j, k) at
// (25 i + 5 j + k) x 5, built at compile time from its eight corner nodes and its centre: the trilinear
// blend of the corners plus a tent-shaped lift (1 at the centre, 0 on every face) that meets the centre.
struct ToneStackGridShape {
    float corners[2][2][2][5]; // [i][j][k] at index 0 or 4
    float centre[5];           // node (2, 2, 2)
};

constexpr double toneStackTent(int index) {
    return index <= 2 ? index / 2.0 : (4 - index) / 2.0;
}

constexpr std::array<float, 625> toneStackGrid(const ToneStackGridShape& shape) {
    std::array<float, 625> nodes{};
    for (int column = 0; column < 5; ++column) {
        double blendAtCentre = 0.0;
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                for (int c = 0; c < 2; ++c) {
                    blendAtCentre += shape.corners[a][b][c][column] / 8.0;
                }
            }
        }
        const double lift = shape.centre[column] - blendAtCentre;
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                for (int k = 0; k < 5; ++k) {
                    const double u = i / 4.0, v = j / 4.0, w = k / 4.0;
                    double value = 0.0;
                    for (int a = 0; a < 2; ++a) {
                        for (int b = 0; b < 2; ++b) {
                            for (int c = 0; c < 2; ++c) {
                                value += shape.corners[a][b][c][column] * (a ? u : 1.0 - u) * (b ? v : 1.0 - v) *
                                         (c ? w : 1.0 - w);
                            }
                        }
                    }
                    value += lift * toneStackTent(i) * toneStackTent(j) * toneStackTent(k);
                    nodes[static_cast<std::size_t>((25 * i + 5 * j + k) * 5 + column)] = static_cast<float>(value);
                }
            }
        }
    }
    return nodes;
}

} // namespace tables
