#pragma once

#include <array>
#include <vector>

#include "amp/common/DrovinV3Stages.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The BVDrovinV3 preamp: the bright switch, the gain (smoothed per sample), the vintage boost and
// overdrive switches, the contour pair and a 10 Hz DC blocker, in place on one block.
class BVDrovinV3Preamp {
public:
    BVDrovinV3Preamp(int blockSize, float sampleRate);
    void process(float* block);

    // Knob 0..1; NaN and infinities are ignored.
    void setGain(float knob, bool immediate);
    void setBright(bool on, bool immediate);
    void setContour(bool on, bool immediate);
    void setVintage(bool on, bool immediate);
    void setOverdrive(bool on, bool immediate);
    void setDrive(float knob, bool immediate) { overdrive_.filter().setDrive(knob, immediate); }
    void setLevel(float knob, bool immediate) { overdrive_.filter().setLevel(knob, immediate); }

private:
    int blockSize_;
    DrovinV3Switch<DrovinV3Bright> bright_;
    StandardTaper gainTaper_;
    SmoothedValue gain_;
    DrovinV3Switch<DrovinV3VintageBoost> vintage_;
    DrovinV3Switch<DrovinV3Overdrive> overdrive_;
    DrovinV3Contour contour_;
    OnePoleLag dcBlocker_;
};

// The voicing network after the four-band EQ, in double precision: a 45 Hz high-pass, a fixed -4 dB
// shelf at 12.5 kHz and -0.37 dB peak at 2.5 kHz, and eight sections whose gains (0 dB at every
// knob's centre) follow the EQ knobs' mapped values, smoothed at the block rate and set once per
// block.
class BVDrovinV3EqVoicing {
public:
    BVDrovinV3EqVoicing(int blockSize, float sampleRate);
    void process(float* block);

    // Band 0 bass, 1 low mid, 2 high mid, 3 treble; v the knob's mapped value.
    void setBand(int band, float v, bool immediate);

private:
    int blockSize_;
    SVHpf highPass_;
    BqHighShelfDouble fixedShelf_;
    BqPeakDouble fixedPeak_;
    std::array<TaperPiecewiseLinear, 8> gainTapers_;
    std::array<SmoothedValue, 8> gains_;
    BqPeakDouble bassSub_;
    BqPeakDouble bassLow_;
    BqHighShelfDouble bassShelf_;
    BqPeakDouble midLoPeak_;
    BqHighShelfDouble midLoShelf_;
    BqPeakDouble midHiPeak_;
    BqHighShelfDouble midHiShelf_;
    BqPeakDouble trebPeak_;
};

// The BVDrovinV3 bass amp: (inL + inR) / 2 x 2 / 6.7741, the preamp, the four-band EQ, the voicing
// network, the master stage (limiter at -15 dB) and x 8.153846, inverted on both outputs. Gain,
// bass, low mid, high mid, treble and master come through the amp interface; the switches, drive
// and level through their own setters; the other interface setters log "<setter> not implemented".
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class BVDrovinV3 : public StandardAmpAlgorithmInterface {
public:
    BVDrovinV3(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { setBand(0, value, immediate); }
    void setMidLo(float value, bool immediate) override { setBand(1, value, immediate); }
    void setMidHi(float value, bool immediate) override { setBand(2, value, immediate); }
    void setTreb(float value, bool immediate) override { setBand(3, value, immediate); }
    void setMasterVolume(float value, bool immediate) override;
    void setBright(bool value, bool immediate) { preamp_.setBright(value, immediate); }
    void setContour(bool value, bool immediate) { preamp_.setContour(value, immediate); }
    void setVintage(bool value, bool immediate) { preamp_.setVintage(value, immediate); }
    void setOverdrive(bool value, bool immediate) { preamp_.setOverdrive(value, immediate); }
    void setDrive(float value, bool immediate);
    void setLevel(float value, bool immediate);

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The chain on one block in place, without the summing and the inversion.
    void processMono(float* block);

    // A knob's mapped value (band 0 bass .. 3 treble), held within the taper's ends.
    float mappedValue(int band, float knob) const;
    // The scale processMono puts on the mono input: twice the constructor's level / 6.7741.
    float getInputScale() const { return 2.0f * inputGain_; }

    static constexpr float kLevelForUnitScale = 6.7741f;
    static constexpr float kOutputGain = 8.153846f;

private:
    void setBand(int band, float knob, bool immediate);

    int blockSize_;
    float inputGain_;
    BVDrovinV3Preamp preamp_;
    DrovinV3FourBandEq eq_;
    BVDrovinV3EqVoicing voicing_;
    DrovinV3MasterStage master_;
    std::vector<float> work_;
    std::array<TaperPiecewiseLinear, 4> knobTapers_;
};
