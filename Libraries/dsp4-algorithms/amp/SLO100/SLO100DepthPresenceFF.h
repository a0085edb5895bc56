#pragma once

#include <array>

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The SLO100's feed-forward depth and presence equaliser, ahead of the power tube: knob tapers onto
// state-variable filters, smoothed per block. Exactly the block size it was built with; nothing
// allocates in process. Audio thread of the owning amp.
class SLO100DepthPresenceFF {
public:
    SLO100DepthPresenceFF(int blockSize, float sampleRate);
    // Outside 0..1 logged and clamped (NaN as 0).
    void setPresence(float knob, bool init);
    void setDepth(float knob, bool init);
    void process(const float* first, const float* last, float* out);

private:
    int blockSize_;
    std::array<SmoothedValue, 12> smoothers_;
    std::array<TaperPiecewiseLinear, 12> tapers_;
    OnePoleLpf lowPass_;
    SVHighShelf shelf15k_;
    SVBell bell2900_;
    SVBell presenceBell_;
    SVHighShelf presenceShelf_;
    SVLowShelf presenceLowShelf_;
    SVBell presenceMidBell_;
    SVLowShelf depthShelf_;
    SVLowShelf depthBassShelf_;
};
