#include "dsp4-core/DspUnitSystem/RUVO_Unknown.h"

#include <algorithm>

#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"

namespace {

IDspUnit* createUnknown(std::string name, int blockSize, float sampleRate) {
    return new RUVO_Unknown(std::move(name), blockSize, sampleRate);
}

} // namespace

RUVO_Unknown::RUVO_Unknown(std::string unitName, int blockSize, float sampleRate)
    : DspUnitBypassStereo(std::move(unitName), blockSize, sampleRate), blockSize(blockSize) {}

void RUVO_Unknown::processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    if (blockSize <= 0) {
        return;
    }
    // The bypass base calls this in place; copying a buffer onto itself is then nothing to do.
    if (inLeft != outLeft) {
        std::copy(inLeft, inLeft + blockSize, outLeft);
    }
    if (inRight != outRight) {
        std::copy(inRight, inRight + blockSize, outRight);
    }
}

DspUnitDatabaseEntry& RUVO_Unknown::databaseEntry() {
    static DspUnitDatabaseEntry entry{"RUVO_Unknown", &createUnknown, nullptr};
    return entry;
}
