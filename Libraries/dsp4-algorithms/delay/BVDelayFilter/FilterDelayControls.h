#pragma once

#include <algorithm>
#include <cmath>

#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/common/Levels.h"
#include "delay/common/LoggedLimit.h"
#include "delay/common/SeamlessTimeChange.h"

// A filter delay's source path and its messages for the low and the high end of each setting. The
// errors go out through the call-site logger (level "Error", source path and line, then a flush of
// standard output), which takes no tag: the form's source path is what names it in the record.
struct FilterDelayMessages {
    const char* source;
    const char* delayBelow;
    const char* delayAbove;
    const char* feedbackBelow;
    const char* feedbackAbove;
    const char* mixBelow;
    const char* mixAbove;
    const char* speedBelow;
    const char* speedAbove;
    const char* depthBelow;
    const char* depthAbove;
    const char* resonanceBelow;
    const char* resonanceAbove;
    const char* filterMixBelow;
    const char* filterMixAbove;
    const char* plainBelow;
    const char* plainAbove;
    const char* filteredBelow;
    const char* filteredAbove;
};

// The setters and the per-sample control step the two filter delays share, written once over the
// members each form holds as its own (sampleRate, the smoothers delay, wet, dry, feedback, depth,
// speed, damping, filtered and plain, the tapers speedTaper and mixTaper, and its kMessages); each
// form names this class a friend. Each setter holds its value to its range (logging the form's
// message for that end, a NaN being the low end) and moves its smoother, which glides over 0.02 s,
// stepped once per sample, or jumps with `immediate`.
//
// A form also holds its seamless-change state (changeState: 0 running, 1 fading out, 2 clearing,
// 3 fading in; fadePosition, fadeStep, pendingSec, clearPosition, bufferSize and clearChunk) and
// its two filters filterLeft and filterRight; the fade and clear steps below run over them.
template <class Form>
class FilterDelayControls {
public:
    static constexpr float kMinDelaySec = 0.001f;
    static constexpr float kMaxDelaySec = 2.0f;

    // Pending time, then the fade-out begins (again, during a change).
    void setDelayTimeSeamless(float seconds) {
        Form& f = form();
        f.pendingSec = seconds;
        f.fadePosition = 0.0f;
        f.clearPosition = 0;
        f.changeState = 1;
    }
    SeamlessTimeChange::Phase getSeamlessPhase() const {
        return static_cast<SeamlessTimeChange::Phase>(self().changeState);
    }

    void setDelayTime(float seconds, bool immediate) {
        form().delay.setTarget(limit(seconds, kMinDelaySec, kMaxDelaySec, messages().delayBelow, messages().delayAbove),
                               immediate);
    }
    void setFeedback(float value, bool immediate) {
        form().feedback.setTarget(limit(value, 0.0f, 1.0f, messages().feedbackBelow, messages().feedbackAbove),
                                  immediate);
    }
    // Dry gain 1 up to mix 0.5, the wet gain 1 from 0.5 on, each falling along "t35" beyond.
    void setMixLevel(float mix, bool immediate) {
        delaylevel::setMix(form().mixTaper, form().dry, form().wet,
                           limit(mix, 0.0f, 1.0f, messages().mixBelow, messages().mixAbove), immediate);
    }
    // 0.1693 Hz to 10 Hz along "t10".
    void setSweepSpeed(float value, bool immediate) {
        const float x = limit(value, 0.0f, 1.0f, messages().speedBelow, messages().speedAbove);
        form().speed.setTarget(form().speedTaper.calc(x) * 9.8307f + 0.1693f, immediate);
    }
    void setSweepDepth(float value, bool immediate) {
        form().depth.setTarget(limit(value, 0.0f, 1.0f, messages().depthBelow, messages().depthAbove), immediate);
    }
    // Q from 0.5 to 3.
    void setResonance(float value, bool immediate) {
        const float x = limit(value, 0.0f, 1.0f, messages().resonanceBelow, messages().resonanceAbove);
        form().damping.setTarget(1.0f / (2.5f * x + 0.5f), immediate);
    }
    // An equal-power blend: 0 the plain echo alone, 1 the filtered one alone.
    void setFilterMix(float value, bool immediate) {
        const float x = limit(value, 0.0f, 1.0f, messages().filterMixBelow, messages().filterMixAbove);
        const float b = 2.0f * x - 1.0f;
        const float plainLevel =
            limit(std::sqrt((1.0f - b) / 2.0f), 0.0f, 1.0f, messages().plainBelow, messages().plainAbove);
        const float filteredLevel =
            limit(std::sqrt((1.0f + b) / 2.0f), 0.0f, 1.0f, messages().filteredBelow, messages().filteredAbove);
        form().plain.setTarget(plainLevel, immediate);
        form().filtered.setTarget(filteredLevel, immediate);
    }

