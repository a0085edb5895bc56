/*
 * Supplies the fixed delays, seeds and three-point control curves of a reverb built from a bank of
 * bands, a chain of stages and a cloud.
 */
#include "tables/SpectralReverbTables.h"

namespace tables {

// Counted in samples, unlike the chain delays below, so the time each stands for depends on the
// rate: 43138 samples last about 0.9 s at 48 kHz. A list shorter than the array would be filled up
// with zeros without an error.
const std::array<float, kSpectralReverbVoices> kSpectralReverbBandDelaySamples{
    0.0f,     2435.0f,  43019.0f, 33832.0f, 24341.0f, 2341.0f,  3803.0f,  837.0f,   3234.0f,  43138.0f,
    33661.0f, 8326.0f,  22738.0f, 42487.0f, 19460.0f, 20471.0f, 22964.0f, 6673.0f,  21475.0f, 7230.0f,
    10290.0f, 32966.0f, 29904.0f, 13251.0f, 40439.0f, 21417.0f, 16809.0f, 8457.0f,  16849.0f, 37011.0f,
    16091.0f, 14305.0f, 11299.0f, 30464.0f, 5767.0f,  30522.0f, 7143.0f,  18612.0f, 2640.0f,  267.0f};

// Each delay is slightly more than twice the one before.
const std::array<float, kSpectralReverbChainStages> kSpectralReverbChainDelaysSec{0.029705f, 0.061269f, 0.126099f};
// All 21 seeds differ and none is 0.
const std::array<std::uint32_t, 21> kSpectralReverbChainSeeds{
    0x2545F491u, 0x1B873593u, 0x0CC9E2D5u, 0x3C6EF372u, 0x14F1BBCDu, 0x2B3C4D5Fu, 0x1E377A45u,
    0x0A1F2E3Du, 0x3D4C5B6Bu, 0x16A09E66u, 0x2F9836E5u, 0x11D2C3B5u, 0x0B504F33u, 0x3A3F3F3Fu,
    0x1C71C71Du, 0x2AAAAAABu, 0x0F0F0F0Fu, 0x33333333u, 0x15555555u, 0x2DB6DB6Du, 0x09249249u};

const std::array<float, 3> kSpectralReverbBandScaleTaper{0.25f, 1.0f, 1.0f};
const std::array<float, 3> kSpectralReverbCloudDecayTaper{0.0f, 0.5f, 0.95f};
// Peaks at 0.85; a feedback gain has to stay below 1 for its loop to die away.
const std::array<float, 3> kSpectralReverbBandFeedbackTaper{0.0f, 0.3f, 0.85f};
const std::array<float, 3> kSpectralReverbChainScaleTaper{0.17f, 0.5f, 0.75f};
const std::array<float, 3> kSpectralReverbSpectralDirectTaper{0.0f, 0.7f, 1.25f};
// This list and the chain-to-cloud, cloud-mix and dry-to-cloud lists all end at 0, while the
// spectral direct list ends at its highest value, 1.25.
const std::array<float, 3> kSpectralReverbSpectralToCloudTaper{0.2f, 1.0f, 0.0f};
const std::array<float, 3> kSpectralReverbChainToCloudTaper{1.25f, 1.25f, 0.0f};
const std::array<float, 3> kSpectralReverbCloudMixTaper{0.8f, 0.8f, 0.0f};
const std::array<float, 3> kSpectralReverbWetScaleTaper{2.75f, 2.0f, 1.5f};
const std::array<float, 3> kSpectralReverbDryToCloudTaper{0.45f, 0.45f, 0.0f};

} // namespace tables
