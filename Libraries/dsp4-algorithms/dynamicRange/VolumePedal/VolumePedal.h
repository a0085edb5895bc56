#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Volume pedal: both channels are scaled by the pedal position, smoothed per sample by four
// one-poles at 31.83 Hz (a 5 ms time constant each, so a step starts with zero slope) and then
// drawn through one of the eight tapers "t10" to "t45". Starts at full volume with "t30".
//
// Any finite position is taken as it comes, past the pedal's travel 0..1 too; only one that some
// taper would turn into a gain that is not a finite number, or one that is no finite number itself,
// is refused. One owner thread; process allocates, locks and logs nothing.
class VolumePedal {
public:
    VolumePedal(std::int32_t blockSize, float sampleRate);

    // With immediate every smoother stage jumps to the position.
    void setPedal(float position, bool immediate);
    // The taper of that exact name; any other name selects "t10".
    void setTaperType(std::string name);

    // One block of blockSize samples a side; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    std::int32_t getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    static constexpr std::size_t kTapers = 8;

    std::vector<std::string> taperNames{"t10", "t15", "t20", "t25", "t30", "t35", "t40", "t45"};
    std::int32_t blockSize;
    float sampleRate;
    std::array<StandardTaper, kTapers> tapers;
    const StandardTaper* selected;
    SmoothedValue4 pedal;
    std::vector<float> blockBuffer; // one block, zero; the unit scales its own buffers
};
