#pragma once

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "dsp4-math/UpSampleFilterTables.h"

// Four converter filters of one design run side by side, one per vector lane, over the
// oversampling filters of UpDownSampler (UpSampleFilterTables.h). Each lane does the
// arithmetic of UpDownSampler's SectionCascade and GainSectionCascade in the same order, so a
// lane's output and final state equal a separate cascade's bit for bit; repeating each input
// sample F times before the up filter and keeping every F-th sample after the down filter are
// folded into the loops. The last section's output is computed only where it is kept. Nothing
// here allocates.
namespace multiply::lanes {

constexpr int kLanes = 4;
constexpr int kMaxSections = 5;

// The direct-form-II states of one converter filter, a pair per section.
struct CascadeState {
    float s1[kMaxSections] = {};
    float s2[kMaxSections] = {};
};

// What a lane filters: its state, its input and, where kept, its output (nullptr drops it).
struct Lanes {
    CascadeState* state[kLanes];
    const float* in[kLanes];
    float* out[kLanes];
};

#if defined(__SSE2__)
using Quad = __m128;
inline Quad set(float a, float b, float c, float d) {
    return _mm_setr_ps(a, b, c, d);
}
inline Quad splat(float x) {
    return _mm_set1_ps(x);
}
inline Quad add(Quad a, Quad b) {
    return _mm_add_ps(a, b);
}
inline Quad sub(Quad a, Quad b) {
    return _mm_sub_ps(a, b);
}
inline Quad mul(Quad a, Quad b) {
    return _mm_mul_ps(a, b);
}
inline void store(float* dst, Quad x) {
    _mm_storeu_ps(dst, x);
}
inline Quad load(const float* src) {
    return _mm_loadu_ps(src);
}
inline void transpose(Quad& r0, Quad& r1, Quad& r2, Quad& r3) {
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
}
#else
struct Quad {
    float v[kLanes];
};
inline Quad set(float a, float b, float c, float d) {
    return Quad{{a, b, c, d}};
}
inline Quad splat(float x) {
    return Quad{{x, x, x, x}};
}
template <typename Op> Quad each(Quad a, Quad b, Op op) {
    Quad r;
    for (int l = 0; l < kLanes; ++l) {
        r.v[l] = op(a.v[l], b.v[l]);
    }
    return r;
}
inline Quad add(Quad a, Quad b) {
    return each(a, b, [](float x, float y) { return x + y; });
}
inline Quad sub(Quad a, Quad b) {
    return each(a, b, [](float x, float y) { return x - y; });
}
inline Quad mul(Quad a, Quad b) {
    return each(a, b, [](float x, float y) { return x * y; });
}
inline void store(float* dst, Quad x) {
    for (int l = 0; l < kLanes; ++l) {
        dst[l] = x.v[l];
    }
}
inline Quad load(const float* src) {
    return set(src[0], src[1], src[2], src[3]);
}
inline void transpose(Quad& r0, Quad& r1, Quad& r2, Quad& r3) {
    Quad* r[kLanes] = {&r0, &r1, &r2, &r3};
    for (int i = 0; i < kLanes; ++i) {
        for (int j = i + 1; j < kLanes; ++j) {
            const float t = r[i]->v[j];
            r[i]->v[j] = r[j]->v[i];
            r[j]->v[i] = t;
        }
    }
}
#endif

// The four lanes' values at sample n.
inline Quad gather(const Lanes& lanes, int n) {
    return set(lanes.in[0][n], lanes.in[1][n], lanes.in[2][n], lanes.in[3][n]);
}

// Writes sample n of every kept lane.
inline void scatter(const Lanes& lanes, int n, Quad y) {
    alignas(16) float v[kLanes];
    store(v, y);
    for (int l = 0; l < kLanes; ++l) {
        if (lanes.out[l] != nullptr) {
            lanes.out[l][n] = v[l];
        }
    }
}

// Writes samples n .. n + 3 of every kept lane from four consecutive lane vectors.
inline void scatter4(const Lanes& lanes, int n, Quad y0, Quad y1, Quad y2, Quad y3) {
    transpose(y0, y1, y2, y3);
    const Quad rows[kLanes] = {y0, y1, y2, y3};
    for (int l = 0; l < kLanes; ++l) {
        if (lanes.out[l] != nullptr) {
            store(lanes.out[l] + n, rows[l]);
        }
    }
}

// S sections of one design for four lanes, held in locals for the length of a block.
template <int S, bool Gain> class Bank {
public:
    Bank(const upsamplefilters::Section (&table)[S], float inputGain, CascadeState* const (&states)[kLanes])
        : states_(states), gain_(splat(inputGain)) {
        for (int i = 0; i < S; ++i) {
            a1_[i] = splat(table[i].a1);
            a2_[i] = splat(table[i].a2);
            b0_[i] = splat(table[i].b0);
            b1_[i] = splat(table[i].b1);
            b2_[i] = splat(table[i].b2);
            s1_[i] = set(states[0]->s1[i], states[1]->s1[i], states[2]->s1[i], states[3]->s1[i]);
            s2_[i] = set(states[0]->s2[i], states[1]->s2[i], states[2]->s2[i], states[3]->s2[i]);
        }
    }

    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    ~Bank() {
        for (int i = 0; i < S; ++i) {
            alignas(16) float v1[kLanes];
            alignas(16) float v2[kLanes];
            store(v1, s1_[i]);
            store(v2, s2_[i]);
            for (int l = 0; l < kLanes; ++l) {
                states_[l]->s1[i] = v1[l];
                states_[l]->s2[i] = v2[l];
            }
        }
    }

    // One sample through the sections; without Output the last section only updates its state.
    template <bool Output> Quad step(Quad x) {
        if (Gain) {
            x = mul(x, gain_);
        }
#pragma GCC unroll 8
        for (int i = 0; i < S; ++i) {
            const Quad w = sub(sub(x, mul(a1_[i], s1_[i])), mul(a2_[i], s2_[i]));
            if (Output || i + 1 < S) {
                x = add(add(mul(b0_[i], w), mul(b1_[i], s1_[i])), mul(b2_[i], s2_[i]));
            }
            s2_[i] = s1_[i];
            s1_[i] = w;
        }
        return x;
    }

private:
    CascadeState* const (&states_)[kLanes];
    Quad gain_;
    Quad a1_[S], a2_[S], b0_[S], b1_[S], b2_[S];
    Quad s1_[S], s2_[S];
};

// The converter design of each factor, as UpDownSampler selects it for the multiply delays'
// orders (2: order 8, 4: order 6, 8: order 10).
template <int F> struct DesignOf;
template <> struct DesignOf<2> {
    using Bank = lanes::Bank<4, false>;
    static Bank bank(CascadeState* const (&states)[kLanes]) { return {upsamplefilters::kSections28, 1.0f, states}; }
};
template <> struct DesignOf<4> {
    using Bank = lanes::Bank<3, true>;
    static Bank bank(CascadeState* const (&states)[kLanes]) {
        return {upsamplefilters::kSections46, upsamplefilters::kInputGain46, states};
    }
};
template <> struct DesignOf<8> {
    using Bank = lanes::Bank<5, false>;
    static Bank bank(CascadeState* const (&states)[kLanes]) { return {upsamplefilters::kSections810, 1.0f, states}; }
};

// Up-converts count input samples of each lane (each repeated F times, then the up filter) into
// count·F outputs; with Output false only the states move.
template <int F, bool Output> void up(const Lanes& lanes, int count) {
    static_assert(F == 2 || F % kLanes == 0, "outputs are written four samples at a time");
    typename DesignOf<F>::Bank bank = DesignOf<F>::bank(lanes.state);
    int j = 0;
    if constexpr (F == 2) {
        for (; j + 2 <= count; j += 2) {
            const Quad x = gather(lanes, j);
            const Quad x1 = gather(lanes, j + 1);
            const Quad y0 = bank.template step<Output>(x);
            const Quad y1 = bank.template step<Output>(x);
            const Quad y2 = bank.template step<Output>(x1);
            const Quad y3 = bank.template step<Output>(x1);
            if (Output) {
                scatter4(lanes, j * F, y0, y1, y2, y3);
            }
        }
    } else {
        for (; j < count; ++j) {
            const Quad x = gather(lanes, j);
            for (int g = 0; g < F; g += kLanes) {
                const Quad y0 = bank.template step<Output>(x);
                const Quad y1 = bank.template step<Output>(x);
                const Quad y2 = bank.template step<Output>(x);
                const Quad y3 = bank.template step<Output>(x);
                if (Output) {
                    scatter4(lanes, j * F + g, y0, y1, y2, y3);
                }
            }
        }
    }
    for (; j < count; ++j) {
        const Quad x = gather(lanes, j);
        for (int k = 0; k < F; ++k) {
            const Quad y = bank.template step<Output>(x);
            if (Output) {
                scatter(lanes, j * F + k, y);
            }
        }
    }
}

// Runs the down filter over count·F input samples of each lane and keeps every F-th output
// (count outputs).
template <int F> void down(const Lanes& lanes, int count) {
    typename DesignOf<F>::Bank bank = DesignOf<F>::bank(lanes.state);
    const int total = count * F;
    int n = 0;
    for (; n + kLanes <= total; n += kLanes) {
        Quad x0 = load(lanes.in[0] + n);
        Quad x1 = load(lanes.in[1] + n);
        Quad x2 = load(lanes.in[2] + n);
        Quad x3 = load(lanes.in[3] + n);
        transpose(x0, x1, x2, x3);
        const Quad* const x[kLanes] = {&x0, &x1, &x2, &x3};
#pragma GCC unroll 4
        for (int t = 0; t < kLanes; ++t) {
            if ((n + t) % F == 0) {
                scatter(lanes, (n + t) / F, bank.template step<true>(*x[t]));
            } else {
                bank.template step<false>(*x[t]);
            }
        }
    }
    for (; n < total; ++n) {
        const Quad x = gather(lanes, n);
        if (n % F == 0) {
            scatter(lanes, n / F, bank.template step<true>(x));
        } else {
            bank.template step<false>(x);
        }
    }
}

// Up-converts count input samples of each lane with the up states and runs the result through
// the down states; nothing is written but the states.
template <int F> void prime(const Lanes& upLanes, CascadeState* const (&downStates)[kLanes], int count) {
    typename DesignOf<F>::Bank upBank = DesignOf<F>::bank(upLanes.state);
    typename DesignOf<F>::Bank downBank = DesignOf<F>::bank(downStates);
    for (int j = 0; j < count; ++j) {
        const Quad x = gather(upLanes, j);
#pragma GCC unroll 8
        for (int k = 0; k < F; ++k) {
            downBank.template step<false>(upBank.template step<true>(x));
        }
    }
}

} // namespace multiply::lanes