    float getDelayTargetSec() const { return self().delay.getTarget(); }
    float getFeedbackTarget() const { return self().feedback.getTarget(); }
    float getDepthTarget() const { return self().depth.getTarget(); }
    float getSweepSpeedTargetHz() const { return self().speed.getTarget(); }
    float getDampingTarget() const { return self().damping.getTarget(); }
    float getFilteredTarget() const { return self().filtered.getTarget(); }
    float getPlainTarget() const { return self().plain.getTarget(); }
    float getDryTarget() const { return self().dry.getTarget(); }
    float getWetTarget() const { return self().wet.getTarget(); }
    // The two sweep oscillators, a quarter period apart.
    const LfoTriangle& getSweepLeft() const { return self().sweepLeft; }
    const LfoTriangle& getSweepRight() const { return self().sweepRight; }
    // The controls' smoothers; every control glides as the delay time does.
    const SmoothedValue& getDelaySmoother() const { return self().delay; }
    const SmoothedValue& getWetSmoother() const { return self().wet; }
    const SmoothedValue& getDrySmoother() const { return self().dry; }
    const SmoothedValue& getFeedbackSmoother() const { return self().feedback; }
    const SmoothedValue& getDepthSmoother() const { return self().depth; }
    const SmoothedValue& getSpeedSmoother() const { return self().speed; }
    const SmoothedValue& getDampingSmoother() const { return self().damping; }
    const SmoothedValue& getFilteredSmoother() const { return self().filtered; }
    const SmoothedValue& getPlainSmoother() const { return self().plain; }

protected:
    static constexpr float kSmoothingSec = 0.02f;

    // One sample's control values.
    struct Step {
        float wet, dry, filtered, plain, speedHz, depth, damping, delaySamples, feedback;
    };

    static SmoothedValue control(float sampleRate) {
        return SmoothedValue(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate);
    }

    Step stepControls() {
        Form& f = form();
        Step s{};
        s.wet = f.wet.process();
        s.dry = f.dry.process();
        s.filtered = f.filtered.process();
        s.plain = f.plain.process();
        s.speedHz = f.speed.process();
        s.depth = f.depth.process();
        s.damping = f.damping.process();
        s.delaySamples = f.delay.process() * f.sampleRate;
        s.feedback = f.feedback.process();
        return s;
    }

    // The fade gain for this sample while fading out (1 - position) or in (position^4), else 1,
    // the fade's step taken. The fade-out's end clears both filters, applies the pending time
    // at once and begins the clear.
    float stepFade() {
        Form& f = form();
        if (f.changeState == 1) {
            const float g = 1.0f - f.fadePosition;
            f.fadePosition += f.fadeStep;
            if (SeamlessTimeChange::fadeEnds(f.fadePosition, f.fadeStep)) {
                f.fadePosition = 0.0f;
                f.changeState = 2;
                f.filterLeft.reset();
                f.filterRight.reset();
                setDelayTime(f.pendingSec, true);
            }
            return g;
        }
        if (f.changeState != 3) {
            return 1.0f;
        }
        const float squared = f.fadePosition * f.fadePosition;
        const float g = squared * squared;
        f.fadePosition += f.fadeStep;
        if (SeamlessTimeChange::fadeEnds(f.fadePosition, f.fadeStep)) {
            f.fadePosition = 0.0f;
            f.changeState = 0;
        }
        return g;
    }

    // Zeroes the next clear chunk of each line (all of bufferSize cells); the fade-in begins
    // after the last.
    template <typename... Lines> void stepClear(Lines&... lines) {
        Form& f = form();
        const unsigned end = std::min(f.bufferSize, f.clearPosition + f.clearChunk);
        (lines.fillRange(f.clearPosition, end, 0.0f), ...);
        f.clearPosition = end;
        if (f.clearPosition >= f.bufferSize) {
            f.clearPosition = 0;
            f.changeState = 3;
        }
    }

private:
    static float limit(float x, float low, float high, const char* below, const char* above) {
        return delaylevel::loggedLimit(x, low, high, Form::kMessages.source, below, above);
    }
    static const FilterDelayMessages& messages() { return Form::kMessages; }
    Form& form() { return static_cast<Form&>(*this); }
    const Form& self() const { return static_cast<const Form&>(*this); }
};
