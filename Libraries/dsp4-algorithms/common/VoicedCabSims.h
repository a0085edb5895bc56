#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "common/ICabSim.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "tables/CabinetVoicings.h"

// The voiced cabinets of the KV and RW amps' cabinet list: a fixed chain of second-order
// filters (tables/CabinetVoicings.h) and an output gain of 10^((level + trim)/20), no controls.
// The first stage reads src and writes dst, each further stage runs in place on dst over the
// whole block, then the block is scaled; every stage is designed once at construction. Runs of
// biquads in a row go through processBiQuadSeries (their passes in turn, bit for bit). A process
// designs each voicing once a sample rate; every cabinet of it starts from a copy of those stages.
//
// A copy of a cabinet has stages of its own (their coefficients and states as the original's at the
// copy) and its runs point into them, so the copy and the original play on apart and either may go
// first. A move takes the stages' coefficients and states and links its runs to its own stages as a
// copy does; the cabinet it leaves keeps stages of its own. Neither allocates.
//
// One owner thread; process and reset allocate nothing. Building a cabinet whose voicing is
// designed at its rate already, copying and moving one allocate nothing, and destruction frees
// nothing.
class VoicedCabSim : public ICabSim {
public:
    void process(const float* src, float* dst, int count) override;
    // Clears every stage's state; levels and coefficients stay.
    void reset() override;

    // The stages' passes one after another, as process gives them: for the tests of its runs.
    void processPlain(const float* src, float* dst, int count);

    float getLevelDb() const { return levelDb_; }
    float getTrimDb() const { return trimDb_; }

protected:
    VoicedCabSim(const tables::CabinetVoicing& voicing, float levelDb, float sampleRate);
    // Copies and moves copy every stage (control rate); each relinks its runs to its own stages.
    // Protected, as the cabinets are copied as their own classes.
    VoicedCabSim(const VoicedCabSim& other);
    VoicedCabSim& operator=(const VoicedCabSim& other);
    VoicedCabSim(VoicedCabSim&& other) noexcept;
    VoicedCabSim& operator=(VoicedCabSim&& other) noexcept;

private:
    using Stage =
        std::variant<BqHpf, BqLpf, BqPeak, BqHighShelf, BqLowShelf, ChamberlinSvf, SVBell, SVHighShelf, SVLowShelf>;

    // Stages [first, first + count) of stages_; a biquad run holds count > 0 sections in a row
    // (pointers into this cabinet's stages_ from runSections_[firstSection]), any other stage count
    // 1. The pointers are this object's own: a copy or a move links them anew.
    struct Run {
        std::size_t first;
        std::size_t count;
        bool biquads;
        std::size_t firstSection;
    };

    // The voicing's stages designed at sampleRate: once a process for each voicing and rate, shared
    // read-only, so that each cabinet built from them copies their coefficients (their states at
    // rest) instead of designing every stage again.
    static const std::vector<Stage>& designed(const tables::CabinetVoicing& voicing, float sampleRate);

    float gain() const;
    // The runs of stages_ and their section pointers into it, built anew.
    void linkRuns();
    // The stages, levels and trim of other; the runs linked to this cabinet's stages.
    void copyFrom(const VoicedCabSim& other);

    static constexpr std::size_t kMostStages = tables::kCabinetVoicingMostStages;

    float levelDb_;
    float trimDb_;
    // The stages, runs and section pointers are held in the object, in storage for the longest
    // voicing with a count of each in use, so that a cabinet's destruction frees nothing. Stages
    // [0, stageCount_) are present (the stage kinds have no empty state of their own).
    std::array<std::optional<Stage>, kMostStages> stages_;
    std::size_t stageCount_ = 0;
    std::array<Run, kMostStages> runs_{};
    std::size_t runCount_ = 0;
    std::array<BiQuadSection<float>*, kMostStages> runSections_{};
    std::size_t sectionCount_ = 0;
};

