#pragma once

#include <vector>

#include "dist/TCIntegratedPre/TCIntegratedPreToneNetwork.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The TCIntegratedPre clean preamp: the sixth-order treble and bass network ("treble", "bass"), a
// low-pass that comes down from 20000 to 13411.3 Hz over the top of "treble", two correction shelves
// that follow "bass", and the level ("level"; the fixed-voice variant uses its own taper). Both
// outputs carry the result of the mono sum of the inputs.
//
// Silent until the level is first set (it starts at 0); the low-pass starts at 1000 Hz. A setter holds
// the knob to 0..1. A NaN passes the hold: the treble, bass and level tapers read it at position 0, so
// it sets what 0 sets; the treble pot position takes it as 0 (it goes to its smoother unlooked-up,
// where a NaN would stay for good). Every control glides in block steps (the level and the pots
// 3.2 ms, the low-pass and the shelves 0.01 s).
//
// One owner thread; process allocates nothing. A call handles one block of the construction size.
class TCIntegratedPre {
public:
    TCIntegratedPre(int blockSize, float sampleRate);

    void setTreble(float knob, bool immediate);
    // The treble pot position itself, without the taper (the fixed-voice variant sets 0.81 through
    // it). The preamp class names the call after the pot it sets, the tone stack's own setTreblePot;
    // setStaticTreble would be a second name for the same call, so the preamp's name holds.
    void setTreblePot(float position, bool immediate);
    void setBass(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    // The level through the fixed-voice taper (0 to 1.08).
    void setStaticLevel(float knob, bool immediate);

    // One block; both outputs receive the same signal. An output may be its own input.
    void process(float* inL, float* inR, float* outL, float* outR);
    // The same chain on one channel; out may equal in.
    void process(const float* in, float* out);

    // Where the gliding settings stand: the treble low-pass's frequency and each correction shelf's
    // gain (dB), frequency and Q (shelf 0 or 1); and the treble low-pass and each shelf as last tuned.
    float getLowPassFreq() const { return lowPassFreq.getCurrent(); }
    float getShelfGainDb(int shelf) const { return (shelf == 0 ? firstShelfGain : secondShelfGain).getCurrent(); }
    float getShelfFreq(int shelf) const { return (shelf == 0 ? firstShelfFreq : secondShelfFreq).getCurrent(); }
    float getShelfQ(int shelf) const { return (shelf == 0 ? firstShelfQ : secondShelfQ).getCurrent(); }
    const SVLpf& getTrebleLowPass() const { return trebleLowPass; }
    const SVLowShelf& getShelf(int shelf) const { return shelf == 0 ? firstShelf : secondShelf; }
    // The level glide and the tone network.
    const SmoothedValue& getLevelSmoother() const { return level; }
    const TCIntegratedPreToneNetwork& getToneNetwork() const { return toneNetwork; }
    // Where the low-pass cutoff's and the two shelves' smoothers stand after the last block.
    struct FilterSettings {
        float lowPassHz;
        float shelf1GainDb, shelf1Hz, shelf1Q;
        float shelf2GainDb, shelf2Hz, shelf2Q;
    };
    FilterSettings getFilterSettings() const {
        return {lowPassFreq.getCurrent(),   firstShelfGain.getCurrent(),  firstShelfFreq.getCurrent(),
                firstShelfQ.getCurrent(),   secondShelfGain.getCurrent(), secondShelfFreq.getCurrent(),
                secondShelfQ.getCurrent()};
    }

private:
    void setLowPassFrom(float knob);
    void setShelvesFrom(float knob);
    void stepShelves();

    int blockSize;
    [[maybe_unused]] float sampleRate;
    std::vector<float> monoBuffer;
    SmoothedValue level;
    TaperPiecewiseLinear levelTaper;
    TaperPiecewiseLinear staticLevelTaper;
    TCIntegratedPreToneNetwork toneNetwork;
    SVLpf trebleLowPass;
    TaperPiecewiseLinear lowPassTaper;
    SmoothedValue lowPassFreq;
    SVLowShelf firstShelf;
    TaperPiecewiseLinear firstShelfGainTaper;
    TaperPiecewiseLinear firstShelfFreqTaper;
    TaperPiecewiseLinear firstShelfQTaper;
    SmoothedValue firstShelfGain;
    SmoothedValue firstShelfFreq;
    SmoothedValue firstShelfQ;
    SVLowShelf secondShelf;
    TaperPiecewiseLinear secondShelfGainTaper;
    TaperPiecewiseLinear secondShelfFreqTaper;
    TaperPiecewiseLinear secondShelfQTaper;
    SmoothedValue secondShelfGain;
    SmoothedValue secondShelfFreq;
    SmoothedValue secondShelfQ;
};
