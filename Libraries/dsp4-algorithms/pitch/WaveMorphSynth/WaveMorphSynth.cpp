#include "pitch/WaveMorphSynth/WaveMorphSynth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct BandTuning {
    float centreHz;
    float q;
};

// Centre and Q of each band voice; the Q rises with frequency to band 22 and drops at band 23.
constexpr BandTuning kBandTable[WaveMorphSynthEngine::kBands] = {
    {56.66f, 10.454f},   {67.81f, 11.853f},   {79.58f, 13.178f},  {92.0f, 14.433f},    {105.101f, 15.623f},
    {120.0f, 16.749f},   {133.56f, 17.817f},  {148.97f, 18.828f}, {165.25f, 19.786f},  {182.43f, 20.694f},
    {200.56f, 21.554f},  {225.703f, 22.368f}, {239.91f, 23.14f},  {261.23f, 23.871f},  {283.74f, 24.564f},
    {307.5f, 25.22f},    {332.58f, 25.842f},  {359.05f, 26.431f}, {387.05f, 26.989f},  {416.5f, 27.518f},
    {447.6f, 28.019f},   {480.5f, 28.493f},   {515.2f, 28.943f},  {536.91f, 18.251f},  {598.42f, 18.656f},
    {665.49f, 19.028f},  {738.62f, 19.37f},   {818.36f, 19.683f}, {905.293f, 19.97f},  {1000.08f, 20.233f},
    {1103.44f, 20.475f}, {1216.13f, 20.696f}, {1339.0f, 20.899f}, {1472.97f, 21.086f},
};

constexpr float kMaxCutoffHz = 20000.0f;
constexpr float kMinCutoffHz = 100.0f;

// The deepest LFO (see setLfoDepth).
constexpr float kDeepestLfo = 2e35f;

// The block-rate smoothers and LFOs step once per block, at fs/N. A block size of 0 (or below) is
// counted as 1: the rate stays over 0 and finite, where a division by it would give an infinite or
// a negative rate.
float controlRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

// A block buffer's length: a negative block size gives an empty buffer, not a length wrapped to the
// largest unsigned size (an allocation that fails).
std::size_t frames(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

} // namespace

WaveMorphSynthEngine::WaveMorphSynthEngine(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate),
      bands_(static_cast<std::size_t>(kBands), WaveMorphVoice(sampleRate)), mixTaper_("t35", 0.5f),
      dryGain_(controlRate(blockSize, sampleRate)), wetGain_(controlRate(blockSize, sampleRate)),
      attackGain_(controlRate(blockSize, sampleRate)), spreadGain_(controlRate(blockSize, sampleRate)),
      masterGain_(controlRate(blockSize, sampleRate)), morph_(TimeConstantSec{0.032f}, sampleRate), glissTaper_("t20"),
      pitchLfoTaper_("t10"), volumeTaper_("t30"), onset_(synth_output::makeOnsetDetector(blockSize, sampleRate)),
      onsetDelay_(synth_output::onsetDelayLength(sampleRate), 1), doubler_(blockSize, sampleRate, 0.1f),
      pitchWheel_(TimeConstantSec{0.032f}, controlRate(blockSize, sampleRate)),
      filterA_(0.0f, 440.0f, 0.707f, sampleRate), filterB_(0.0f, 440.0f, 0.707f, sampleRate),
      lfo_(1.0f, 0.0f, controlRate(blockSize, sampleRate), 0.5f, 0.5f),
      lfoSmoother_(20.0f, controlRate(blockSize, sampleRate), blockSize),
      pitchLfo_(1.0f, 0.0f, controlRate(blockSize, sampleRate), 1.0f, 0.0f), synthBuffer_(frames(blockSize), 0.0f) {
    tuneBands();
    setUpOutput();

    setWaveMorph(0.0f, false);
    setAttack(0.25f);
    setLpfFc(20000.0f);
    setLpfQ(1.1f);
    setEnvAmount(0.0f);
    setEnvSensitivity(0.8f);
    setEnvDestination(0);
    setOsc1Waveform(0);
    setOsc1Pitch(0.0f);
    setPitchWheel(0.5f, false);
    setLfoDestination(0);
    setLfoShape(1);
    setLfoDepth(0.0f);
    setRateHz(8.0f);
    setSynthFreezeMode(1);
    setSynthFreezeGlissando(0.5f);
    setSynthFreeze(0);
    setMasterVolume(1.0f, false);
    setMix(1.0f, false);
    setSpread(0.7f, false);
}

void WaveMorphSynthEngine::tuneBands() {
    for (int i = 0; i < kBands; ++i) {
        WaveMorphVoice& band = bands_[static_cast<std::size_t>(i)];
        band.setBandFreq(kBandTable[i].centreHz);
        band.setBandQ(kBandTable[i].q);
    }
}

