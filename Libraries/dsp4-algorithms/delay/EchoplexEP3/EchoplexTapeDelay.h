#pragma once

#include <cstdint>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/TapeDelay.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/UpSampleFilterTables.h"
#include "dsp4-math/kernels/ConverterLanes.h"

// The Echoplex tape loop: one playback head a full delay length behind the record head. The
// record path saturates along sign(u)·tanh(1.1·|u|^(3 - k)), the bias exponent k running from
// 1.75 (harder) to 2.25 (softer), between two oversampling filters, then a 250 Hz high-pass; the
// tape adds hiss at the level it is built with (-50 dB in the EP-3; gated and scaled by the
// owner); record and playback each add +3 dB.
// One owner thread; nothing here allocates after construction.
class EchoplexTapeDelay : public TapeDelay {
public:
    // The hiss is noiseDb below full scale before the level and the gate scale it.
    EchoplexTapeDelay(float maxDelaySec, float minDelaySec, float sampleRate, float noiseDb);

    float record(float x) override;
    // record(xLeft) of left and record(xRight) of right, bit for bit, side by side.
    static void recordPair(EchoplexTapeDelay& left, float xLeft, EchoplexTapeDelay& right, float xRight, float& yLeft,
                           float& yRight);

    // Two tapes' record filters side by side over a run of samples: load() takes both tapes'
    // filter states, shape() is recordPair on them, store() hands them back. In between the
    // tapes' own filter states are neither read nor changed (a resetFilters() needs a load()).
    class RecordPair {
    public:
        void load(const EchoplexTapeDelay& left, const EchoplexTapeDelay& right);
        void store(EchoplexTapeDelay& left, EchoplexTapeDelay& right) const;
        void shape(EchoplexTapeDelay& left, float xLeft, EchoplexTapeDelay& right, float xRight, float& yLeft,
                   float& yRight);

    private:
        // Per section: the left tape's value in lane 0, the right one's in lane 1.
        alignas(16) float before1[5][4] = {};
        alignas(16) float before2[5][4] = {};
        alignas(16) float after1[5][4] = {};
        alignas(16) float after2[5][4] = {};
    };
    float playback(int /*head*/, float value, std::uint32_t /*position*/) override { return value * kTapeGain; }

    // 0..1: k = 1.75 + 0.5·x.
    void setBias(float x);
    // 0..1, the hiss level and the hiss gate.
    void setNoiseLevel(float x);
    void setNoiseEnable(float x);
    // Clears the record path's filters and the hiss filters; the tape stays.
    void resetFilters();

    static const float kTapeGain; // 10^0.15

    // The record stage's 250 Hz high-pass (its output less this lag) and the hiss's two filters.
    const OnePoleLag& getRecordHighPass() const { return recordHighPass; }
    const OnePoleLpf& getHissLowPass() const { return hissLowPass; }
    const OnePoleLag& getHissHighPass() const { return hissHighPass; }

private:
    // The record path after the filter behind the curve: the high-pass, the hiss and the tape gain.
    float finishRecord(float v);

    OnePoleLag recordHighPass;
    float biasExponent = 2.0f;
    // The two filters around the curve: the oversampler's tenth-order cascade of five sections.
    static constexpr int kSections = 5;
    UpDownSampler::UpSampleFilter310 beforeCurve;
    UpDownSampler::UpSampleFilter310 afterCurve;
    float hissScale; // 10^(noiseDb/20)
    float hissGain = 1.0f;
    float hissGate = 1.0f;
    RandomUniform hiss;
    OnePoleLpf hissLowPass;
    OnePoleLag hissHighPass;
};
