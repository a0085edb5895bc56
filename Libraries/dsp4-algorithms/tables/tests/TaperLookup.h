#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/EndpointList.h"

// How the table tests hold and read a list: as a reading algorithm does, copied into a TaperPiecewiseLinear.
namespace tables::tabletest {

struct List {
    const char* name;
    std::vector<float> entries;
};

template <std::size_t N> float lookUp(const std::array<float, N>& table, float position) {
    TaperPiecewiseLinear taper;
    taper.init(endpoints(table));
    return taper.calc(position);
}

inline float lookUp(const std::vector<float>& table, float position) {
    TaperPiecewiseLinear taper;
    taper.init(endpoints(table));
    return taper.calc(position);
}

} // namespace tables::tabletest

#define LIST(table)                                                                                                    \
    ::tables::tabletest::List {                                                                                        \
#table, ::tables::endpoints(table)                                                                             \
    }
