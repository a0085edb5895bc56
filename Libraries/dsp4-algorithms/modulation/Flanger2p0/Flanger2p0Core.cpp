#include "modulation/Flanger2p0/Flanger2p0Core.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;
using modulation::setFiniteTarget;

namespace {

constexpr float kRateWidthProduct = 86.0f; // samples x Hz
constexpr float kRightPhaseDeg = 32.0f;

} // namespace

Flanger2p0Core::Channel::Channel(float sampleRate, int lineLength, float phaseDeg)
    : shelf(-10.0f, 200.0f, 0.8f, sampleRate), line(static_cast<std::size_t>(lineLength), FractionalDelay::kLinear),
      oscillator(0.3f, phaseDeg, sampleRate, -1.0f, 0.0f) {}

Flanger2p0Core::Flanger2p0Core(int blockSize, float sampleRate, int channelCount)
    : blockSize(blockSize), channelCount(channelCount == 2 ? 2 : 1), rate(0.3f, TimeConstantSec{0.35f}, sampleRate),
      depth(0.6f, TimeConstantSec{0.15f}, sampleRate), manual(0.6f, TimeConstantSec{0.15f}, sampleRate),
      phase(kRightPhaseDeg, TimeConstantSec{0.15f}, sampleRate),
      feedback(0.5f, TimeConstantSec{0.15f}, sampleRate / static_cast<float>(blockSize)),
      wetGain(1.0f, TimeConstantSec{0.15f}, sampleRate / static_cast<float>(blockSize)),
      dryGain(1.0f, TimeConstantSec{0.15f}, sampleRate / static_cast<float>(blockSize)),
      lineLength(static_cast<int>(std::ceil(sampleRate * 0.015f))),
      sweepLimit(static_cast<int>(static_cast<float>(lineLength) * 0.5f - static_cast<float>(kShortestDelay))),
      baseDelay(static_cast<float>(lineLength) * 0.5f), sweepRange(static_cast<float>(sweepLimit)), depthTaper("t40"),
      manualTaper("t40"), wetTaper("t35"),
      dryTaper("t35"), channels{{sampleRate, lineLength, 0.0f}, {sampleRate, lineLength, kRightPhaseDeg}} {
    wetGain.setTarget(wetTaper.calc(1.0f));
    dryGain.setTarget(dryTaper.calc(1.0f));
}

void Flanger2p0Core::updateSweep() {
    sweepRange = std::min(static_cast<float>(sweepLimit), kRateWidthProduct / currentRate);
    sweepAmplitude = sweepRange * depthValue;
}

void Flanger2p0Core::updateBaseDelay() {
    const float lowEdge = sweepAmplitude + static_cast<float>(kShortestDelay);
    baseDelay = (static_cast<float>(lineLength) - sweepAmplitude - 1.0f - lowEdge) * manualValue + lowEdge;
}

float Flanger2p0Core::delayFor(Channel& channel) const {
    const float d = channel.oscillator.process() * sweepAmplitude + baseDelay;
    return d < static_cast<float>(kShortestDelay) ? static_cast<float>(kShortestDelay)
                                                  : std::min(static_cast<float>(lineLength), d);
}

float Flanger2p0Core::processChannel(Channel& channel, float x, float fb, float wet, float dry) {
    channel.lastDelay = delayFor(channel);
    const float s = channel.shelf.processSample(channel.line.read(channel.lastDelay));
    channel.line.write(s * fb + x);
    return s * wet + x * dry;
}

void Flanger2p0Core::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float fb = feedback.process();
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    for (int n = 0; n < blockSize; ++n) {
        currentRate = rate.process();
        channels[0].oscillator.setFreq(currentRate);
        if (channelCount == 2) {
            channels[1].oscillator.setFreq(currentRate);
            channels[1].oscillator.setPhase(phase.process());
        }
        depthValue = depth.process();
        updateSweep();
        manualValue = manual.process();
        updateBaseDelay();
        outL[n] = processChannel(channels[0], inL[n], fb, wet, dry);
        if (channelCount == 2) {
            outR[n] = processChannel(channels[1], inR[n], fb, wet, dry);
        }
    }
}

void Flanger2p0Core::setRate(float hz, bool immediate) {
    setFiniteTarget(rate, finiteOrZero(hz), immediate);
}

void Flanger2p0Core::setDepth(float knob, bool immediate) {
    setFiniteTarget(depth, depthTaper.calc(finiteOrZero(knob)), immediate);
}

// The knob is taken as it comes (a NaN as 0). The shelf in the loop passes the top at unity, so
// past a gain of +-1 (a knob beyond about +-1.43) the loop through the line grows without bound:
// the gain 0.7 x knob is held at +-1 there, a mend of that runaway.
void Flanger2p0Core::setFeedback(float knob, bool immediate) {
    feedback.setTarget(std::clamp(0.7f * finiteOrZero(knob), -1.0f, 1.0f), immediate);
}

void Flanger2p0Core::setManual(float knob, bool) {
    setFiniteTarget(manual, manualTaper.calc(1.0f - finiteOrZero(knob)), false);
    updateBaseDelay();
}

void Flanger2p0Core::setLRPhase(float degrees, bool immediate) {
    setFiniteTarget(phase, finiteOrZero(degrees), immediate);
}

void Flanger2p0Core::setMix(float knob, bool immediate) {
    const float x = finiteOrZero(knob);
    setFiniteTarget(wetGain, wetTaper.calc(x < 0.5f ? 2.0f * x : 1.0f), immediate);
    setFiniteTarget(dryGain, dryTaper.calc(x < 0.5f ? 1.0f : 1.0f - 2.0f * (x - 0.5f)), immediate);
}
