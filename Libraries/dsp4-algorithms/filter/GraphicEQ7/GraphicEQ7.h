#pragma once

#include <array>
#include <cstdint>

#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqPeakProportionalQDouble.h"
#include "dsp4-math/SmoothedValue.h"

// One channel of a seven-band graphic equaliser: six proportional-Q peaks and a high shelf in series
// (double-precision sections), then an overall gain. Band and overall gains are smoothed once per
// block and reach the sections at the next block. One owner thread; process allocates nothing.
// One channel (GraphicEQ7Pair below holds one a side); the units' blocks call it by its role,
// GraphicEQ7Channel, the alias after the class.
class GraphicEQ7 {
public:
    struct Band {
        float gainDb;
        float frequencyHz;
        float q;
        float limitDb;
    };
    static constexpr int kBands = 7;
    using BandTable = std::array<Band, kBands>;

    GraphicEQ7(int blockSize, float sampleRate, const BandTable& bands, float overallLimitDb);

    // dB limited to the band's limit. A NaN is ignored (it would pass the limit and stay in the band's
    // smoother for good).
    void setBand1(float gainDb, bool immediate) { setBand(1, gainDb, immediate); }
    void setBand2(float gainDb, bool immediate) { setBand(2, gainDb, immediate); }
    void setBand3(float gainDb, bool immediate) { setBand(3, gainDb, immediate); }
    void setBand4(float gainDb, bool immediate) { setBand(4, gainDb, immediate); }
    void setBand5(float gainDb, bool immediate) { setBand(5, gainDb, immediate); }
    void setBand6(float gainDb, bool immediate) { setBand(6, gainDb, immediate); }
    void setBand7(float gainDb, bool immediate) { setBand(7, gainDb, immediate); }
    // Overall gain, dB limited to the overall limit; a NaN is ignored, as for a band.
    void setGain(float gainDb, bool immediate);

    // [first, last) is filtered in place, then the scaled result is written to out, which may be
    // first.
    void process(float* first, float* last, float* out);

    float getSampleRate() const { return sampleRate; }

private:
    // Band 1..7, the seven setters' one body; a band number outside 1..7 is ignored (no such band).
    void setBand(int band, float gainDb, bool immediate);

    [[maybe_unused]] std::int32_t blockSize; // kept as built
    float sampleRate;
    std::array<float, kBands> limitsDb;
    float overallLimitDb;
    std::array<BqPeakProportionalQDouble, kBands - 1> peaks;
    BqHighShelfDouble shelf;
    std::array<SmoothedValue, kBands> bandGains; // shelf and peak amplitude A = 10^(dB/40)
    SmoothedValue overallGain;
};

using GraphicEQ7Channel = GraphicEQ7;

// A stereo seven-band equaliser: one GraphicEQ7 a side, every setter setting both. The unit runs
// the left channel from the left input and the right channel from the right input.
class GraphicEQ7Pair {
public:
    GraphicEQ7Pair(int blockSize, float sampleRate, const GraphicEQ7::BandTable& bands);

    void setBand1(float gainDb, bool immediate) { setBoth(&GraphicEQ7::setBand1, gainDb, immediate); }
    void setBand2(float gainDb, bool immediate) { setBoth(&GraphicEQ7::setBand2, gainDb, immediate); }
    void setBand3(float gainDb, bool immediate) { setBoth(&GraphicEQ7::setBand3, gainDb, immediate); }
    void setBand4(float gainDb, bool immediate) { setBoth(&GraphicEQ7::setBand4, gainDb, immediate); }
    void setBand5(float gainDb, bool immediate) { setBoth(&GraphicEQ7::setBand5, gainDb, immediate); }
    void setBand6(float gainDb, bool immediate) { setBoth(&GraphicEQ7::setBand6, gainDb, immediate); }
    void setBand7(float gainDb, bool immediate) { setBoth(&GraphicEQ7::setBand7, gainDb, immediate); }
    void setGain(float gainDb, bool immediate);

    GraphicEQ7& getLeftChannel() { return left; }
    GraphicEQ7& getRightChannel() { return right; }

private:
    // The one setter on both channels.
    void setBoth(void (GraphicEQ7::*set)(float, bool), float gainDb, bool immediate) {
        (left.*set)(gainDb, immediate);
        (right.*set)(gainDb, immediate);
    }

    [[maybe_unused]] std::int32_t blockSize; // kept as built
    [[maybe_unused]] float sampleRate;       // kept as built
    GraphicEQ7 left;
    GraphicEQ7 right;
};
