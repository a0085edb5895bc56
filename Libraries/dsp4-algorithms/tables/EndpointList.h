#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tables {

// An endpoint list as TaperPiecewiseLinear::init takes it: entry k stands at position k/(N - 1). The
// algorithms build their tapers from it in their constructors, once. A table is stored either as a
// fixed array (its length checked here when compiled) or as an immutable vector (where the table is
// defined in that form; its length is the table's own, and TaperPiecewiseLinear::init reports
// one too short); both give the same copy.
template <std::size_t N> std::vector<float> endpoints(const std::array<float, N>& list) {
    static_assert(N >= 2, "a taper needs at least two endpoints");
    return std::vector<float>(list.begin(), list.end());
}

inline std::vector<float> endpoints(const std::vector<float>& list) {
    return list;
}

} // namespace tables
