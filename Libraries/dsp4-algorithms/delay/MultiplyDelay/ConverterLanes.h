#pragma once

#include "dsp4-math/UpSampleFilterTables.h"

// Converter filters of one design run side by side, one per vector lane (four or eight), over the
// oversampling filters of UpDownSampler (UpSampleFilterTables.h). Each lane does the arithmetic
// of UpDownSampler's SectionCascade and GainSectionCascade in the same order, so a lane's output
// and final state equal a separate cascade's bit for bit; repeating each input sample F times
// before the up filter and keeping every F-th sample after the down filter are folded into the
// loops, and the last section's output is computed only where it is kept. The vectors are the
// compiler's generic ones: an eight-lane operation is one AVX instruction where the caller is
// built for it and two SSE ones elsewhere, with the same result. Nothing here allocates.
namespace multiply::lanes {

#define MULTIPLY_LANES_INLINE inline __attribute__((always_inline))

constexpr int kMaxSections = 5;

typedef float Quad __attribute__((vector_size(16)));
typedef float Octet __attribute__((vector_size(32)));

template <typename V> constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(float));

// The direct-form-II states of one converter filter, a pair per section.
struct CascadeState {
    float s1[kMaxSections] = {};
    float s2[kMaxSections] = {};
};

// What each lane filters: its state, its input and, where kept, its output (nullptr drops it).
template <int W> struct Lanes {
    CascadeState* state[W];
    const float* in[W];
    float* out[W];
};

// The helpers take and give vectors by reference: they are always inlined, and a vector wider
// than the target's registers has no agreed way of being passed by value.
template <typename V> MULTIPLY_LANES_INLINE void splat(V& v, float x) {
    for (int l = 0; l < kWidth<V>; ++l) {
        v[l] = x;
    }
}

// The lanes' values at sample n.
template <typename V> MULTIPLY_LANES_INLINE void gather(V& v, const Lanes<kWidth<V>>& lanes, int n) {
    for (int l = 0; l < kWidth<V>; ++l) {
        v[l] = lanes.in[l][n];
    }
}

// Writes sample n of every kept lane.
template <typename V> MULTIPLY_LANES_INLINE void scatter(const Lanes<kWidth<V>>& lanes, int n, const V& y) {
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

    MULTIPLY_LANES_INLINE Bank(float inputGain, CascadeState* const (&states)[kLanes]) : states_(states) {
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

    MULTIPLY_LANES_INLINE ~Bank() {
        for (int i = 0; i < S; ++i) {
            for (int l = 0; l < kLanes; ++l) {
                states_[l]->s1[i] = s1_[i][l];
                states_[l]->s2[i] = s2_[i][l];
            }
        }
    }

    // One sample through the sections, in place; without Output the last section only updates
    // its state.
    template <bool Output> MULTIPLY_LANES_INLINE void step(V& x) {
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
    using Bank = lanes::Bank<4, upsamplefilters::kSections28, false, V>;
    static MULTIPLY_LANES_INLINE Bank bank(CascadeState* const (&states)[kWidth<V>]) { return {1.0f, states}; }
};
template <typename V> struct DesignOf<4, V> {
    using Bank = lanes::Bank<3, upsamplefilters::kSections46, true, V>;
    static MULTIPLY_LANES_INLINE Bank bank(CascadeState* const (&states)[kWidth<V>]) {
        return {upsamplefilters::kInputGain46, states};
    }
};
template <typename V> struct DesignOf<8, V> {
    using Bank = lanes::Bank<5, upsamplefilters::kSections810, false, V>;
    static MULTIPLY_LANES_INLINE Bank bank(CascadeState* const (&states)[kWidth<V>]) { return {1.0f, states}; }
};

// Up-converts count input samples of each lane (each repeated F times, then the up filter) into
// count·F outputs; with Output false only the states move.
template <int F, bool Output, typename V = Quad>
MULTIPLY_LANES_INLINE void up(const Lanes<kWidth<V>>& lanes, int count) {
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
template <int F> MULTIPLY_LANES_INLINE void down(const Lanes<4>& lanes, int count) {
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
MULTIPLY_LANES_INLINE void upThenDown(const Lanes<8>& upLanes, CascadeState* const (&downStates)[4], int count) {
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
MULTIPLY_LANES_INLINE void upThenDownSkewed(const Lanes<4>& upLanes, CascadeState* const (&downStates)[4], int count) {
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

#undef MULTIPLY_LANES_INLINE

} // namespace multiply::lanes
