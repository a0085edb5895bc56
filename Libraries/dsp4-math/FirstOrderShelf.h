#pragma once

// First-order shelf set by its gains at DC and at half the sample rate and a centre
// frequency, where the gain is their geometric mean. Gains in dB, stored linear.
// Setters redesign and keep the state; they log, so owners call them at most once a block.
// process/processBlock allocate, lock and log nothing.
class FirstOrderShelf {
public:
    FirstOrderShelf(int blockSize, float sampleRate, float gainDcDb, float gainPiDb, float centreFreqHz);

    void setAllParameters(float gainDcDb, float gainPiDb, float centreFreqHz);
    void setGainDcDB(float gainDb);
    void setGainPiDB(float gainDb);
    void setCenterFreqHz(float centreFreqHz);

    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ - a1_ * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

    // blockSize samples.
    void processBlock(float* inOut);
    void processBlock(const float* src, float* dst);
    void reset();

private:
    void design();

    int blockSize_;
    float sampleRate_;
    float gainDc_;
    float gainPi_;
    float w_; // centre as a fraction of half the sample rate
    float a0_ = 1.0f;
    float a1_ = 0.0f;
    float b0_ = 0.0f;
    float b1_ = 0.0f;
    float y1_ = 0.0f;
    float x1_ = 0.0f;
};
