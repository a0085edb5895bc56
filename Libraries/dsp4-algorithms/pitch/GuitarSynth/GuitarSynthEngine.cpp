#include "pitch/GuitarSynth/GuitarSynthEngine.h"

#include <algorithm>
#include <cmath>

#include "pitch/GuitarSynth/GuitarSynth.h"
#include "pitch/GuitarSynth/GuitarSynthLite.h"

namespace {

struct BandTuning {
    float centreHz;
    float q;
};

// Centre and width of voices 0 to 37; 3 to 36 sound.
constexpr BandTuning kBandTable[GuitarSynthEngine::kVoices] = {
    {26.6f, 5.775f},    {36.1f, 7.42f},      {46.1f, 8.98f},      {56.66f, 10.454f},   {67.81f, 11.853f},
    {79.58f, 13.178f},  {92.0f, 14.433f},    {105.101f, 15.623f}, {120.0f, 16.749f},   {133.56f, 17.817f},
    {148.97f, 18.828f}, {165.25f, 19.786f},  {182.43f, 20.694f},  {200.56f, 21.554f},  {225.703f, 22.368f},
    {239.91f, 23.14f},  {261.23f, 23.871f},  {283.74f, 24.564f},  {307.5f, 25.22f},    {332.58f, 25.842f},
    {359.05f, 26.431f}, {387.05f, 26.989f},  {416.5f, 27.518f},   {447.6f, 28.019f},   {480.5f, 28.493f},
    {515.2f, 28.943f},  {536.91f, 18.251f},  {598.42f, 18.656f},  {665.49f, 19.028f},  {738.62f, 19.37f},
    {818.36f, 19.683f}, {905.293f, 19.97f},  {1000.08f, 20.233f}, {1103.44f, 20.475f}, {1216.13f, 20.696f},
    {1339.0f, 20.899f}, {1472.97f, 21.086f}, {1619.04f, 21.257f},
};

// Centre and width of voices 0 to 27 of the coarse tuning.
constexpr int kCoarseVoices = 28;
constexpr BandTuning kCoarseBandTable[kCoarseVoices] = {
    {26.61f, 3.609f},   {42.03f, 5.228f},    {58.84f, 6.712f},    {77.17f, 8.074f},    {95.16f, 9.323f},
    {110.95f, 10.468f}, {142.71f, 11.519f},  {168.61f, 12.482f},  {196.86f, 13.366f},  {237.65f, 14.176f},
    {267.23f, 14.92f},  {297.84f, 15.601f},  {337.76f, 16.227f},  {381.29f, 16.801f},  {428.75f, 17.326f},
    {480.49f, 17.808f}, {536.91f, 18.251f},  {598.42f, 18.656f},  {665.49f, 19.028f},  {738.62f, 19.37f},
    {818.36f, 19.683f}, {905.293f, 19.97f},  {1000.08f, 20.233f}, {1103.44f, 20.475f}, {1216.13f, 20.696f},
    {1339.0f, 20.899f}, {1472.97f, 21.086f}, {1619.04f, 21.257f},
};

constexpr float kMaxCutoffHz = 20000.0f;
constexpr float kMinCutoffHz = 100.0f;
// The lowest cutoff the lite low-passes take, 0 Hz. Their integrator gain tan(pi f / fs) turns
// negative below 0 Hz and the sections grow without bound; at 0 it is 0 and they hold their
// state (the input no longer reaches them), and every cutoff above it is a stable design.
constexpr float kLowestDesignHz = 0.0f;
constexpr int kSounding = GuitarSynthEngine::kLastSounding - GuitarSynthEngine::kFirstSounding + 1;

// The highest cutoff the lite low-passes take: the float just under half the rate. There
// tan(pi f / fs) is still finite and positive; at half the rate and past it, it turns infinite or
// negative and the low-passes blow up.
float highestDesignHz(float sampleRate) {
    return std::nextafter(0.5f * sampleRate, 0.0f);
}

float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

std::size_t frames(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

// An LFO rate as it comes, held only where its period is no finite number
// (synth_output::heldLfoRate). A non-finite rate is refused (false).
bool lfoRate(float hz, float sampleRate, float& rate) {
    if (!std::isfinite(hz)) {
        return false;
    }
    rate = synth_output::heldLfoRate(hz, sampleRate);
    return true;
}

// An LFO depth as it comes, every finite one; one that is no finite number is refused (false) and
// the last depth kept: 1 - infinity x the LFO would stay in the swing's smoother for good. No
// finite depth needs a bound. The filter LFOs' cutoff is held to 100..20000 Hz whatever the swing,
// and the pitch depth goes through its taper. The volume LFOs (the voices' tremolo and the lite
// form's volume) scale the signal after every filter, by a smoothed 1 - depth x (0..1) that stays
// within +-FLT_MAX in their one-poles: a depth so deep that the scaled sum overflows (from about
// 1e36 on at a full-scale input, Q 10) gives an infinite output while it is set and a finite one
// again once it is set back (measured to +-FLT_MAX, every shape, destination and band), so it is
// passed on as a loud setting, as the master volume is.
bool lfoDepth(float value, float& depth) {
    if (!std::isfinite(value)) {
        return false;
    }
    depth = value;
    return true;
}

// The step of a detune factor at full detune, 2^octaves - 1 (+10, +40 and -40 cents for 1/120,
// 1/30 and -1/30), formed in double and rounded once. Formed in float, the difference keeps only
// the bits of 2^octaves below its leading 1 and lands tens of units of its own last place off,
// which moves the factors by a float step at some settings (osc 1 at the built detune of 0.5).
float fullDetuneStep(double octaves) {
    return static_cast<float>(std::exp2(octaves) - 1.0);
}

// The freeze glide at the knob's bottom, 15 ms, which a glissando of no number is taken as.
constexpr float kGlideAtBottomSec = 0.015f;

} // namespace

// The two modulation sets (the lite form's LFO and the pitch LFO) are built through the set's own
// constructor (rate, phase, clock rate, amplitude, offset), its first argument the 1 Hz rate. The
// set's waveform is chosen by setWaveform alone (the sine until then), and each synthesiser's
// constructor selects its shape before the first block, so no built-in waveform is ever heard.
GuitarSynthEngine::GuitarSynthEngine(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate),
      voices_(copiesOf(SynthVoice(sampleRate), std::make_index_sequence<kVoices>{})), mixTaper_("t35", 0.5f),
      dryGain_(blockRate(blockSize, sampleRate)), wetGain_(blockRate(blockSize, sampleRate)),
      attackGain_(blockRate(blockSize, sampleRate)), spreadGain_(blockRate(blockSize, sampleRate)),
      masterGain_(blockRate(blockSize, sampleRate)), glissTaper_("t20"), pitchLfoTaper_("t10"), volumeTaper_("t30"),
      lowPassA_(0.0f, 440.0f, 0.707f, sampleRate), lowPassB_(0.0f, 440.0f, 0.707f, sampleRate),
      sum_(frames(blockSize), 0.0f), liteLfo_(1.0f, 0.0f, blockRate(blockSize, sampleRate), 0.5f, 0.5f),
      volumeSmoother_(10.0f, blockRate(blockSize, sampleRate), blockSize),
      filterSmoother_(20.0f, blockRate(blockSize, sampleRate), blockSize),
      pitchLfo_(1.0f, 0.0f, blockRate(blockSize, sampleRate), 1.0f, 0.0f),
      onset_(synth_output::makeOnsetDetector(blockSize, sampleRate)),
      onsetDelay_(synth_output::onsetDelayLength(sampleRate), 1), doubler_(blockSize, sampleRate, 0.1f),
      pitchWheel_(TimeConstantSec{0.032f}, blockRate(blockSize, sampleRate)), mono_(frames(blockSize), 0.0f) {
    tuneBands();
    setUpOutput();
}

// Each band is tuned through the voice's own setCentre and setQ, the setters its interface
// defines (in the synth's tuning terms, the pitch and the ramp time).
void GuitarSynthEngine::tuneBands() {
    for (int i = 0; i < kVoices; ++i) {
        SynthVoice& voice = voices_[static_cast<std::size_t>(i)];
        voice.setCentre(kBandTable[i].centreHz);
        voice.setQ(kBandTable[i].q);
    }
    activeVoices_ = 37;
}

void GuitarSynthEngine::tuneBandsCoarse() {
    for (int i = 0; i < kCoarseVoices; ++i) {
        SynthVoice& voice = voices_[static_cast<std::size_t>(i)];
        voice.setCentre(kCoarseBandTable[i].centreHz);
        voice.setQ(kCoarseBandTable[i].q);
    }
    activeVoices_ = 27;
}

void GuitarSynthEngine::retriggerVoices() {
    forActive([](SynthVoice& voice) { voice.clearFrozen(); });
}

bool GuitarSynthEngine::onsetRestarts(float m) {
    return freezeMode_ == 1 && freeze_ != 0 && onsetStep(m) && retrigger_;
}

void GuitarSynthEngine::processFull(const float* inL, const float* inR, float* outL, float* outR) {
    const Gains g = advanceOutput();
    pitchLfoFactor_ = std::exp2(pitchLfo_.processSelected());
    pitchFactor_ = g.pitchWheel * pitchLfoFactor_;
    const float pitchFactor = pitchFactor_;
    const int n = std::max(blockSize_, 0);
    float* mono = mono_.data();
    float* sum = sum_.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = (inL[i] + inR[i]) * 0.5f;
    }
    std::fill(sum, sum + n, 0.0f);
    // The voices run in pieces between the samples at which an onset restarts them.
    SynthVoice* sounding = voices_.data() + kFirstSounding;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (onsetRestarts(mono[i])) {
            SynthVoice::processVoicesBlockAdd(sounding, kSounding, mono + start, sum + start, i - start, pitchFactor);
            retriggerVoices();
            start = i;
        }
    }
    SynthVoice::processVoicesBlockAdd(sounding, kSounding, mono + start, sum + start, n - start, pitchFactor);
    const float gain = g.attack * 2.0f * g.wet;
    for (int i = 0; i < n; ++i) {
        sum[i] = gain * sum[i];
    }
    mixOutputBlock(g, sum, inL, inR, outL, outR, n);
}

