#pragma once

#include <vector>

// A bank of feedback comb filters, each damped by a one-pole low-pass and a one-pole
// high-pass inside its loop: the base of a reverb. Every tap reads its delay line, adds the
// read sample to the output, band-limits it and writes it back scaled by its feedback plus
// the input. Buffers are allocated in the constructor only; process allocates, locks and
// logs nothing. Setters log (tag "LPBaseRvb"), so they are for control rate.
class FastHPFLPF {
public:
    struct Tap {
        float delayMs;
        float lowPassHz;
        float highPassHz;
        float feedback;
    };

    // numTaps records from taps. A delay shorter than one sample is raised to one (warning).
    FastHPFLPF(const Tap* taps, int numTaps, float sampleRate);

    // [first, last) into out; out may equal first. The taps run eight a vector over stretches no
    // longer than the shortest line (so a stretch reads only what came before it), and their
    // contributions are summed in tap order, as a sample-by-sample loop over the taps would.
    // Eight lanes rather than the four the padding is laid out for: each lane is one line, so
    // the width changes no sum, and eight fill an AVX register where the build has one.
    void process(const float* first, const float* last, float* out);

    // An index outside [0, numTaps) logs a warning and changes nothing (getters return 0).
    void setLPFFreq(int index, float freqHz);
    void setHPFFreq(int index, float freqHz);
    void setLPFCoef(int index, float coefficient);
    void setHPFCoef(int index, float coefficient);
    // The line's feedback gain (the reverbs call this setter the line's setFeedback; it keeps
    // the name of the bank, whose setter it is).
    void setGain(int index, float feedback);
    float getLPFFreq(int index) const;
    float getHPFFreq(int index) const;
    float getLPFCoef(int index) const;
    float getHPFCoef(int index) const;
    float getGain(int index) const;

private:
    bool validIndex(int index, const char* operation) const;
    float coefficientForFreq(float freqHz) const;
    float freqForCoefficient(float coefficient) const;

    // The bank's record in its order, named as this library names the bank: per line its buffer,
    // its length (delaySamples_), its write position, the low-pass and the low-cut (high-pass)
    // states and coefficients, its feedback and its output gain; then the line count (numTaps_),
    // the padded count and the rate. The reverbs' own names for the same state (lines, lengths,
    // lowpassState, lowcutState, ...) describe these lists; the library's names stay.
    std::vector<std::vector<float>> buffers_;
    std::vector<int> delaySamples_;
    std::vector<int> positions_;
    std::vector<float> lowPassStates_;
    std::vector<float> highPassStates_;
    std::vector<float> lowPassCoefs_;
    std::vector<float> highPassCoefs_;
    std::vector<float> feedbacks_;
    std::vector<float> outputGains_;
    int numTaps_;
    // numTaps_ rounded up to a multiple of 4: the length of every per-tap list.
    int paddedCount_;
    float sampleRate_;
};
