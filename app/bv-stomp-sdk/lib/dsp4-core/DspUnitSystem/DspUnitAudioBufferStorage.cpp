/*
 * Keeps the addresses in a file-local array that starts out all null. Both accessors run the same
 * range check first, so an index such as -1 or 3 is logged and never reaches the array.
 */
#include "dsp4-core/DspUnitSystem/DspUnitAudioBufferStorage.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {

float* entries[DspUnitAudioBufferStorage::kNumEntries] = {};

bool isEntry(int index) { return index >= 0 && index < DspUnitAudioBufferStorage::kNumEntries; }

} // namespace

float* DspUnitAudioBufferStorage::getAddr(int index) {
    if (!isEntry(index)) {
        VLX_LOG_ERROR("getAddr index %d doesn't exist", index);
        return nullptr;
    }
    return entries[index];
}

void DspUnitAudioBufferStorage::setAddr(int index, float* address) {
    if (!isEntry(index)) {
        VLX_LOG_ERROR("setAddr index %d doesn't exist", index);
        return;
    }
    entries[index] = address;
}
