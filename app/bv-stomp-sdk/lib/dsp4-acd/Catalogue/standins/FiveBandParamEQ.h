// The FiveBandParamEQ algorithm's stand-in, written by hand because its unit's getters read the
// algorithm's state, which the setters change beyond storing what they receive: a band switched to
// a cut type drops its gain (and its Q, coming from another type) and then ignores both.
#pragma once

#include <array>
#include <cmath>

#include "standins/SetterLog.h"

// Stand-in of the five-band parametric equaliser until its DSP body is written: the setters keep
// the targets the finished algorithm hands its smoothers and the band settings of its left band
// objects, with the finished algorithm's rules, and the getters report them; process passes the
// audio through (every band's bypass mix starts at 0, so the finished algorithm does too until
// the bypass controls are first set). Called on the thread that owns the unit that owns it.
//
// Band types: 0 low cut, 1 low shelf, 2 peaking, 3 high shelf, 4 high cut; any other value is
// kept and filters as peaking. Orders 0..4 are the cut slopes, 6 to 48 dB/octave. No setter
// limits its value.
class FiveBandParamEQ : public amp::SetterLog {
public:
    FiveBandParamEQ(int blockSize, float sampleRate) : blockSize(blockSize), sampleRate(sampleRate) {}

    void setFilter1Type(int type) { setType(0, type, "setFilter1Type"); }
    void setFilter1Frequency(float hz, bool init) { setFrequency(0, hz, init, "setFilter1Frequency"); }
    void setFilter1Q(float q, bool init) { setQ(0, q, init, "setFilter1Q"); }
    void setFilter1GainDB(float db, bool init) { setGainDb(0, db, init, "setFilter1GainDB"); }
    void setFilter1Order(int order) { setOrder(0, order, "setFilter1Order"); }
    void setFilter1Bypass(bool bypass, bool init) { setBypass(0, bypass, init, "setFilter1Bypass"); }

    void setFilter2Type(int type) { setType(1, type, "setFilter2Type"); }
    void setFilter2Frequency(float hz, bool init) { setFrequency(1, hz, init, "setFilter2Frequency"); }
    void setFilter2Q(float q, bool init) { setQ(1, q, init, "setFilter2Q"); }
    void setFilter2GainDB(float db, bool init) { setGainDb(1, db, init, "setFilter2GainDB"); }
    void setFilter2Order(int order) { setOrder(1, order, "setFilter2Order"); }
    void setFilter2Bypass(bool bypass, bool init) { setBypass(1, bypass, init, "setFilter2Bypass"); }

    void setFilter3Type(int type) { setType(2, type, "setFilter3Type"); }
    void setFilter3Frequency(float hz, bool init) { setFrequency(2, hz, init, "setFilter3Frequency"); }
    void setFilter3Q(float q, bool init) { setQ(2, q, init, "setFilter3Q"); }
    void setFilter3GainDB(float db, bool init) { setGainDb(2, db, init, "setFilter3GainDB"); }
    void setFilter3Order(int order) { setOrder(2, order, "setFilter3Order"); }
    void setFilter3Bypass(bool bypass, bool init) { setBypass(2, bypass, init, "setFilter3Bypass"); }

    void setFilter4Type(int type) { setType(3, type, "setFilter4Type"); }
    void setFilter4Frequency(float hz, bool init) { setFrequency(3, hz, init, "setFilter4Frequency"); }
    void setFilter4Q(float q, bool init) { setQ(3, q, init, "setFilter4Q"); }
    void setFilter4GainDB(float db, bool init) { setGainDb(3, db, init, "setFilter4GainDB"); }
    void setFilter4Order(int order) { setOrder(3, order, "setFilter4Order"); }
    void setFilter4Bypass(bool bypass, bool init) { setBypass(3, bypass, init, "setFilter4Bypass"); }

    void setFilter5Type(int type) { setType(4, type, "setFilter5Type"); }
    void setFilter5Frequency(float hz, bool init) { setFrequency(4, hz, init, "setFilter5Frequency"); }
    void setFilter5Q(float q, bool init) { setQ(4, q, init, "setFilter5Q"); }
    void setFilter5GainDB(float db, bool init) { setGainDb(4, db, init, "setFilter5GainDB"); }
    void setFilter5Order(int order) { setOrder(4, order, "setFilter5Order"); }
    void setFilter5Bypass(bool bypass, bool init) { setBypass(4, bypass, init, "setFilter5Bypass"); }

