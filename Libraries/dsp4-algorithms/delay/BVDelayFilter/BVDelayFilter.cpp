#include "delay/BVDelayFilter/BVDelayFilter.h"

#include "dsp4-utility/SourcePath.h"

const FilterDelayMessages BVDelayFilter::kMessages{
    VLX_SOURCE_PATH,
    "Request for delay under minimum of %f",
    "Request for delay under maximum of %f",
    "Knob value received for feedback level is below 0",
    "Knob value received for feedback level is above 1",
    "Knob value received for mix level is below 0",
    "Knob value received for max level is above 1",
    "Knob value received for sweep speed is below %f",
    "Knob value received for feedback level is above %f",
    "Knob value received for depth is below 0",
    "Knob value received for depth is above 1",
    "Knob value received for depth is below %f",
    "Knob value received for depth is above %f",
    "Knob value received for filter mix level is below 0",
    "Knob value received for filter max level is above 1",
    "Knob value received for dry level is below %f",
    "Knob value received for dry level is above %f",
    "Knob value received for wet level is below %f",
    "Knob value received for wet level is above %f",
};

BVDelayFilter::BVDelayFilter(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), delay(control(sampleRate)), wet(control(sampleRate)),
      dry(control(sampleRate)), feedback(control(sampleRate)), depth(control(sampleRate)), speed(control(sampleRate)),
      damping(control(sampleRate)), filtered(control(sampleRate)), plain(control(sampleRate)),
      sweepLeft(0.5f, 90.0f, sampleRate, 1.0f, 0.0f), sweepRight(0.5f, 0.0f, sampleRate, 1.0f, 0.0f),
      filterLeft(500.0f, 1.0f, sampleRate), filterRight(500.0f, 1.0f, sampleRate),
      left(static_cast<std::size_t>(2.0f * sampleRate + 3.0f), FractionalDelay::kAllpass),
      right(static_cast<std::size_t>(2.0f * sampleRate + 3.0f), FractionalDelay::kAllpass), speedTaper("t10"),
      mixTaper("t35", 0.5f), fadeLength(sampleRate * fadeTime),
      fadeStep(1.0f / static_cast<float>(static_cast<int>(sampleRate * fadeTime))),
      bufferSize(static_cast<unsigned>(left.getBufferSize())) {
    setDelayTime(0.47f, true);
    setMixLevel(0.5f, true);
    setFeedback(0.3f, true);
    setSweepDepth(0.5f, true);
    setSweepSpeed(0.07f, true);
    setResonance(1.0f, true);
    setFilterMix(1.0f, true);
}

void BVDelayFilter::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        const Step s = stepControls();
        const float xL = inL[i];
        const float xR = inR[i];
        const float eL = left.read(s.delaySamples);
        const float eR = right.read(s.delaySamples);
        const float bL = sweptband::process(sweepLeft, filterLeft, eL, s.speedHz, s.depth, s.damping, sampleRate);
        const float bR = sweptband::process(sweepRight, filterRight, eR, s.speedHz, s.depth, s.damping, sampleRate);
        const float wetL = (bL * s.filtered + eL * s.plain) * s.wet;
        const float wetR = (bR * s.filtered + eR * s.plain) * s.wet;

        if (changeState == 2) {
            outL[i] = xL * s.dry;
            outR[i] = xR * s.dry;
            stepClear(left, right);
            continue;
        }
        const float g = stepFade();
        outL[i] = wetL * g + xL * s.dry;
        outR[i] = wetR * g + xR * s.dry;
        left.write((s.feedback * eL + xL) * g);
        right.write((s.feedback * eR + xR) * g);
    }
}
