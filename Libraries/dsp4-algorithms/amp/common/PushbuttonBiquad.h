#pragma once

#include "amp/common/PushbuttonFilter.h"

// A front-panel switch over one fixed biquad section (a shelf or a peak of the BiQuad family, built
// from gain dB, frequency Hz and Q): the switches whose filter is a single section.
template <typename Section> class PushbuttonBiquad : public PushbuttonFilter {
public:
    PushbuttonBiquad(int blockSize, float sampleRate, float gainDb, float freqHz, float q)
        : PushbuttonFilter(&filter_, blockSize, sampleRate), filter_(blockSize, gainDb, freqHz, q, sampleRate) {}

private:
    class Filter : public IFilter {
    public:
        Filter(int blockSize, float gainDb, float freqHz, float q, float sampleRate)
            : blockSize_(blockSize), section_(gainDb, freqHz, q, sampleRate) {}
        void process(float* block) override { section_.process(block, block + blockSize_, block); }

    private:
        int blockSize_;
        Section section_;
    };
    Filter filter_;
};
