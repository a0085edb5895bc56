#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "dsp4-math/PiecewiseCubic.h"

namespace piecewise_cubic {
// PiecewiseCubicShaper<double>::calc over count samples, four lanes a vector where the processor has
// AVX2 (asked once): each lane the same limit, comparison tree and cubic in double in the same order,
// its row's coefficients gathered from the rows, so out[i] is calc(in[i]) bit for bit. out may be in.
void calcDoubleRowsBlock(const std::array<std::array<double, 4>, 8>& rows, const std::array<float, 7>& breakpoints,
                         float lower, float upper, float gain, const float* in, float* out, int count);
} // namespace piecewise_cubic

// A waveshaper of eight cubic segments over seven ascending breakpoints, the input limited to
// [lower, upper] (a NaN input takes the lower limit), with coefficients of type T (float or
// double: the double form keeps curves whose coefficients span many orders of magnitude exact)
// and a single-precision output gain:
//
//   y = (((c0 a + c1) a + c2) a + c3) * gain,   a = x limited to the range
//
// A sample on a breakpoint takes the lower segment. processCopy() goes through a scratch buffer
// sized at construction, so out may be first itself. The float form runs its blocks through
// PiecewiseCubic's vector kernel, whose lanes do calc()'s clamp, segment choice and cubic in the
// same order (the same bits). Audio thread of the owner; no allocation after construction.
//
// The amp stages call the block form over a PiecewiseCubic curve itself
// PiecewiseCubicShaper::process; that form is PiecewiseCubic::calcBlock (and its wide twin), which
// this class's float process runs. The name stays with this class, which the fuzz stages that hold
// their own limits, breakpoints and rows use: one name cannot be both a class template and
// a function here.
template <typename T> class PiecewiseCubicShaper {
public:
    using Row = std::array<T, 4>;

    PiecewiseCubicShaper(float lower, float upper, const std::array<float, 7>& breakpoints,
                         const std::array<Row, 8>& coefficients, float gain, int scratchSize)
        : lower_(lower), upper_(upper), breakpoints_(breakpoints), coefficients_(coefficients), gain_(gain),
          scratch_(static_cast<std::size_t>(scratchSize > 0 ? scratchSize : 0)) {
        if constexpr (std::is_same_v<T, float>) {
            for (std::size_t r = 0; r < 8; ++r) {
                for (std::size_t k = 0; k < 4; ++k) {
                    rows_[r][k] = coefficients[r][k];
                }
            }
        }
    }

    float calc(float x) const {
        const float a = x > lower_ ? (x < upper_ ? x : upper_) : lower_;
        const Row& c = coefficients_[segment(a)];
        const T v = static_cast<T>(a);
        return static_cast<float>((((c[0] * v + c[1]) * v + c[2]) * v + c[3]) * static_cast<T>(gain_));
    }

    void process(const float* first, const float* last, float* out) const {
        if constexpr (std::is_same_v<T, float>) {
            PiecewiseCubic(rows_, breakpoints_.data(), gain_, lower_, upper_)
                .calcBlockWide(first, out, static_cast<int>(last - first));
        } else {
            // calc() over the range, four lanes at a time where the processor has AVX2 (the same
            // bits as calc() sample by sample).
            piecewise_cubic::calcDoubleRowsBlock(coefficients_, breakpoints_, lower_, upper_, gain_, first, out,
                                                 static_cast<int>(last - first));
        }
    }

    // process() over count samples; out may be in.
    void processBlock(const float* in, float* out, int count) const { process(in, in + count, out); }

    // At most the scratch size; out may be first itself. Only the copied range is shaped and
    // written, not the rest of the scratch block: the fuzzes run their stages chunk by chunk inside
    // the oversampling cascades' shared pass, and shaping the whole block there would write stale
    // scratch samples past the chunk. Over one whole oversampled block the two are the same.
    void processCopy(const float* first, const float* last, float* out) {
        std::size_t n = static_cast<std::size_t>(last - first);
        n = n < scratch_.size() ? n : scratch_.size();
        std::copy(first, first + n, scratch_.data());
        process(scratch_.data(), scratch_.data() + n, out);
    }

private:
    int segment(float a) const {
        const auto& b = breakpoints_;
        if (a > b[3]) {
            return a > b[5] ? 6 + (a > b[6]) : 4 + (a > b[4]);
        }
        return a > b[1] ? 2 + (a > b[2]) : (a > b[0]);
    }

    float lower_;
    float upper_;
    std::array<float, 7> breakpoints_;
    std::array<Row, 8> coefficients_;
    float gain_;
    std::vector<float> scratch_;
    // The float form's coefficients again, in the row layout the vector kernel reads.
    struct NoRows {};
    std::conditional_t<std::is_same_v<T, float>, float[8][4], NoRows> rows_{};
};

// The double-row curve by its own name: seven breakpoints, eight rows of four doubles, the cubic
// taken in double and times the scale.
using PiecewiseCubicD = PiecewiseCubicShaper<double>;
