#pragma once

#include <cstring>

#include "dsp4-math/UpSampleFilterTables.h"

// Converter filters of one design run side by side, one per vector lane (two, four or eight), over
// the oversampling filters of UpDownSampler (UpSampleFilterTables.h). Each lane does the arithmetic
// of UpDownSampler's SectionCascade and GainSectionCascade in the same order (stepPlain, the
// readable reference of a lane), so a lane's output and final state equal a separate cascade's bit
// for bit: up, down, upThenDown and upThenDownSkewed give the bits of their plain forms (upPlain,
// downPlain, upThenDownPlain, upThenDownSkewedPlain, one cascade at a time), PairSteps those of
// PlainPairSteps. Repeating each input sample F times before the up filter and keeping every F-th
// sample after the down filter are folded into the loops, and the last section's output is computed
// only where it is kept. The vectors are the compiler's generic ones: an eight-lane operation is one
// AVX instruction where the caller is built for it and two SSE ones elsewhere, with the same result.
// Everything is inlined into its caller, so each build of a caller gets its own copy. Nothing here
// allocates.
namespace converterlanes {

#define CONVERTER_LANES_INLINE inline __attribute__((always_inline))

constexpr int kMaxSections = 5;

typedef float Quad __attribute__((vector_size(16)));
typedef float Octet __attribute__((vector_size(32)));

template <typename V> constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(float));

// The vector of W lanes.
template <int W> struct VectorOf;
template <> struct VectorOf<4> {
    using Type = Quad;
};
template <> struct VectorOf<8> {
    using Type = Octet;
};

// The direct-form-II states of one converter filter, a pair per section.
struct CascadeState {
    float s1[kMaxSections] = {};
    float s2[kMaxSections] = {};
};

// One sample through the S sections of a design in direct form II, its states s1 and s2 a value
// a section: a float for one cascade, a vector for one a lane (each lane the float's arithmetic).
template <int S, const upsamplefilters::Section (&Table)[S], typename T>
CONVERTER_LANES_INLINE T cascadeStep(T x, T* s1, T* s2) {
#pragma GCC unroll 8
    for (int i = 0; i < S; ++i) {
        const upsamplefilters::Section& c = Table[i];
        const T w = x - c.a1 * s1[i] - c.a2 * s2[i];
        x = c.b0 * w + c.b1 * s1[i] + c.b2 * s2[i];
        s2[i] = s1[i];
        s1[i] = w;
    }
    return x;
}

// One sample of one cascade, its input first scaled by the design's gain where it has one (Gain):
// the plain form of a lane of Bank.
template <int S, const upsamplefilters::Section (&Table)[S], bool Gain>
inline float stepPlain(float x, float inputGain, CascadeState& state) {
    return cascadeStep<S, Table>(Gain ? x * inputGain : x, state.s1, state.s2);
}

// What each lane filters: its state, its input and, where kept, its output (nullptr drops it).
template <int W> struct Lanes {
    CascadeState* state[W];
    const float* in[W];
    float* out[W];
};

// The helpers take and give vectors by reference: they are always inlined, and a vector wider
// than the target's registers has no agreed way of being passed by value.
template <typename V> CONVERTER_LANES_INLINE void splat(V& v, float x) {
    for (int l = 0; l < kWidth<V>; ++l) {
        v[l] = x;
    }
}

// The lanes' values at sample n.
template <typename V> CONVERTER_LANES_INLINE void gather(V& v, const Lanes<kWidth<V>>& lanes, int n) {
    for (int l = 0; l < kWidth<V>; ++l) {
        v[l] = lanes.in[l][n];
    }
}

// Writes sample n of every kept lane.
template <typename V> CONVERTER_LANES_INLINE void scatter(const Lanes<kWidth<V>>& lanes, int n, const V& y) {
    for (int l = 0; l < kWidth<V>; ++l) {
        if (lanes.out[l] != nullptr) {
            lanes.out[l][n] = y[l];
        }
    }
}

// The sections whose b0 and b2 are both exactly 1, one bit each; their products with 1 are left
// out. The factors are a section's w and its states, which are earlier w's: results of a
// subtraction, so never signalling NaNs, and never denormal while denormal results are flushed.
// So w·1 is w itself, and where denormal inputs are read as zero the add that takes w reads it
// as zero just as the product would have: the sum is the same in every floating-point mode.
template <int S> constexpr unsigned unitNumerators(const upsamplefilters::Section (&table)[S]) {
    unsigned mask = 0;
    for (int i = 0; i < S; ++i) {
        if (table[i].b0 == 1.0f && table[i].b2 == 1.0f) {
            mask |= 1u << i;
        }
    }
    return mask;
}

