#pragma once

// Internal to the library: the eight-lane band analysis the tracking synth voices share
// (SynthVoice.cpp and WaveMorphVoice.cpp), not part of its interface.
//
// Lane v of each variable is voice v's: the complex band-pass of BqBandPassComplex::process and
// the two followers of AttackReleaseFilter::process, operation for operation, so every lane
// rounds as the scalar voice does. Everything is inlined into its caller, so each built form of
// a caller (DSP4_TARGET_CLONES) gets its own copy and a vector never crosses a call.

#include <cmath>
#include <cstring>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/EightLanes.h"
#include "dsp4-math/TrackingVoiceFront.h"

namespace bandlanes {

using Lanes = lanes::Vec;
constexpr int kLaneCount = 8;

// The helpers below take and give their vectors by reference: a vector passed or returned by
// value would change the ABI between the built forms of a caller.

// fastAtan2 (BqBandPassComplex.h) lane by lane, operation for operation: every branch is computed
// in every lane and the one the lane takes selected, which changes no lane's value. A lane takes
// one of the two quotients after y / x, z / (1 + 0.28·(z·z)) inside the unit circle's diagonal or
// z / (z·z + 0.28) outside it, so one division of z by the denominator it takes serves both.
__attribute__((always_inline)) inline void fastAtan2Lanes(const Lanes& y, const Lanes& x, Lanes& angle) {
    const Lanes zero = {};
    const Lanes pi = zero + 3.1415927f;
    const Lanes halfPi = zero + 1.5707964f;
    // Lanes with x == 0 divide by zero here; their quotients are never selected.
    const Lanes z = y / x;
    Lanes absZ;
    lanes::absVec(absZ, z);
    const auto inside = absZ < 1.0f;
    const Lanes q = z / (inside ? 1.0f + 0.28f * (z * z) : z * z + 0.28f);
    const Lanes insideTurned = y < 0.0f ? q - pi : q + pi;
    const Lanes insideR = x < 0.0f ? insideTurned : q;
    const Lanes outsideR = halfPi - q;
    const Lanes outsideTurned = outsideR - pi;
    const Lanes outside = y < 0.0f ? outsideTurned : outsideR;
    const Lanes onAxis = y > 0.0f ? halfPi : (y == 0.0f ? zero : -halfPi);
    angle = x != 0.0f ? (inside ? insideR : outside) : onAxis;
}

// tracking::phaseAdvance lane by lane: arg(c·conj(p)) for the outputs c = (re, im) and the
// previous outputs p kept conjugated as (prevRe, prevImNeg).
__attribute__((always_inline)) inline void phaseAdvanceLanes(const Lanes& re, const Lanes& im, const Lanes& prevRe,
                                                             const Lanes& prevImNeg, Lanes& advance) {
    fastAtan2Lanes(re * prevImNeg + im * prevRe, re * prevRe - im * prevImNeg, advance);
}

struct AnalysisLanes {
    Lanes b0, b1, b2, a1, minusTwoIm, squareRe, squareIm, gainSquared;
    Lanes x1, x2, s1r, s1i, s2r, s2i, o1r, o1i, o2r, o2i;
    Lanes env1, attack1, release1, env2, attack2, release2;

