/*
 * Stops construction with an exception when the rate does not match the coefficients.
 */
#include "modulation/VibratoVB2/VibratoVB2OutputFilter.h"

#include "dsp4-utility/Exception.h"

void VibratoVB2OutputFilter::checkRate(float internalRate) {
    // Exact comparison with no tolerance: 88199.5 throws, and so does NaN.
    if (internalRate != kSupportedInternalRate) {
        VLX_THROW("Unsupported sample rate, please implement BiquadSosFilterCoefs for your sample rate ");
    }
}
