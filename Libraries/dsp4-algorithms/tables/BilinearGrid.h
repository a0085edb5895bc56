#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace tables {

// A surface over two 0..1 controls made of Cells x Cells bilinear patches. rows[i][j] covers the outer
// control from i/Cells to (i+1)/Cells and the inner one from j/Cells to (j+1)/Cells and holds c0..c3 of
// c0 + c1·inner + c2·outer + c3·inner·outer in the controls themselves (not relative to the cell). Each
// cell interpolates the surface's values at its corners, so the surface passes through a
// (Cells + 1) x (Cells + 1) grid of nodes and is continuous across cell borders.
template <int Cells, typename T> struct BilinearGrid {
    static_assert(Cells >= 1, "a grid needs a cell");
    static constexpr int kCells = Cells;
    T rows[Cells][Cells][4];
};

// The same surface held as a three-level nested vector, [outer cell][inner cell][c0..c3]: the form in which
// the amp tables keep their grids, filled at start-up from a grid formed (or written) at compile time.
template <typename T> using NestedGrid = std::vector<std::vector<std::vector<T>>>;

template <int Cells, typename T> NestedGrid<T> nestedCells(const BilinearGrid<Cells, T>& grid) {
    NestedGrid<T> nested(Cells, std::vector<std::vector<T>>(Cells));
    for (int i = 0; i < Cells; ++i) {
        for (int j = 0; j < Cells; ++j) {
            nested[i][j].assign(grid.rows[i][j], grid.rows[i][j] + 4);
        }
    }
    return nested;
}

// The cells of the grid that passes through nodes[outer][inner] at the positions k/Cells of both controls.
// Each cell is formed from its corners y00 at (a0, b0), y10 one inner step on, y01 one outer step on and y11
// (a0 = j/Cells along the inner control, b0 = i/Cells along the outer one, cell width w = 1/Cells):
// c3 = (y11 - y10 - y01 + y00) / w², c1 = (y10 - y00) / w - c3·b0, c2 = (y01 - y00) / w - c3·a0,
// c0 = y00 - c1·a0 - c2·b0 - c3·a0·b0, in that order and grouping (w, w² and the corner positions are the
// nearest T to 1/Cells, 1/Cells² and k/Cells: 0.2, 0.04, 0.6 ... for five cells).
template <int Cells, typename T>
constexpr BilinearGrid<Cells, T> bilinearCells(const T (&nodes)[Cells + 1][Cells + 1]) {
    BilinearGrid<Cells, T> grid{};
    const T width = static_cast<T>(1) / static_cast<T>(Cells);
    const T area = static_cast<T>(1) / static_cast<T>(Cells * Cells);
    for (int i = 0; i < Cells; ++i) {
        for (int j = 0; j < Cells; ++j) {
            const T a0 = static_cast<T>(j) / static_cast<T>(Cells);
            const T b0 = static_cast<T>(i) / static_cast<T>(Cells);
            const T y00 = nodes[i][j];
            const T y10 = nodes[i][j + 1]; // one inner step on
            const T y01 = nodes[i + 1][j]; // one outer step on
            const T y11 = nodes[i + 1][j + 1];
            const T c3 = (y11 - y10 - y01 + y00) / area;
            const T c1 = (y10 - y00) / width - c3 * b0;
            const T c2 = (y01 - y00) / width - c3 * a0;
            grid.rows[i][j][3] = c3;
            grid.rows[i][j][1] = c1;
            grid.rows[i][j][2] = c2;
            grid.rows[i][j][0] = y00 - c1 * a0 - c2 * b0 - c3 * a0 * b0;
        }
    }
    return grid;
}

// The controls' form in the lookup: 1 or more reads as 0.99999 (the last cell, just short of the top
// nodes), below 0 as 0. NaN reads as 0, so no NaN reaches a cell index or the polynomial.
inline float gridPosition(float control) {
    if (!(control >= 0.0f)) {
        return 0.0f;
    }
    return control >= 1.0f ? 0.99999f : control;
}

// The surface at (inner, outer), computed in T and returned as float. gridPoints is the caller's node
// count per axis (Cells + 1 for a matching table); a cell index outside the table is held at its ends.
// Every result is finite for any input, infinities and NaN included.
template <int Cells, typename T>
float evalBilinearGrid(unsigned gridPoints, const BilinearGrid<Cells, T>& table, float inner, float outer) {
    inner = gridPosition(inner);
    outer = gridPosition(outer);
    const float cells = static_cast<float>(gridPoints) - 1.0f;
    auto cellOf = [cells](float position) {
        const double cell = std::floor(static_cast<double>(cells * position));
        return cell <= 0.0 ? 0 : (cell >= Cells - 1 ? Cells - 1 : static_cast<int>(cell));
    };
    const T(&c)[4] = table.rows[cellOf(outer)][cellOf(inner)];
    const T x = static_cast<T>(inner);
    const T y = static_cast<T>(outer);
    return static_cast<float>(((c[0] + x * c[1]) + y * c[2]) + (x * c[3]) * y);
}

// The same lookup on a nested grid, with the same positions, cell choice and arithmetic: a cell index is
// held within the table's own cells along each axis.
template <typename T>
float evalBilinearGrid(unsigned gridPoints, const NestedGrid<T>& table, float inner, float outer) {
    inner = gridPosition(inner);
    outer = gridPosition(outer);
    const float cells = static_cast<float>(gridPoints) - 1.0f;
    auto cellOf = [cells](float position, std::size_t count) {
        const double cell = std::floor(static_cast<double>(cells * position));
        const double last = static_cast<double>(count) - 1.0;
        return cell <= 0.0 ? std::size_t{0} : (cell >= last ? count - 1 : static_cast<std::size_t>(cell));
    };
    const std::vector<std::vector<T>>& row = table[cellOf(outer, table.size())];
    const std::vector<T>& c = row[cellOf(inner, row.size())];
    const T x = static_cast<T>(inner);
    const T y = static_cast<T>(outer);
    return static_cast<float>(((c[0] + x * c[1]) + y * c[2]) + (x * c[3]) * y);
}

} // namespace tables
