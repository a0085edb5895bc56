#include "modulation/VibratoVB2/VibratoVB2OutputFilter.h"

#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-math/UpSampleFilterTables.h"
#include "dsp4-utility/Exception.h"
#include "tables/ModulationTables.h"

namespace {

// The output filter's table, rows a1, a2, b2, b1, b0 per section, as the sections take them, then
// the 2x down filter's six sections (UpDownSampler's factor 2, order 12 pair).
struct OutputSections {
    upsamplefilters::Section rows[11];
};

OutputSections outputSections() {
    OutputSections sections{};
    const auto& table = tables::kVibratoVB2OutputSections88200;
    for (int s = 0; s < 5; ++s) {
        sections.rows[s] = {table[s][0], table[s][1], table[s][2], table[s][3], table[s][4]};
    }
    for (int s = 0; s < 6; ++s) {
        sections.rows[5 + s] = upsamplefilters::kSections212[s];
    }
    return sections;
}

} // namespace

VibratoVB2OutputFilter::VibratoVB2OutputFilter(float internalRate) : SectionCascade<11>(outputSections().rows) {
    if (internalRate != kSupportedInternalRate) {
        VLX_THROW("Unsupported sample rate, please implement BiquadSosFilterCoefs for your sample rate ");
    }
}