    void setLevelDB(float db, bool init) {
        levelGain = std::pow(10.0, static_cast<double>(db) / 20.0);
        record("setLevelDB", db, flagOf(init));
    }

    int getFilter1Type() const { return bands[0].type; }
    float getFilter1Frequency() const { return bands[0].frequencyHz; }
    float getFilter1Q() const { return bands[0].q; }
    float getFilter1GainDB() const { return bands[0].gainDb; }
    int getFilter1Order() const { return bands[0].order; }
    bool getFilter1Bypass() const { return bands[0].bypassed; }

    int getFilter2Type() const { return bands[1].type; }
    float getFilter2Frequency() const { return bands[1].frequencyHz; }
    float getFilter2Q() const { return bands[1].q; }
    float getFilter2GainDB() const { return bands[1].gainDb; }
    int getFilter2Order() const { return bands[1].order; }
    bool getFilter2Bypass() const { return bands[1].bypassed; }

    int getFilter3Type() const { return bands[2].type; }
    float getFilter3Frequency() const { return bands[2].frequencyHz; }
    float getFilter3Q() const { return bands[2].q; }
    float getFilter3GainDB() const { return bands[2].gainDb; }
    int getFilter3Order() const { return bands[2].order; }
    bool getFilter3Bypass() const { return bands[2].bypassed; }

    int getFilter4Type() const { return bands[3].type; }
    float getFilter4Frequency() const { return bands[3].frequencyHz; }
    float getFilter4Q() const { return bands[3].q; }
    float getFilter4GainDB() const { return bands[3].gainDb; }
    int getFilter4Order() const { return bands[3].order; }
    bool getFilter4Bypass() const { return bands[3].bypassed; }

    int getFilter5Type() const { return bands[4].type; }
    float getFilter5Frequency() const { return bands[4].frequencyHz; }
    float getFilter5Q() const { return bands[4].q; }
    float getFilter5GainDB() const { return bands[4].gainDb; }
    int getFilter5Order() const { return bands[4].order; }
    bool getFilter5Bypass() const { return bands[4].bypassed; }

    // 20 log10 of the level target (a linear factor, kept in double so that a level read back
    // and set again reads back the same).
    float getLevelDB() const { return static_cast<float>(20.0 * std::log10(levelGain)); }
    double getLevelGain() const { return levelGain; }

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

    // One block of blockSize samples per buffer; the inputs may be the outputs.
    void process(const float* inL, const float* inR, float* outL, float* outR) {
        for (int i = 0; i < blockSize; ++i) {
            outL[i] = inL[i];
            outR[i] = inR[i];
        }
    }

private:
    // The start values of the finished algorithm's smoothers and band objects.
    struct Band {
        int type = 4;
        int order = 1;
        bool bypassed = false;
        float frequencyHz = 1000.0f;
        float q = 0.707f;
        float gainDb = 0.0f;
    };

    static bool isCut(int type) { return type == 0 || type == 4; }

    void setType(int band, int type, const char* setter) {
        Band& b = bands[band];
        if (isCut(type)) {
            if (!isCut(b.type)) {
                b.q = 0.7f;
            }
            b.gainDb = 0.0f;
        }
        b.type = type;
        record(setter, type, amp::SetterFlag::none);
    }
    void setFrequency(int band, float hz, bool init, const char* setter) {
        bands[band].frequencyHz = hz;
        record(setter, hz, flagOf(init));
    }
    // A cut band has no Q of its own: the value is dropped.
    void setQ(int band, float q, bool init, const char* setter) {
        if (!isCut(bands[band].type)) {
            bands[band].q = q;
        }
        record(setter, q, flagOf(init));
    }
    // A cut band has no gain: 0 dB in place of the value.
    void setGainDb(int band, float db, bool init, const char* setter) {
        bands[band].gainDb = isCut(bands[band].type) ? 0.0f : db;
        record(setter, db, flagOf(init));
    }
    void setOrder(int band, int order, const char* setter) {
        bands[band].order = order;
        record(setter, order, amp::SetterFlag::none);
    }
    void setBypass(int band, bool bypassed, bool init, const char* setter) {
        bands[band].bypassed = bypassed;
        record(setter, bypassed, flagOf(init));
    }

    int blockSize;
    float sampleRate;
    std::array<Band, 5> bands{};
    double levelGain = 1.0;
};
