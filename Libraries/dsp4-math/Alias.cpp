/*
 * Builds the sample-and-hold reducer and rejects bad arguments by throwing.
 */
#include "dsp4-math/Alias.h"

#include "dsp4-utility/Exception.h"

Alias::Alias(int downsampleFactor, float amount) : amount_(amount), downsampleFactor_(downsampleFactor) {
    // Written as a negation so that NaN, which fails both comparisons, throws too.
    if (!(amount >= 0.0f && amount <= 1.0f)) {
        VLX_THROW("aliasAmount must be between 0.0 and 1.0!");
    }
    if (downsampleFactor < 2) {
        VLX_THROW("downsampleFactor must be 2 or more: %d", downsampleFactor);
    }
}
