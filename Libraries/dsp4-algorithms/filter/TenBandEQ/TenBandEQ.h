#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/BqPeakProportionalQDouble.h"
#include "dsp4-math/SmoothedValue.h"

// One channel of the ten-band octave equaliser, 31.25 Hz to 16 kHz: ten proportional-Q peaks in
// series (double-precision sections) and an overall gain. The band gains are smoothed in dB once per
// block and reach the sections at the next block. One owner thread; process allocates nothing.
class TenBandEQ {
public:
    static constexpr int kBands = 10;
    // Gain (dB), frequency (Hz), Q per band.
    using BandTable = std::array<float, 3 * kBands>;
    static const BandTable kOctaveBands;

    TenBandEQ(int blockSize, float sampleRate, const BandTable& bands);
    // Frees the ten sections first, then the smoothers and the gains the last block applied.
    ~TenBandEQ();

    // Index 0..9 (above 9 taken as 9, below 0 as 0: a negative index would reach before the first
    // band), -12..12 dB. A NaN is ignored: it passes the limit and would stay in the band's smoother,
    // silencing every later block.
    void setBandGain(int band, float gainDb, bool immediate);
    void setOverallGain(float gainDb, bool immediate);
    // Knob forms: 0..1 onto -12..12 dB.
    void setBandKnob(int band, float knob, bool immediate);
    void setOverallKnob(float knob, bool immediate);

    // One block in place.
    void process(float* buffer);
    // [first, last) is filtered in place, then the scaled result is written to out, which may be
    // first.
    void process(float* first, float* last, float* out);

    // The band gains (dB) the latest block applied.
    const std::array<float, kBands>& currentBandGains() const { return currentGainsDb; }

private:
    std::int32_t blockSize;
    float sampleRate;
    std::vector<BqPeakProportionalQDouble> bands;
    SmoothedValue overallGain;
    std::vector<SmoothedValue> bandGainsDb;
    std::array<float, kBands> currentGainsDb{};
};

// The ten setters the units call, over any holder of cores that offers forEachCore.
template <typename Holder> class TenBandEQSetters {
public:
    void setGain31Hz(float db, bool immediate) { band(0, db, immediate); }
    void setGain62Hz(float db, bool immediate) { band(1, db, immediate); }
    void setGain125Hz(float db, bool immediate) { band(2, db, immediate); }
    void setGain250Hz(float db, bool immediate) { band(3, db, immediate); }
    void setGain500Hz(float db, bool immediate) { band(4, db, immediate); }
    void setGain1kHz(float db, bool immediate) { band(5, db, immediate); }
    void setGain2kHz(float db, bool immediate) { band(6, db, immediate); }
    void setGain4kHz(float db, bool immediate) { band(7, db, immediate); }
    void setGain8kHz(float db, bool immediate) { band(8, db, immediate); }
    void setGain16kHz(float db, bool immediate) { band(9, db, immediate); }
    void setOverallGain(float db, bool immediate) {
        static_cast<Holder*>(this)->forEachCore([&](TenBandEQ& core) { core.setOverallGain(db, immediate); });
    }

private:
    void band(int index, float db, bool immediate) {
        static_cast<Holder*>(this)->forEachCore([&](TenBandEQ& core) { core.setBandGain(index, db, immediate); });
    }
};
