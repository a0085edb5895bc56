#pragma once

#include <array>
#include <vector>

#include "amp/StudioTubePreamp/StudioTubePreamp.h"
#include "cabsim/VoicedCabSims.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "modulation/Torvane/RotorSpeed.h"
#include "modulation/Torvane/TorvaneRotor.h"

// The rotating-baffle cabinet: the mono sum x 4 through a tube preamp, one rotor (both of its
// inputs the preamp's output), Drovin 1x10 cabinets on both sides (or, with Voicing off, the
// rotor outputs through a 6 kHz low-pass), a tone low-pass per side and the rotor-rate amplitude
// modulation of the two sides (opposite directions) times the level.
//
// Speed: slow 0.67 Hz and fast 5.67 Hz at first, ramps 0.9 s up and 3 s down and a 1 s brake
// (scaled 1/3..3 by Ramp); the switch selects fast (the unit's init does not jump the ramp);
// there is no dynamics control, so the input level never speeds it up. Controls are clamped
// (0..1, Level -60..0 dB); nothing is refused. One owner thread; process allocates, locks, logs
// and throws nothing.
class TorvaneOssiter {
public:
    TorvaneOssiter(int blockSize, float sampleRate);

    // One block of the block size; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setDrive(float x, bool immediate); // the preamp's gain
    void setSlowTarget(float x);
    void setFastTarget(float x);
    void setTone(float x);
    void setSensitivity(float x);
    void setRamp(float x);
    void setSlowFast(bool fast);
    void setBrake(bool brake);
    void setExpressionPedalEnabled(bool enabled);
    void setExpressionPedal(float x, bool immediate);
    void setLevel(float db, bool immediate);
    void setVoicing(bool cabinet);
    // The input-level speed-up; no unit calls it.
    void setDynamics(bool enabled);

    // ((tap-A delay - 3.2) / 0.1875 + 1) x 0.5: 0..1 over a turn.
    float getDrumPosition() const;
    float getSpeed() const { return speed_.current(); }
    bool isFast() const { return fastIndicator_; }

private:
    int blockSize_;
    float sampleRate_;
    float inputGain_ = 1.0f;
    std::vector<float> left_, right_, leftLow_, rightLow_, mono_, envelope_, speeds_;
    RotorSpeed speed_;
    float threshold_ = 0.3f;
    bool fast_ = false;
    bool brake_ = false;
    bool dynamics_ = false;
    bool pedal_ = false;
    bool fastIndicator_ = false;
    TorvaneRotor rotor_;
    StudioTubePreamp preamp_;
    std::array<CabSimDrovin1x10, 2> cabinets_;
    AttackReleaseGain envelopeFollower_;
    SmoothedValue toneHz_;
    SmoothedValue level_;
    std::array<SmoothedPair, 2> paths_; // left, right: (no cabinet, cabinet)
    std::array<OnePoleLpf, 2> noCabinet_;
    std::array<OnePoleLpf, 2> tone_;
    LfoSine outputRotation_;
    TaperPiecewiseLinear rampCurve_;
};
