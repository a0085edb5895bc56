#pragma once

#include "common/CircuitSection.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The three circuit stages of SD1, each an analog network whose coefficients follow its smoothed
// control (3.2 ms, stepped every sample at the rate it is built for) and are taken to that rate by
// the bilinear transform every sample it moves (a settled control costs no redesign), filtering in
// double. Every control starts at 0 and glides to
// what its setter gives. One owner thread; nothing allocates.

// The op-amp gain network: gain follows the drive pot's fraction (about 4.7 at the pot's end, 119
// at its other), and the drive taper scales the result.
class SD1DriveStage {
public:
    explicit SD1DriveStage(float rate);

    // The knob 0..1.
    void setDrive(float knob, bool immediate);
    void process(float* buffer, int count);

private:
    SmoothedValue drive;
    TaperPiecewiseLinear potTaper;
    TaperPiecewiseLinear gainTaper;
    CircuitSection<3> section;
    // The drive the coefficients and the output gain were last worked out for.
    float designedFor = -1.0f;
    bool settled = false; // the last glide step left it unchanged
    double outputGain = 0.0;
};

// The three-pole tone network: unity at DC, the treble rising with the tone pot's position.
class SD1ToneStage {
public:
    explicit SD1ToneStage(float rate);

    // The knob 0..1, through the tone pot's law.
    void setTone(float knob, bool immediate);
    void process(float* buffer, int count);

private:
    void design(double t);

    SmoothedValue tone;
    TaperPiecewiseLinear taper;
    CircuitSection<3> section;
    float designedFor = -1.0f;
    bool settled = false; // the last glide step left it unchanged
};

// The level network: a band-pass of the pot position c, silent at c = 0.
class SD1LevelStage {
public:
    explicit SD1LevelStage(float rate);

    // The knob 0..1, through the level pot's law.
    void setLevel(float knob, bool immediate);
    void process(float* buffer, int count);

private:
    SmoothedValue level;
    TaperPiecewiseLinear taper;
    CircuitSection<2> section;
    float designedFor = -1.0f;
    bool settled = false; // the last glide step left it unchanged
};
