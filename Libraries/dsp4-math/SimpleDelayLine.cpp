#include "dsp4-math/SimpleDelayLine.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/EightLanes.h"
#include "dsp4-math/TargetClones.h"

namespace {

int maxLengthFor(float maxDelaySec, float sampleRate) {
    const float samples = maxDelaySec * sampleRate;
    return samples > 0.0f ? static_cast<int>(samples) + 1 : 1;
}

using lanes::absVec;
using lanes::loadVec;
using lanes::storeVec;
using lanes::Vec;
using lanes::VecMask;
constexpr int kLanes = SimpleDelayLine::kLanes;

inline void loadMask(VecMask& v, const std::int32_t* p) {
    std::memcpy(&v, p, sizeof v);
}

inline void storeMask(std::int32_t* p, const VecMask& v) {
    std::memcpy(p, &v, sizeof v);
}

// Each lane's correctly rounded square root (as std::sqrt), in two halves.
inline void sqrtVec(Vec& out, const Vec& v) {
    float halves[kLanes];
    std::memcpy(halves, &v, sizeof v);
    _mm_storeu_ps(halves, _mm_sqrt_ps(_mm_loadu_ps(halves)));
    _mm_storeu_ps(halves + 4, _mm_sqrt_ps(_mm_loadu_ps(halves + 4)));
    std::memcpy(&out, halves, sizeof out);
}

// The slots a line's next `count` steps use, from writeIndex (which a shortened line may have
// left at or past its length): each step's slot, then the next as the line steps it (past the
// end, 0). use(t, slot) for step t; returns the write index after them.
template <typename Use> int forSlots(int writeIndex, int length, int count, Use&& use) {
    int slot = writeIndex;
    int t = 0;
    while (t < count) {
        const int run = std::min(count - t, std::max(length - slot, 1));
        for (int u = 0; u < run; ++u) {
            use(t + u, slot + u);
        }
        t += run;
        slot += run;
        if (slot >= length) {
            slot = 0;
        }
    }
    return slot;
}

// fastAtan2 in every lane: each branch computed and the one the lane takes selected (the
// others' values, such as y / 0, are dropped), so each lane's value is fastAtan2's.
inline void atan2Lanes(Vec& out, const Vec& y, const Vec& x) {
    const Vec z = y / x;
    Vec absZ;
    absVec(absZ, z);
    const Vec small = z / (1.0f + 0.28f * (z * z));
    const Vec smallTurned = x < 0.0f ? (y < 0.0f ? small - 3.1415927f : small + 3.1415927f) : small;
    const Vec large = 1.5707964f - z / (z * z + 0.28f);
    const Vec largeTurned = y < 0.0f ? large - 3.1415927f : large;
    const Vec upright = Vec{} + 1.5707964f;
    const Vec axis = y > 0.0f ? upright : (y == 0.0f ? Vec{} : -upright);
    out = x != 0.0f ? (absZ < 1.0f ? smallTurned : largeTurned) : axis;
}

inline bool anyLane(const VecMask& v) {
    std::uint64_t words[sizeof v / sizeof(std::uint64_t)];
    std::memcpy(words, &v, sizeof v);
    return (words[0] | words[1] | words[2] | words[3]) != 0;
}

// process() of eight voices in vector lanes, lane k voice k's, on copies of their state: the
// same operations per sample and voice. Everything is inlined into runLanes, so each built form
// gets its own copy and a vector never crosses a call.
struct DelayLanes {
    Vec feedback, lastDelayed, b0, b1, b2, a1, minusTwoIm, squareRe, squareIm, gainSquared;
    Vec x1, x2, s1r, s1i, s2r, s2i, o1r, o1i, o2r, o2i;
    Vec envelope, attack, release, prevRe, prevImNeg, phase, phaseIncrement, ratio;
    VecMask counter, updatePeriod, pending;

