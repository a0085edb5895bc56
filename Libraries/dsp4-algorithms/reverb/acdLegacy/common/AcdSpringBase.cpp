/*
 * Turns one configuration record into a ready spring reverb: the delay lines, filters and block
 * buffers are made in the initializer list, then build finishes the set-up with the starting
 * levels.
 */
#include "reverb/acdLegacy/common/AcdSpringBase.h"

#include <algorithm>
#include <cstddef>

#include "dsp4-utility/SourcePath.h"
#include "reverb/common/ReverbParts.h"

namespace {
constexpr float kInitialDryDb = -0.1f;
constexpr float kInitialWetGain = 0.001f; // a wet knob of 0

// A negative block size gives empty buffers: cast directly, -1 would wrap to the largest size_t.
std::size_t bufferLength(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}
} // namespace

const char* AcdSpringBase::logSource() {
    return VLX_SOURCE_PATH;
}

// The record's address is kept, so the record must outlive this object. Inside the initializers
// config means the reference parameter, not the pointer member.
AcdSpringBase::AcdSpringBase(const tables::SpringReverbConfig& config, int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), config(&config),
      erLine(config.erTapsMs.data(), config.erTapGains.data(), static_cast<int>(config.erTapsMs.size()),
             config.erMaxMs, config.erFeedback, sampleRate),
      chirpLine(&config.chirpTapMs, &config.chirpTapGain, 1, config.chirpMaxMs, config.chirpLineFeedback, sampleRate),
      inputEq(config.inputEq.gainDb, config.inputEq.freqHz, config.inputEq.q, sampleRate),
      inputSections(config.inputSections), dispersionSections(config.dispersionSections),
      combs(reverb_parts::makeDampedCombs(config.combs, sampleRate)),
      allpasses(reverb_parts::makeAllpasses(config.allpasses, sampleRate)),
      shelf1(reverb_parts::makeShelf(config.shelf1, sampleRate)),
      shelf2(reverb_parts::makeShelf(config.shelf2, sampleRate)), tone(config.toneMinHz, sampleRate),
      eqBuf(bufferLength(blockSize)), chirpIn(bufferLength(blockSize)), chirpOut(bufferLength(blockSize)),
      dispOut(bufferLength(blockSize)), late(bufferLength(blockSize)), combIn(bufferLength(blockSize)),
      dryL(bufferLength(blockSize)), dryR(bufferLength(blockSize)), erOut(bufferLength(blockSize)),
      sampleRate2(sampleRate), dwellScale(config.dwellMin) {
    // Called from this body because the SpringNetwork base is constructed before the members above
    // exist.
    build(kInitialDryDb, kInitialWetGain);
}
