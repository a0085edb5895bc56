#include "delay/BVDelayFilter/BVDelayFilterStereo.h"

#include "delay/common/Levels.h"
#include "delay/common/LoggedLimit.h"
#include "dsp4-utility/SourcePath.h"

const FilterDelayMessages BVDelayFilterStereo::kMessages{
    VLX_SOURCE_PATH,
    "Knob value received for delay time is below %f",
    "Knob value received for delay time is above %f",
    "Knob value received for feedback is below %f",
    "Knob value received for feedback is above %f",
    "Knob value received for mic level is below %f",
    "Knob value received for mix level is above %f",
    "Knob value received for sweep speed is below %f",
    "Knob value received for sweep speed is above %f",
    "Knob value received for depth is below 0",
    "Knob value received for depth is above 1",
    "Knob value received for resonance is below %f",
    "Knob value received for resonance is above %f",
    "Knob value received for filter mix is below %f",
    "Knob value received for filter mix is above %f",
    "Knob value received for filter dry is below %f",
    "Knob value received for filter dry is above %f",
    "Knob value received for filter wet is below %f",
    "Knob value received for filter wet is above %f",
};

BVDelayFilterStereo::BVDelayFilterStereo(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), delay(control(sampleRate)), wet(control(sampleRate)),
      dry(control(sampleRate)), feedback(control(sampleRate)), depth(control(sampleRate)), speed(control(sampleRate)),
      damping(control(sampleRate)), filtered(control(sampleRate)), plain(control(sampleRate)),
      offset(0.5f, TimeConstantSec{kSmoothingSec}, sampleRate),
      spread(1.0f, TimeConstantSec{kSmoothingSec}, sampleRate), sweepLeft(0.5f, 90.0f, sampleRate, 1.0f, 0.0f),
      sweepRight(0.5f, 0.0f, sampleRate, 1.0f, 0.0f), filterLeft(500.0f, 1.0f, sampleRate),
      filterRight(500.0f, 1.0f, sampleRate),
      left(static_cast<std::size_t>(2.0f * sampleRate), FractionalDelay::kAllpass),
      right(static_cast<std::size_t>(2.0f * sampleRate), FractionalDelay::kAllpass),
      leftRepeats(static_cast<std::size_t>(2.0f * sampleRate), FractionalDelay::kAllpass), speedTaper("t10"),
      mixTaper("t35", 0.5f), fadeLength(sampleRate * fadeTime),
      fadeStep(1.0f / static_cast<float>(static_cast<int>(sampleRate * fadeTime))),
      bufferSize(static_cast<unsigned>(left.getBufferSize())) {
    setDelayTime(0.02f, true);
    setMixLevel(0.0f, true);
    setFeedback(0.0f, true);
    setSweepDepth(0.5f, true);
    setSweepSpeed(0.07f, true);
    setResonance(0.0f, true);
}

void BVDelayFilterStereo::setOffset(float value, bool immediate) {
    offset.setTarget(delaylevel::loggedLimit(value, 0.0f, 1.0f, VLX_SOURCE_PATH,
                                             "Knob value received for offset is below %f",
                                             "Knob value received for offset is above %f"),
                     immediate);
}

void BVDelayFilterStereo::setStereoSpread(float value, bool immediate) {
    spread.setTarget(delaylevel::loggedLimit(value, 0.0f, 1.0f, VLX_SOURCE_PATH,
                                             "Knob value received for spread is below %f",
                                             "Knob value received for spread is above %f"),
                     immediate);
}

void BVDelayFilterStereo::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        const Step s = stepControls();
        const float o = offset.process();
        const float width = spread.process();
        const float xL = inL[i];
        const float xR = inR[i];
        const float d = s.delaySamples;
        const float dLeft = o * d;
        const float eR = right.read(d);
        const float eL = left.read(dLeft);
        const float bL = sweptband::process(sweepLeft, filterLeft, eL, s.speedHz, s.depth, s.damping, sampleRate);
        const float bR = sweptband::process(sweepRight, filterRight, eR, s.speedHz, s.depth, s.damping, sampleRate);
        const float wL = bL * s.filtered + eL * s.plain;
        const float wR = bR * s.filtered + eR * s.plain;

        if (changeState == 2) {
            const float mono = (xL + xR) * s.dry * (1.0f - width);
            outL[i] = xL * s.dry * width + mono;
            outR[i] = xR * s.dry * width + mono;
            stepClear(left, right, leftRepeats);
            continue;
        }
        // The fade gain scales each wet part once it has its wet gain (g is 1 outside a fade).
        const float g = stepFade();
        const float mono = ((xL + xR) * s.dry + (wL + wR) * s.wet * g) * (1.0f - width);
        outL[i] = (wL * s.wet * g + xL * s.dry) * width + mono;
        outR[i] = (wR * s.wet * g + xR * s.dry) * width + mono;
        left.write((s.feedback * leftRepeats.read(d - dLeft) + xL) * g);
        right.write((s.feedback * eR + xR) * g);
        leftRepeats.write(eL * g);
    }
}