    __attribute__((always_inline)) void load(const SimpleDelayLine::LaneState& l) {
        loadVec(feedback, l.feedback);
        loadVec(lastDelayed, l.lastDelayed);
        loadVec(b0, l.b0);
        loadVec(b1, l.b1);
        loadVec(b2, l.b2);
        loadVec(a1, l.a1);
        loadVec(minusTwoIm, l.minusTwoIm);
        loadVec(squareRe, l.squareRe);
        loadVec(squareIm, l.squareIm);
        loadVec(gainSquared, l.gainSquared);
        loadVec(x1, l.x1);
        loadVec(x2, l.x2);
        loadVec(s1r, l.s1r);
        loadVec(s1i, l.s1i);
        loadVec(s2r, l.s2r);
        loadVec(s2i, l.s2i);
        loadVec(o1r, l.o1r);
        loadVec(o1i, l.o1i);
        loadVec(o2r, l.o2r);
        loadVec(o2i, l.o2i);
        loadVec(envelope, l.envelope);
        loadVec(attack, l.attack);
        loadVec(release, l.release);
        loadVec(prevRe, l.prevRe);
        loadVec(prevImNeg, l.prevImNeg);
        loadVec(phase, l.phase);
        loadVec(phaseIncrement, l.phaseIncrement);
        loadVec(ratio, l.ratio);
        loadMask(counter, l.counter);
        loadMask(updatePeriod, l.updatePeriod);
        loadMask(pending, l.updatePending);
    }

    __attribute__((always_inline)) void store(SimpleDelayLine::LaneState& l) const {
        storeVec(l.lastDelayed, lastDelayed);
        storeVec(l.x1, x1);
        storeVec(l.x2, x2);
        storeVec(l.s1r, s1r);
        storeVec(l.s1i, s1i);
        storeVec(l.s2r, s2r);
        storeVec(l.s2i, s2i);
        storeVec(l.o1r, o1r);
        storeVec(l.o1i, o1i);
        storeVec(l.o2r, o2r);
        storeVec(l.o2i, o2i);
        storeVec(l.envelope, envelope);
        storeVec(l.prevRe, prevRe);
        storeVec(l.prevImNeg, prevImNeg);
        storeVec(l.phase, phase);
        storeVec(l.phaseIncrement, phaseIncrement);
        storeMask(l.counter, counter);
        storeMask(l.updatePending, pending);
    }

    // The band-pass over what the lines gave (d) and its envelope: the output in re and im.
    __attribute__((always_inline)) void analyse(const Vec& d, Vec& re, Vec& im) {
        lanes::bandPassStep(d, b0, b1, b2, a1, minusTwoIm, squareRe, squareIm, x1, x2, s1r, s1i, s2r, s2i, o1r, o1i,
                            o2r, o2i);
        re = gainSquared * o1r;
        im = gainSquared * o1i;

        const Vec squared = re * re + im * im;
        Vec value;
        sqrtVec(value, squared);
        // AttackReleaseFilter::process with both steps formed and one kept.
        const Vec delta = value - envelope;
        const Vec rising = envelope + delta * attack;
        const Vec falling = envelope + delta * release;
        envelope = value > rising ? rising : falling;
    }

    // The update counters, and the new increments of the lanes an update is pending in.
    __attribute__((always_inline)) void track(const Vec& re, const Vec& im) {
        counter += 1;
        const VecMask wrapped = counter >= updatePeriod;
        counter = wrapped ? VecMask{} : counter;
        pending |= wrapped;
        if (anyLane(pending)) {
            // tracking::phaseAdvance in every lane, kept in the pending ones.
            Vec advance;
            atan2Lanes(advance, re * prevImNeg + im * prevRe, re * prevRe - im * prevImNeg);
            phaseIncrement = pending != 0 ? advance * ratio : phaseIncrement;
            pending = VecMask{};
        }
    }

    // tracking::wrapPhase: one step of 2π, and the full wrap where that is not enough.
    __attribute__((always_inline)) void advancePhase() {
        Vec p = phase + phaseIncrement;
        p = p >= tracking::kPi ? p - tracking::kTwoPi : (p <= -tracking::kPi ? p + tracking::kTwoPi : p);
        const VecMask outside = (p > tracking::kPi) | (p < -tracking::kPi);
        if (anyLane(outside)) {
            for (int k = 0; k < kLanes; ++k) {
                if (outside[k] != 0) {
                    p[k] = lfo::wrapPi(p[k]);
                }
            }
        }
        phase = p;
    }