// X(list id, class, voicing, level in dB the list passes), in the list's registration order
// after "none" (CabSimNone).
#define VLX_VOICED_CABSIMS(X)                                                                                          \
    X("57wrennet", CabSim57Wrennet, cabSim57Wrennet, 11.0f)                                                            \
    X("65kelderan", CabSim65Kelderan, cabSim65Kelderan, 8.0f)                                                          \
    X("57sablin", CabSim57Sablin, cabSim57Sablin, 6.0f)                                                                \
    X("65sablin", CabSim65Sablin, cabSim65Sablin, 5.0f)                                                                \
    X("65morvel", CabSim65Morvel, cabSim65Morvel, 9.0f)                                                                \
    X("1x12qb", CabSim1x12Quenby, cabSim1x12Quenby, 8.0f)                                                              \
    X("2x12c", CabSimAC30Blue, cabSimAC30Blue, 3.0f)                                                                   \
    X("59dorrick", CabSim59Dorrick, cabSim59Dorrick, 2.0f)                                                             \
    X("4x12m", CabSimJCM800, cabSimJCM800, 3.0f)                                                                       \
    X("4x12v", CabSim4x12Rect, cabSim4x12Rect, 9.0f)                                                                   \
    X("4x12r", CabSim4x12Rectifier, cabSim4x12Rectifier, -9.0f)                                                        \
    X("4x12v2", CabSim4x12Rect2, cabSim4x12Rect2, 9.0f)                                                                \
    X("4x12g", CabSim4x12KDZ, cabSim4x12KDZ, 5.5f)                                                                     \
    X("4x12g2", CabSim4x12KDZ2, cabSim4x12KDZ2, 5.5f)                                                                  \
    X("umbrin", CabSimUmbrin, cabSimUmbrin, 0.0f)                                                                      \
    X("1x12ev", CabSim1x12EV, cabSim1x12EV, 0.0f)                                                                      \
    X("1x12grindel15", CabSim1x12Grindel, cabSim1x12Grindel, 0.0f)                                                     \
    X("4x12frd", CabSim4x12Friedman, cabSim4x12Friedman, -3.0f)                                                        \
    X("4x12ubr", CabSim4x12Uber, cabSim4x12Uber, -2.0f)                                                                \
    X("4x12sld", CabSim4x12Soldano, cabSim4x12Soldano, -9.0f)                                                          \
    X("cabSimAmpegSVT8x10", CabSimAmpegSVT8x10, cabSimAmpegSVT8x10, 3.5f)                                              \
    X("cabSimPLNBrisa4x10", CabSimPLNBrisa4x10, cabSimPLNBrisa4x10, 3.0f)                                              \
    X("cabSimDrovinV3_2x10", CabSimDrovinV3_2x10, cabSimDrovinV3_2x10, 0.0f)                                           \
    X("cabSimNeo8x10", CabSimNeo8x10, cabSimNeo8x10, 2.0f)                                                             \
    X("cabSimAmpeg66B15", CabSimAmpeg66B15, cabSimAmpeg66B15, 0.0f)                                                    \
    X("cabSimDorrickTV1x15", CabSimDorrickTV1x15, cabSimDorrickTV1x15, 3.0f)                                           \
    X("cabSimDrovin1x15", CabSimDrovin1x15, cabSimDrovin1x15, 3.0f)                                                    \
    X("cabSimDualPeregal2xD130", CabSimDualPeregal2xD130, cabSimDualPeregal2xD130, 0.0f)                               \
    X("ga15rvt", CabSimGa15Rvt, cabSimGa15Rvt, 4.0f)                                                                   \
    X("61sepren", CabSim61SeprenSablin, cabSim61SeprenSablin, 0.0f)                                                    \
    X("3x10tl", CabSim57Tolliver, cabSim57Tolliver, 6.0f)                                                              \
    X("2x12qb", CabSim2x12Quenby, cabSim2x12Quenby, 8.0f)                                                              \
    X("4x12frd2", CabSim4x12BFriedman, cabSim4x12BFriedman, -2.5f)                                                     \
    X("4x12m2", CabSimJCM8002, cabSimJCM8002, 3.0f)                                                                    \
    X("pellum", CabSimPellum, cabSimPellum, -5.0f)                                                                     \
    X("2x12jzz", CabSimJC120, cabSimJC120, 0.0f)                                                                       \
    X("pellumzuv", CabSimPellumZuv, cabSimPellumZuv, -3.0f)                                                            \
    X("2x12Jub", CabSimJubilee, cabSimJubilee, -8.0f)                                                                  \
    X("4x10alcorn", CabSim4x10Alcorn, cabSim4x10Alcorn, -2.0f)                                                         \
    X("3x10hv", CabSim3x10Halvard, cabSim3x10Halvard, -4.0f)                                                           \
    X("cabSimBass1x18", CabSimBass1x18, cabSimBass1x18, 3.0f)                                                          \
    X("cabSimVelmarPro2x15", CabSimVelmarPro2x15, cabSimVelmarPro2x15, 3.0f)                                           \
    X("cabSimVelmarPro4x10", CabSimVelmarPro4x10, cabSimVelmarPro4x10, 3.0f)                                           \
    X("cabSimVelmarPro8x10", CabSimVelmarPro8x10, cabSimVelmarPro8x10, 3.5f)                                           \
    X("cabSimDrovin1x10", CabSimDrovin1x10, cabSimDrovin1x10, 3.0f)                                                    \
    X("cabSimDrovin1x12", CabSimDrovin1x12, cabSimDrovin1x12, 3.0f)                                                    \
    X("cabSimPLNOchrel2x10", CabSimPLNOchrel2x10, cabSimPLNOchrel2x10, 3.0f)                                           \
    X("cabSimDrovinV3_1x10", CabSimDrovinV3_1x10, cabSimDrovinV3_1x10, 2.0f)

#define VLX_VOICED_CABSIM_CLASS(id, Class, voicing, listLevelDb)                                                       \
    class Class final : public VoicedCabSim {                                                                          \
    public:                                                                                                            \
        Class(float levelDb, float sampleRate) : VoicedCabSim(tables::voicing, levelDb, sampleRate) {}                 \
    };
VLX_VOICED_CABSIMS(VLX_VOICED_CABSIM_CLASS)
#undef VLX_VOICED_CABSIM_CLASS
