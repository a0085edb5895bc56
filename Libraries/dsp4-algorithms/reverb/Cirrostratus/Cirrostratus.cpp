#include "reverb/Cirrostratus/Cirrostratus.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/SVCore.h"
#include "reverb/common/ReverbParts.h"
#include "tables/CirrostratusTables.h"

namespace {

constexpr float kOscillatorLevel = 2.5f;

} // namespace

Cirrostratus::Cirrostratus(int blockSize, float sampleRate)
    : CirrostratusCore(blockSize, sampleRate), reverbInputGain(sampleRate / static_cast<float>(blockSize)),
      synthLevel(sampleRate / static_cast<float>(blockSize)), synthFilter1(0.0f, 13000.0f, 0.1f, sampleRate),
      synthFilter2(0.0f, 13000.0f, 0.1f, sampleRate), coreLeft(static_cast<std::size_t>(blockSize), 0.0f),
      coreRight(static_cast<std::size_t>(blockSize), 0.0f) {
    const SynthVoice prototype(sampleRate);
    voices.assign(tables::kCirrostratusVoices, prototype);
    for (std::size_t v = 0; v < voices.size(); ++v) {
        voices[v].setCentre(tables::kCirrostratusVoiceBands[v][0]);
        voices[v].setQ(std::clamp(tables::kCirrostratusVoiceBands[v][1], 1.0f, 100.0f));
        voices[v].setOscAmplitude1(kOscillatorLevel);
    }
    setSynthesis(0.0f, false);
    setSynthWave(0);
    setSynthAttack(0.05f);
    setSynthPitch(0.0f);
}

float Cirrostratus::synthSample(float x) {
    float sum = 0.0f;
    for (int v = kFirstVoice; v < kVoiceEnd; ++v) {
        sum += voices[static_cast<std::size_t>(v)].processSimple(x);
    }
    return sum;
}

void Cirrostratus::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    const float inputGain = reverbInputGain.process();
    const float synth = synthLevel.process();
    float* const mono = coreLeft.data();
    float* const voiceSum = coreRight.data();
    for (int i = 0; i < blockSize; ++i) {
        mono[i] = (inLeft[i] + inRight[i]) * 0.5f;
        voiceSum[i] = 0.0f;
    }
    // Eight voices side by side over the block: every sample still sums the voices in the same
    // order.
    SynthVoice::processSimplesBlockAdd(voices.data() + kFirstVoice, kVoiceEnd - kFirstVoice, mono, voiceSum, blockSize);
    for (int i = 0; i < blockSize; ++i) {
        const float s = synthFilter2.processSample(synthFilter1.processSample(voiceSum[i])) * synth;
        coreLeft[static_cast<std::size_t>(i)] = inputGain * inLeft[i] + s;
        coreRight[static_cast<std::size_t>(i)] = inputGain * inRight[i] + s;
    }
    runReverb(coreLeft.data(), coreRight.data(), inLeft, inRight, outLeft, outRight);
}

// The Mix law as it comes, as in CirrostratusCore::setMix (a non-finite value is refused).
void Cirrostratus::setSynthesis(float value, bool immediate) {
    if (!std::isfinite(value)) {
        return;
    }
    float input = 0.0f;
    float synth = 0.0f;
    mixTaper.calc(value, input, synth);
    reverbInputGain.setTarget(input, immediate);
    synthLevel.setTarget(synth, immediate);
}

void Cirrostratus::setSynthWave(int waveform) {
    for (int v = 0; v < kVoiceEnd; ++v) {
        voices[static_cast<std::size_t>(v)].setOscWaveform1(waveform);
    }
}

void Cirrostratus::setSynthFiltFc(float hz) {
    const float corner = std::max(hz, 0.0f); // a NaN stays NaN
    const float g = svdesign::integratorGain(corner, sampleRate);
    if (!(g >= 0.0f && std::isfinite(g))) {
        return;
    }
    synthFilterHz = corner;
    synthFilter1.setFreq(corner);
    synthFilter2.setFreq(corner);
}

// At least 0.001 s; a NaN, which would leave every voice's envelope coefficient NaN, as 0.001.
void Cirrostratus::setSynthAttack(float seconds) {
    const float attack = std::isnan(seconds) ? 0.001f : std::max(seconds, 0.001f);
    for (int v = 0; v < kVoiceEnd; ++v) {
        voices[static_cast<std::size_t>(v)].setAttack(attack);
    }
}

void Cirrostratus::setSynthPitch(float semitones) {
    pitchRatio = std::pow(2.0f, semitones / 12.0f);
    for (int v = 0; v < kVoiceEnd; ++v) {
        voices[static_cast<std::size_t>(v)].setPitchRatio1(pitchRatio);
    }
}