void GuitarSynthEngine::processLite(const float* inL, const float* inR, float* outL, float* outR) {
    const Gains g = advanceOutput();
    pitchFactor_ = g.pitchWheel * pitchModulation_;
    const float pitchFactor = pitchFactor_;
    const int n = std::max(blockSize_, 0);
    float* mono = mono_.data();
    float* sum = sum_.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = (inL[i] + inR[i]) * 0.5f;
    }
    std::fill(sum, sum + n, 0.0f);
    // As in processFull, the voices run in pieces between the onsets that restart them; e is the
    // largest env2 of the block's last sample.
    SynthVoice* sounding = voices_.data() + kFirstSounding;
    float e = 0.0f;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (onsetRestarts(mono[i])) {
            SynthVoice::processSinglesBlockAdd(sounding, kSounding, mono + start, sum + start, i - start, pitchFactor,
                                               e);
            retriggerVoices();
            start = i;
        }
    }
    SynthVoice::processSinglesBlockAdd(sounding, kSounding, mono + start, sum + start, n - start, pitchFactor, e);
    float c =
        (std::min(envThreshold_, e) - envFloor_) * (envTop_ - envBottom_) / (envThreshold_ - envFloor_) + envBottom_;
    const float value = liteLfo_.processSelected();
    float volume = 1.0f;
    if (lfoDestination_ == 1) {
        pitchModulation_ = std::exp2(value);
    } else if (lfoDestination_ == 2) {
        volume = volumeLfoDepth_ > 0.001f ? volumeSmoother_.process(1.0f - value * volumeLfoDepth_) : 1.0f;
        pitchModulation_ = 1.0f;
    } else {
        c = std::max(std::min((1.0f - filterSmoother_.process(value * filterLfoDepth_)) * c, kMaxCutoffHz),
                     kMinCutoffHz);
        pitchModulation_ = 1.0f;
    }
    // The set cutoff and the envelope's span are taken as they come, and off the filter
    // destination the cutoff has no limit of its own. The low-passes have no stable design below
    // 0 Hz or from half the sample rate on, so what reaches them is held to 0 Hz .. the float just
    // under half the rate there (a NaN as 20000 Hz), a safe form.
    if (std::isnan(c)) {
        c = kMaxCutoffHz;
    }
    c = std::max(std::min(c, highestDesignHz(sampleRate_)), kLowestDesignHz);
    volumeModulation_ = volume;
    lowPassA_.setFreq(c);
    lowPassB_.setFreq(c);
    lowPassA_.processInPlace(sum, n);
    lowPassB_.processInPlace(sum, n);
    for (int i = 0; i < n; ++i) {
        sum[i] = sum[i] * g.attack * 2.0f * volume * g.wet;
    }
    mixOutputBlock(g, sum, inL, inR, outL, outR, n);
}

