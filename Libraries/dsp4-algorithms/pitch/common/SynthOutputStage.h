#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "delay/Doubler/Doubler.h"
#include "dsp4-math/DelayRing.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnsetDetector.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// What the band-voice synthesisers do around their voices, over fields each synthesiser holds as
// its own, in its own order: the block-rate gains (dry and wet by the flat-middle "t35" law, the
// attack make-up, the spread make-up, the "t30" master), the pitch wheel (half to double, gliding
// 32 ms at the block rate), the doubler that widens the voices' sum and the freeze's pick detector
// (the mono input delayed by 0.25 s into a fast/slow onset follower). Every gain smoother starts
// at 0, so a fresh synthesiser fades in unless a setter jumps it. Knobs go to their laws
// unchanged, out of range too; a setting whose gain would not be finite is ignored (the pitch
// wheel's taper holds its position to 0..1 itself).
//
// The owner derives from SynthOutputSteps<Owner>, names it a friend and holds: mixTaper_
// (MNTaper), dryGain_, wetGain_, attackGain_, spreadGain_, masterGain_ (SmoothedValue),
// volumeTaper_ (StandardTaper), onset_ (OnsetDetector), onsetDelay_ (DelayRing, or a class over
// it), doubler_ (Doubler), pitchWheelTaper_ (TaperPiecewiseLinear) and pitchWheel_ (SmoothedValue).
// Its constructor calls setUpOutput once its fields are built.
template <typename Owner> class SynthOutputSteps {
public:
    // The gains of one block, each smoother advanced once.
    struct Gains {
        float dry;
        float wet;
        float attack;
        float spread;
        float master;
        float pitchWheel;
    };

    // The doubler's wet level as the doubler holds it (its own hold to 0..1 taken): the owner keeps
    // no copy of what the spread handed on.
    float getDoublerWet() const { return self().doubler_.getWetBlockSmoother().getTarget(); }
    float getSpreadTarget() const { return self().spreadGain_.getTarget(); }
    // The spread make-up as it glides.
    float getSpreadGain() const { return self().spreadGain_.getCurrent(); }
    float getAttackTarget() const { return self().attackGain_.getTarget(); }
    float getDryTarget() const { return self().dryGain_.getTarget(); }
    float getWetTarget() const { return self().wetGain_.getTarget(); }
    float getMasterTarget() const { return self().masterGain_.getTarget(); }
    float getPitchWheelTarget() const { return self().pitchWheel_.getTarget(); }
    // The pitch wheel's glide: its one-pole's weight of the target, a block.
    float getPitchWheelWeight() const { return self().pitchWheel_.getInputWeight(); }
    // The block-rate gains' glides (dry, wet, attack make-up, spread make-up, master): each one-pole's
    // weight of its target, a block.
    std::array<float, 5> getGainWeights() const {
        return {self().dryGain_.getInputWeight(), self().wetGain_.getInputWeight(), self().attackGain_.getInputWeight(),
                self().spreadGain_.getInputWeight(), self().masterGain_.getInputWeight()};
    }

protected:
    // The doubler's settings and the pitch wheel's map.
    void setUpOutput() {
        Owner& s = self();
        s.doubler_.setLayers(1, false);
        s.doubler_.setDry(1.0f, false);
        s.doubler_.setWet(1.0f, false);
        s.doubler_.setVariation(0.5f, false);
        s.pitchWheelTaper_.init({0.5f, 1.0f, 2.0f});
    }

    Gains advanceOutput() {
        Owner& s = self();
        Gains g{};
        g.dry = s.dryGain_.process();
        g.wet = s.wetGain_.process();
        g.attack = s.attackGain_.process();
        g.spread = s.spreadGain_.process();
        g.master = s.masterGain_.process();
        g.pitchWheel = s.pitchWheel_.process();
        return g;
    }

    // One synthesised sample z (after the make-up and wet gains) widened and mixed with the dry
    // inputs.
    void mixOutput(const Gains& g, float z, float inL, float inR, float& outL, float& outR) {
        float l = 0.0f;
        float r = 0.0f;
        self().doubler_.processSample(z, z, l, r);
        outL = (g.dry * inL + g.spread * l) * g.master;
        outR = (g.dry * inR + g.spread * r) * g.master;
    }

    // mixOutput over n samples of z, the doubler stepped once a sample. The outputs may be the
    // inputs.
    void mixOutputBlock(const Gains& g, const float* z, const float* inL, const float* inR, float* outL, float* outR,
                        int n) {
        for (int i = 0; i < n; ++i) {
            mixOutput(g, z[i], inL[i], inR[i], outL[i], outR[i]);
        }
    }

    // True when this sample of the mono input, seen 0.25 s late, is an onset.
    bool onsetStep(float x) {
        Owner& s = self();
        return s.onset_.process(std::fabs(s.onsetDelay_.step(x)));
    }

    void applyMix(float value, bool immediate) {
        Owner& s = self();
        float dry = 1.0f;
        float wet = 1.0f;
        s.mixTaper_.calc(value, dry, wet);
        setFiniteTarget(s.dryGain_, dry, immediate);
        setFiniteTarget(s.wetGain_, wet, immediate);
    }

    // The doubler's spread; up to 0.15 its wet level rises from 0 while the make-up falls from
    // 1.41 to 1.
    void applySpread(float value, bool immediate) {
        // Every finite spread is passed on: the doubler's glide from setting to setting is a
        // weighted mean of the two, finite between the float range's ends. A spread that is no
        // finite number (which the doubler refuses too), or one whose wet level or make-up would
        // not be finite (below about -5e37, where x / 0.15 overflows), is refused whole: the
        // doubler, its wet level and the make-up keep the last spread together.
        if (!std::isfinite(value)) {
            return;
        }
        Owner& s = self();
        const float x = value;
        const float wet = x <= 0.15f ? x / 0.15f : 1.0f;
        const float makeUp = x <= 0.15f ? 1.41f - 0.40999997f * x / 0.15f : 1.0f;
        if (!std::isfinite(wet) || !std::isfinite(makeUp)) {
            return;
        }
        s.doubler_.setSpread(x, immediate);
        s.spreadGain_.setTarget(makeUp);
        s.doubler_.setWet(wet, false);
    }

    void applyMasterVolume(float value, bool immediate) {
        // "t30" overflows to infinity from a knob of about 52 on.
        Owner& s = self();
        setFiniteTarget(s.masterGain_, s.volumeTaper_.calc(value), immediate);
    }

    void applyPitchWheel(float value, bool immediate) {
        // The piecewise taper holds the position to 0..1 itself and reads a NaN as 0.
        Owner& s = self();
        s.pitchWheel_.setTarget(s.pitchWheelTaper_.calc(value), immediate);
    }

    // The make-up for an attack of `attackSec` (0.001 to 5 s): 1 to 1.67.
    void applyAttackMakeUp(float attackSec) {
        self().attackGain_.setTarget(1.0f + (attackSec - 0.001f) * 0.66999996f / 4.999f);
    }

private:
    // Only a target that is not finite is refused (the smoother keeps its last one): a NaN or
    // infinite target would stay in the smoother's state for good, since every later step mixes
    // the old state in.
    static void setFiniteTarget(SmoothedValue& smoother, float target, bool immediate) {
        if (std::isfinite(target)) {
            smoother.setTarget(target, immediate);
        }
    }

    Owner& self() { return static_cast<Owner&>(*this); }
    const Owner& self() const { return static_cast<const Owner&>(*this); }
};

