#pragma once

#include "common/TubeStage.h"
#include "dsp4-math/UpDownSampler.h"

// The two preamp triodes the Ochrel bass amps share, at three times the rate: a 5 Hz coupling each,
// stage 1 over a 4 V grid span resting at -2 V (gain 1.8037733), stage 2 over 7 V resting at -1.5 V
// (gain 2.8338716), neither with the grid-current shift, each removing its resting output (the
// curves evaluated in double); and the
// inter-stage low-pass between them.
namespace ochrel {

SymmetricTubeStage triode1(int blockSize, float sampleRate);
SymmetricTubeStage triode2(int blockSize, float sampleRate);

using InterStageLowPass = UpDownSampler::UpSampleFilter36;

constexpr int kFactor = 3;

} // namespace ochrel
