#include "amp/BVAlcornNormal/BVAlcornNormal.h"

BVAlcornNormal::BVAlcornNormal(int blockSize, float sampleRate) : ComboChannel(blockSize, sampleRate, 5.0f, false) {}
