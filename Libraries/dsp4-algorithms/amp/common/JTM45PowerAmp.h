#pragma once

#include <array>
#include <vector>

#include "dsp4-math/WideSpline.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The JTM45 power amp: a 10 Hz high-pass, two high shelves that follow the presence knob (retuned
// once a block), then at five times the rate a phase inverter whose two halves drive two output
// tubes, their outputs subtracted, the down filter keeping the first of every five, and a 10 Hz
// high-pass. Presence glides once a block with the 3.2 ms coefficient of the host rate (so slowly,
// some 141 blocks to 63 %) and is held to 0..1 by the tapers.
//
// The head form removes every curve's value at rest (silence stays silence) and scales its output by
// the presence gain; the combo form lets half B rest slightly above zero (an offset its output
// high-pass removes) and has no presence gain. Each processes exactly its constructed block size
// (out may be in) and allocates nothing after construction. Audio thread of the owning amp.
class JTM45PowerAmp {
public:
    enum class Form { head, combo };

    JTM45PowerAmp(int blockSize, float sampleRate, Form form);
    // The inverter's and the output tubes' curves, as built.
    const CubicSpline<50, double>& getInverterCurveA() const { return inverterA_; }
    const CubicSpline<50, double>& getInverterCurveB() const { return inverterB_; }
    const CubicSpline<50, double>& getTubeCurveA() const { return tubeA_; }
    const CubicSpline<50, double>& getTubeCurveB() const { return tubeB_; }

    void process(const float* in, float* out);
    // Stored as given (a jump when immediate, else a target), apart from NaN (as 0) and infinities
    // (as 0 or 1).
    void setPresence(float value, bool immediate) { storePresence(value, immediate); }

    // The settings the last block used: the shelves' gain, frequency and Q and the presence gain.
    struct Settings {
        float shelf1Db, shelf1Hz, shelf1Q, shelf2Db, shelf2Hz, shelf2Q, presenceGain;
    };
    Settings settings() const { return settings_; }

    static constexpr int kFactor = 5;

private:
    void storePresence(float value, bool immediate);

    int blockSize_;
    Form form_;
    CubicSpline<50, double> inverterA_;
    CubicSpline<50, double> inverterB_;
    CubicSpline<50, double> tubeA_;
    CubicSpline<50, double> tubeB_;
    float offsetA_;
    float offsetB_;
    float restA_;
    float restB_;
    UpDownSampler::UpSampleFilter510 up_;
    UpDownSampler::UpSampleFilter510 down_;
    std::array<TaperPiecewiseLinear, 7> tapers_;
    BqHighShelf shelf1_;
    BqHighShelf shelf2_;
    SmoothedValue presence_;
    Settings settings_{};
    OnePoleHpf inputHighPass_;
    OnePoleHpf outputHighPass_;
    std::vector<float> base_;
    std::vector<float> signal_;
    std::vector<float> halfA_;
    std::vector<float> halfB_;
};

// The two variants by name: the head's (with its presence gain) and the tremolo combo's.
class JTM45HeadPowerAmp : public JTM45PowerAmp {
public:
    JTM45HeadPowerAmp(int blockSize, float sampleRate) : JTM45PowerAmp(blockSize, sampleRate, Form::head) {}
};

class JTM45TremComboPowerAmp : public JTM45PowerAmp {
public:
    JTM45TremComboPowerAmp(int blockSize, float sampleRate) : JTM45PowerAmp(blockSize, sampleRate, Form::combo) {}
};