// At least 1 ms (a NaN as 1 ms); no upper limit. An infinite attack, whose make-up gain would stay
// in its smoother, is refused.
void GuitarSynthEngine::setAttack(float value) {
    if (std::isinf(value)) {
        return;
    }
    const float a = std::isnan(value) ? 0.001f : std::max(value, 0.001f);
    applyAttackMakeUp(a);
    forActive([a](SynthVoice& voice) { voice.setAttack(a); });
}

// Stored as it comes, a NaN or infinite cutoff too: the voices and the lite form's low-passes take
// the cutoff they are swept to held to 100..20000 Hz (a NaN as 20000), and the next setting
// recomputes the span.
void GuitarSynthEngine::setLpfFc(float hz) {
    cutoffHz_ = hz;
    forActive([this](SynthVoice& voice) {
        voice.setBaseCutoff(cutoffHz_);
        voice.setEnvAmount(envAmount_);
    });
    envBottom_ = cutoffHz_;
    envTop_ = cutoffHz_ + (kMaxCutoffHz - cutoffHz_) * envAmount_;
}

// Passed on as it comes (the low-passes take a Q at or below 0 as 1; a large one rings at its
// corner with a gain that grows with it, as the law has it). A NaN is refused: it would make the
// low-passes' states NaN for good. So is an infinite Q, a mend: it leaves the low-passes with no
// damping at all, and a partial at their corner then grows without bound.
void GuitarSynthEngine::setLpfQ(float q) {
    if (std::isnan(q) || std::isinf(q)) {
        return;
    }
    forActive([q](SynthVoice& voice) { voice.setFilterQ(q); });
    lowPassA_.setQ(q);
    lowPassB_.setQ(q);
}

