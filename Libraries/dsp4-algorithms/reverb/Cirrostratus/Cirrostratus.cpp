#include "reverb/Cirrostratus/Cirrostratus.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/SVCore.h"
#include "tables/CirrostratusTables.h"

namespace {

constexpr float kOscillatorLevel = 2.5f;

} // namespace

// The band table and the oscillator set-up go through the voice's own setters, setCentre (the
// band's centre), setQ (its Q), setOscAmplitude1 (the oscillator's parameter), setOscWaveform1 and
// setPitchRatio1 (the pitch ratio): the voice class owns these operations and the reverb only
// forwards its knobs to them, so the voice's names hold.
Cirrostratus::Cirrostratus(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), dryGain(sampleRate / static_cast<float>(blockSize)),
      wetGain(sampleRate / static_cast<float>(blockSize)), reverbInputGain(sampleRate / static_cast<float>(blockSize)),
      synthLevel(sampleRate / static_cast<float>(blockSize)), mixTaper("t35", 0.5f),
      voices(static_cast<std::size_t>(tables::kCirrostratusVoices), SynthVoice(sampleRate)), activeVoiceEnd(37),
      lowCutLeft(550.0f, sampleRate, blockSize), lowCutRight(550.0f, sampleRate, blockSize),
      synthFilter1(0.0f, 13000.0f, 0.1f, sampleRate), synthFilter2(0.0f, 13000.0f, 0.1f, sampleRate),
      core(sampleRate, 100.0f, 0.997f), gateLeft(sampleRate, 0.1f), gateRight(sampleRate, 0.1f),
      highCutLeft(22000.0f, sampleRate, blockSize), highCutRight(22000.0f, sampleRate, blockSize),
      coreInputLeft(static_cast<std::size_t>(blockSize), 0.0f), coreInputRight(static_cast<std::size_t>(blockSize), 0.0f),
      reverbLeft(static_cast<std::size_t>(blockSize), 0.0f), reverbRight(static_cast<std::size_t>(blockSize), 0.0f),
      gatedLeft(static_cast<std::size_t>(blockSize), 0.0f), gatedRight(static_cast<std::size_t>(blockSize), 0.0f),
      decayTaper("t20r"), highCutTaper("t5r"), lowCutTaper("t20") {
    cirrostratus::Steps::initCurves(*this);
    for (std::size_t v = 0; v < voices.size(); ++v) {
        voices[v].setCentre(tables::kCirrostratusVoiceBands[v][0]);
        voices[v].setQ(tables::kCirrostratusVoiceBands[v][1]);
        voices[v].setOscAmplitude1(kOscillatorLevel);
    }
    cirrostratus::Steps::initShelvesAndGates(*this);
    setMix(1.0f, false);
    setDecay(0.67f);
    setSynthesis(0.0f, false);
    setSynthWave(0);
    setSynthFiltFc(13000.0f);
    setSynthAttack(0.05f);
    setSynthPitch(0.0f);
    // The setters reach voices 0..36; the reverb starts every voice, the one past them too, at
    // waveform 0, attack 0.05 s and ratio 1, in place of the voice's own built waveform 1 and 1 s
    // attack. That voice never sounds (only voices 3..36 run), and no setter moves it afterwards.
    for (std::size_t v = static_cast<std::size_t>(activeVoiceEnd); v < voices.size(); ++v) {
        voices[v].setOscWaveform1(0);
        voices[v].setAttack(0.05f);
        voices[v].setPitchRatio1(1.0f);
    }
    setModulation(0.25f);
    setDamping(0.0f);
    setGate(0.0f);
    setHighCut(0.0f);
    setLowCut(0.22f);
}

Cirrostratus::~Cirrostratus() { cirrostratus::Steps::releaseCurvesAndTapers(*this); }

float Cirrostratus::synthSample(float x) {
    float sum = 0.0f;
    for (int v = kFirstVoice; v < activeVoiceEnd; ++v) {
        sum += voices[static_cast<std::size_t>(v)].processSimple(x);
    }
    return sum;
}