namespace synth_output {

// The onset detector's settings and the 0.25 s delay ahead of it.
inline OnsetDetector makeOnsetDetector(int blockSize, float sampleRate) {
    return OnsetDetector(blockSize, sampleRate, 0.012f, 0.03f, 0.15f, 0.19f, 4.0f, -55.0f, 3.0f, 0.0f);
}
inline int onsetDelayLength(float sampleRate) { return static_cast<int>(sampleRate * 0.25f); }

// An LFO rate the synthesisers' modulation sets can run, for a finite one: as it comes, except where
// an LFO's period (its clock rate / the rate) is no finite number. Below clock / FLT_MAX the counting
// shapes' period turns infinite and the triangle gives a NaN from then on, and at 0 Hz and below they
// divide by the rate and the sine's recursion grows without bound when it turns backwards. Such a
// rate (0 and below too) is held at the slowest one with a finite period at the sample rate, the
// fastest clock these LFOs run at, which all but stops the LFO; every rate above it is passed on.
inline float heldLfoRate(float hz, float sampleRate) {
    float slowest = sampleRate / std::numeric_limits<float>::max();
    if (!std::isfinite(sampleRate / slowest)) {
        slowest = std::nextafter(slowest, std::numeric_limits<float>::infinity());
    }
    return hz > slowest ? hz : slowest;
}

} // namespace synth_output
