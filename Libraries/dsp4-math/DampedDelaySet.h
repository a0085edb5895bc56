#pragma once

#include <vector>

// Storage of a reverb's damped delay taps: per tap a zeroed delay line of
// int(delayMs·0.001·fs) samples, a one-pole damping coefficient 1 - exp(-2π·cutoff/fs), a gain,
// a damping state (0) and a value that starts at 1. The per-sample use (reading the line,
// damping, gain) belongs to the reverb that owns the set. The per-tap arrays are sized to the
// tap count rounded up to a multiple of 4, so the owner may run four taps at a time; the extra
// entries hold zeros.
//
// Index arguments outside [0, count) are ignored (getters return 0).
class DampedDelaySet {
public:
    struct Tap {
        float delayMs;
        float cutoffHz;
        float gain;
    };

    // A negative delay gives an empty line (warning).
    DampedDelaySet(const Tap* taps, int count, float sampleRate);

    // Zeroes every delay line and every damping state.
    void clear();

    void setCutoff(int i, float hz);
    // -ln(1 - coefficient)·fs/(2π).
    float getCutoff(int i) const;
    void setCoefficient(int i, float c);
    float getCoefficient(int i) const;
    void setGain(int i, float g);
    float getGain(int i) const;

    int getCount() const { return count_; }
    int getPaddedCount() const { return paddedCount_; }

    // For the owner's per-sample loop. A line holds getDelaySamples(i) samples (null for an
    // index outside the set or an empty line); the arrays hold getPaddedCount() entries.
    float* getLine(int i) {
        return valid(i) && !lines_[static_cast<std::size_t>(i)].empty() ? lines_[static_cast<std::size_t>(i)].data()
                                                                        : nullptr;
    }
    int getDelaySamples(int i) const { return valid(i) ? delaySamples_[static_cast<std::size_t>(i)] : 0; }
    std::vector<float>& getCoefficients() { return coefficients_; }
    std::vector<float>& getGains() { return gains_; }
    std::vector<float>& getStates() { return states_; }
    std::vector<float>& getValues() { return values_; }

private:
    bool valid(int i) const { return i >= 0 && i < count_; }

    int count_;
    int paddedCount_;
    float sampleRate_;
    std::vector<std::vector<float>> lines_;
    std::vector<int> delaySamples_;
    std::vector<float> coefficients_;
    std::vector<float> gains_;
    std::vector<float> states_;
    std::vector<float> values_;
};
