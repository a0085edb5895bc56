#include "delay/BVDelayFilter/FilterDelayControls.h"

#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/LoggedLimit.h"

namespace {
constexpr float kSmoothingSec = 0.02f;
} // namespace

FilterDelayControls::FilterDelayControls(float sampleRate, const Messages& messages)
    : sampleRate(sampleRate), messages(messages), delay(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate),
      wet(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate), dry(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate),
      feedback(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate),
      depth(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate), speed(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate),
      damping(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate),
      filtered(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate),
      plain(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate), speedTaper("t10"), mixTaper("t35", 0.5f) {}

void FilterDelayControls::setDelayTime(float seconds, bool immediate) {
    delay.setTarget(delaylevel::loggedLimit(seconds, kMinDelaySec, kMaxDelaySec, messages.source, messages.delayBelow,
                                            messages.delayAbove),
                    immediate);
}

void FilterDelayControls::setFeedback(float value, bool immediate) {
    feedback.setTarget(
        delaylevel::loggedLimit(value, 0.0f, 1.0f, messages.source, messages.feedbackBelow, messages.feedbackAbove),
        immediate);
}

void FilterDelayControls::setMixLevel(float mix, bool immediate) {
    delaylevel::setMix(mixTaper, dry, wet,
                       delaylevel::loggedLimit(mix, 0.0f, 1.0f, messages.source, messages.mixBelow, messages.mixAbove),
                       immediate);
}

void FilterDelayControls::setSweepSpeed(float value, bool immediate) {
    const float x =
        delaylevel::loggedLimit(value, 0.0f, 1.0f, messages.source, messages.speedBelow, messages.speedAbove);
    speed.setTarget(speedTaper.calc(x) * 9.8307f + 0.1693f, immediate);
}

void FilterDelayControls::setSweepDepth(float value, bool immediate) {
    depth.setTarget(
        delaylevel::loggedLimit(value, 0.0f, 1.0f, messages.source, messages.depthBelow, messages.depthAbove),
        immediate);
}

void FilterDelayControls::setResonance(float value, bool immediate) {
    const float x =
        delaylevel::loggedLimit(value, 0.0f, 1.0f, messages.source, messages.resonanceBelow, messages.resonanceAbove);
    damping.setTarget(1.0f / (2.5f * x + 0.5f), immediate);
}

void FilterDelayControls::setFilterMix(float value, bool immediate) {
    const float x =
        delaylevel::loggedLimit(value, 0.0f, 1.0f, messages.source, messages.filterMixBelow, messages.filterMixAbove);
    const float b = 2.0f * x - 1.0f;
    const float plainLevel = delaylevel::loggedLimit(std::sqrt((1.0f - b) / 2.0f), 0.0f, 1.0f, messages.source,
                                                     messages.plainBelow, messages.plainAbove);
    const float filteredLevel = delaylevel::loggedLimit(std::sqrt((1.0f + b) / 2.0f), 0.0f, 1.0f, messages.source,
                                                        messages.filteredBelow, messages.filteredAbove);
    plain.setTarget(plainLevel, immediate);
    filtered.setTarget(filteredLevel, immediate);
}

FilterDelayControls::Step FilterDelayControls::step() {
    Step s{};
    s.wet = wet.process();
    s.dry = dry.process();
    s.filtered = filtered.process();
    s.plain = plain.process();
    s.speedHz = speed.process();
    s.depth = depth.process();
    s.damping = damping.process();
    s.delaySamples = delay.process() * sampleRate;
    s.feedback = feedback.process();
    return s;
}
