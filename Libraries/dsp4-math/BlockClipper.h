#pragma once

#include <cstdint>

// Hard clipper over whole blocks with a clip indicator: samples above the limit become the
// limit, samples below its negative the negative limit, others (NaN included) pass. The flag
// stays set until takeFlag reads it, so a meter can poll once per block. Processing allocates
// nothing, locks nothing, logs nothing; buffers hold blockSize samples.
class BlockClipper {
public:
    BlockClipper(int blockSize, float limit) : blockSize_(blockSize), upper_(limit), lower_(-limit) {}

    void processBlock(float* inOut) {
        for (int i = 0; i < blockSize_; ++i) {
            const float v = inOut[i];
            if (v > upper_) {
                inOut[i] = upper_;
                clipped_ = 1;
            } else if (v < lower_) {
                inOut[i] = lower_;
                clipped_ = 1;
            }
        }
    }

    void processStereo(float* left, float* right) {
        processBlock(left);
        processBlock(right);
    }

    // Returns the flag and clears it.
    bool takeFlag() {
        const bool flag = clipped_ != 0;
        clipped_ = 0;
        return flag;
    }
    bool getFlag() const { return clipped_ != 0; }

private:
    std::uint8_t clipped_ = 0;
    int blockSize_;
    float upper_;
    float lower_;
};
