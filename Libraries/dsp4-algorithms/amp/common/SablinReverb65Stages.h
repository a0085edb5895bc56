#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "amp/common/AmpVibrato.h"
#include "amp/common/TonestackCore.h"
#include "common/AmpReverbTank.h"
#include "common/CubicSplineDistortionMinMax.h"
#include "dsp4-math/BiasShiftAcCouplingCap.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"

// The stages the SablinReverb65 channels share. Audio thread of the owning channel; nothing allocates
// after construction.

// The bright capacitor across the volume control: a first-order high shelf whose gain (23 dB at
// volume 0 down to 0 dB from 0.78 up) and corner (8 kHz to 16 kHz) follow the tapered volume at once.
// Flat until the first setKnob.
class SablinReverb65PreampStage3BrightCap {
public:
    SablinReverb65PreampStage3BrightCap(int blockSize, float sampleRate);
    void process(float* block) { shelf_.processBlock(block); }
    void setKnob(float volume);

private:
    TaperPiecewiseLinear gainTaper_;
    TaperPiecewiseLinear freqTaper_;
    FirstOrderShelf shelf_;
};

// A tone stack's knob side: each knob (bass, middle, treble, volume) held within 0 .. 1, through its
// own taper into the core, logged under the stack's tag; the middle starts at 0.666. The taper
// reads a NaN knob as 0 (the bottom of the control's travel), so every value the core receives
// from here is one of the taper's finite points.
template <typename Core> class TaperedTonestack {
public:
    TaperedTonestack(const char* tag, const std::array<TaperPiecewiseLinear, 4>& tapers, const Core& core);
    void process(float* block) { core_.process(block); }
    void setBass(float knob, bool immediate) { set(0, knob, immediate, &Core::setBass); }
    void setMiddle(float knob, bool immediate) { set(1, knob, immediate, &Core::setMiddle); }
    void setTreble(float knob, bool immediate) { set(2, knob, immediate, &Core::setTreble); }
    void setVolume(float knob, bool immediate) { set(3, knob, immediate, &Core::setVolume); }

protected:
    // The tapered value of a knob held within 0 .. 1 (a NaN knob as 0), logged under the stack's tag.
    float tapered(int control, float knob) const;
    // The same value without the record, and the record alone.
    float taperedValue(int control, float knob) const;
    void logKnob(int control, float knob, float value) const;
    Core& core() { return core_; }

private:
    void set(int control, float knob, bool immediate, void (Core::*setter)(float, bool));

    const char* tag_;
    std::array<TaperPiecewiseLinear, 4> tapers_; // bass, middle, treble, volume
    Core core_;
};

// The tone stack of the vibrato-channel family without its bright capacitor: ten-point tapers over
// the passive tonestack core.
class SablinReverb65VibratoTonestackNoBrightCap : public TaperedTonestack<TonestackCore> {
public:
    SablinReverb65VibratoTonestackNoBrightCap(int blockSize, float sampleRate);

protected:
    // The vibrato family's stack logging under another class's name.
    SablinReverb65VibratoTonestackNoBrightCap(const char* tag, int blockSize, float sampleRate);
    // With the log tag (the stack's class name), the four tapers (bass, middle, treble, volume) and the core.
    SablinReverb65VibratoTonestackNoBrightCap(const char* tag, const std::array<float, 10>& bass,
                                              const std::array<float, 10>& middle, const std::array<float, 10>& treble,
                                              const std::array<float, 10>& volume, const TonestackCore& core);
};

// The tone stack of SablinReverb65VibratoBVS: the bright capacitor ahead of the core while its switch
// is on (it is, and nothing in this program turns it off); a volume change moves the capacitor either
// way.
class SablinReverb65VibratoTonestack : public SablinReverb65VibratoTonestackNoBrightCap {
public:
    SablinReverb65VibratoTonestack(int blockSize, float sampleRate);
    void process(float* block);
    // Moves the bright capacitor first (at once, whatever immediate says), then logs and sets the core.
    void setVolume(float knob, bool immediate);
    void setBrightCapEnabled(bool on) { brightCapEnabled_ = on; }

protected:
    SablinReverb65VibratoTonestack(const char* tag, int blockSize, float sampleRate);

private:
    SablinReverb65PreampStage3BrightCap brightCap_;
    bool brightCapEnabled_ = true;
};

// The tone stack of SablinReverb65NoFx: the same stack with its bright capacitor always in (no switch).
class SablinReverb65VibratoTonestackNoFx : public SablinReverb65VibratoTonestack {
public:
    SablinReverb65VibratoTonestackNoFx(int blockSize, float sampleRate)
        : SablinReverb65VibratoTonestack("SablinReverb65VibratoTonestackNoFx", blockSize, sampleRate) {}
    void setBrightCapEnabled(bool) = delete;
};

// The tone stack of SablinReverb65Normal: the same knob side with the normal channel's tapers, over the
// normal channel's own core (SablinReverb65TonestackCore).
class SablinReverb65Tonestack : public SablinReverb65VibratoTonestackNoBrightCap {
public:
    SablinReverb65Tonestack(int blockSize, float sampleRate);
};