// Taken as it comes, a NaN or infinite amount too: the swept cutoff is held where it reaches the
// low-passes.
void GuitarSynthEngine::setLpfEnvAmount(float value) {
    envAmount_ = value;
    forActive([this](SynthVoice& voice) { voice.setEnvAmount(envAmount_); });
    envBottom_ = cutoffHz_;
    envTop_ = cutoffHz_ + (kMaxCutoffHz - cutoffHz_) * envAmount_;
}

// Taken as it comes, a NaN or infinite value too: the threshold law holds its own top at 0.999 (a
// NaN as that top, as the voices' law takes it), and the infinite threshold of -infinity shuts the
// sweep.
void GuitarSynthEngine::setLpfEnvSensitivity(float value) {
    const float s = value;
    forActive([s](SynthVoice& voice) { voice.setEnvSensitivity(s); });
    envThreshold_ = 0.5f - (s < 0.999f ? s : 0.999f) * 0.4999999f;
}

// Taken as it comes, below 0 too (a NaN as 0, which would stay in the voices' filter states for
// good). The level scales the oscillator ahead of the voice's two low-passes, whose states then
// carry about level x the waveform's peak x the three oscillators x their ringing (up to about Q
// squared at the corner): past FLT_MAX they turn infinite and the voice is no number for good.
// Measured with all three oscillators at one level, one waveform and no detune, Q 10 (the top of
// the control) and the cutoff on a full-scale partial, that begins at 1.87e35 (a 515 Hz band; 2.3e35
// to 2.7e35 elsewhere, 6.4e35 with one oscillator loud). A level past 1e35, about half of that, an
// infinite one too, is refused and the last one kept.
void GuitarSynthEngine::setOscLevel(int k, float value) {
    constexpr float kLoudestOscillator = 1e35f;
    if (std::fabs(value) > kLoudestOscillator) {
        return;
    }
    const float a = std::isnan(value) ? 0.0f : value;
    forActive([k, a](SynthVoice& voice) {
        if (k == 0) {
            voice.setOscAmplitude1(a);
        } else if (k == 1) {
            voice.setOscAmplitude2(a);
        } else {
            voice.setOscAmplitude3(a);
        }
    });
}

// Any interval with a finite ratio; the oscillators hold their increment at half the sample rate.
// A ratio that is not finite is refused: the oscillators' phase would carry it for good. The ratio
// 2^(x/12) is formed in double and rounded once: formed in float, x/12 is rounded before the power
// and some intervals (-14 and -11 semitones among the whole ones) land a float step off.
void GuitarSynthEngine::setOscPitch(int k, float semitones) {
    const float r = static_cast<float>(std::exp2(static_cast<double>(semitones) / 12.0));
    if (!std::isfinite(r)) {
        return;
    }
    forActive([k, r](SynthVoice& voice) {
        if (k == 0) {
            voice.setPitchRatio1(r);
        } else if (k == 1) {
            voice.setPitchRatio2(r);
        } else {
            voice.setPitchRatio3(r);
        }
    });
}

