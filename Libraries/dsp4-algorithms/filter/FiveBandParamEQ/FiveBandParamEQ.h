#pragma once

#include <array>
#include <cstdint>

#include "dsp4-math/SmoothedValue.h"
#include "filter/FiveBandParamEQ/FiveBandParamEQBand.h"

// Stereo five-band parametric equaliser with an output level. Each band is a low cut, low shelf,
// peaking bell, high shelf or high cut (FiveBandParamEQBand) with its own frequency, Q, gain, cut
// slope (6 to 48 dB/octave, orders 0 to 4) and bypass; the bands run in series, band 1 first.
// Frequency, Q, gain and level glide with 10 ms time constants, stepped and applied once a block;
// a bypass fades over about 3.2 ms, sample by sample.
//
// A cut band has no Q or gain of its own: switching a band to a cut resets its gain to 0 dB (and
// its Q to 0.7 when it was not a cut), and while it is a cut a gain is taken as 0 dB and a Q is
// dropped. The getters report the targets the setters left, and the left channel's band settings.
// A NaN value acts as 0: it would stay in its smoother, and so in the band's design, for good.
// An infinite frequency or Q is refused and the last one kept (its smoother would hold it for
// good, the band deaf to every later one).
// A level whose gain is no finite float is refused (an infinite level would make every later
// output infinite or not a number), and so is a band gain the shelves and the bell cannot design at
// any Q (the last one kept: above about 770.6 dB or below about -1806 dB); a section whose design at
// the band's settings is no number keeps its last design. Nothing else is limited here.
// Built with every band a fully bypassed high cut at 1000 Hz, so the equaliser passes its input
// until the bypasses are first set. One owner thread; process allocates and locks nothing; it logs
// only the shelves' and bells' "Invalid Q Argument" records of a band whose Q is at or below 0, on
// the blocks that re-tune it.
class FiveBandParamEQ {
public:
    FiveBandParamEQ(int blockSize, float sampleRate);
    // Releases the band slots from the last to the first (band 5 right first), each slot's low-cut
    // and high-cut sections and its crossfade block giving back their buffers; the smoothers,
    // shelves and bells hold nothing to give back.
    ~FiveBandParamEQ();
    // Copies and moves stay member by member, as they were before the destructor was declared.
    FiveBandParamEQ(const FiveBandParamEQ&) = default;
    FiveBandParamEQ& operator=(const FiveBandParamEQ&) = default;
    FiveBandParamEQ(FiveBandParamEQ&&) = default;
    FiveBandParamEQ& operator=(FiveBandParamEQ&&) = default;

    void setFilter1Type(int type) { setType(0, type); }
    void setFilter1Frequency(float hz, bool immediate) { setFrequency(0, hz, immediate); }
    void setFilter1Q(float q, bool immediate) { setQ(0, q, immediate); }
    void setFilter1GainDB(float db, bool immediate) { setGainDb(0, db, immediate); }
    void setFilter1Order(int order) { setOrder(0, order); }
    void setFilter1Bypass(bool bypassed, bool immediate) { setBypass(0, bypassed, immediate); }

    void setFilter2Type(int type) { setType(1, type); }
    void setFilter2Frequency(float hz, bool immediate) { setFrequency(1, hz, immediate); }
    void setFilter2Q(float q, bool immediate) { setQ(1, q, immediate); }
    void setFilter2GainDB(float db, bool immediate) { setGainDb(1, db, immediate); }
    void setFilter2Order(int order) { setOrder(1, order); }
    void setFilter2Bypass(bool bypassed, bool immediate) { setBypass(1, bypassed, immediate); }

    void setFilter3Type(int type) { setType(2, type); }
    void setFilter3Frequency(float hz, bool immediate) { setFrequency(2, hz, immediate); }
    void setFilter3Q(float q, bool immediate) { setQ(2, q, immediate); }
    void setFilter3GainDB(float db, bool immediate) { setGainDb(2, db, immediate); }
    void setFilter3Order(int order) { setOrder(2, order); }
    void setFilter3Bypass(bool bypassed, bool immediate) { setBypass(2, bypassed, immediate); }

    void setFilter4Type(int type) { setType(3, type); }
    void setFilter4Frequency(float hz, bool immediate) { setFrequency(3, hz, immediate); }
    void setFilter4Q(float q, bool immediate) { setQ(3, q, immediate); }
    void setFilter4GainDB(float db, bool immediate) { setGainDb(3, db, immediate); }
    void setFilter4Order(int order) { setOrder(3, order); }
    void setFilter4Bypass(bool bypassed, bool immediate) { setBypass(3, bypassed, immediate); }

