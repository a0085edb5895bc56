#pragma once

#include <array>
#include <vector>

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedValue.h"

namespace fdn {

constexpr int kLines = 16;
constexpr int kEarlyTaps = 6;

// The voicing of one feedback-delay-network reverb; one constant record per reverb.
struct FdnConfig {
    float wetLevelInit;  // linear, until the unit sets its level
    float inputGainInit; // network input gain
    float toneHzInit;
    float lineLowpassHzInit;
    float loopGainInit;
    float dwellTrimDb; // scale of the Dwell value
    float earlyGainDb;
    float lateGainDb;
    float t60Low;      // reverberation time at 0 Hz, s
    float t60High;     // and at the Nyquist frequency, s
    float crossoverHz; // of the per-line absorption filters
    std::array<float, kEarlyTaps> earlyTapMs;
    float earlyMaxMs;
    std::array<float, kEarlyTaps> earlyTapGain;
    float earlyFeedback;
    std::array<float, 3> earlyShelf; // DC dB, Nyquist dB, Hz
    std::array<float, 3> lateShelf;
    std::array<float, 2> decayRangeHz;
    std::array<float, 2> dwellRange;
    std::array<float, 2> diffuseRangeDb;
    std::array<float, 2> toneRangeHz;
    std::array<std::array<float, kLines>, kLines> matrix; // feedback matrix, copied by the network
    std::array<float, kLines> lineDelaySec;
};

// The first-order absorption filter of one line: a gain of gDC at 0 Hz and gNy at Nyquist, so
// the line loses 60 dB in t60Low seconds at low frequencies and in t60High at high ones.
struct FdnDecayFilter {
    float b0 = 1.0f;
    float b1 = 0.0f;
    float a1 = 0.0f;
    float state = 0.0f;

    static FdnDecayFilter design(float t60LowSec, float t60HighSec, float crossoverHz, int lineSamples,
                                 float sampleRate);
    float process(float w) {
        const float a = b0 * w + state;
        state = b1 * w - a1 * a;
        return a;
    }
};

// Mono-in, mono-wet reverb: six early-reflection taps with feedback and a shelf on their sum,
// then sixteen delay lines mixed by 0.25 times a Hadamard matrix of order 16 (orthonormal), each
// line damped by its absorption filter and a low-pass and scaled by the loop gain, a shelf on the
// late sum and a tone low-pass on the result. The stereo process feeds the mean of its inputs
// and adds the one wet signal to both dry sides.
//
// The loop gain is at most 10^(-0.0005) and every absorption gain below 1, so the network dies
// away. Controls are clamped to the record's ranges (a NaN to the range's lower end); a level is
// taken as it comes, one whose gain is no finite number refused. Built on a control thread;
// one owner thread afterwards; process allocates, locks and logs nothing.
class FdnBase {
public:
    FdnBase(const FdnConfig& config, int blockSize, float sampleRate);

    // Silences every line, filter and tap; settles the smoothers on their targets. The class's one
    // virtual operation.
    virtual void reset();

    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);
    // The mono input [first, last) to as many samples of mono wet output.
    void processMono(const float* first, const float* last, float* out);

    // setLevel (the wet level, beside setDryLevel) takes the init flag; decay, dwell, diffuse and
    // tone take the value alone (a flag would select nothing for them). The Ambient and Arena units
    // call them in this form. The wet setter is named setLevel, not setWetLevel, after
    // Ambient's Level control, which reaches the network by that name (Ambient adds no setter of
    // its own); Arena's setWetLvl forwards to it.
    // dB: wet gain 10^(dB/20), at once when immediate.
    void setLevel(float db, bool immediate);
    void setDryLevel(float db, bool immediate);
    // Hz: the line low-passes, at once.
    void setDecay(float hz);
    void setDwell(float value);
    void setDiffuse(float value);
    // Hz: the tone low-pass, at once.
    void setTone(float hz);

    float getWetTarget() const { return wetGain.getTarget(); }
    float getInputTarget() const { return inputGain.getTarget(); }
    float getLoopTarget() const { return loopGain.getTarget(); }
    // The wet, network input and diffusion gains after the last block: each glides to its target
    // with a 0.02 s time constant, one step a block.
    float getWetGain() const { return wetGain.getCurrent(); }
    float getInputGain() const { return inputGain.getCurrent(); }
    float getLoopGain() const { return loopGain.getCurrent(); }
    const OnePoleLpf& getTone() const { return tone; }
    const OnePoleLpf& getLineLowpass(int line) const { return lineLowpass[static_cast<std::size_t>(line)]; }
    int getLineLength(int line) const { return lineLength[static_cast<std::size_t>(line)]; }
    const FdnDecayFilter& getAbsorption(int line) const { return absorption[static_cast<std::size_t>(line)]; }
    // The matrix both records hold: 0.25 x the Sylvester Hadamard matrix, rows reversed.
    static float matrixEntry(int row, int column);
    static std::array<std::array<float, kLines>, kLines> hadamardMatrix();

protected:
    // Not virtual, so that reset is the one entry of the virtual table; protected, so that no
    // reverb is deleted through this base.
    ~FdnBase() = default;

private:
    const FdnConfig& config;
    ConstFractDelay early;
    ReverbShelf earlyShelf;
    ReverbShelf lateShelf;
    OnePoleLpf tone;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    SmoothedValue inputGain;
    SmoothedValue loopGain;
    [[maybe_unused]] float sampleRate;
    // Each line's buffer with its read and write positions.
    std::array<std::vector<float>, kLines> lines;
    std::array<int, kLines> readIndex{};
    std::array<int, kLines> writeIndex{};
    std::array<int, kLines> lineLength{};
    std::array<std::array<float, kLines>, kLines> matrix{};
    std::array<FdnDecayFilter, kLines> absorption{};
    std::vector<OnePoleLpf> lineLowpass;
    int blockSize;
    std::vector<float> monoIn;
    std::vector<float> wetOut;
    // A third block-sized buffer, allocated with the other two and kept free for scratch use.
    std::vector<float> spare;
};

} // namespace fdn
