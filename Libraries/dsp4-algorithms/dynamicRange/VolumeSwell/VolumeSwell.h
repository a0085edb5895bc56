#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SwellDetector.h"

// Automatic volume swell: a swell detector per channel pulls its gain to 0 at each note onset
// and ramps it back to 1 over the swell time; the audio is delayed by the detector's 40 ms
// look-ahead so the gain is down before the note arrives. The ramp is shaped by one of three
// curves: 0 the "t20" taper, 1 half smoothstep and half linear, 2 a smootherstep of the "t25r"
// taper. Starts at threshold -55 dB with curve 1.
//
// Setters limit their values and report a value outside its range with an error record; a NaN
// changes nothing: it fails both limit tests, and as a threshold or a rise time it would leave the
// detectors' ramps, and so every later gain, not a number for good.
// One owner thread; process allocates, locks and logs nothing.
class VolumeSwell {
public:
    VolumeSwell(std::int32_t blockSize, float sampleRate);

    // Both take the value alone: a new threshold or rise time reaches the detectors at once, with no
    // glide for an init flag to skip, so the unit's init and set handlers make the same call.
    // Knob 0..1: detector threshold (1 - knob) x 36 - 60 dB, -24 dB at 0 and -60 dB at 1.
    void setSensitivity(float knob);
    // Rise time of both ramps, 0.1..4 s.
    void setSwellTime(float seconds);
    // Ramp curve 0..2.
    void setSwellTaper(std::int32_t choice);

    // One block of blockSize samples a side; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    std::int32_t getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    // The two channels' detectors, with the threshold and rise time the setters gave them.
    const SwellDetector& getLeftDetector() const { return leftDetector; }
    const SwellDetector& getRightDetector() const { return rightDetector; }

private:
    float shape(float gain) const;
    // out = shape(gain) x delayed over the block.
    void applyGain(const float* gain, const float* delayed, float* out) const;

    float sampleRate;
    std::int32_t blockSize;
    SwellDetector leftDetector;
    SwellDetector rightDetector;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    std::int32_t swellTaper = 1;
    StandardTaper taperA;
    StandardTaper taperB;
    // After the listed members: the channel-at-a-time block step's scratch, blockSize values each
    // (the delayed samples and the ramp gains of one channel), held so process allocates nothing;
    // that form costs half the instructions of stepping both channels sample by sample (see process).
    std::vector<float> delayedRun;
    std::vector<float> gainRun;
};