    __attribute__((always_inline)) void load(const BqBandPassComplex* const* filters,
                                             const AttackReleaseFilter* const* envs1,
                                             const AttackReleaseFilter* const* envs2, int count) {
        for (int v = 0; v < count; ++v) {
            const BqBandPassComplex::PoleForm f = filters[v]->getPoleForm();
            const BqBandPassComplex::History h = filters[v]->getHistory();
            b0[v] = f.b0;
            b1[v] = f.b1;
            b2[v] = f.b2;
            a1[v] = f.a1;
            minusTwoIm[v] = f.minusTwoIm;
            squareRe[v] = f.squareRe;
            squareIm[v] = f.squareIm;
            gainSquared[v] = f.gainSquared;
            x1[v] = h.x1;
            x2[v] = h.x2;
            s1r[v] = h.s1r;
            s1i[v] = h.s1i;
            s2r[v] = h.s2r;
            s2i[v] = h.s2i;
            o1r[v] = h.o1r;
            o1i[v] = h.o1i;
            o2r[v] = h.o2r;
            o2i[v] = h.o2i;
            env1[v] = envs1[v]->getState();
            attack1[v] = envs1[v]->getAttackCoefficient();
            release1[v] = envs1[v]->getReleaseCoefficient();
            env2[v] = envs2[v]->getState();
            attack2[v] = envs2[v]->getAttackCoefficient();
            release2[v] = envs2[v]->getReleaseCoefficient();
        }
    }
    __attribute__((always_inline)) void store(BqBandPassComplex* const* filters, AttackReleaseFilter* const* envs1,
                                              AttackReleaseFilter* const* envs2, int count) const {
        for (int v = 0; v < count; ++v) {
            filters[v]->setHistory({x1[v], x2[v], s1r[v], s1i[v], s2r[v], s2i[v], o1r[v], o1i[v], o2r[v], o2i[v]});
            envs1[v]->setState(env1[v]);
            envs2[v]->setState(env2[v]);
        }
    }
    __attribute__((always_inline)) static void follow(Lanes& state, const Lanes& value, const Lanes& attack,
                                                      const Lanes& release) {
        const Lanes delta = value - state;
        const Lanes attacked = state + delta * attack;
        const Lanes released = state + delta * release;
        state = value > attacked ? attacked : released;
    }
    // One sample: each lane's band-pass output (re, im) and its followers' new values (e1, e2).
    __attribute__((always_inline)) void process(float input, Lanes& re, Lanes& im, Lanes& e1, Lanes& e2) {
        const Lanes x = Lanes{} + input;
        lanes::bandPassStep(x, b0, b1, b2, a1, minusTwoIm, squareRe, squareIm, x1, x2, s1r, s1i, s2r, s2i, o1r, o1i,
                            o2r, o2i);
        re = gainSquared * o1r;
        im = gainSquared * o1i;
        Lanes magnitude;
        const Lanes squares = re * re + im * im;
        for (int v = 0; v < kLaneCount; ++v) {
            magnitude[v] = std::sqrt(squares[v]);
        }
        follow(env1, magnitude, attack1, release1);
        follow(env2, magnitude, attack2, release2);
        e1 = env1;
        e2 = env2;
    }
    // process over in[0, length), sample j's re, im, e1 and e2 of each lane into analysed[j].
    __attribute__((always_inline)) void processStretch(const float* in, int length, float (*analysed)[4][kLaneCount]) {
        for (int j = 0; j < length; ++j) {
            Lanes re;
            Lanes im;
            Lanes e1;
            Lanes e2;
            process(in[j], re, im, e1, e2);
            std::memcpy(analysed[j][0], &re, sizeof re);
            std::memcpy(analysed[j][1], &im, sizeof im);
            std::memcpy(analysed[j][2], &e1, sizeof e1);
            std::memcpy(analysed[j][3], &e2, sizeof e2);
        }
    }
};

// The band-passes and followers of a group of up to eight voices (TrackingVoiceFront, or the ones
// a voice hands over itself), voice v the lanes' v, run side by side by one AnalysisLanes over
// stretches of samples. The lanes past the group's voices start at zero and are never stored.
class BandGroup {
public:
    BandGroup(BqBandPassComplex* const* bandPasses, AttackReleaseFilter* const* envs1,
              AttackReleaseFilter* const* envs2, int lanes)
        : count_(lanes) {
        for (int v = 0; v < lanes; ++v) {
            bandPasses_[v] = bandPasses[v];
            envs1_[v] = envs1[v];
            envs2_[v] = envs2[v];
        }
    }
    template <typename Voice> BandGroup(Voice* voices, int lanes) : count_(lanes) {
        for (int v = 0; v < lanes; ++v) {
            TrackingVoiceFront& front = voices[v];
            bandPasses_[v] = &front.filter_;
            envs1_[v] = &front.env1_;
            envs2_[v] = &front.env2_;
        }
    }

    // The voices' band-passes and followers over in[0, length), sample j's re, im, e1 and e2 of
    // each lane into analysed[j]: as length samples of the scalar voice advance them.
    __attribute__((always_inline)) void analyse(const float* in, int length, float (*analysed)[4][kLaneCount]) {
        lanes_.load(bandPasses_, envs1_, envs2_, count_);
        lanes_.processStretch(in, length, analysed);
        lanes_.store(bandPasses_, envs1_, envs2_, count_);
    }
    // analyse handing each sample j's lanes to keep(j, re, im, e1, e2) instead.
    template <typename Keep> __attribute__((always_inline)) void analyse(const float* in, int length, Keep&& keep) {
        lanes_.load(bandPasses_, envs1_, envs2_, count_);
        for (int j = 0; j < length; ++j) {
            Lanes re;
            Lanes im;
            Lanes e1;
            Lanes e2;
            lanes_.process(in[j], re, im, e1, e2);
            keep(j, re, im, e1, e2);
        }
        lanes_.store(bandPasses_, envs1_, envs2_, count_);
    }

private:
    BqBandPassComplex* bandPasses_[kLaneCount];
    AttackReleaseFilter* envs1_[kLaneCount];
    AttackReleaseFilter* envs2_[kLaneCount];
    AnalysisLanes lanes_{};
    int count_;
};

} // namespace bandlanes
