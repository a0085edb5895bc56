#pragma once

#include "amp/common/BVAlcornToneNetwork.h"
#include "amp/common/PushbuttonFilter.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/BVAlcornTables.h"

// The volume bright cap: a first-order shelf, flat at DC, whose Nyquist gain and corner follow the
// Volume knob (ten-entry tapers); flat (0 dB at 7250 Hz) until the first volume change.
class BVAlcornBrightCap : public PushbuttonFilter::IFilter {
public:
    // Gain at Nyquist (dB) and corner (Hz) tapers, ten entries each.
    BVAlcornBrightCap(int blockSize, float sampleRate, const std::array<float, 10>& gainDbTaper,
                      const std::array<float, 10>& freqTaper, const char* logTag);
    void process(float* block) override { shelf_.processBlock(block); }
    void setVolume(float knob);
    // Clears the shelf's state; its gain and corner stay.
    void reset() { shelf_.reset(); }

private:
    const char* logTag_;
    TaperPiecewiseLinear gainTaper_;
    TaperPiecewiseLinear freqTaper_;
    FirstOrderShelf shelf_;
};

class BVAlcornBrightSwitch : public PushbuttonFilter {
public:
    BVAlcornBrightSwitch(int blockSize, float sampleRate, const std::array<float, 10>& gainDbTaper,
                         const std::array<float, 10>& freqTaper, const char* tag)
        : PushbuttonFilter(&cap_, blockSize, sampleRate), cap_(blockSize, sampleRate, gainDbTaper, freqTaper, tag) {}
    BVAlcornBrightCap& cap() { return cap_; }
    // Ends the fade and clears the cap's shelf, which runs on every block whether or not the switch
    // is on.
    void reset() override {
        PushbuttonFilter::reset();
        cap_.reset();
    }

private:
    BVAlcornBrightCap cap_;
};

// A BVAlcorn tone stack: the knobs bent by their sine fits (the vibrato stacks look their pot
// tapers up at the fit, the normal stack at the knob itself), the pot positions into the tone
// network, and the bright switch over the volume bright cap ahead of it. The normal stack has no
// middle knob: its middle sits at the top.
//
// Audio thread of the owning amp; setters log one line each; process() allocates nothing.
class BVAlcornTonestack {
public:
    enum class Channel { vibrato, normal };

    BVAlcornTonestack(int blockSize, float sampleRate, Channel channel, const char* logTag);

    void setBass(float knob, bool immediate);
    void setMiddle(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    void setVolume(float knob, bool immediate);
    // The normal stack's middle at the top of its travel.
    void setMiddleFixed() { network_.setMiddle(1.0f, false); }
    void setBrightSw(bool on, bool immediate);

    void process(float* block);

    // The knob fit of a control (0 bass, 1 middle, 2 treble, 3 volume) and the pot position it gives.
    float fit(int control, float knob) const;
    float position(int control, float knob) const;

private:
    const tables::BVAlcornTonestackTables& tables_;
    Channel channel_;
    const char* logTag_;
    TaperPiecewiseLinear tapers_[4];
    BVAlcornToneNetwork network_;
    BVAlcornBrightSwitch bright_;
};