void Cirrostratus::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float inputGain = reverbInputGain.process();
    const float synth = synthLevel.process();
    // The synth layer into the core input buffers: the mono input in the left one, the voices'
    // sums in the right one, run eight voices side by side over the block (each sample's sum is
    // still formed in voice order, the bits of synthSample sample by sample), then each sum
    // through the two low-passes and the level, added to the dry input of either side.
    float* const mono = coreInputLeft.data();
    float* const voiceSum = coreInputRight.data();
    for (int i = 0; i < blockSize; ++i) {
        mono[i] = (inLeft[i] + inRight[i]) * 0.5f;
        voiceSum[i] = 0.0f;
    }
    SynthVoice::processSimplesBlockAdd(voices.data() + kFirstVoice, activeVoiceEnd - kFirstVoice, mono, voiceSum,
                                       blockSize);
    for (int i = 0; i < blockSize; ++i) {
        const float s = synthFilter2.processSample(synthFilter1.processSample(voiceSum[i])) * synth;
        coreInputLeft[static_cast<std::size_t>(i)] = inputGain * inLeft[i] + s;
        coreInputRight[static_cast<std::size_t>(i)] = inputGain * inRight[i] + s;
    }
    cirrostratus::Steps::runNetwork(*this, coreInputLeft.data(), coreInputRight.data());
    cirrostratus::Steps::runGates(*this, inLeft, inRight);
    cirrostratus::Steps::runOutput(*this, dry, wet, inLeft, inRight, outLeft, outRight);
}

void Cirrostratus::setMix(float value, bool immediate) {
    cirrostratus::Steps::applyMixLaw(*this, value, immediate, dryGain, wetGain);
}

// The Mix law as it comes, the dry side to the network's input and the wet side to the synth
// layer (infinities too; a NaN is refused).
void Cirrostratus::setSynthesis(float value, bool immediate) {
    cirrostratus::Steps::applyMixLaw(*this, value, immediate, reverbInputGain, synthLevel);
}

void Cirrostratus::setDecay(float value) { cirrostratus::Steps::setDecay(*this, value); }
void Cirrostratus::setDamping(float value) { cirrostratus::Steps::setDamping(*this, value); }
void Cirrostratus::setModulation(float value) { cirrostratus::Steps::setModulation(*this, value); }
void Cirrostratus::setGate(float value) { cirrostratus::Steps::setGate(*this, value); }
void Cirrostratus::setHighCut(float value) { cirrostratus::Steps::setHighCut(*this, value); }
void Cirrostratus::setLowCut(float value) { cirrostratus::Steps::setLowCut(*this, value); }

void Cirrostratus::setSynthWave(int waveform) {
    for (int v = 0; v < activeVoiceEnd; ++v) {
        voices[static_cast<std::size_t>(v)].setOscWaveform1(waveform);
    }
}

void Cirrostratus::setSynthFiltFc(float hz) {
    const float corner = std::max(hz, 0.0f); // a NaN stays NaN
    const float g = svdesign::integratorGain(corner, sampleRate);
    if (!(g >= 0.0f && std::isfinite(g))) {
        return;
    }
    synthFilter1.setFreq(corner);
    synthFilter2.setFreq(corner);
}

// At least 0.001 s; a NaN, which would leave every voice's envelope coefficient NaN, as 0.001.
void Cirrostratus::setSynthAttack(float seconds) {
    const float attack = std::isnan(seconds) ? 0.001f : std::max(seconds, 0.001f);
    for (int v = 0; v < activeVoiceEnd; ++v) {
        voices[static_cast<std::size_t>(v)].setAttack(attack);
    }
}

void Cirrostratus::setSynthPitch(float semitones) {
    const float pitchRatio = std::pow(2.0f, semitones / 12.0f);
    for (int v = 0; v < activeVoiceEnd; ++v) {
        voices[static_cast<std::size_t>(v)].setPitchRatio1(pitchRatio);
    }
}
