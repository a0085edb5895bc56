#pragma once

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "reverb/common/BVSpringReverb.h"

// The BV '65 spring: the two-tank network of BVSpringReverb without a saturator, with its own
// tank voicing, a -2 dB shelf above 3700 Hz and a 1800 Hz high shelf as the tone control: Tone
// 0..1 (clamped, a NaN as 0) gives -12..18 dB, gliding once per block (3.2 ms at the block rate).
class BVSpring65 : public BVSpringReverb {
public:
    BVSpring65(int blockSize, float sampleRate);

    void setTone(float value);
    // As the network's form; the dry and wet mixers then stand at once at (1, 0.707). Nothing calls it.
    void setMixerTime(float seconds, float rate);

    float getToneTargetDb() const { return toneGain.getTarget(); }
    float getToneShelfGainDb() const { return toneShelf.getGain(); }

private:
    void beginBlock() override { toneShelf.setGain(toneGain.process()); }
    void shapeInput(float* buffer, int count) override;
    void shapeOutput(float* buffer, int count) override;

    ReverbShelf outShelf;
    BqHighShelf toneShelf;
    SmoothedValue toneGain;
};
