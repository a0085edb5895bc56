#pragma once

#include <string>
#include <vector>

#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushbuttonBiquad.h"
#include "amp/common/PushbuttonFilter.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/DrovinV2PowerAmp.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "common/KestrilTonestacks.h"
#include "tables/SVTTables.h"

// One SVT preamp triode: the input held to -1 .. 1, its eight cubic segments evaluated in double
// precision, and its value at 0 removed, so silence stays silent. In place on the oversampled block.
class SVTPreampTubeCurve {
public:
    SVTPreampTubeCurve(const tables::SVTTubeCurve& curve, int count);
    void process(float* block);

private:
    int count_;
    float outputOffset_;
    PiecewiseCubic curve_;
};

// The ultra-low plus switch: a 23 Hz high-pass (Q 0.707) and -18.7 dB at 544 Hz (Q 0.99).
class SVTUltraLoPlusPushbuttonFilter : public PushbuttonFilter {
public:
    SVTUltraLoPlusPushbuttonFilter(int blockSize, float sampleRate);

private:
    class Filter : public IFilter {
    public:
        Filter(int blockSize, float sampleRate);
        void process(float* block) override;

    private:
        int blockSize_;
        ChamberlinSvf highPass_;
        BqPeak cut_;
    };
    Filter filter_;
};

// The ultra-low minus (bass-cut) switch: a 111 Hz high-pass, Q 0.48.
using SVTUltraLoMinusPushbuttonFilter = PushbuttonHighPass;

// The ultra-high switch: +12 dB above 1 kHz (Q 2).
using SVTUltraHiPushbuttonFilter = PushbuttonBiquad<BqHighShelf>;

// The SVT preamp at three times the rate: -0.5 dB, the order-6 3x up-sampler, the first triode, a
// 15 Hz coupling, the ultra-low minus, ultra-low plus and ultra-high switches (each cross-faded),
// the Volume (the "t30" taper from -60 dB to 0 dB, then x4, glided per sample), the second triode,
// the down-sampler, a 5 Hz DC blocker and -0.5 dB. All switches start off and the Volume at 0.
//
// Audio thread of the owning amp; process() takes exactly blockSize samples and allocates nothing.
class SVTPreamp {
public:
    SVTPreamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);
    // The Volume knob, unclamped; a NaN or infinite knob is ignored.
    void setGain(float knob, bool immediate);
    void setUltraHi(bool on, bool immediate);
    // "+" the ultra-low plus switch on, "-" the minus switch on, anything else both off.
    void setUltraLo(const std::string& setting, bool immediate);
    void reset();

    bool ultraLoPlusOn() const { return ultraLoPlus_.isEnabled(); }
    bool ultraLoMinusOn() const { return ultraLoMinus_.isEnabled(); }
    bool ultraHiOn() const { return ultraHi_.isEnabled(); }

    static constexpr int kFactor = 3;

private:
    int blockSize_;
    float oversampledRate_;
    SVTUltraLoPlusPushbuttonFilter ultraLoPlus_;
    SVTUltraLoMinusPushbuttonFilter ultraLoMinus_;
    SVTUltraHiPushbuttonFilter ultraHi_;
    StandardTaper volumeTaper_;
    SmoothedValue volume_;
    UpDownSampler sampler_;
    SVTPreampTubeCurve tube1_;
    SVTPreampTubeCurve tube2_;
    OnePoleLag coupling_;
    OnePoleLag dcBlocker_;
    std::vector<float> oversampled_;
};

// The SVT bass head in mono: input level / 6.7741, the 3x preamp with its Volume and switches, the
// three-band parametric tone stack (70 Hz, a middle at 220, 800 or 3000 Hz, 4 kHz; each knob
// -15 .. +15 dB, extrapolating beyond 0..1), the bass amps' push-pull power amp at full master, the
// power-supply sag and +1.33 dB. SVTBlueLine inverts the output's polarity, SVTBlueLineKV does not;
// they differ otherwise only in their logs and the Volume setter's name.
//
// Built with sag setting 1, bias 0, the middle at 220 Hz, Volume 0.5 and every switch off. Setters
// on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class SVTBlueLineBase : public StandardAmpAlgorithmInterface {
public:
    // Knobs unclamped (the gains extrapolate); NaN and infinite knobs are ignored. The bands glide
    // per block either way.
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;

    // "1" 220 Hz, "2" 800 Hz, "3" 3000 Hz; anything else is logged and selects 220 Hz.
    void setMidFreqLowMidHi(const std::string& setting, bool immediate);
    // "bass-cut", "off" or "ultra-lo"; anything else is logged and switches both ultra-low filters off.
    void setUltraLo(const std::string& setting, bool immediate);
    void setUltraHi(bool on, bool immediate);
    void devSetSag(int setting);
    void devSetBias(float value);
    void devSetMidfreq(float hz);

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The preamp to the sag, in place, without the input scale and the output's polarity.
    void processBlock(float* block);

    const SVTPreamp& preamp() const { return preamp_; }
    const SVTPowerSupply& supply() const { return supply_; }

    static constexpr float kLevelForUnitScale = 6.7741f;
    static constexpr float kOutputGain = 1.1648352f; // +1.33 dB

protected:
    // What the two forms do differently: their log category, the source and lines their error logs
    // name, and the output's polarity (+1 or -1).
    struct Variant {
        const char* tag;
        const char* source;
        int invalidMidLine;
        int invalidUltraLoLine;
        float polarity;
    };

    SVTBlueLineBase(int blockSize, float sampleRate, float level, const Variant& variant);
    ~SVTBlueLineBase() override = default;
    void setVolumeKnob(const char* name, float knob, bool immediate);

private:
    Variant variant_;
    int blockSize_;
    float inputGain_;
    std::vector<float> mono_;
    SVTPreamp preamp_;
    SVTBlueLineTonestack toneStack_;
    DrovinV2PowerAmp powerAmp_;
    SVTPowerSupply supply_;
};

class SVTBlueLine : public SVTBlueLineBase {
public:
    SVTBlueLine(int blockSize, float sampleRate, float level);
    void setVolume(float value, bool immediate) { setVolumeKnob("setVolume", value, immediate); }
};
