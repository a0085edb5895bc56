#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Control surface of the limiting-amplifier model: the eleven ratio-button combinations and the
// setters of the unit's controls. The model has no signal path of its own: every setter only
// writes a debug record (attack not even that), process writes nothing and the meter always
// reads 0. The unit keeps its own copies of the values.
//
// The setters take the value alone: nothing here glides or jumps, so an init flag would have nothing
// to choose, and the unit's init and set handlers make the same call. One owner thread; process
// allocates, locks and logs nothing.
class UA1176 {
public:
    UA1176(std::int32_t blockSize, float sampleRate);

    void setInput(const float& value);
    void setOutput(const float& value);
    void setAttack(const float& value);
    void setRelease(const float& value);
    void setBlend(const float& value);
    // Any name is accepted; the list of ratio modes names the eleven the unit offers.
    void setRatio(const std::string& name);
    void setGainReductionActive(bool active);
    // true: output-level meter; false: gain-reduction meter.
    void setMeterMode(bool outputLevel);

    // The meter reading the unit's display control reports (its getter reads this, not the value
    // the host wrote); named for the display control it feeds.
    float getDisplayMeterValue() const { return 0.0f; }
    const std::vector<std::string>& getRatioModes() const { return ratioModes; }
    std::int32_t getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

    // Writes nothing: the model has no signal path. The bypass base runs the unit's hook in place
    // over its wet buffers, which already hold the input, so the block passes unchanged there.
    void process(const float* inL, const float* inR, float* outL, float* outR);

private:
    std::vector<std::string> ratioModes;
    float sampleRate;
    std::int32_t blockSize;
};