// Passed on: the oscillator plays its rising sawtooth for a value without a waveform of its own
// (0, below 0 and above 20), past the controls' 0..11 (0..10 on the lite form).
void GuitarSynthEngine::setOscWaveform(int k, int value) {
    forActive([k, value](SynthVoice& voice) {
        if (k == 0) {
            voice.setOscWaveform1(value);
        } else if (k == 1) {
            voice.setOscWaveform2(value);
        } else {
            voice.setOscWaveform3(value);
        }
    });
}

// Taken as it comes (a non-finite value refused, as the oscillators' phase would carry it for
// good): a factor at or below 0 stops that oscillator, a large one the oscillator holds at half the
// sample rate.
void GuitarSynthEngine::setDetune(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    const float x = value;
    const float f1 = 1.0f + fullDetuneStep(1.0 / 120.0) * x;
    const float f2 = 1.0f + fullDetuneStep(1.0 / 30.0) * x;
    const float f3 = 1.0f + fullDetuneStep(-1.0 / 30.0) * x;
    forActive([f1, f2, f3](SynthVoice& voice) {
        voice.setFineTune1(f1);
        voice.setFineTune2(f2);
        voice.setFineTune3(f3);
    });
}

// The LFO shapes are passed on: an LFO runs its sine for a shape it does not have (0, below 0 and
// above 5).
void GuitarSynthEngine::setFilterLfoShape(int value) {
    forActive([value](SynthVoice& voice) { voice.setLfoShape(value); });
}

void GuitarSynthEngine::setFilterLfoDepth(float value) {
    float d = 0.0f;
    if (!lfoDepth(value, d)) {
        return;
    }
    forActive([d](SynthVoice& voice) { voice.setLfoDepth(d); });
}

void GuitarSynthEngine::setFilterLfoRate(float hz) {
    float rate = 0.0f;
    if (!lfoRate(hz, sampleRate_, rate)) {
        return;
    }
    forActive([rate](SynthVoice& voice) { voice.setLfoRate(rate); });
}

void GuitarSynthEngine::setPitchLfoShape(int value) {
    pitchLfo_.setWaveform(value);
}

void GuitarSynthEngine::setPitchLfoDepth(float value) {
    float d = 0.0f;
    if (lfoDepth(value, d)) {
        pitchLfo_.setAmplitude(pitchLfoTaper_.calc(d));
    }
}

void GuitarSynthEngine::setPitchLfoRate(float hz) {
    float rate = 0.0f;
    if (lfoRate(hz, sampleRate_, rate)) {
        pitchLfo_.setFreq(rate);
    }
}

void GuitarSynthEngine::setVolumeLfoShape(int value) {
    forActive([value](SynthVoice& voice) { voice.setTremoloShape(value); });
}

void GuitarSynthEngine::setVolumeLfoDepth(float value) {
    float d = 0.0f;
    if (!lfoDepth(value, d)) {
        return;
    }
    forActive([d](SynthVoice& voice) { voice.setTremoloDepth(d); });
}

void GuitarSynthEngine::setVolumeLfoRate(float hz) {
    float rate = 0.0f;
    if (!lfoRate(hz, sampleRate_, rate)) {
        return;
    }
    forActive([rate](SynthVoice& voice) { voice.setTremoloRate(rate); });
}

void GuitarSynthEngine::applyLiteLfo() {
    filterLfoDepth_ = storedLfoDepth_;
    volumeLfoDepth_ = storedLfoDepth_;
    if (lfoDestination_ == 1) {
        liteLfo_.setAmplitude(pitchLfoTaper_.calc(storedLfoDepth_));
        liteLfo_.setOffset(0.0f);
    } else {
        liteLfo_.setAmplitude(0.5f);
        liteLfo_.setOffset(0.5f);
    }
}

// Stored as it comes: 1 is the pitch, 2 the volume, and 0 or any other value the filter.
void GuitarSynthEngine::setLfoDestination(int value) {
    lfoDestination_ = value;
    applyLiteLfo();
}

