#pragma once

// First-order shelf of the reverbs, set by its gain at 0 Hz and at the Nyquist frequency (dB)
// and a transition frequency: y = b0·x + b1·x[-1] - a1·y[-1]. The coefficients come from the
// geometric mean of the two gains and a bilinear warp of the transition frequency; a transition
// of 0 Hz gives a flat gain of the Nyquist gain (b0 = f, b1 = -f, a1 = -1), run as that gain:
// the recursion's output is then f·x exactly, but with its pole at 1 it would carry every
// sample's rounding error on for ever, so a long tail would drift away from that gain.
//
// Equal gains have no shelf: the section is then a flat gain of that value. Built once with
// the owner's sample rate; process allocates, locks and logs nothing; one owner thread.
class ReverbShelf {
public:
    ReverbShelf(float gainDcDb, float gainNyquistDb, float freqHz, float sampleRate);
    // The stored shape, one value at a time; the coefficients follow at updateCoefficients.
    void setGainDcDb(float db) { gainDcDb = db; }
    void setGainNyquistDb(float db) { gainNyquistDb = db; }
    void setFreqHz(float hz) { freqHz = hz; }
    // Recomputes b0, b1, a1 from the stored gains, frequency and sample rate; the state stays.
    void updateCoefficients();

    // [first, last) into out, each sample scaled by outputGain; out may be first.
    void process(const float* first, const float* last, float* out, float outputGain);
    // One sample, unscaled: the step process runs over its range, kept public because the
    // per-sample loops of the FDN and BV engines and the spring base take their shelves a sample
    // at a time.
    float processSample(float x) {
        // A section with its transition at 0 Hz is its gain b0 alone.
        const float y = flat ? b0 * x : b0 * x + b1 * x1 - a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }
    void reset() {
        x1 = 0.0f;
        y1 = 0.0f;
    }

    float getB0() const { return b0; }
    float getB1() const { return b1; }
    float getA1() const { return a1; }
    float getGainDcDb() const { return gainDcDb; }
    float getGainNyquistDb() const { return gainNyquistDb; }
    float getFreqHz() const { return freqHz; }

private:
    // The shape as last asked for, kept beside the coefficients it gave.
    float sampleRate = 0.0f;
    float gainDcDb = 0.0f;
    float gainNyquistDb = 0.0f;
    float freqHz = 0.0f;
    float b0 = 1.0f;
    float b1 = 0.0f;
    float a1 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    // Whether the transition lies at 0 Hz, where the section is the flat gain b0. Held because the
    // recursion with its pole at 1 would keep its rounding as an offset for ever, and a1 alone
    // cannot tell a 0 Hz transition from a near one whose a1 rounds to -1.
    bool flat = false;
};