    // One sample: x in, `read` what each line gives, `write` what each line takes; out each
    // voice's output.
    __attribute__((always_inline)) void step(float x, const float* read, float* write, Vec& out) {
        const Vec written = x + feedback * lastDelayed;
        storeVec(write, written);
        Vec delayed;
        loadVec(delayed, read);
        lastDelayed = delayed;
        Vec re;
        Vec im;
        analyse(delayed, re, im);
        track(re, im);
        advancePhase();
        prevRe = re;
        prevImNeg = -im;

        // parabolicSine(phase)·envelope.
        Vec absPhase;
        absVec(absPhase, phase);
        const Vec y = phase * 1.2732395f - phase * 0.40528473f * absPhase;
        Vec absY;
        absVec(absY, y);
        out = (0.77633023f * y + 0.2230851f * y * absY) * envelope;
    }
};

// The lines run a stretch at a time, no longer than the shortest line (at least one sample): a
// stretch's slots are then distinct, so every read of a stretch comes before its writes.
constexpr int kStretch = 32;

int stretchOf(const SimpleDelayLine::LaneState& l) {
    int stretch = kStretch;
    for (int k = 0; k < l.count; ++k) {
        stretch = std::min(stretch, std::max(l.length[k], 1));
    }
    return stretch;
}

// The next `length` samples each line gives. The lanes past count keep reading 0.
inline __attribute__((always_inline)) void readLines(const SimpleDelayLine::LaneState& l, int length,
                                                     float (&reads)[kStretch][kLanes]) {
    for (int k = 0; k < l.count; ++k) {
        forSlots(l.writeIndex[k], l.length[k], length,
                 [&reads, k, buffer = l.buffer[k]](int t, int slot) { reads[t][k] = buffer[slot]; });
    }
}

// What the lines take over the stretch; their write indices move past it. The lanes past count
// write nothing.
inline __attribute__((always_inline)) void writeLines(SimpleDelayLine::LaneState& l, int length,
                                                      const float (&writes)[kStretch][kLanes]) {
    for (int k = 0; k < l.count; ++k) {
        l.writeIndex[k] =
            forSlots(l.writeIndex[k], l.length[k], length,
                     [&writes, k, buffer = l.buffer[k]](int t, int slot) { buffer[slot] = writes[t][k]; });
    }
}

// process() of eight voices over n samples. The outputs of the first l.count lanes are added to
// sum[i] in lane order; the lanes past them run on silence and are dropped.
DSP4_TARGET_CLONES void runLanes(SimpleDelayLine::LaneState& l, const float* x, float* sum, int n) {
    DelayLanes v;
    v.load(l);
    float reads[kStretch][kLanes] = {};
    float writes[kStretch][kLanes];
    const int stretch = stretchOf(l);
    int length = 0;
    for (int start = 0; start < n; start += length) {
        length = std::min(stretch, n - start);
        readLines(l, length, reads);
        for (int t = 0; t < length; ++t) {
            Vec out;
            v.step(x[start + t], reads[t], writes[t], out);
            sum[start + t] = lanes::addLanes(sum[start + t], out, l.count);
        }
        writeLines(l, length, writes);
    }
    v.store(l);
}

} // namespace

SimpleDelayLine::SimpleDelayLine(float sampleRate, float maxDelaySec)
    : sampleRate_(sampleRate), filter_(0.0f, 1000.0f, 10.0f, sampleRate), envelope_(1.0f, 0.00001f, sampleRate),
      delay_(std::make_shared<SimpleDelay>(maxLengthFor(maxDelaySec, sampleRate))) {}

float SimpleDelayLine::process(float x) {
    if (++counter_ >= updatePeriod_) {
        counter_ = 0;
        updatePending_ = true;
    }
    const float d = delay_->process(x + feedback_ * lastDelayed_);
    lastDelayed_ = d;

    float re = 0.0f;
    float im = 0.0f;
    filter_.process(d, re, im);
    envelopeOutput_ = envelope_.process(std::sqrt(re * re + im * im));

    if (updatePending_) {
        phaseIncrement_ = tracking::phaseAdvance(re, im, prevRe_, prevImNeg_) * ratio_;
        updatePending_ = false;
    }
    phase_ = tracking::wrapPhase(phase_ + phaseIncrement_);
    prevRe_ = re;
    prevImNeg_ = -im;
    return parabolicSine(phase_) * envelopeOutput_;
}