void GuitarSynthEngine::setLfoDepth(float value) {
    if (lfoDepth(value, storedLfoDepth_)) {
        applyLiteLfo();
    }
}

void GuitarSynthEngine::setLfoShape(int value) {
    liteLfo_.setWaveform(value);
}

void GuitarSynthEngine::setLfoRate(float hz) {
    float rate = 0.0f;
    if (lfoRate(hz, sampleRate_, rate)) {
        liteLfo_.setFreq(rate);
    }
}

void GuitarSynthEngine::setSynthFreeze(int value) {
    if (freezeMode_ == 1) {
        if (value == 0 || value == 1 || value == 2) {
            forActive([value](SynthVoice& voice) { voice.setFreezeSwitch(value); });
            if (value == 1) {
                retrigger_ = true;
            } else if (value == 2) {
                retrigger_ = false;
            }
        }
    } else {
        forActive([value](SynthVoice& voice) { voice.setFreezeSwitch(value); });
    }
    freeze_ = value;
}

// Stored and passed on as it comes; in a mode other than 0 to 2 the voices' freeze switch only
// silences the held level at Off, and no onset restarts them.
void GuitarSynthEngine::setSynthFreezeMode(int value) {
    freezeMode_ = value;
    forActive([value](SynthVoice& voice) { voice.setFreezeMode(value); });
    setSynthFreeze(freeze_);
}

// Taken as it comes along the taper, below the knob's 0 too (times under 15 ms), and held only at
// 0: the voices' glides are one-poles of pole exp(-1 / (time x fs)), which passes 1 for a time
// under 0 (-0 too), where the held pitch and level would run away; a time of 0 is a jump. A NaN is
// taken as the knob's bottom, 15 ms.
void GuitarSynthEngine::setSynthFreezeGlissando(float value) {
    const float g = 0.985f * glissTaper_.calc(value) + 0.015f;
    const float t = g > 0.0f ? g : (std::isnan(g) ? kGlideAtBottomSec : 0.0f);
    forActive([t](SynthVoice& voice) { voice.setGlideTime(t); });
}

GuitarSynth::GuitarSynth(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), engine_(blockSize, sampleRate) {
    engine_.setMasterVolume(1.0f, false);
    engine_.setMix(1.0f, false);
    engine_.setSpread(0.7f, false);
    engine_.setAttack(0.0f);
    engine_.setLpfFc(10000.0f);
    engine_.setLpfQ(1.2f);
    engine_.setLpfEnvAmount(0.0f);
    engine_.setLpfEnvSensitivity(0.8f);
    const int waveforms[3] = {4, 5, 6};
    const float levels[3] = {1.0f, 0.07f, 0.0f};
    for (int k = 0; k < 3; ++k) {
        engine_.setOscWaveform(k, waveforms[k]);
        engine_.setOscLevel(k, levels[k]);
        engine_.setOscPitch(k, 0.0f);
    }
    engine_.setDetune(0.5f);
    engine_.setPitchWheel(0.5f, false);
    engine_.setFilterLfoShape(1);
    engine_.setFilterLfoDepth(0.0f);
    engine_.setFilterLfoRate(8.0f);
    engine_.setPitchLfoShape(0);
    engine_.setPitchLfoDepth(0.05f);
    engine_.setPitchLfoRate(4.0f);
    engine_.setVolumeLfoShape(3);
    engine_.setVolumeLfoDepth(0.0f);
    engine_.setVolumeLfoRate(16.0f);
    engine_.setSynthFreezeMode(1);
    engine_.setSynthFreezeGlissando(0.5f);
    engine_.setSynthFreeze(0);
}

GuitarSynthLite::GuitarSynthLite(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), engine_(blockSize, sampleRate) {
    engine_.setMasterVolume(1.0f, false);
    engine_.setMix(1.0f, false);
    engine_.setSpread(0.5f, false);
    engine_.setAttack(0.25f);
    engine_.setLpfFc(10000.0f);
    engine_.setLpfQ(1.5f);
    engine_.setLpfEnvAmount(1.0f);
    engine_.setLpfEnvSensitivity(0.8f);
    engine_.setOscWaveform(0, 7);
    engine_.setOscPitch(0, 0.0f);
    engine_.setPitchWheel(0.5f, false);
    engine_.setLfoDestination(2);
    engine_.setLfoShape(0);
    engine_.setLfoDepth(0.0f);
    engine_.setLfoRate(8.0f);
    engine_.setSynthFreeze(0);
}
