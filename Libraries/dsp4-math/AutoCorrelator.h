#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/BqLpf.h"

// The autocorrelation ring of the pitch detector: the last 2N samples, and one autocorrelation
// value per pushed sample at a lag that grows by one from 0 to N - 1 (the products of every
// stride-th pair over one window, added one after another from the newest pair back).
class CorrelationRing {
public:
    CorrelationRing(int windowLength, int stride);

    // Stores one sample; returns the autocorrelation at the lag written to `lag`.
    float push(float value, int& lag);
    // The next push measures lag 0.
    void restartSweep() { readIndex = writeIndex; }

private:
    std::int32_t windowLength;
    std::int32_t length;
    std::int32_t readIndex = 0;
    std::int32_t writeIndex = 0;
    std::vector<float> buffer;
    std::int32_t stride;
};

// Watches a lag sweep for the first lobe above ratio x the lag-0 energy and confirms its
// maximum once the values fall to or below that line again.
class PeakPicker {
public:
    PeakPicker(int initialLag, float ratio);

    void update(float value, int lag);
    int getPeakCount() const { return peakCount; }
    float getLagZeroValue() const { return lagZeroValue; }
    // Parabolic refinement of the confirmed peak's lag.
    float getInterpolatedLag() const;
    void reset();

private:
    bool waiting = true;
    float threshold = 0.0f;
    float candidatePrevious = 0.0f;
    float candidatePeak = 0.0f;
    float candidateNext = 0.0f;
    bool candidateJustSet = false;
    std::int32_t candidateLag;
    float peakPrevious = 0.0f;
    float peakValue = 0.0f;
    float peakNext = 0.0f;
    std::int32_t peakLag;
    std::int32_t peakCount = 0;
    float lagZeroValue = 0.0f;
    float ratio;
};

// Pitch detector of the pitch shifters: low-passes the input, sweeps the autocorrelation one
// lag per sample and takes the first lobe above 90 % of the energy as the period (refined by a
// parabola). A sweep restarts after each detection and whenever the energy is under the
// threshold; the last period stays across quiet passages. Frequencies from fs/D/N up to
// fs/D/2.1 Hz (D = 2^power) are valid; anything else, a NaN included, reads as no pitch.
//
// A calculation stride below 1 logs an error and is taken as 1. Built on a control thread (it
// allocates); process allocates, locks and logs nothing.
class AutoCorrelator {
public:
    // The frequency of MIDI note 0, the base of the note scale.
    static constexpr float kNoteZeroHz = 8.175799f;

    AutoCorrelator(float sampleRate, int windowLength, int power, int calculationStride, float thresholdDb);

    void process(float x);
    void processBlock(const float* samples, int count);

    // In input samples; 0 before the first detection.
    float getPeriod() const { return static_cast<float>(decimation) * period; }
    float getFrequency() const;
    // Fractional MIDI note (69 is 440 Hz), or -1 without a valid pitch.
    float getNote() const;
    // -0.5 up to below 11.5 (a pitch just below C reads slightly below 0), or -1.
    float getPitchClass();
    // The nearest semitone 0..11, or -1; and the deviation from it in cents.
    int getNoteIndex();
    float getCents();
    float getLevelDb() const;
    // The frequencies a detection is taken within, in Hz.
    float getMaxFrequency() const { return maxFrequency; }
    // The lag-0 sum below which a window is too quiet for a detection.
    float getEnergyThreshold() const { return energyThreshold; }
    float getMinFrequency() const { return minFrequency; }
    // Restarts the sweep and the peak search; the samples, the period and the level stay.
    void reset();

private:
    // The range tested as holding f, so that a NaN frequency (only a NaN input leaves a NaN period)
    // reads as no pitch rather than carrying a NaN into the harmony's interval; for every other f
    // it is the same as rejecting f above maxFrequency or below minFrequency.
    bool validFrequency(float f) const { return f >= minFrequency && f <= maxFrequency; }

    float sampleRate;
    std::int32_t windowLength;
    std::int32_t decimation;
    std::int32_t decimationPhase = 0;
    float maxFrequency;
    float minFrequency;
    BqLpf antiAlias;
    CorrelationRing ring;
    PeakPicker peaks;
    float level = 0.0f;
    float pitchClass = -1.0f;
    float period = 0.0f;
    float productCount;
    float energyThreshold;
};