void SimpleDelayLine::setDelaySamples(float n) {
    delaySamples_ = n;
    delay_->setLength(n * lengthScale_);
}

void SimpleDelayLine::setRate(float rate) {
    lengthScale_ = 1.0f / rate;
    delay_->setLength(delaySamples_ / rate);
}

void SimpleDelayLine::setDelayScale(float factor) {
    scaleFactor_ = factor;
    delay_->setLength(scaleFactor_ * delaySamples_);
}

void SimpleDelayLine::putInLane(LaneState& l, int k) {
    SimpleDelay& delay = *delay_;
    l.buffer[k] = delay.buffer_.data();
    l.writeIndex[k] = delay.writeIndex_;
    l.length[k] = delay.length_;
    l.feedback[k] = feedback_;
    l.lastDelayed[k] = lastDelayed_;
    const BqBandPassComplex::PoleForm p = filter_.getPoleForm();
    l.b0[k] = p.b0;
    l.b1[k] = p.b1;
    l.b2[k] = p.b2;
    l.a1[k] = p.a1;
    l.minusTwoIm[k] = p.minusTwoIm;
    l.squareRe[k] = p.squareRe;
    l.squareIm[k] = p.squareIm;
    l.gainSquared[k] = p.gainSquared;
    const BqBandPassComplex::History h = filter_.getHistory();
    l.x1[k] = h.x1;
    l.x2[k] = h.x2;
    l.s1r[k] = h.s1r;
    l.s1i[k] = h.s1i;
    l.s2r[k] = h.s2r;
    l.s2i[k] = h.s2i;
    l.o1r[k] = h.o1r;
    l.o1i[k] = h.o1i;
    l.o2r[k] = h.o2r;
    l.o2i[k] = h.o2i;
    l.envelope[k] = envelope_.getState();
    l.attack[k] = envelope_.getAttackCoefficient();
    l.release[k] = envelope_.getReleaseCoefficient();
    l.prevRe[k] = prevRe_;
    l.prevImNeg[k] = prevImNeg_;
    l.phase[k] = phase_;
    l.phaseIncrement[k] = phaseIncrement_;
    l.ratio[k] = ratio_;
    l.counter[k] = counter_;
    l.updatePeriod[k] = updatePeriod_;
    l.updatePending[k] = updatePending_ ? -1 : 0;
}

void SimpleDelayLine::takeFromLane(const LaneState& l, int k) {
    delay_->writeIndex_ = l.writeIndex[k];
    delay_->written_ = true;
    lastDelayed_ = l.lastDelayed[k];
    filter_.setHistory({l.x1[k], l.x2[k], l.s1r[k], l.s1i[k], l.s2r[k], l.s2i[k], l.o1r[k], l.o1i[k], l.o2r[k], l.o2i[k]});
    envelope_.setState(l.envelope[k]);
    envelopeOutput_ = l.envelope[k];
    prevRe_ = l.prevRe[k];
    prevImNeg_ = l.prevImNeg[k];
    phase_ = l.phase[k];
    phaseIncrement_ = l.phaseIncrement[k];
    counter_ = l.counter[k];
    updatePending_ = l.updatePending[k] != 0;
}

void SimpleDelayLine::processAdd(SimpleDelayLine* const* voices, int count, const float* x, float* sum, int n) {
    if (count < 1 || count > kLanes || n <= 0) {
        return;
    }
    // A lane past count runs a zero filter over a one-sample delay of its own slot.
    float spare[kLanes] = {};
    LaneState l{};
    l.count = count;
    for (int k = count; k < kLanes; ++k) {
        l.buffer[k] = &spare[k];
        l.updatePeriod[k] = 12;
    }
    for (int k = 0; k < count; ++k) {
        voices[k]->putInLane(l, k);
    }
    runLanes(l, x, sum, n);
    for (int k = 0; k < count; ++k) {
        voices[k]->takeFromLane(l, k);
    }
}
