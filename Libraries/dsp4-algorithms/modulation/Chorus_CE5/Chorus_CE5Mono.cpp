/*
 * Steps each control smoother once a block and turns the results into gains, corners, an
 * oscillator rate and a depth scale that stay fixed while the shared sample loop runs over the
 * block.
 */
#include "modulation/Chorus_CE5/Chorus_CE5Mono.h"

#include <algorithm>
#include <cstddef>

// The delay line takes its length from maxDelay, so that member has to stay declared ahead of it.
// A negative block size gives an empty input buffer instead of wrapping to a huge size.
Chorus_CE5Mono::Chorus_CE5Mono(int blockSize, float sampleRate)
    : sampleRate(sampleRate), halfSampleRate(sampleRate * 0.5f), blockSize(blockSize),
      maxDelay(chorusce5::maximumDelay(sampleRate)), minDelay(chorusce5::minimumDelay(sampleRate)),
      mix(chorusce5::controlSmoother(sampleRate, blockSize)), rate(chorusce5::slowSmoother(sampleRate, blockSize)),
      depth(chorusce5::slowSmoother(sampleRate, blockSize)),
      highPassHz(chorusce5::controlSmoother(sampleRate, blockSize)),
      lowPassHz(chorusce5::controlSmoother(sampleRate, blockSize)), oscillator(chorusce5::oscillatorAtStart(sampleRate)),
      delay(chorusce5::delayLine(maxDelay)), highPass(chorusce5::highPassAtStart(sampleRate)),
      lowPass(chorusce5::lowPassAtStart(sampleRate)), input(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    chorusce5::buildCurves(rateCurve, delayCurve, highPassCurve, lowPassCurve, depthScaleCurve, minDelay, maxDelay);
}

void Chorus_CE5Mono::process(const float* in, float* out) {
    const float m = mix.process();
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    chorusce5::mixGains(m, dryGain, wetGain);
    const float r = rate.process();
    // The corner smoothers already hold Hz, as the setters apply the curves; the rate is smoothed
    // as a position and meets its curve only here.
    highPass.setFreqFast(highPassHz.process());
    lowPass.setFreqFast(lowPassHz.process());
    oscillator.setFreq(rateCurve.calc(r));
    const float d = depth.process();
    const float depthScale = depthScaleCurve.calc(r);
    chorusce5::runChannel(in, out, blockSize, dryGain, wetGain, d, depthScale, delayCurve, oscillator, delay, highPass,
                          lowPass);
}

