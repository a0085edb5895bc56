#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"

// The soft-knee compressor with its ratio chosen by name: "1:1", "2:1", "4:1", "6:1", "10:1" and
// "inf" (1000). Any other name is reported and gives ratio 1, and is still kept as the current
// name. Attack, release, threshold and knee changes are logged under this class's tag.
//
// The unit writes its mono mix into getInputBuffer() and runs process from it into its left
// output. One owner thread; process allocates, locks and logs nothing.
class CompressorSimpleSoftKnee {
public:
    CompressorSimpleSoftKnee(int blockSize, float sampleRate, float attackSec, float releaseSec, float thresholdDb,
                             std::string initialRatio, float kneeWidthDb);
    CompressorSimpleSoftKnee(float attackSec, float releaseSec, float thresholdDb, std::string initialRatio,
                             float kneeWidthDb, float sampleRate, int blockSize)
        : CompressorSimpleSoftKnee(blockSize, sampleRate, attackSec, releaseSec, thresholdDb, std::move(initialRatio),
                                   kneeWidthDb) {}

    void setAttackTime(float seconds);
    void setReleaseTime(float seconds);
    void setThresholdDB(float thresholdDb);
    void setKneeWidthDB(float kneeWidthDb);
    void setRatioDB(std::string name);
    void setDryWet(float wet, bool immediate);
    void setMakeupGainDB(float gainDb, bool immediate);

    // In place over blockSize samples.
    void process(float* buffer) { compressor.process(buffer); }
    // blockSize samples from input to output.
    void process(const float* input, float* output) { compressor.process(input, output); }

    // The compressor's smoothed gain in dB after the last block; 0 before the first.
    float getGainReductionDB() const { return compressor.getGainMeterDB(); }
    float* getInputBuffer() { return compressor.getBlockBuffer(); }
    const std::string& getRatioName() const { return ratioName; }
    const std::vector<std::string>& getRatioNames() const { return ratioNames; }
    float getSampleRate() const { return sampleRate; }
    int getBlockSize() const { return blockSize; }
    float getRatio() const { return ratioValue; }

private:
    std::vector<std::string> ratioNames{"1:1", "2:1", "4:1", "6:1", "10:1", "inf"};
    float sampleRate;
    std::int32_t blockSize;
    std::string ratioName;
    float ratioValue = 1.0f;
    CompressorSoftKnee compressor;
};
