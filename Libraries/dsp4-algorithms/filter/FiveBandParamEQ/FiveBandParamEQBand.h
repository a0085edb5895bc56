#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "filter/HighPass/HighPass.h"
#include "filter/LowPass/LowPass.h"

// One band of one channel of FiveBandParamEQ: five filters, of which the type selects the one
// heard (0 low cut, 1 low shelf, 2 peaking bell, 3 high shelf, 4 high cut; any other number the
// bell), behind a crossfade with the dry input that the bypass moves over about 3.2 ms. Every
// filter is retuned by setAll, so a change of type is heard without a gap; only the selected
// filter runs, and the others keep their states for when they are selected again.
//
// Built as a high cut at 1000 Hz, fully bypassed (the band passes its input until its bypass is
// first cleared). Frequencies reach the shelves and the bell as they come below half the sample
// rate, and at it or past it as the largest float under it (their state-variable design's
// tan(pi f / fs) turns negative there), below 0 Hz as 0 Hz; a Q reaches
// them as it comes, and one at or below 0 each of them takes as 1 with its "Invalid Q Argument"
// record, on each re-tune that hands it over. One owner thread; process allocates and locks
// nothing, and logs only those records.
//
// The re-tune is setAll. The band class names itself and its operations; the equaliser and the
// unit only call them.
class FiveBandParamEQBand {
public:
    FiveBandParamEQBand(int blockSize, float sampleRate);

    // The cut filters take the frequency (their Q affects only their unit path), the shelves and
    // the bell all three.
    void setAll(float gainDb, float freqHz, float q);
    // One value at a time, with the holds setAll applies: the frequency and the Q of all five
    // filters, the gain of the shelves and the bell.
    void setFreq(float freqHz);
    void setGainDB(float gainDb);
    void setQ(float q);
    void setOrder(int order);
    // Selects the filter heard and its single-sample step.
    void setType(int type);
    void setBypass(bool bypassed, bool immediate);
    float processSample(float x);

    int getType() const { return type; }
    int getOrder() const { return order; }
    bool getBypass() const { return bypassed; }
    // The weight of the filtered signal the next sample starts from: 0 bypassed, 1 heard.
    float getMix() const { return bypassFade.getCurrent(); }

private:
    // The equaliser's block runs its bands through the pair and series passes below, and its reset
    // (which the lo-fi block calls when its profile's bands leave the float range) clears them
    // through reset: they serve that block and reset alone, so they are private to it.
    friend class FiveBandParamEQ;

    // Clears the states of all five filters; the tuning, the type and the bypass fade stay.
    void reset();

    // Two bands (distinct) over count samples each, as processSample would run them sample by
    // sample, their filters side by side where both select the same one; an output may equal its
    // input. The equaliser's block runs its bands through this and processPairSeries.
    static void processPair(FiveBandParamEQBand& first, FiveBandParamEQBand& second, const float* inFirst,
                            float* outFirst, const float* inSecond, float* outSecond, int count);

    // Whether two bands (one a channel) may run in a series pass with their neighbours: both select
    // the same shelf or the bell and both bypass fades hold still.
    static bool pairsInSeries(const FiveBandParamEQBand& first, const FiveBandParamEQBand& second);
    // K such pairs in series over count samples (at most a block), in one pass: each sample goes
    // through pair 0, its fade, pair 1, ... as processPair would take the pairs one after the other,
    // bit for bit, so that the pairs' serial steps overlap; an output may equal its input.
    template <int K>
    static void processPairSeries(FiveBandParamEQBand* const (&firsts)[K], FiveBandParamEQBand* const (&seconds)[K],
                                  const float* inFirst, float* outFirst, const float* inSecond, float* outSecond,
                                  int count);

    // The selected filter over [first, first + count) into wet (count at most the block size, or 1).
    void filterBlock(const float* first, int count, float* wet);
    // Both bands' selected filter (the same one) over count samples into their wet buffers, the cut
    // filters' chains in one pass, a shelf or the bell in vector lanes side by side.
    static void filterPair(FiveBandParamEQBand& first, FiveBandParamEQBand& second, const float* inFirst,
                           const float* inSecond, int count);
    // The selected shelf or bell.
    SVCore& selectedSection();
    // wet faded in against [first, first + count) into out.
    void crossfade(const float* first, float* out, int count);

    // The single-sample steps of the five filters, one of which the type selects.
    float lowCutStep(float x);
    float lowShelfStep(float x);
    float bellStep(float x);
    float highShelfStep(float x);
    float highCutStep(float x);

    [[maybe_unused]] std::int32_t blockSize; // the filters and the work buffer are built for it
    float sampleRate;
    SmoothedValue bypassFade;
    HighPass lowCut;
    SVLowShelf lowShelf;
    SVBell bell;
    SVHighShelf highShelf;
    LowPass highCut;
    bool bypassed = false;
    std::int32_t type = 4;
    std::int32_t order = 1;
    // The selected filter's single-sample step (processSample's); the block forms select the same
    // filter by the type.
    float (FiveBandParamEQBand::*typeStep)(float) = &FiveBandParamEQBand::highCutStep;
    // The selected filter's output over a block, before the crossfade. Held beside the band's own
    // state so that a block runs filter by filter rather than sample by sample (the same bits at
    // under a fifth of the instructions); no setter reads or writes it.
    std::vector<float> wet;
};
