#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVCore.h"
#include "dsp4-math/SVStep.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Up to four state-variable filters, each on a stream of its own, stepped one sample a call, for
// an owner whose per-sample loop carries other serial work between the filters' steps (a drive's
// shaping, a modulation's random sources). PlainSteps steps each filter by its SVStep (the readable
// reference); Steps runs the four in the lanes of one vector where the machine has them (each lane
// SVCore::process's arithmetic in its order, so the same bits as PlainSteps), else is PlainSteps.
// Both work on local copies: store() hands the states back, and the filters must not run in
// between. The steps are inline, so they stay inside the owner's loop.
namespace svfour {

using Four = std::array<float, 4>; // a sample a filter, in the order the filters were given

class PlainSteps {
public:
    explicit PlainSteps(std::initializer_list<SVCore*> filters) {
        for (SVCore* filter : filters) {
            filters_[count_] = filter;
            steps_[count_].emplace(*filter);
            ++count_;
        }
    }

    // Each filter's output for its input (the places past the filters given hold nothing).
    Four operator()(const Four& x) {
        Four y{};
        for (std::size_t k = 0; k < count_; ++k) {
            y[k] = (*steps_[k])(x[k]);
        }
        return y;
    }

    void store() const {
        for (std::size_t k = 0; k < count_; ++k) {
            steps_[k]->store(*filters_[k]);
        }
    }

private:
    std::array<SVCore*, 4> filters_{};
    std::array<std::optional<SVStep>, 4> steps_{};
    std::size_t count_ = 0;
};

#if defined(__SSE2__)
class Steps {
public:
    // A lane without a filter runs on zero coefficients; its output is no filter's.
    explicit Steps(std::initializer_list<SVCore*> filters) {
        alignas(16) float f[8][4] = {};
        for (SVCore* filter : filters) {
            const SVCore::LaneForm form = filter->getLaneForm();
            const float values[8] = {form.a1, form.a2, form.a3, form.m0, form.m1, form.m2, form.ic1eq, form.ic2eq};
            for (std::size_t k = 0; k < 8; ++k) {
                f[k][count_] = values[k];
            }
            filters_[count_] = filter;
            ++count_;
        }
        lanes_.a1[0] = _mm_load_ps(f[0]);
        lanes_.a2[0] = _mm_load_ps(f[1]);
        lanes_.a3[0] = _mm_load_ps(f[2]);
        lanes_.m0[0] = _mm_load_ps(f[3]);
        lanes_.m1[0] = _mm_load_ps(f[4]);
        lanes_.m2[0] = _mm_load_ps(f[5]);
        lanes_.ic1[0] = _mm_load_ps(f[6]);
        lanes_.ic2[0] = _mm_load_ps(f[7]);
    }

    Four operator()(const Four& x) {
        alignas(16) Four y;
        _mm_store_ps(y.data(), lanes_.step(0, _mm_setr_ps(x[0], x[1], x[2], x[3])));
        return y;
    }

    void store() const {
        alignas(16) float ic1[4];
        alignas(16) float ic2[4];
        _mm_store_ps(ic1, lanes_.ic1[0]);
        _mm_store_ps(ic2, lanes_.ic2[0]);
        for (std::size_t k = 0; k < count_; ++k) {
            filters_[k]->setStates(ic1[k], ic2[k]);
        }
    }

private:
    svchain::Lanes<4> lanes_;
    std::array<SVCore*, 4> filters_{};
    std::size_t count_ = 0;
};
#else
using Steps = PlainSteps;
#endif

} // namespace svfour
