#pragma once

#include <string>
#include <vector>

// Control surface of the limiting-amplifier model: the eleven ratio-button combinations and the
// setters of the unit's controls. The model has no signal path of its own: every setter only
// writes a debug record (attack not even that), process leaves the audio as it is and the meter
// always reads 0. The unit keeps its own copies of the values.
//
// The setters take the unit's init flag as well as the value, because the unit's control table
// calls every one of them with it; the flag changes nothing here. One owner thread; process
// allocates, locks and logs nothing.
class UA1176 {
public:
    UA1176(int blockSize, float sampleRate);

    void setInput(const float& value, bool immediate);
    void setOutput(const float& value, bool immediate);
    void setAttack(const float& value, bool immediate);
    void setRelease(const float& value, bool immediate);
    void setBlend(const float& value, bool immediate);
    // Any name is accepted; the list of ratio modes names the eleven the unit offers.
    void setRatio(const std::string& name, bool immediate);
    void setGainReductionActive(bool active, bool immediate);
    // true: output-level meter; false: gain-reduction meter.
    void setMeterMode(bool outputLevel, bool immediate);

    // The meter reading the unit's display control reports. Named getDisplayMeterValue, not
    // getMeterValue: the reading belongs to this object, and the unit's display only asks for it.
    float getDisplayMeterValue() const { return 0.0f; }
    const std::vector<std::string>& getRatioModes() const { return ratioModes; }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

    // Passes the block through (a copy where the output buffers are not the input ones): the unit
    // does not fill its outputs itself, so writing nothing would send out whatever they held.
    void process(const float* inL, const float* inR, float* outL, float* outR);

private:
    std::vector<std::string> ratioModes;
    float sampleRate;
    int blockSize;
};