    void setFilter5Type(int type) { setType(4, type); }
    void setFilter5Frequency(float hz, bool immediate) { setFrequency(4, hz, immediate); }
    void setFilter5Q(float q, bool immediate) { setQ(4, q, immediate); }
    void setFilter5GainDB(float db, bool immediate) { setGainDb(4, db, immediate); }
    void setFilter5Order(int order) { setOrder(4, order); }
    void setFilter5Bypass(bool bypassed, bool immediate) { setBypass(4, bypassed, immediate); }

    // The level target 10^(dB/20).
    void setLevelDB(float db, bool immediate);

    int getFilter1Type() const { return left(0).getType(); }
    float getFilter1Frequency() const { return bands[0].frequency.getTarget(); }
    float getFilter1Q() const { return bands[0].q.getTarget(); }
    float getFilter1GainDB() const { return bands[0].gainDb.getTarget(); }
    int getFilter1Order() const { return left(0).getOrder(); }
    bool getFilter1Bypass() const { return left(0).getBypass(); }

    int getFilter2Type() const { return left(1).getType(); }
    float getFilter2Frequency() const { return bands[1].frequency.getTarget(); }
    float getFilter2Q() const { return bands[1].q.getTarget(); }
    float getFilter2GainDB() const { return bands[1].gainDb.getTarget(); }
    int getFilter2Order() const { return left(1).getOrder(); }
    bool getFilter2Bypass() const { return left(1).getBypass(); }

    int getFilter3Type() const { return left(2).getType(); }
    float getFilter3Frequency() const { return bands[2].frequency.getTarget(); }
    float getFilter3Q() const { return bands[2].q.getTarget(); }
    float getFilter3GainDB() const { return bands[2].gainDb.getTarget(); }
    int getFilter3Order() const { return left(2).getOrder(); }
    bool getFilter3Bypass() const { return left(2).getBypass(); }

    int getFilter4Type() const { return left(3).getType(); }
    float getFilter4Frequency() const { return bands[3].frequency.getTarget(); }
    float getFilter4Q() const { return bands[3].q.getTarget(); }
    float getFilter4GainDB() const { return bands[3].gainDb.getTarget(); }
    int getFilter4Order() const { return left(3).getOrder(); }
    bool getFilter4Bypass() const { return left(3).getBypass(); }

    int getFilter5Type() const { return left(4).getType(); }
    float getFilter5Frequency() const { return bands[4].frequency.getTarget(); }
    float getFilter5Q() const { return bands[4].q.getTarget(); }
    float getFilter5GainDB() const { return bands[4].gainDb.getTarget(); }
    int getFilter5Order() const { return left(4).getOrder(); }
    bool getFilter5Bypass() const { return left(4).getBypass(); }

    // 20·log10 of the level target, the float the smoother glides to (in double, rounded once).
    float getLevelDB() const;
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    const FiveBandParamEQBand& getBand(int band, int channel) const { return slots[2 * band + channel]; }

    // One block of blockSize samples a channel; an output may be its input.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight);
    // Clears every band's filter states (both channels); the controls, their glides and the
    // bypass fades stay. The lo-fi block calls it when its profile's bands are left holding an
    // infinity or a NaN, so that the equaliser plays again from rest.
    void reset();

    static constexpr int kBands = 5;

private:
    struct BandControls {
        SmoothedValue frequency;
        SmoothedValue q;
        SmoothedValue gainDb;
    };

    const FiveBandParamEQBand& left(int band) const { return slots[2 * band]; }
    void setType(int band, int type);
    void setFrequency(int band, float hz, bool immediate);
    void setQ(int band, float q, bool immediate);
    void setGainDb(int band, float db, bool immediate);
    void setOrder(int band, int order);
    void setBypass(int band, bool bypassed, bool immediate);

    std::int32_t blockSize;
    float sampleRate;
    std::array<BandControls, kBands> bands;
    SmoothedValue level;
    // Band 1 left, band 1 right, band 2 left, ... band 5 right.
    std::array<FiveBandParamEQBand, 2 * kBands> slots;
    // The gain, frequency and Q each band's slots were last tuned to (as bit patterns; none yet at
    // first): a band whose smoothed values come out the same is not designed again.
    struct Tuning {
        std::uint32_t gainDb = 0;
        std::uint32_t frequency = 0;
        std::uint32_t q = 0;
        bool valid = false;
    };
    std::array<Tuning, kBands> tunings{};
};
