#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/CryBabyTables.h"

// The wah core of CryBabyGCB95, CryBabyV847 and CryBabyQ535: a pedal-swept resonant peak (a
// peaking biquad of centre gain A²), a first-order tilt from the DC gain to the high-frequency gain
// about the same centre, a one-pole low cut and a small envelope bias sweep together with the pedal,
// then the pedal's transistor stage, an inverting saturating curve at twice the sample rate, and a
// gain of -0.5 that restores the polarity.
//
// The voicing (heel and toe of each quantity, tables/CryBabyTables.h) is placed by the "t30" taper
// of the position; the six quantities glide with 20 ms time constants, stepped once a block, and the
// filters are retuned once a block. A voicing is recomputed only when the model, range, inductor or Q
// changes, never per block. A NaN position acts as 0. One owner thread; process allocates and locks
// nothing and writes no record of its own (the tilt shelf records each block's setAllParameters
// and its coefficients).
class CryBaby {
public:
    CryBaby(int blockSize, float sampleRate, int model);

    // Clamped to 0 (heel)..1 (toe); immediate jumps, otherwise the quantities glide.
    void setPosition(float position, bool immediate);
    // 0 CryBabyGCB95, 1 CryBabyV847, 2 CryBabyQ535; another number keeps the voicing.
    void setModel(int model);

    // The unit fills the input buffer with its mono mix and reads the output buffer.
    float* getInputBuffer() { return input.data(); }
    float* getOutputBuffer() { return output.data(); }
    // One block of blockSize samples; out may equal in.
    void process(const float* in, float* out);

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    float getPosition() const { return position; }
    const tables::CryBabyVoicing& getVoicing() const { return voicing; }
    // The quantities the filters run at after the last block.
    float getCentreHz() const { return centreHz.getCurrent(); }
    float getPeakQ() const { return peakQ.getCurrent(); }
    float getPeakAmplitude() const { return peakAmplitude.getCurrent(); }
    float getGainDcDb() const { return gainDcDb.getCurrent(); }
    float getHighPassHz() const { return highPassHz.getCurrent(); }
    float getGainPiDb() const { return gainPiDb.getCurrent(); }

protected:
    // Loads the model's voicing, then glides to it.
    void updateVoicing();
    void updateSweep(bool immediate);

    std::vector<std::string> rangeNames;    // "Low" .. "High", index 0 to 4
    std::vector<std::string> inductorNames; // "Standard" .. "Yellow", index 0 to 4
    std::int32_t blockSize;
    float sampleRate;
    std::vector<float> input;
    std::vector<float> output;
    std::int32_t oversampledSize; // 2 x block size
    UpDownSampler oversampler;
    std::vector<float> oversampled;
    float position = 0.0f;
    float q = 0.0f; // the Q knob, 0.01..1 once set
    SmoothedValue centreHz;
    SmoothedValue peakQ;
    SmoothedValue peakAmplitude;
    SmoothedValue gainDcDb;
    SmoothedValue highPassHz;
    SmoothedValue gainPiDb;
    std::int32_t model;
    std::int32_t rangeIndex = 0;
    std::int32_t inductorIndex = 0;
    // Each listed name to its index; the maps hold the five names only (a name not there reads as 0).
    std::unordered_map<std::string, std::int32_t> rangeMap;
    std::unordered_map<std::string, std::int32_t> inductorMap;
    tables::CryBabyVoicing voicing;
    StandardTaper positionTaper;
    BqPeak peak;
    FirstOrderShelf tilt;
    OnePoleLag lowCut;
    AttackReleaseFilter envelope;
    CubicSpline<40, float> transferCurve;
};