// One stretch's mono input and morph bases; the onsets that clear the bands are listed, and the
// stretch's synth sum starts at zero.
int WaveMorphSynthEngine::takeStretch(const float* inL, const float* inR, int start, int length, bool onsets) {
    float* mono = stretchInput_.data();
    float* bases = stretchBases_.data();
    float* synth = synthBuffer_.data();
    int clearCount = 0;
    for (int j = 0; j < length; ++j) {
        const float x = (inL[start + j] + inR[start + j]) * 0.5f;
        mono[j] = x;
        bases[j] = morph_.process();
        if (onsets && onsetStep(x) && retrigger_) {
            clearAt_[static_cast<std::size_t>(clearCount++)] = j;
        }
        synth[start + j] = 0.0f;
    }
    return clearCount;
}

// Each band over the analysed stretch, adding into the band sum; returns the bands' largest
// envelope at the stretch's end.
float WaveMorphSynthEngine::runBands(int start, int length, int clearCount, bool morphRests) {
    const float* bases = morphRests ? nullptr : stretchBases_.data();
    float* synth = synthBuffer_.data() + start;
    float peak = 0.0f;
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        const WaveMorphVoice::AnalysedLanes* group = analysis_.data() + (b / 8) * static_cast<std::size_t>(length);
        const int lane = static_cast<int>(b % 8);
        float bandEnv = 0.0f;
        int from = 0;
        // An onset releases every band before its sample's step.
        for (int c = 0; c < clearCount; ++c) {
            const int at = clearAt_[static_cast<std::size_t>(c)];
            bands_[b].addAnalysed(group, lane, from, at, bases, pitchMultiplier_, synth, bandEnv);
            bands_[b].unfreeze();
            from = at;
        }
        bands_[b].addAnalysed(group, lane, from, length, bases, pitchMultiplier_, synth, bandEnv);
        peak = std::max(peak, bandEnv);
    }
    return peak;
}

// The filter's cutoff: the set one, or one following the bands' envelope, then swept by the LFO.
float WaveMorphSynthEngine::cutoffFor(float envelope) {
    float f = cutoffHz_;
    if (envDestination_ == 1 || envDestination_ == 2) {
        f = envCutoffMin_ + (std::min(envThreshold_, envelope) - envFloor_) * (envCutoffMax_ - envCutoffMin_) /
                                (envThreshold_ - envFloor_);
    }
    const float v = lfoSmoother_.process(lfo_.processSelected() * lfoDepth_);
    if (lfoDestination_ == 1 || lfoDestination_ == 2) {
        f = (1.0f - v) * f;
        return std::max(std::min(f, kMaxCutoffHz), kMinCutoffHz);
    }
    // The set cutoff and the envelope's span are taken as they come. The low-passes have no stable
    // design at or below 0 Hz or from half the sample rate on (their integrator gain tan(pi f / fs)
    // is then 0, negative or past its pole), so a cutoff there, which only a setting outside the
    // control's range gives, is held: at 100 Hz below, and above at the largest float under half the
    // rate, the last cutoff with a design (tan(pi f / fs) still finite and positive).
    if (!(f > 0.0f)) {
        return kMinCutoffHz;
    }
    return f < 0.5f * sampleRate_ ? f : std::nextafter(0.5f * sampleRate_, 0.0f);
}

void WaveMorphSynthEngine::process(const float* inL, const float* inR, float* outL, float* outR) {
    const Gains g = advanceOutput();
    pitchMultiplier_ = g.pitchWheel;
    if (lfoDestination_ == 3) {
        pitchMultiplier_ *= std::exp2(pitchLfo_.processSelected());
    }
    const int n = std::max(blockSize_, 0);
    float h = 0.0f;
    // The bands' band-passes and followers run a stretch ahead, side by side in vectors; then
    // each band runs the rest of its steps over the stretch, adding into the band sum (every
    // sample's sum still adds the bands in order).
    // A resting morph gives every sample of the block the first one's value: the bands take it
    // as their base once (nothing else moves the base inside a block).
    const bool morphRests = morph_.isSettled();
    const bool onsets = freezeMode_ == 1 && freeze_ != 0;
    for (int start = 0; start < n; start += kStretch) {
        const int length = std::min(kStretch, n - start);
        const int clearCount = takeStretch(inL, inR, start, length, onsets);
        if (morphRests && start == 0) {
            forBands([m = stretchBases_[0]](WaveMorphVoice& band) { band.setMorphBase(m); });
        }
        WaveMorphVoice::analyse(bands_.data(), kBands, stretchInput_.data(), length, analysis_.data());
        const float envelope = runBands(start, length, clearCount, morphRests);
        if (start + length == n) {
            h = envelope;
        }
    }
    const float f = cutoffFor(h);
    filterA_.setFreq(f);
    filterB_.setFreq(f);
    float* synth = synthBuffer_.data();
    filterA_.processInPlace(synth, n);
    filterB_.processInPlace(synth, n);
    const float gain = g.attack * 2.0f * g.wet;
    for (int i = 0; i < n; ++i) {
        synth[i] = gain * synth[i];
    }
    mixOutputBlock(g, synth, inL, inR, outL, outR, n);
}

