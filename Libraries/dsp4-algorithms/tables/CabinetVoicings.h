#pragma once

#include <cstddef>
#include <cstdint>

// The fixed filter chains of the KV and RW amps' cabinet simulations, in processing order, and
// each cabinet's trim (its output gain is the level the cabinet list passes plus the trim, in
// dB). Gains in dB, frequencies in Hz; the high- and low-pass biquads and the state-variable
// high-passes take no gain (0 here). Constant data, ready before any algorithm is built.
namespace tables {

enum class CabStageKind : std::uint8_t {
    Hp,          // biquad high-pass (BqHpf, 0 dB)
    Lp,          // biquad low-pass (BqLpf, 0 dB)
    Peak,        // biquad peak (BqPeak)
    HighShelf,   // biquad high shelf (BqHighShelf)
    LowShelf,    // biquad low shelf (BqLowShelf)
    SvHp,        // Chamberlin state-variable high-pass (frequency, Q)
    SvBell,      // SVBell
    SvHighShelf, // SVHighShelf
    SvLowShelf,  // SVLowShelf
};

struct CabStage {
    CabStageKind kind;
    float gainDb;
    float freqHz;
    float q;
};

struct CabinetVoicing {
    const CabStage* stages;
    std::size_t count;
    float trimDb;
};

// The most stages any voicing has (the Pellum, Jubilee and 3x10 Halvard chains): a cabinet holds
// its chain in storage of this size, and a longer table does not build.
inline constexpr std::size_t kCabinetVoicingMostStages = 22;

extern const CabinetVoicing cabSim57Wrennet;
extern const CabinetVoicing cabSim65Kelderan;
extern const CabinetVoicing cabSim57Sablin;
extern const CabinetVoicing cabSim65Sablin;
extern const CabinetVoicing cabSim65Morvel;
extern const CabinetVoicing cabSim1x12Quenby;
extern const CabinetVoicing cabSimAC30Blue;
extern const CabinetVoicing cabSim59Dorrick;
extern const CabinetVoicing cabSimJCM800;
extern const CabinetVoicing cabSim4x12Rect;
extern const CabinetVoicing cabSim4x12Rectifier;
extern const CabinetVoicing cabSim4x12Rect2;
extern const CabinetVoicing cabSim4x12KDZ;
extern const CabinetVoicing cabSim4x12KDZ2;
extern const CabinetVoicing cabSimUmbrin;
extern const CabinetVoicing cabSim1x12EV;
extern const CabinetVoicing cabSim1x12Grindel;
extern const CabinetVoicing cabSim4x12Friedman;
extern const CabinetVoicing cabSim4x12Uber;
extern const CabinetVoicing cabSim4x12Soldano;
extern const CabinetVoicing cabSimAmpegSVT8x10;
extern const CabinetVoicing cabSimPLNBrisa4x10;
extern const CabinetVoicing cabSimDrovinV3_2x10;
extern const CabinetVoicing cabSimNeo8x10;
extern const CabinetVoicing cabSimAmpeg66B15;
extern const CabinetVoicing cabSimDorrickTV1x15;
extern const CabinetVoicing cabSimDrovin1x15;
extern const CabinetVoicing cabSimDualPeregal2xD130;
extern const CabinetVoicing cabSimGa15Rvt;
extern const CabinetVoicing cabSim61SeprenSablin;
extern const CabinetVoicing cabSim57Tolliver;
extern const CabinetVoicing cabSim2x12Quenby;
extern const CabinetVoicing cabSim4x12BFriedman;
extern const CabinetVoicing cabSimJCM8002;
extern const CabinetVoicing cabSimPellum;
extern const CabinetVoicing cabSimJC120;
extern const CabinetVoicing cabSimPellumZuv;
extern const CabinetVoicing cabSimJubilee;
extern const CabinetVoicing cabSim4x10Alcorn;
extern const CabinetVoicing cabSim3x10Halvard;
extern const CabinetVoicing cabSimBass1x18;
extern const CabinetVoicing cabSimVelmarPro2x15;
extern const CabinetVoicing cabSimVelmarPro4x10;
extern const CabinetVoicing cabSimVelmarPro8x10;
extern const CabinetVoicing cabSimDrovin1x10;
extern const CabinetVoicing cabSimDrovin1x12;
extern const CabinetVoicing cabSimPLNOchrel2x10;
extern const CabinetVoicing cabSimDrovinV3_1x10;

} // namespace tables