// The SablinReverb68Custom tonestack core: its own passive network (sablinReverb68CustomTonestackPolynomials,
// the stack of the shared core with other parts throughout) loaded by the volume control as one
// fourth-order filter (in double) over positions gliding at the block rate (held within 0.0001 .. 0.999),
// then two peaks that follow the volume position (tables::kSablin68Vol...).
class SablinReverb68CustomTonestackCore {
public:
    SablinReverb68CustomTonestackCore(int blockSize, float sampleRate);
    void process(float* block);
    void setBass(float position, bool immediate) { set(bass_, position, immediate); }
    void setMiddle(float position, bool immediate) { set(middle_, position, immediate); }
    void setTreble(float position, bool immediate) { set(treble_, position, immediate); }
    void setVolume(float position, bool immediate) { set(volume_, position, immediate); }
    void updateCoefficients(double bass, double middle, double treble, double volume);

    // The second peak's centre and Q, which stay as built (its gain alone follows the volume).
    static constexpr double kPeak2FreqHz = 9200.0;
    static constexpr double kPeak2Q = 1.0;

private:
    static void set(SmoothedValue& position, float value, bool immediate);

    int blockSize_;
    CircuitSection<4> section_;
    SmoothedValue bass_;
    SmoothedValue middle_;
    SmoothedValue treble_;
    SmoothedValue volume_;
    // The volume corrections, each its own taper over its list: peak A's gain, frequency and Q, then
    // peak B's gain.
    TaperPiecewiseLinear peakAGainTaper_;
    TaperPiecewiseLinear peakAFreqTaper_;
    TaperPiecewiseLinear peakAQTaper_;
    TaperPiecewiseLinear peakBGainTaper_;
    BqPeakDouble peakA_;
    BqPeakDouble peakB_;
};

// The SablinReverb68Custom tone stack: its own tapers over its own core.
class SablinReverb68CustomTonestackNoBrightCap : public TaperedTonestack<SablinReverb68CustomTonestackCore> {
public:
    SablinReverb68CustomTonestackNoBrightCap(int blockSize, float sampleRate);
};

// The push-pull power amp of the SablinReverb65 and SablinReverb68Custom channels at three times the
// base rate: two parallel halves, each a driver curve, a 5 Hz coupling, the coupling capacitor's bias
// shift and an output-tube curve, summed and re-centred, then a 5 Hz high-pass. No sag.
class SablinReverb65PowerAmp {
public:
    SablinReverb65PowerAmp(int blockSize, float sampleRate);
    // blockSize samples in place.
    void process(float* block);

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    UpDownSampler sampler_;
    OnePoleLag couplingA_;
    OnePoleLag couplingB_;
    CubicSplineDistortionMinMax driverA_;
    CubicSplineDistortionMinMax driverB_;
    BiasShiftAcCouplingCap shiftA_;
    BiasShiftAcCouplingCap shiftB_;
    CubicSplineDistortionMinMax outputA_;
    CubicSplineDistortionMinMax outputB_;
    OnePoleLag outputHighPass_;
    std::vector<float> a_;
    std::vector<float> b_;
    std::vector<float> shift_;
};

// The fixed soft-knee output compressor of those channels: 12 dB threshold, ratio 1.075, 3 dB knee,
// 1 ms attack, 100 ms release.
class SablinReverb65OutputCompressor {
public:
    SablinReverb65OutputCompressor(float unused, int blockSize, float sampleRate);
    void process(float* block) { compressor_.process(block); }
    void applySettings();

private:
    CompressorSoftKnee compressor_;
};

// The three-stage preamp core of the vibrato channels and SablinReverb65NoFx, without reverb and
// vibrato: three curve stages at three times the base rate (each followed by a 10 Hz DC blocker), the
// tone stack between the first two, the dry attenuation the reverb channels share, and a +4 dB presence
// shelf at 9 kHz.
template <typename Tonestack> class SablinReverb65DryCore {
public:
    SablinReverb65DryCore(int blockSize, float sampleRate);
    void process(float* block);
    Tonestack& tonestack() { return tonestack_; }

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    UpDownSampler samplers_[3];
    std::vector<float> oversampled_;
    OnePoleLag dcBlock1_;
    CubicSplineDistortionMinMax v1_;
    Tonestack tonestack_;
    OnePoleLag dcBlock2_;
    CubicSplineDistortionMinMax v2_;
    OnePoleLag dcBlock3_;
    CubicSplineDistortionMinMax v3_;
    BqHighShelf presence_;
};