// The sections of one design for the lanes of V, held in locals for the length of a block; the
// states go back when the bank goes out of scope.
template <int S, const upsamplefilters::Section (&Table)[S], bool Gain, typename V> class Bank {
public:
    static constexpr int kLanes = kWidth<V>;
    static constexpr unsigned kUnit = unitNumerators(Table);

    CONVERTER_LANES_INLINE Bank(float inputGain, CascadeState* const (&states)[kLanes]) : states_(states) {
        splat(gain_, inputGain);
        for (int i = 0; i < S; ++i) {
            splat(a1_[i], Table[i].a1);
            splat(a2_[i], Table[i].a2);
            splat(b0_[i], Table[i].b0);
            splat(b1_[i], Table[i].b1);
            splat(b2_[i], Table[i].b2);
            for (int l = 0; l < kLanes; ++l) {
                s1_[i][l] = states[l]->s1[i];
                s2_[i][l] = states[l]->s2[i];
            }
        }
    }

    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    CONVERTER_LANES_INLINE ~Bank() {
        for (int i = 0; i < S; ++i) {
            for (int l = 0; l < kLanes; ++l) {
                states_[l]->s1[i] = s1_[i][l];
                states_[l]->s2[i] = s2_[i][l];
            }
        }
    }

    // One sample through the sections, in place; without Output the last section only updates
    // its state.
    template <bool Output> CONVERTER_LANES_INLINE void step(V& x) {
        if (Gain) {
            x = x * gain_;
        }
#pragma GCC unroll 8
        for (int i = 0; i < S; ++i) {
            const V w = (x - a1_[i] * s1_[i]) - a2_[i] * s2_[i];
            if (!(Output || i + 1 < S)) {
            } else if ((kUnit >> i) & 1u) {
                x = (w + b1_[i] * s1_[i]) + s2_[i];
            } else {
                x = (b0_[i] * w + b1_[i] * s1_[i]) + b2_[i] * s2_[i];
            }
            s2_[i] = s1_[i];
            s1_[i] = w;
        }
    }

private:
    CascadeState* const (&states_)[kLanes];
    V gain_;
    V a1_[S], a2_[S], b0_[S], b1_[S], b2_[S];
    V s1_[S], s2_[S];
};

// The converter design of each factor, as UpDownSampler selects it for the multiply delays'
// orders (2: order 8, 4: order 6, 8: order 10).
template <int F, typename V> struct DesignOf;
template <typename V> struct DesignOf<2, V> {
    using Bank = converterlanes::Bank<4, upsamplefilters::kSections28, false, V>;
    static CONVERTER_LANES_INLINE Bank bank(CascadeState* const (&states)[kWidth<V>]) { return {1.0f, states}; }
};
template <typename V> struct DesignOf<4, V> {
    using Bank = converterlanes::Bank<3, upsamplefilters::kSections46, true, V>;
    static CONVERTER_LANES_INLINE Bank bank(CascadeState* const (&states)[kWidth<V>]) {
        return {upsamplefilters::kInputGain46, states};
    }
};
template <typename V> struct DesignOf<8, V> {
    using Bank = converterlanes::Bank<5, upsamplefilters::kSections810, false, V>;
    static CONVERTER_LANES_INLINE Bank bank(CascadeState* const (&states)[kWidth<V>]) { return {1.0f, states}; }
};

// The plain step of each factor's design.
template <int F> float stepOf(float x, CascadeState& state);
template <> inline float stepOf<2>(float x, CascadeState& state) {
    return stepPlain<4, upsamplefilters::kSections28, false>(x, 1.0f, state);
}
template <> inline float stepOf<4>(float x, CascadeState& state) {
    return stepPlain<3, upsamplefilters::kSections46, true>(x, upsamplefilters::kInputGain46, state);
}
template <> inline float stepOf<8>(float x, CascadeState& state) {
    return stepPlain<5, upsamplefilters::kSections810, false>(x, 1.0f, state);
}

