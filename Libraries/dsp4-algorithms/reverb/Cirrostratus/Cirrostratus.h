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
    // The synth layer's two low-passes, at the frequency as sent. Below 0 Hz they stop at 0 Hz;
    // from half the sample rate up (or a NaN) the filters' integrator gain would be negative and
    // the filters unstable, so such a value is refused and the last one kept.
    void setSynthFiltFc(float hz);
    // Seconds, at least 0.001.
    void setSynthAttack(float seconds);
    // Semitones as sent: the oscillators play at the tracked frequency x 2^(v/12) (an oscillator
    // keeps its own rate within 0..fs/2, so any ratio is safe).
    void setSynthPitch(float semitones);

    // The sum of the running voices for one input sample.
    float synthSample(float x);

    float getReverbInputTarget() const { return reverbInputGain.getTarget(); }
    float getSynthLevelTarget() const { return synthLevel.getTarget(); }
    float getPitchRatio() const { return pitchRatio; }
    float getSynthFilterHz() const { return synthFilterHz; }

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
    float synthFilterHz = 13000.0f;
};
