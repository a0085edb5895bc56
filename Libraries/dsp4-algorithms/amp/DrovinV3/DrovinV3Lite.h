#pragma once

#include <vector>

#include "amp/common/DrovinV3Stages.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"

// The DrovinV3Lite preamp: the bright switch, the gain (smoothed per sample from 0, so the amp is
// silent until its gain is set), the contour pair and a 10 Hz DC blocker, in place on one block. It
// has no tube stages. It builds the sister amp's vintage-boost and overdrive switches, whose setters
// store their settings, but its block does not run them: the lite amp's sound is without them.
class DrovinV3LitePreamp {
public:
    DrovinV3LitePreamp(int blockSize, float sampleRate);
    void process(float* block);

    // Knob 0..1 (held there); NaN and infinities are ignored.
    void setGain(float knob, bool immediate);
    void setBright(bool on, bool immediate);
    void setContour(bool on, bool immediate);
    // Stored only (see above). Drive 1.2 to 12 and level t30 of the knob, as the sister amp's.
    void setVintageBoost(bool on, bool immediate);
    void setOverdrive(bool on, bool immediate);
    void setOverdriveDrive(float knob, bool immediate);
    void setOverdriveLevel(float knob, bool immediate);

private:
    int blockSize_;
    DrovinV3Switch<DrovinV3Bright> bright_;
    StandardTaper gainTaper_;
    SmoothedValue gain_;
    DrovinV3Switch<DrovinV3VintageBoost> vintageBoost_;
    DrovinV3Switch<DrovinV3Overdrive> overdrive_;
    DrovinV3Contour contour_;
    OnePoleLag dcBlocker_;
};

// The lite Drovin V3 bass amp: (inL + inR) / 2 x 2 / 6.7741, the preamp, the four-band EQ (bass at
// 50 Hz; every band glides, the immediate flag is not used, and the bands rise from silence to
// flat over the first milliseconds), the master stage (limiter at -6 dB, fading in to full master
// over the first blocks) and x 4.5106382 on both outputs, not inverted. Gain, bass, mid, mid high,
// treble and master come through the amp interface, the switches through their own setters; the
// other interface setters log "<setter> not implemented".
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class DrovinV3Lite : public StandardAmpAlgorithmInterface {
public:
    DrovinV3Lite(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setMidHi(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setBright(bool value, bool immediate) { preamp_.setBright(value, immediate); }
    void setContour(bool value, bool immediate) { preamp_.setContour(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The chain from the input scaling on, in place on one block.
    void processInPlace(float* block);

    // The scale processInPlace puts on the mono input: twice the constructor's level / 6.7741.
    float getInputScale() const { return 2.0f * inputGain_; }

    static constexpr float kLevelForUnitScale = 6.7741f;
    static constexpr float kOutputGain = 4.5106382f;

private:
    int blockSize_;
    float inputGain_;
    DrovinV3LitePreamp preamp_;
    DrovinV3FourBandEq tonestack_;
    DrovinV3MasterStage master_;
    std::vector<float> work_;
};
