/*
 * Builds a hall reverb's fields from one record and leaves the start state and the signal path to
 * the shared network. The two virtual methods only pass on to that network, which gives derived
 * reverbs a place to step in.
 */
#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"

#include "dsp4-utility/SourcePath.h"
#include "reverb/common/ReverbParts.h"

namespace rvb {

// Fields are built in the order the class declares them, which puts combInGainL_ and combInGainR_
// ahead of the comb gains computed from them. The factor 0.5 matches the initial dwell_. The
// record is held by pointer, so it must outlive the object.
VelmarBaseReverb::VelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate)
    : config_(&config),
      erLine_(config.erTapsMs.data(), config.erTapGains.data(), static_cast<int>(config.erTapsMs.size()),
              config.erMaxMs, config.erFeedback, sampleRate),
      combsL_(reverb_parts::makeCombs(config.combsL, sampleRate)),
      combsR_(reverb_parts::makeCombs(config.combsR, sampleRate)),
      erShelf_(reverb_parts::makeShelf(config.erShelf, sampleRate)),
      lateShelfL_(reverb_parts::makeShelf(config.lateShelfL, sampleRate)),
      lateShelfR_(reverb_parts::makeShelf(config.lateShelfR, sampleRate)),
      allpassL_(reverb_parts::makeAllpasses(config.allpassL, sampleRate)),
      allpassR_(reverb_parts::makeAllpasses(config.allpassR, sampleRate)), bufMain_(velmarhall::workBuffer(blockSize)),
      bufAux_(velmarhall::workBuffer(blockSize)), dryL_(velmarhall::workBuffer(blockSize)), dryR_(velmarhall::workBuffer(blockSize)),
      erOut_(velmarhall::workBuffer(blockSize)), combInL_(velmarhall::workBuffer(blockSize)), combInR_(velmarhall::workBuffer(blockSize)),
      sampleRate2_(sampleRate), toneHz_(config.toneMaxHz), combInGainL_(config.combInGainL),
      combInGainR_(config.combInGainR), outGain_(config.outGain), combGainL_(0.5f * combInGainL_),
      combGainR_(0.5f * combInGainR_), toneL_(config.toneMaxHz, sampleRate), toneR_(config.toneMaxHz, sampleRate) {
    finishConstruction(StartLevels::recordGains);
}

const char* VelmarBaseReverb::reportSource() {
    return VLX_SOURCE_PATH;
}

void VelmarBaseReverb::setWetLevelDb(float db, int flag) {
    // The class name in the call is needed: without it this virtual method would call itself
    // without end.
    VelmarHallNetwork<VelmarBaseReverb>::setWetLevelDb(db, flag);
}

void VelmarBaseReverb::reset() {
    VelmarHallNetwork<VelmarBaseReverb>::reset();
}

} // namespace rvb
