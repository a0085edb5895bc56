#pragma once

#include <cmath>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The curve-mapped chorus of Chorus_CE5Mono and Chorus_CE5Stereo, the steps the two share; each
// class holds its own smoothers, curves, oscillators, delay lines and filters. Measured five-point
// curves turn the rate, tone and depth controls into an oscillator rate (0.257..5.747 Hz), filter
// corners and a depth scale; a 0..1 sine sweeps an all-pass-interpolated delay between 4.6 and
// 11 ms at full depth (the depth scales the whole delay towards 0); the delayed signal is
// low-passed, high-passed, lifted by 1.6 and mixed with the dry input by an equal-power law. The
// stereo form runs two channels whose oscillators the width control sets up to 180 degrees apart.
//
// Controls: mix and the two filter positions held to 0..1, the depth and width taken as given (a
// NaN taken as 0 throughout); the rate in Hz as (rate - 0.257) / 8.49, at least 0.001, always
// gliding with a 1 s time constant; depth and width glide with 1 s, mix and corners with 3.2 ms,
// once per channel pass (so twice a block in the stereo form). All smoothers start at 0, the corner
// smoothers too: dry only until the controls are set. The filters are built at the curves' first
// corners (97.76 Hz and 8880 Hz) and keep them until the first block tunes them to the smoothed
// corners, which a unit's init handlers have set by then.
//
// Built for one block size and sample rate; one owner thread; a block allocates, locks and logs
// nothing.
namespace chorusce5 {

// The delay taper's two breakpoints in samples: 0.0046 x rate to the nearest whole sample (halves
// away from zero) and 0.011 x rate rounded up.
int minimumDelay(float sampleRate);
int maximumDelay(float sampleRate);

// The four stored tables and the delay taper, copied into the caller's own members.
void buildCurves(TaperPiecewiseLinear& rateCurve, TaperPiecewiseLinear& delayCurve, TaperPiecewiseLinear& highPassCurve,
                 TaperPiecewiseLinear& lowPassCurve, TaperPiecewiseLinear& depthScaleCurve, int minDelay, int maxDelay);

// A channel's parts as built: the oscillator at the first rate entry (phase 0, amplitude 0.5,
// offset 0.5: output 0..1), the delay line of maxDelay samples, the filters at the first entries of
// their tables.
LfoSine oscillatorAtStart(float sampleRate);
FractionalDelay delayLine(int maxDelay);
OnePoleLag highPassAtStart(float sampleRate);
OnePoleLpf lowPassAtStart(float sampleRate);

SmoothedValue controlSmoother(float sampleRate, int blockSize); // 3.2 ms at the block rate
SmoothedValue slowSmoother(float sampleRate, int blockSize);    // 1 s at the block rate

// The equal-power law as this chorus gives it: dry = sqrt(1 - mix), wet = sqrt(mix), mix within 0..1
// (the setter holds it there). The library's EqualPowerMixTaper forms it through p = 2 mix - 1,
// sqrt((1 -+ p) / 2), the form the taper gives its other users; that rounds otherwise (and loses a small
// mix altogether in 2 mix - 1), so the chorus forms the gains from the mix directly.
inline void mixGains(float mix, float& dry, float& wet) {
    dry = std::sqrt(1.0f - mix);
    wet = std::sqrt(mix);
}

// The setters' mappings onto their smoothers.
void setMix(SmoothedValue& mix, float knob, bool immediate);
void setRate(SmoothedValue& rate, float hz);
void setRateNormalized(SmoothedValue& rate, float position, bool immediate);
void setDepth(SmoothedValue& depth, float knob, bool immediate);
void setCorner(SmoothedValue& corner, const TaperPiecewiseLinear& curve, float knob, bool immediate);
void setWidth(SmoothedValue& width, float knob, bool immediate);

// The per-sample loop of one channel pass over blockSize samples from in into out (may be the same):
// the delay at depthScale x (delay curve at the oscillator x depth), low-pass, high-pass, lift and
// mix.
void runChannel(const float* in, float* out, int blockSize, float dryGain, float wetGain, float depth, float depthScale,
                const TaperPiecewiseLinear& delayCurve, LfoSine& oscillator, FractionalDelay& delay,
                OnePoleLag& highPass, OnePoleLpf& lowPass);

} // namespace chorusce5
