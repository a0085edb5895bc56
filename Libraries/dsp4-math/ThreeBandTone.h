#pragma once

#include "dsp4-math/ToneStackTable.h"

// Three-band tone control over the same band splitter as ThreeDli, with fixed crossovers and
// each 0..1 control mapped linearly onto its band's gain range. Gains start at 0 and glide to
// their initial targets unless snapGains is called: per sample in processSmoothed (a 10 Hz
// one-pole), or one step per block in processBlock (the same 10 Hz one-pole counted in blocks of
// the constructor's block size, 1 - exp(-2 pi 10 N / fs)).
class ThreeBandTone {
public:
    struct Parameters {
        float splitLowHz;
        float splitHighHz;
        float gain1Min;
        float gain1Max;
        float gain1Init;
        float gain2Min;
        float gain2Max;
        float gain2Init;
        float gain3Min;
        float gain3Max;
        float gain3Init;
    };

    ThreeBandTone(const Parameters& parameters, int blockSize, float sampleRate);

    // Clamped to [0, 1]; immediate also sets the current gain.
    void setControl1(float value, bool immediate);
    void setControl2(float value, bool immediate);
    void setControl3(float value, bool immediate);
    void snapGains();

    float process(float x) { return splitter_.process(x, g1_, g2_, g3_); }
    float processSmoothed(float x) {
        g1_ = g1_ + (t1_ - g1_) * k_;
        g2_ = g2_ + (t2_ - g2_) * k_;
        g3_ = g3_ + (t3_ - g3_) * k_;
        return splitter_.process(x, g1_, g2_, g3_);
    }

    // One block: each current gain moves one block step toward its target, then every sample of
    // [first, last) goes through process with those gains. out may be first.
    void processBlock(const float* first, const float* last, float* out) {
        g1_ = g1_ + (t1_ - g1_) * blockK_;
        g2_ = g2_ + (t2_ - g2_) * blockK_;
        g3_ = g3_ + (t3_ - g3_) * blockK_;
        // The gains and the splitter in locals: a store through out could otherwise be taken for
        // one of them.
        const float g1 = g1_;
        const float g2 = g2_;
        const float g3 = g3_;
        ThreeBandSplitter splitter = splitter_;
        for (; first != last; ++first, ++out) {
            *out = splitter.process(*first, g1, g2, g3);
        }
        splitter_ = splitter;
    }

    void reset() { splitter_.reset(); }

private:
    float sampleRate_;
    Parameters parameters_;
    float g1_ = 0.0f;
    float g2_ = 0.0f;
    float g3_ = 0.0f;
    float t1_;
    float t2_;
    float t3_;
    float k_;
    float blockK_;
    ThreeBandSplitter splitter_;
};