// A NaN, which has no place among the frames and would stay in the morph smoother, counts as 0.
void WaveMorphSynthEngine::setWaveMorph(float value, bool immediate) {
    const float m = std::isnan(value) ? 0.0f : std::max(std::min(value * 31.0f / 255.0f, 31.0f), 0.0f);
    morph_.setTarget(m, immediate);
}

// At least 1 ms (a NaN, which the floor does not catch, as 1 ms; -inf is below it too); no upper
// limit. An attack of +inf, whose make-up gain would stay in its smoother, is refused.
void WaveMorphSynthEngine::setAttack(float value) {
    if (value == std::numeric_limits<float>::infinity()) {
        return;
    }
    const float attack = std::isnan(value) ? 0.001f : std::max(value, 0.001f);
    applyAttackMakeUp(attack);
    forBands([attack](WaveMorphVoice& band) { band.setAttack(attack); });
}

// Stored as it comes; a non-finite cutoff is refused, since it would leave the envelope's cutoff
// span not a number (inf - inf). The filters take it held where they have no design (cutoffFor).
void WaveMorphSynthEngine::setLpfFc(float hz) {
    if (!std::isfinite(hz)) {
        return;
    }
    cutoffHz_ = hz;
    forBands([this](WaveMorphVoice& band) { band.setEnvAmount(envAmount_); });
    envCutoffMin_ = cutoffHz_;
    envCutoffMax_ = cutoffHz_ + (kMaxCutoffHz - cutoffHz_) * envAmount_;
}

// Passed on as it comes, past the control's range either way (the low-passes take a Q at or below
// 0, -inf too, as 1). A NaN or +inf is refused and the last Q stays: a NaN would leave both
// sections' states not a number for good, and an infinite Q leaves them lossless (their poles on
// the unit circle), so a tone at the cutoff would grow without bound.
void WaveMorphSynthEngine::setLpfQ(float q) {
    if (std::isnan(q) || q == std::numeric_limits<float>::infinity()) {
        return;
    }
    filterA_.setQ(q);
    filterB_.setQ(q);
}

// Taken as it comes (a non-finite amount refused: the envelope's cutoff span would be infinite, and
// not a number at an envelope of 0): past 1 the envelope sweeps the morph beyond its last frame
// (the oscillator wraps it) and the cutoff beyond 20 kHz (the filters are held there).
void WaveMorphSynthEngine::setEnvAmount(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    envAmount_ = value;
    forBands([this](WaveMorphVoice& band) { band.setEnvAmount(envAmount_); });
    envCutoffMin_ = cutoffHz_;
    envCutoffMax_ = cutoffHz_ + (kMaxCutoffHz - cutoffHz_) * envAmount_;
}

// Taken as it comes, infinities too: the threshold law holds its own top at 0.999, and -inf gives
// an infinite threshold, under which the envelope sweeps nothing (h / inf is 0). A NaN passes that
// min() and would leave the threshold, and so the cutoff, not a number: it counts as 0.
void WaveMorphSynthEngine::setEnvSensitivity(float value) {
    const float s = std::isnan(value) ? 0.0f : value;
    forBands([s](WaveMorphVoice& band) { band.setEnvSensitivity(s); });
    envThreshold_ = 0.5f - 0.4999999f * std::min(s, 0.999f);
}

// Stored as it comes: 0 the morph, 1 the cutoff, 2 both; any other value routes the envelope
// nowhere.
void WaveMorphSynthEngine::setEnvDestination(int value) {
    forBands([value](WaveMorphVoice& band) { band.setEnvDestination(value); });
    envDestination_ = value;
}

// Passed on: the oscillator plays its first waveform for a value without a table.
void WaveMorphSynthEngine::setOsc1Waveform(int value) {
    forBands([value](WaveMorphVoice& band) { band.setWaveform(value); });
}

