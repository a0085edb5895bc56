// The block hook of ACD_NebulaReverse (declared by its generated class): the four buffers go unchanged to
// the Nebula core inside the algorithm, which works one block of its own block size; the wrapper
// has no process of its own.
#include "dsp4-acd/Catalogue/effects/nebulareverbs.h"

void ACD_NebulaReverse::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    getAlgorithm().getCore().process(inLeft, inRight, outLeft, outRight);
}
