#pragma once

#include <algorithm>

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/MemoryMan/MemoryManBandPass.h"
#include "delay/common/Levels.h"
#include "delay/common/SeamlessTimeChange.h"

// What the Memory Man forms share, written once over the members each form holds as its own
// (each form names this class a friend).
//
// The controls glide over 0.1 s and are advanced once per block: blend, level ("t20"), feedback
// ("t20"), the sweep rate (0.75 Hz, 4.4 Hz with ChrVib), depth ("t30") and the line's hiss. The
// knob values are held to 0..1 (a NaN is 0). A form holds the smoothers blend, level, feedback,
// lfoRate, depth and noise and the tapers levelTaper, feedbackTaper and depthTaper.
//
// A channel (the mono form itself, a side of the stereo one) holds lastFeedback, lastCompressed,
// inputLowPass, inputLag, compressorEnvelope, inputBandPass, lfo, line, outputBandPass, outputLag,
// expanderEnvelope and feedbackLowPass: the input conditioner and compressor, the band-passes on
// either side of the 16384-stage line (delay 8192/clock, swept by a triangle around the clock),
// the expander and the darkened feedback loop.
//
// A form also holds its seamless-change state: changeState (0 running, 1 fading out, 2 fading
// in), ramp and rampStep; the fade steps below run over them.
template <class Form>
class MemoryManControls {
public:
    static constexpr float kMinDelaySec = 0.03f;
    static constexpr float kMaxDelaySec = 1.0f;
    static constexpr int kStages = 16384;

    void setBlend(float x, bool immediate) { form().blend.setTarget(delaylevel::knob(x), immediate); }
    void setChrVib(bool on, bool immediate) { form().lfoRate.setTarget(on ? kLfoFastHz : kLfoSlowHz, immediate); }
    void setDepth(float x, bool immediate) {
        form().depth.setTarget(form().depthTaper.calc(delaylevel::knob(x)), immediate);
    }
    void setFeedback(float x, bool immediate) {
        form().feedback.setTarget(form().feedbackTaper.calc(delaylevel::knob(x)), immediate);
    }
    void setLevel(float x, bool immediate) {
        form().level.setTarget(form().levelTaper.calc(delaylevel::knob(x)), immediate);
    }
    void setNoiseLvl(float x, bool immediate) { form().noise.setTarget(delaylevel::knob(x), immediate); }

    float getLfoRateTarget() const { return static_cast<const Form&>(*this).lfoRate.getTarget(); }
    float getLevelTarget() const { return static_cast<const Form&>(*this).level.getTarget(); }

protected:
    static constexpr float kSmoothingSec = 0.1f;
    static constexpr float kEnvelopeSec = 0.01f;
    static constexpr float kLfoSlowHz = 0.75f;
    static constexpr float kLfoFastHz = 4.4f;

    // One block's control values.
    struct Block {
        float blend, inputGain, feedback, rateHz, depth, noise;
    };