// The three-stage core of the vibrato channels with their spring reverb (on the lent convolver, which may
// be empty: the return is then silent) and lamp vibrato: as the dry core, with the tank's return, low-passed
// at 5 kHz, added after the dry attenuation and the vibrato after the third stage.
template <typename Tonestack> class SablinReverb65VibratoCore {
public:
    SablinReverb65VibratoCore(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver);
    void process(float* block);
    Tonestack& tonestack() { return tonestack_; }
    AmpReverbTank& reverb() { return reverb_; }
    AmpVibrato& vibrato() { return vibrato_; }

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    UpDownSampler samplers_[3];
    std::vector<float> oversampled_;
    OnePoleLag dcBlock1_;
    CubicSplineDistortionMinMax v1_;
    Tonestack tonestack_;
    OnePoleLag dcBlock2_;
    CubicSplineDistortionMinMax v2_;
    AmpReverbTank reverb_;
    std::vector<float> return_;
    OnePoleLpf returnLowPass_;
    AmpVibrato vibrato_;
    OnePoleLag dcBlock3_;
    CubicSplineDistortionMinMax v3_;
    BqHighShelf presence_;
};

// The two-stage preamp core of SablinReverb65Normal: the first curve stage, the tone stack, the second
// curve stage, each stage followed by a 10 Hz DC blocker, and the presence shelf.
class SablinReverb65NormalCore {
public:
    SablinReverb65NormalCore(int blockSize, float sampleRate);
    void process(float* block);
    SablinReverb65Tonestack& tonestack() { return tonestack_; }

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    UpDownSampler samplers_[2];
    OnePoleLag dcBlock1_;
    CubicSplineDistortionMinMax v1_;
    std::vector<float> oversampled_;
    SablinReverb65Tonestack tonestack_;
    OnePoleLag dcBlock2_;
    CubicSplineDistortionMinMax n2_;
    BqHighShelf presence_;
};

// A SablinReverb65 channel without effects: its core, a DC blocker, the power amp, the output compressor
// and the output scale (-34.75 dB, inverted or not). Mono on the inputs' mean; both outputs equal.
template <typename Core> class SablinReverb65DryChannel {
public:
    // extra: the core's arguments after (block size, sample rate).
    template <typename... Extra>
    SablinReverb65DryChannel(int blockSize, float sampleRate, float dcBlockerHz, float outputGain, Extra... extra);
    void process(const float* inL, const float* inR, float* outL, float* outR);
    auto& tonestack() { return core_.tonestack(); }
    Core& core() { return core_; }

private:
    int blockSize_;
    float outputGain_;
    Core core_;
    OnePoleLag dcBlocker_;
    SablinReverb65PowerAmp powerAmp_;
    SablinReverb65OutputCompressor compressor_;
    std::vector<float> mono_;
};

// A vibrato channel with its spring reverb and lamp vibrato, with the setters of its model's controls:
// three curve stages around the tone stack, the reverb's return added after the second, the vibrato
// after the third, then the shared power amp and output compressor, inverted (outputGain). The reverb
// runs on the convolver the unit lends, which may be empty (always, in this program): the return is
// then silent and the channel plays dry. Mono on the inputs' mean; both outputs equal.
template <typename Tonestack> class SablinReverb65VibratoChannel {
public:
    SablinReverb65VibratoChannel(int blockSize, float sampleRate, float outputGain,
                                 std::shared_ptr<BVReverbConvolver> convolver)
        : channel_(blockSize, sampleRate, 57.0f, outputGain, std::move(convolver)) {}

    void setVolume(float value, bool immediate) { channel_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { channel_.tonestack().setBass(value, immediate); }
    void setTreb(float value, bool immediate) { channel_.tonestack().setTreble(value, immediate); }
    void setReverb(float value, bool immediate) { channel_.core().reverb().setLevel(value, immediate); }
    void setReverbMute(bool mute, bool immediate) { channel_.core().reverb().setBypass(mute, immediate); }
    void setSpeed(float value, bool immediate) { channel_.core().vibrato().setSpeed(value, immediate); }
    void setIntensity(float value, bool immediate) { channel_.core().vibrato().setIntensity(value, immediate); }
    void setTremoloMute(bool mute, bool immediate) { channel_.core().vibrato().setMute(mute, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        channel_.process(inL, inR, outL, outR);
    }

private:
    SablinReverb65DryChannel<SablinReverb65VibratoCore<Tonestack>> channel_;
};

extern template class SablinReverb65DryCore<SablinReverb65VibratoTonestackNoBrightCap>;
extern template class SablinReverb65DryCore<SablinReverb65VibratoTonestackNoFx>;
extern template class SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb65VibratoTonestackNoBrightCap>>;
extern template class SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb65VibratoTonestackNoFx>>;
extern template class SablinReverb65DryChannel<SablinReverb65NormalCore>;
extern template class SablinReverb65VibratoCore<SablinReverb65VibratoTonestack>;
extern template class SablinReverb65VibratoCore<SablinReverb65VibratoTonestackNoBrightCap>;
extern template class SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb65VibratoTonestack>>;
extern template class SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb65VibratoTonestackNoBrightCap>>;
extern template class SablinReverb65DryCore<SablinReverb68CustomTonestackNoBrightCap>;
extern template class SablinReverb65VibratoCore<SablinReverb68CustomTonestackNoBrightCap>;
extern template class SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb68CustomTonestackNoBrightCap>>;
extern template class SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb68CustomTonestackNoBrightCap>>;
