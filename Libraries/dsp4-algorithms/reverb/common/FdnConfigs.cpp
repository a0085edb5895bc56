#include "reverb/common/FdnConfigs.h"

#include "tables/DelayReverbTables.h"

namespace fdn {

namespace {

// The loop gain is the tables' value, an inline constant of their header and so built before the
// records below, which are built during static initialisation and never changed.
FdnConfig makeAmbient() {
    return FdnConfig{
        -1.1f,                                // wetLevelInit: inverted until the unit sets its level
        0.3162f,                              // inputGainInit
        1000.0f,                              // toneHzInit
        8000.0f,                              // lineLowpassHzInit
        tables::kAmbientInitialDiffusionGain, // loopGainInit
        -10.0f,                               // dwellTrimDb
        -3.0f,                                // earlyGainDb
        -3.0f,                                // lateGainDb
        0.6f,
        0.15f,   // t60 at 0 Hz and at Nyquist, s
        6700.0f, // crossoverHz
        {1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.197f},
        23.197f, // earlyMaxMs
        {0.1439657f, 0.1424322f, 0.1463416f, 0.1490154f, 0.147646f, 0.148868f},
        0.2f,                    // earlyFeedback
        {-0.1f, -3.0f, 4000.0f}, // earlyShelf
        {-0.1f, -3.0f, 6000.0f}, // lateShelf
        {600.0f, 10000.0f},      // decayRangeHz
        {0.3f, 0.9999f},         // dwellRange
        {-1.0f, -0.01f},         // diffuseRangeDb
        {600.0f, 10000.0f},      // toneRangeHz
        FdnBase::hadamardMatrix(),
        {0.025147f, 0.026553f, 0.029637f, 0.033583f, 0.034717f, 0.035805f, 0.035896f, 0.036757f, 0.03712f, 0.038481f,
         0.039887f, 0.045193f, 0.04678f, 0.04737f, 0.058798f, 0.063288f},
    };
}

FdnConfig makeArena() {
    FdnConfig c = makeAmbient();
    c.loopGainInit = tables::kArenaInitialDiffusionGain;
    c.dwellTrimDb = -12.0f;
    c.t60Low = 3.8f;
    c.t60High = 0.8f;
    c.earlyTapGain = {0.1439657f, 0.1424322f, 0.1263416f, 0.1190154f, 0.107646f, 0.098868f};
    c.earlyFeedback = 0.3f;
    c.decayRangeHz = {6000.0f, 10000.0f};
    c.dwellRange = {0.5f, 0.9999f};
    c.diffuseRangeDb = {-0.5f, -0.01f};
    c.toneRangeHz = {2000.0f, 8000.0f};
    return c;
}

const FdnConfig kAmbientConfig = makeAmbient();
const FdnConfig kArenaConfig = makeArena();

} // namespace

const FdnConfig& ambientConfig() {
    return kAmbientConfig;
}

const FdnConfig& arenaConfig() {
    return kArenaConfig;
}

} // namespace fdn