// Any interval with a finite ratio; the oscillators hold their increment at half the sample rate.
void WaveMorphSynthEngine::setOsc1Pitch(float semitones) {
    const float r = std::exp2(semitones / 12.0f);
    if (!std::isfinite(r)) {
        return;
    }
    forBands([r](WaveMorphVoice& band) { band.setPitchRatio(r); });
}

void WaveMorphSynthEngine::setPitchWheel(float value, bool immediate) {
    applyPitchWheel(value, immediate);
}

// Passed on: the LFOs run their sine for a shape they do not have.
void WaveMorphSynthEngine::setLfoShape(int value) {
    forBands([value](WaveMorphVoice& band) { band.setLfoShape(value); });
    lfo_.setWaveform(value);
    pitchLfo_.setWaveform(value);
}

// Taken as it comes. The volume LFO scales every band by 1 - depth x its value ahead of the two
// low-passes, so the depth multiplies what their states carry: the bands' sum of a full-scale
// input times their ringing by Q. Past FLT_MAX the states turn infinite and stay no number for
// good. Where that begins depends on the input and on the LFO's phase when the depth arrives:
// measured at full scale, Q 10 (the top of the control) and the cutoff on the partial, every LFO
// shape, it begins at 7e35 at the soonest (a 515 Hz partial; up to 2.1e36 on other bands and
// phases). So past kDeepestLfo, 2e35, under a third of that, a depth, or one that is no finite
// number, is refused and the last depth kept, whatever the destination: the bands hold the depth
// and take it on the volume as soon as that destination is chosen. (The other destinations need
// no bound: the swept cutoff is held to 100..20000 Hz and the pitch depth goes through its taper.)
void WaveMorphSynthEngine::setLfoDepth(float value) {
    if (!(std::fabs(value) <= kDeepestLfo)) {
        return;
    }
    lfoDepth_ = value;
    forBands([this](WaveMorphVoice& band) { band.setLfoDepth(lfoDepth_); });
    pitchLfo_.setAmplitude(pitchLfoTaper_.calc(lfoDepth_));
}

// Taken as it comes (a non-finite rate refused), held only where an LFO's period is no finite
// number (synth_output::heldLfoRate).
void WaveMorphSynthEngine::setRateHz(float hz) {
    if (!std::isfinite(hz)) {
        return;
    }
    const float rate = synth_output::heldLfoRate(hz, sampleRate_);
    forBands([rate](WaveMorphVoice& band) { band.setLfoRate(rate); });
    lfo_.setFreq(rate);
    pitchLfo_.setFreq(rate);
}

// Stored as it comes: 0 the morph, 1 the cutoff, 2 both, 3 the pitch, 4 the volume; any other
// value routes the LFO nowhere.
void WaveMorphSynthEngine::setLfoDestination(int value) {
    forBands([value](WaveMorphVoice& band) { band.setLfoDestination(value); });
    lfoDestination_ = value;
    setLfoDepth(lfoDepth_);
}

void WaveMorphSynthEngine::setSynthFreeze(int value) {
    if (freezeMode_ == 1) {
        if (value == 1 || value == 2 || value == 0) {
            forBands([value](WaveMorphVoice& band) { band.setFreeze(value); });
            if (value == 1) {
                retrigger_ = true;
            } else if (value == 2) {
                retrigger_ = false;
            }
        }
    } else {
        forBands([value](WaveMorphVoice& band) { band.setFreeze(value); });
    }
    freeze_ = value;
}

// Taken as it comes along the taper (a NaN as 0): the knob's 0..1 give 15 ms to 1 s, a knob below
// 0 shorter times and, far enough below, none or less. Every one of them leaves the glides bounded:
// their one-poles take a pole of 1 or more as 0.999 and a negative one (or none) as 0.
void WaveMorphSynthEngine::setSynthFreezeGlissando(float value) {
    const float seconds = 0.015f + 0.985f * glissTaper_.calc(std::isnan(value) ? 0.0f : value);
    forBands([seconds](WaveMorphVoice& band) { band.setGlissando(seconds); });
}

// Stored as it comes; a mode other than 0 to 2 freezes as none of them does.
void WaveMorphSynthEngine::setSynthFreezeMode(int value) {
    freezeMode_ = value;
    forBands([value](WaveMorphVoice& band) { band.setFreezeMode(value); });
    setSynthFreeze(freeze_);
}

void WaveMorphSynthEngine::setMasterVolume(float value, bool immediate) {
    applyMasterVolume(value, immediate);
}

void WaveMorphSynthEngine::setMix(float value, bool immediate) {
    applyMix(value, immediate);
}

void WaveMorphSynthEngine::setSpread(float value, bool immediate) {
    applySpread(value, immediate);
}

WaveMorphSynth::WaveMorphSynth(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), engine_(blockSize, sampleRate) {}
