/*
 * Runs the chorus as two passes, left then right, that share one set of smoothers and curves,
 * while each channel keeps its own oscillator, delay line and filters.
 */
#include "modulation/Chorus_CE5/Chorus_CE5Stereo.h"

#include <cstddef>

Chorus_CE5Stereo::Chorus_CE5Stereo(int blockSize, float sampleRate)
    : sampleRate(sampleRate), halfSampleRate(sampleRate * 0.5f), blockSize(blockSize),
      maxDelay(chorusce5::maximumDelay(sampleRate)), minDelay(chorusce5::minimumDelay(sampleRate)),
      mix(chorusce5::controlSmoother(sampleRate, blockSize)), rate(chorusce5::slowSmoother(sampleRate, blockSize)),
      depth(chorusce5::slowSmoother(sampleRate, blockSize)),
      highPassHz(chorusce5::controlSmoother(sampleRate, blockSize)),
      lowPassHz(chorusce5::controlSmoother(sampleRate, blockSize)), width(chorusce5::slowSmoother(sampleRate, blockSize)) {
    chorusce5::buildCurves(rateCurve, delayCurve, highPassCurve, lowPassCurve, depthScaleCurve, minDelay, maxDelay);
    // Both entries must exist before the first pass, as even a left pass writes to oscillators[1].
    for (int k = 0; k < 2; ++k) {
        oscillators.push_back(chorusce5::oscillatorAtStart(sampleRate));
        delays.push_back(chorusce5::delayLine(maxDelay));
        highPasses.push_back(chorusce5::highPassAtStart(sampleRate));
        lowPasses.push_back(chorusce5::lowPassAtStart(sampleRate));
    }
}

void Chorus_CE5Stereo::processChannel(const float* in, float* out, int k) {
    // A k other than 1 selects the left channel, which keeps the index within the two entries.
    const std::size_t c = k == 1 ? 1 : 0;
    const float m = mix.process();
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    chorusce5::mixGains(m, dryGain, wetGain);
    const float r = rate.process();
    highPasses[c].setFreqFast(highPassHz.process());
    lowPasses[c].setFreqFast(lowPassHz.process());
    oscillators[c].setFreq(rateCurve.calc(r));
    // Both passes set the right oscillator's phase, whichever channel they run; a width knob of
    // 0.5 glides it towards 0.5 x 180 = 90 degrees.
    oscillators[1].setPhase(width.process());
    const float d = depth.process();
    const float depthScale = depthScaleCurve.calc(r);
    chorusce5::runChannel(in, out, blockSize, dryGain, wetGain, d, depthScale, delayCurve, oscillators[c], delays[c],
                          highPasses[c], lowPasses[c]);
}

// Each output may be its own channel's input, but outL must not be inR: the right pass reads inR
// after the left pass has written outL.
void Chorus_CE5Stereo::process(const float* inL, const float* inR, float* outL, float* outR) {
    processChannel(inL, outL, 0);
    processChannel(inR, outR, 1);
}

void Chorus_CE5Stereo::processMonoIn(const float* in, float* outL, float* outR) {
    processChannel(in, outL, 0);
    // Here in may be outR, since the loop reads each sample before it writes that place.
    processChannel(in, outR, 1);
}