// Up-converts count input samples of each lane (each repeated F times, then the up filter) into
// count·F outputs; with Output false only the states move.
template <int F, bool Output, int W = 4> CONVERTER_LANES_INLINE void up(const Lanes<W>& lanes, int count) {
    using V = typename VectorOf<W>::Type;
    typename DesignOf<F, V>::Bank bank = DesignOf<F, V>::bank(lanes.state);
    for (int j = 0; j < count; ++j) {
        V x;
        gather(x, lanes, j);
#pragma GCC unroll 8
        for (int k = 0; k < F; ++k) {
            V y = x;
            bank.template step<Output>(y);
            if (Output) {
                scatter(lanes, j * F + k, y);
            }
        }
    }
}

// Runs the down filter over count·F input samples of each of four lanes and keeps every F-th
// output (count outputs).
template <int F> CONVERTER_LANES_INLINE void down(const Lanes<4>& lanes, int count) {
    typename DesignOf<F, Quad>::Bank bank = DesignOf<F, Quad>::bank(lanes.state);
    for (int j = 0; j < count; ++j) {
        Quad y;
        gather(y, lanes, j * F);
        bank.template step<true>(y);
        scatter(lanes, j, y);
#pragma GCC unroll 8
        for (int k = 1; k < F; ++k) {
            Quad x;
            gather(x, lanes, j * F + k);
            bank.template step<false>(x);
        }
    }
}

// Up-converts count input samples of each of eight up lanes and runs the upper half of the
// result through four down lanes; nothing is written but the states.
template <int F>
CONVERTER_LANES_INLINE void upThenDown(const Lanes<8>& upLanes, CascadeState* const (&downStates)[4], int count) {
    typename DesignOf<F, Octet>::Bank upBank = DesignOf<F, Octet>::bank(upLanes.state);
    typename DesignOf<F, Quad>::Bank downBank = DesignOf<F, Quad>::bank(downStates);
    for (int j = 0; j < count; ++j) {
        Octet x;
        gather(x, upLanes, j);
#pragma GCC unroll 8
        for (int k = 0; k < F; ++k) {
            Octet u = x;
            upBank.template step<true>(u);
            Quad half{u[4], u[5], u[6], u[7]};
            downBank.template step<false>(half);
        }
    }
}

// The same for four up lanes whose lanes 2 and 3 go on through four down lanes (each twice), all
// in one eight-lane vector. The down lanes take the up lanes' output kLag samples later, so that
// no sample waits for the one before it to leave the last section: the first kLag samples run
// the up lanes alone and the last kLag outputs go down on their own.
template <int F>
CONVERTER_LANES_INLINE void upThenDownSkewed(const Lanes<4>& upLanes, CascadeState* const (&downStates)[4], int count) {
    constexpr int kLag = 16;
    const int total = count * F;
    const int lead = total < kLag ? total : kLag;
    Quad lagged[kLag]; // up outputs waiting for the down lanes, at sample % kLag
    Quad x{}; // every lane set by the first gather (t = 0)
    {
        typename DesignOf<F, Quad>::Bank upBank = DesignOf<F, Quad>::bank(upLanes.state);
        for (int t = 0; t < lead; ++t) {
            if (t % F == 0) {
                gather(x, upLanes, t / F);
            }
            lagged[t] = x;
            upBank.template step<true>(lagged[t]);
        }
    }
    if (total > lead) {
        CascadeState* const states[8] = {upLanes.state[0], upLanes.state[1], upLanes.state[2], upLanes.state[3],
                                         downStates[0],    downStates[1],    downStates[2],    downStates[3]};
        typename DesignOf<F, Octet>::Bank bank = DesignOf<F, Octet>::bank(states);
        for (int t = lead; t < total; ++t) {
            if (t % F == 0) {
                gather(x, upLanes, t / F);
            }
            Quad& slot = lagged[t % kLag];
            Octet v{x[0], x[1], x[2], x[3], slot[2], slot[3], slot[2], slot[3]};
            bank.template step<true>(v);
            slot = Quad{v[0], v[1], v[2], v[3]};
        }
    }
    typename DesignOf<F, Quad>::Bank downBank = DesignOf<F, Quad>::bank(downStates);
    for (int t = total - lead; t < total; ++t) {
        const Quad& u = lagged[t % kLag];
        Quad half{u[2], u[3], u[2], u[3]};
        downBank.template step<false>(half);
    }
}

