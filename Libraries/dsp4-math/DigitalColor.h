#pragma once

#include "dsp4-math/Alias.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BitReducer.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/ColorSnapIn.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/StandardTaper.h"

// Digital colour of the delay lines, per sample:
//   1. high-pass (5..80 Hz, the low-cut knob) and low-pass (8 kHz..fs/2 - 10 Hz, the high-cut
//      knob), both direct-form-II biquads;
//   2. quantisation to 2^bits steps per unit (BitReducer);
//   3. sample-and-hold aliasing (Alias, factor 2);
//   4. a soft clip run three times per sample between two fixed five-section elliptic cascades
//      (repeat-upsampling by 3): identity below 0.2858, a cubic knee up to 0.3752, flat at
//      about 0.319 above; the third result is kept;
//   5. DC removal by two 5 Hz one-pole lags in series.
// Constructed and tuned on the control thread; process() allocates, locks and logs nothing.
class DigitalColor : public ColorSnapIn {
public:
    DigitalColor(int blockSize, float sampleRate);

    float process(float x) override;
    void update() override {}
    // Knob limited to [0, 1]; high-pass at t10(x)·75 + 5 Hz.
    void setLowCut(float x) override;
    // Knob limited to [0, 1]; low-pass at (fs/2 - 10 - 8000)·t10(1 - x) + 8000 Hz.
    void setHighCut(float x) override;

    void setAliasAmount(float x) { alias_.setAmount(x); }
    void setBitAmount(float x) { bitReducer_.setAmount(x); }

    int getBlockSize() const { return blockSize_; }
    float getLowCutHz() const { return highPass_.getFreq(); }
    float getHighCutHz() const { return lowPass_.getFreq(); }

    static constexpr int kCascadeSections = 5;

private:
    float clip(float a) const;

    int blockSize_;
    float sampleRate_;
    Alias alias_;
    BitReducer bitReducer_;
    BqLpf lowPass_;
    BqHpf highPass_;
    float lowCutKnob_ = 0.0f;
    float highCutKnob_ = 0.0f;
    StandardTaper lowCutTaper_;
    StandardTaper highCutTaper_;
    BiQuad upCascade_[kCascadeSections];
    BiQuad downCascade_[kCascadeSections];
    OnePoleLag dcLag1_;
    OnePoleLag dcLag2_;
};
