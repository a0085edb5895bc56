#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The SLO100 stages' knob laws: smoothers built alike, the tapers of twelve-point lists, and the knob
// through its tapers onto a run of smoothers.
namespace slo100 {

using Taper12 = std::array<float, 12>;

template <std::size_t... I>
std::array<SmoothedValue, sizeof...(I)> smoothersAt(float rate, std::index_sequence<I...> /*unused*/) {
    return {{(static_cast<void>(I), SmoothedValue(rate))...}};
}

template <std::size_t N> std::array<SmoothedValue, N> smoothersAt(float rate) {
    return smoothersAt(rate, std::make_index_sequence<N>{});
}

template <std::size_t N> std::array<TaperPiecewiseLinear, N> tapersOf(const std::array<Taper12, N>& lists) {
    std::array<TaperPiecewiseLinear, N> tapers;
    for (std::size_t i = 0; i < N; ++i) {
        tapers[i] = ampstage::taperOf(lists[i]);
    }
    return tapers;
}

// Every smoother its taper's value at the knob.
template <std::size_t N>
void setAll(std::array<SmoothedValue, N>& smoothers, const std::array<TaperPiecewiseLinear, N>& tapers,
            std::size_t first, std::size_t count, float knob, bool init) {
    for (std::size_t i = first; i < first + count; ++i) {
        smoothers[i].setTarget(tapers[i].calc(knob), init);
    }
}

} // namespace slo100
