/*
 * Shapes the signal with a fixed low-pass and eight filters in series, six of them moved by the
 * presence and depth knobs. A setter turns its knob into targets for its run of the twelve
 * smoothers; process steps every smoother once, loads the results into the filters and then runs
 * the block. The row order of the taper table, the setters' index ranges and the indices read in
 * process have to agree.
 */
#include "amp/SLO100/SLO100DepthPresenceFF.h"

#include <array>
#include <cstddef>

#include "amp/SLO100/SLO100Knobs.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

using ampstage::validBlock;
using slo100::setAll;
using slo100::smoothersAt;
using slo100::Taper12;
using slo100::tapersOf;

// Presence (seven), then depth (five).
const std::array<Taper12, 12> kFeedForwardTapers{{
    {2.0f, 2.1f, 2.15f, 2.25f, 2.45f, 2.6f, 2.75f, 3.1f, 3.77f, 4.95f, 7.0f, 9.8f},
    {2100.0f, 2100.0f, 2100.0f, 2100.0f, 2100.0f, 2100.0f, 2100.0f, 2100.0f, 2100.0f, 2100.0f, 2100.0f, 2500.0f},
    {0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.2f, 0.2f, 0.35f},
    {0.0f, 0.07f, 0.17f, 0.27f, 0.37f, 0.485f, 0.63f, 0.75f, 1.0f, 2.5f, 4.5f, 8.0f},
    {0.65f, 0.65f, 0.65f, 0.85f, 0.85f, 0.95f, 0.95f, 0.95f, 0.5f, 0.5f, -0.5f, -0.5f},
    {0.0f, 0.0f, 0.0f, 0.0f, 0.4f, 0.45f, 0.6f, 0.75f, 1.0f, 0.0f, -1.0f, 1.0f},
    {370.0f, 370.0f, 370.0f, 370.0f, 370.0f, 370.0f, 370.0f, 385.0f, 390.0f, 390.0f, 600.0f, 700.0f},
    {0.0f, 0.5f, 1.3f, 2.12f, 2.9f, 4.05f, 5.3f, 6.35f, 6.87f, 7.15f, 7.55f, 7.5f},
    {6500.0f, 6500.0f, 2700.0f, 1500.0f, 1100.0f, 900.0f, 665.0f, 590.0f, 540.0f, 520.0f, 500.0f, 500.0f},
    {0.3f, 0.3f, 0.6f, 0.6f, 0.5f, 0.5f, 0.5f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f},
    {-3.3f, -3.3f, -3.7f, -3.7f, -5.0f, -5.5f, -5.5f, -5.5f, -5.5f, -5.5f, -5.5f, -5.5f},
    {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
}};

// An out-of-range knob is an error record under "SLO100" (standard output flushed after it), then
// used as the nearer end of 0..1.
float knobOrLimit(const char* name, float knob) {
    // NaN fails both range tests, so it reaches the last line unlogged and becomes 0 there. A knob
    // of 1.2 is logged and used as 1.
    if (knob < 0.0f) {
        VLX_LOG_ERROR_AT("SLO100", "Knob value received for %s is below 0", name);
        return 0.0f;
    }
    if (knob > 1.0f) {
        VLX_LOG_ERROR_AT("SLO100", "Knob value received for %s is above 1", name);
        return 1.0f;
    }
    return knob == knob ? knob : 0.0f;
}

} // namespace

// The smoothers are built at the block rate because process steps them once per block. They get no
// targets here; the owning power amp sets both knobs with init.
SLO100DepthPresenceFF::SLO100DepthPresenceFF(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), smoothers_(smoothersAt<12>(ampstage::blockRate(sampleRate, blockSize_))),
      tapers_(tapersOf(kFeedForwardTapers)), lowPass_(8700.0f, sampleRate),
      shelf15k_(3.0f, 15000.0f, 0.35f, sampleRate), bell2900_(-1.6f, 2900.0f, 0.5f, sampleRate),
      presenceBell_(0.0f, 1900.0f, 0.15f, sampleRate), presenceShelf_(0.0f, 7000.0f, 0.6f, sampleRate),
      presenceLowShelf_(-0.5f, 300.0f, 0.5f, sampleRate), presenceMidBell_(1.0f, 700.0f, 0.7f, sampleRate),
      depthShelf_(0.0f, 6500.0f, 0.3f, sampleRate), depthBassShelf_(-4.3f, 60.0f, 0.5f, sampleRate) {}

// Smoothers 0 to 6: the presence bell's three settings, the gains of two shelves, then the mid
// bell's gain and frequency.
void SLO100DepthPresenceFF::setPresence(float knob, bool init) {
    setAll(smoothers_, tapers_, 0, 7, knobOrLimit("presence", knob), init);
}

// Smoothers 7 to 11, straight after presence's seven: three for the depth shelf, then the bass
// shelf's gain and third setting.
void SLO100DepthPresenceFF::setDepth(float knob, bool init) {
    setAll(smoothers_, tapers_, 7, 5, knobOrLimit("depth", knob), init);
}

// The end pointer is ignored: the count is the built block size, so first must hold that many
// samples.
void SLO100DepthPresenceFF::process(const float* first, const float* /*last*/, float* out) {
    float v[12];
    for (std::size_t i = 0; i < 12; ++i) {
        v[i] = smoothers_[i].process();
    }
    presenceBell_.setAllParameters(v[0], v[1], v[2]);
    presenceShelf_.setGainDB(v[3]);
    presenceLowShelf_.setGainDB(v[4]);
    presenceMidBell_.setAllParameters(v[5], v[6], 0.7f);
    depthShelf_.setAllParameters(v[7], v[8], v[9]);
    depthBassShelf_.setAllParameters(v[10], 60.0f, v[11]);
    const int n = blockSize_;
    // The low-pass on a local copy, then the eight filters (their settings fixed for the block) in
    // series lanes.
    OnePoleLpf lowPass = lowPass_;
    // The input is read here alone and the chain then works in place on out, so out may be the
    // input array.
    for (int i = 0; i < n; ++i) {
        out[i] = lowPass.process(first[i]);
    }
    lowPass_ = lowPass;
    SVCore* const filters[8] = {&shelf15k_,         &bell2900_,        &presenceBell_,   &presenceShelf_,
                                &presenceLowShelf_, &presenceMidBell_, &depthBassShelf_, &depthShelf_};
    processSVChain(filters, out, n);
}
