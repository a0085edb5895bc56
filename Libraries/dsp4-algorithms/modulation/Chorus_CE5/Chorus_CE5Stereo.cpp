#include "modulation/Chorus_CE5/Chorus_CE5Stereo.h"

Chorus_CE5Stereo::Chorus_CE5Stereo(int blockSize, float sampleRate) : core(blockSize, sampleRate, 2) {}

void Chorus_CE5Stereo::process(const float* inL, const float* inR, float* outL, float* outR) {
    core.processChannel(inL, outL, 0);
    core.processChannel(inR, outR, 1);
}

void Chorus_CE5Stereo::processMonoIn(const float* in, float* outL, float* outR) {
    core.processChannel(in, outL, 0);
    core.processChannel(in, outR, 1);
}
