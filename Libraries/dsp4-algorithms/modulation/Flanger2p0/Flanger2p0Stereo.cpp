/*
 * Passes block size and sample rate to the two-channel core, which holds all the state.
 */
#include "modulation/Flanger2p0/Flanger2p0Stereo.h"

Flanger2p0Stereo::Flanger2p0Stereo(int blockSize, float sampleRate) : Flanger2p0Core<2>(blockSize, sampleRate) {}