    static SmoothedValue control(int blockSize, float sampleRate) {
        return delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate);
    }
    // The clock for a delay time held to 30 ms..1 s (a NaN is the shortest: a NaN clock would stay
    // in its smoother for good): the line delays by 8192/clock.
    static float clockFor(float seconds) {
        const float t = seconds > kMinDelaySec ? std::min(seconds, kMaxDelaySec) : kMinDelaySec;
        return static_cast<float>(kStages / 2) / t;
    }

    // The six shared smoothers, advanced once.
    Block stepControls() {
        Form& f = form();
        Block b{};
        b.blend = f.blend.process();
        b.inputGain = f.level.process() * 9.68f + 0.32f;
        b.feedback = f.feedback.process();
        b.rateHz = f.lfoRate.process();
        b.depth = f.depth.process();
        b.noise = f.noise.process();
        return b;
    }

    // A channel's block set-up around its smoothed clock c: the hiss and the sweep.
    template <class Channel>
    static void startChannel(Channel& ch, float c, const Block& controls) {
        ch.line.setDepth(controls.noise);
        // The rate glides up from 0 until ChrVib is first set; the sweep holds its rate until then
        // (a zero rate would give the sweep no period).
        if (controls.rateHz > 0.0f) {
            ch.lfo.setFreq(controls.rateHz);
        }
        ch.lfo.setOffset(c);
        // The swing is depth x (7.794663e-8 x c x c + 0.01803421 x c + 445.1842), the square term
        // formed left to right as the block law writes it: the coefficient times c first, then c
        // again. Squaring c first rounds differently at about one clock in fifty. At full depth the
        // swing is 598.15 Hz at a 1 s delay and 11181.85 Hz at 30 ms (c = 273066.7 Hz), as the
        // coefficients give it; a whole-hertz 11181 would take 0.85 Hz off, so the coefficients are
        // kept as they are and the swing is theirs.
        ch.lfo.setAmplitude(controls.depth * (7.794663e-8f * c * c + 0.01803421f * c + 445.1842f));
    }

    // One sample of a channel; the wet path into and out of the line is scaled by g (1 while
    // running). When the fade-out ends on this sample the line and the loop are emptied right after
    // the line's step, so the output band-pass, the expander and the feedback still run on it and
    // leave this sample's feedback for the next.
    template <class Channel>
    static float channelSample(Channel& ch, float x, const Block& controls, float g, bool fadeOutEnds) {
        float t = controls.inputGain * x;
        t = ch.inputLowPass.process(t - ch.inputLag.process(t));
        const float e = ch.compressorEnvelope.processRectified(ch.lastCompressed);
        const float u = (t + ch.lastFeedback) / (e + 0.0001f);
        ch.lastCompressed = u;
        const float v = ch.inputBandPass.process(u);
        ch.line.setClockRate(ch.lfo.process());
        // The line step: the bucket model, then y + 0.0625 - 6.024096e-3 y^2 - 0.03125 y^3 held to
        // [-1, 1], then the clock/4 low-pass. That shaped step is BbdDelay::processSaturated;
        // BbdDelay::process is the bare bucket step, without the shaping this delay's line has.
        const float a = ch.line.processSaturated(g * v) * g;
        if (fadeOutEnds) {
            clearChannel(ch);
        }

        const float b = ch.outputBandPass.process(a);
        float d = b - ch.outputLag.process(b);
        d = ch.expanderEnvelope.processRectified(d) * d;
        ch.lastFeedback = ch.feedbackLowPass.process(
            static_cast<float>(static_cast<double>(d) * 2.3 * static_cast<double>(controls.feedback)));
        return d * 2.0f * controls.blend + t * (1.0f - controls.blend);
    }

    // Empties a channel's line and loop.
    template <class Channel>
    static void clearChannel(Channel& ch) {
        ch.line.reset();
        ch.lastFeedback = 0.0f;
        ch.lastCompressed = 0.0f;
    }


    // The wet path's gain for this sample: 1 - ramp fading out, ramp^4 fading in (the fade-in
    // takes its step here), else 1.
    //
    // Both fades end with the delays' shared end test (fadeEnds: within half a step of 1) rather
    // than at a float sum of 1 or more: the sum of floor(0.01 fs) steps of 1/floor(0.01 fs) stops a
    // rounding short of 1 at 22050 Hz and 96000 Hz, and the fade would run a sample past its 10 ms
    // there. At 44.1 kHz and 48 kHz both tests end a fade on the same sample.
    float stepEchoGain() {
        Form& f = form();
        if (f.changeState == 1) {
            return 1.0f - f.ramp;
        }
        if (f.changeState != 2) {
            return 1.0f;
        }
        const float squared = f.ramp * f.ramp;
        const float g = squared * squared;
        f.ramp += f.rampStep;
        if (SeamlessTimeChange::fadeEnds(f.ramp, f.rampStep)) {
            f.ramp = 0.0f;
            f.changeState = 0;
        }
        return g;
    }

    // The fade-out's step, taken once the sample's gain is known. True when it ends on this sample:
    // the sample empties the lines after their step, the form applies the pending time, and the
    // fade-in begins with the next sample.
    bool endOfFadeOut() {
        Form& f = form();
        if (f.changeState != 1) {
            return false;
        }
        f.ramp += f.rampStep;
        if (!SeamlessTimeChange::fadeEnds(f.ramp, f.rampStep)) {
            return false;
        }
        f.ramp = 0.0f;
        f.changeState = 2;
        return true;
    }

    // The change's state in the delays' common phases (there is no clearing phase here).
    SeamlessTimeChange::Phase seamlessPhase() const {
        const int state = static_cast<const Form&>(*this).changeState;
        return state == 2 ? SeamlessTimeChange::Phase::fadingIn : static_cast<SeamlessTimeChange::Phase>(state);
    }

private:
    Form& form() { return static_cast<Form&>(*this); }
};
