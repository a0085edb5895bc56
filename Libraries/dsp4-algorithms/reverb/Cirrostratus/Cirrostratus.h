#pragma once

#include <vector>

#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SynthVoice.h"
#include "reverb/Cirrostratus/CirrostratusCore.h"

// Cirrostratus: an ambient reverb with a resynthesis layer. Thirty-four band-tracking voices
// (of 38, voices 3 to 36 run) follow bands of the mono input from 57 Hz to 1.5 kHz and play an
// oscillator at each band's frequency times the pitch ratio, at the band's level; their sum,
// low-passed twice and scaled by the Synthesis law, is added to the dry input that feeds the
// diffuse network of CirrostratusCore. Synthesis uses the Mix law: at 0 only the dry input
// reaches the network, at 1 only the synth layer.
class Cirrostratus : public CirrostratusCore {
public:
    Cirrostratus(int blockSize, float sampleRate);

    // outLeft and outRight may be the inputs.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);

    void setSynthesis(float value, bool immediate);
    // The oscillators' waveform.
    void setSynthWave(int waveform);
    // The synth layer's low-pass, held within 20 Hz..0.45 fs.
    void setSynthFiltFc(float hz);
    // Seconds, at least 0.001.
    void setSynthAttack(float seconds);
    // Semitones (-24..12, clamped): the oscillators play at the tracked frequency x 2^(v/12).
    void setSynthPitch(float semitones);

    // The sum of the running voices for one input sample.
    float synthSample(float x);

    float getReverbInputTarget() const { return reverbInputGain.getTarget(); }
    float getSynthLevelTarget() const { return synthLevel.getTarget(); }
    float getPitchRatio() const { return pitchRatio; }

private:
    static constexpr int kFirstVoice = 3;
    static constexpr int kVoiceEnd = 37; // one past the last running voice

    SmoothedValue reverbInputGain;
    SmoothedValue synthLevel;
    std::vector<SynthVoice> voices;
    SVLpf synthFilter1;
    SVLpf synthFilter2;
    std::vector<float> coreLeft;
    std::vector<float> coreRight;
    float pitchRatio = 1.0f;
};
