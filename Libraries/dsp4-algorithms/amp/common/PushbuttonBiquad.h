#pragma once

#include "amp/common/PushbuttonFilter.h"
#include "dsp4-math/ChamberlinSvf.h"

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

// A front-panel switch over one fixed state-variable high-pass (corner Hz and Q): the low-cut switches.
class PushbuttonHighPass : public PushbuttonFilter {
public:
    PushbuttonHighPass(int blockSize, float sampleRate, float cornerHz, float q)
        : PushbuttonFilter(&filter_, blockSize, sampleRate), filter_(blockSize, cornerHz, q, sampleRate) {}

private:
    class Filter : public IFilter {
    public:
        Filter(int blockSize, float cornerHz, float q, float sampleRate)
            : blockSize_(blockSize), highPass_(cornerHz, q, sampleRate) {}
        void process(float* block) override { SvfHighPass::process(highPass_, block, block + blockSize_, block); }

    private:
        int blockSize_;
        ChamberlinSvf highPass_;
    };
    Filter filter_;
};