// The plain forms: each cascade on its own, sample by sample, in stepOf.
template <int F, bool Output, int W = 4> void upPlain(const Lanes<W>& lanes, int count) {
    for (int l = 0; l < W; ++l) {
        for (int j = 0; j < count; ++j) {
            for (int k = 0; k < F; ++k) {
                const float y = stepOf<F>(lanes.in[l][j], *lanes.state[l]);
                if (Output && lanes.out[l] != nullptr) {
                    lanes.out[l][j * F + k] = y;
                }
            }
        }
    }
}

template <int F> void downPlain(const Lanes<4>& lanes, int count) {
    for (int l = 0; l < 4; ++l) {
        for (int j = 0; j < count; ++j) {
            for (int k = 0; k < F; ++k) {
                const float y = stepOf<F>(lanes.in[l][j * F + k], *lanes.state[l]);
                if (k == 0 && lanes.out[l] != nullptr) {
                    lanes.out[l][j] = y;
                }
            }
        }
    }
}

// Up lane l's output goes on through the down lanes whose `from` is l.
template <int F, int W>
void upThenDownPlain(const Lanes<W>& upLanes, CascadeState* const (&downStates)[4], const int (&from)[4], int count) {
    for (int j = 0; j < count; ++j) {
        for (int k = 0; k < F; ++k) {
            float u[W];
            for (int l = 0; l < W; ++l) {
                u[l] = stepOf<F>(upLanes.in[l][j], *upLanes.state[l]);
            }
            for (int d = 0; d < 4; ++d) {
                stepOf<F>(u[from[d]], *downStates[d]);
            }
        }
    }
}

template <int F> void upThenDownPlain(const Lanes<8>& upLanes, CascadeState* const (&downStates)[4], int count) {
    upThenDownPlain<F>(upLanes, downStates, {4, 5, 6, 7}, count);
}

template <int F>
void upThenDownSkewedPlain(const Lanes<4>& upLanes, CascadeState* const (&downStates)[4], int count) {
    upThenDownPlain<F>(upLanes, downStates, {2, 3, 2, 3}, count);
}

// Two cascades of one design side by side, one sample a call: the first in lane 0, the second in
// lane 1, their states held [section][lane] by the owner (lanes 2 and 3 unused) and in locals from
// construction to store().
template <int S, const upsamplefilters::Section (&Table)[S]> class PairSteps {
public:
    CONVERTER_LANES_INLINE PairSteps(const float (&s1)[S][4], const float (&s2)[S][4]) {
        std::memcpy(s1_, s1, sizeof s1_);
        std::memcpy(s2_, s2, sizeof s2_);
    }

    CONVERTER_LANES_INLINE void operator()(float first, float second, float& yFirst, float& ySecond) {
        const Quad y = cascadeStep<S, Table>(Quad{first, second, 0.0f, 0.0f}, s1_, s2_);
        yFirst = y[0];
        ySecond = y[1];
    }

    CONVERTER_LANES_INLINE void store(float (&s1)[S][4], float (&s2)[S][4]) const {
        std::memcpy(s1, s1_, sizeof s1_);
        std::memcpy(s2, s2_, sizeof s2_);
    }

private:
    Quad s1_[S];
    Quad s2_[S];
};

template <int S, const upsamplefilters::Section (&Table)[S]> class PlainPairSteps {
public:
    PlainPairSteps(const float (&s1)[S][4], const float (&s2)[S][4]) {
        for (int i = 0; i < S; ++i) {
            for (int l = 0; l < 2; ++l) {
                s1_[l][i] = s1[i][l];
                s2_[l][i] = s2[i][l];
            }
        }
    }

    void operator()(float first, float second, float& yFirst, float& ySecond) {
        yFirst = cascadeStep<S, Table>(first, s1_[0], s2_[0]);
        ySecond = cascadeStep<S, Table>(second, s1_[1], s2_[1]);
    }

    void store(float (&s1)[S][4], float (&s2)[S][4]) const {
        for (int i = 0; i < S; ++i) {
            for (int l = 0; l < 2; ++l) {
                s1[i][l] = s1_[l][i];
                s2[i][l] = s2_[l][i];
            }
        }
    }

private:
    float s1_[2][S];
    float s2_[2][S];
};

#undef CONVERTER_LANES_INLINE

} // namespace converterlanes
