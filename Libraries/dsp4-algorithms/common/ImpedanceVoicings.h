#pragma once

// The voicing table of the speaker-impedance models: the 69 classes in construction order with
// their cabinet names and model kinds (the list below), and, in ImpedanceVoicings.cpp, each
// parametric model's stages, each coefficient-table model's sets and the Corvint 112 extras.

#include <array>
#include <cstddef>

#include "common/ImpedanceStages.h"

// X(stem, cabinet name, kind): the class is `<stem>Impedance`; the cabinet name is the one its
// cab-sim object is built with, which is also the name of the cabinet's impedance curve. Kinds:
// Parametric (designed stages), DoubleTable / SingleTable (three fixed sections run in double
// or in single precision, 44,100 Hz only), PassThrough, and Custom (a class of its own). Names and
// order are checked against the cabinet table (cabsim/CabinetTable.h, its constructionIndex).
#define VLX_SPEAKER_IMPEDANCE_MODELS(X)                                                                                \
    X(Ampeg810E, "Ampeg810E", DoubleTable)                                                                             \
    X(DorrickTV115, "DorrickTV115", DoubleTable)                                                                       \
    X(PellumCelestionTypeA, "PellumIV_CelestionTypeA", Parametric)                                                     \
    X(PellumJensenC12N, "PellumIV_Jensen_C12N", Parametric)                                                            \
    X(British212AlnicoBlue, "British212AlnicoBlue", DoubleTable)                                                       \
    X(British212Greenback, "British212Greenback", Parametric)                                                          \
    X(Diezel412FV, "Diezel412FV", Parametric)                                                                          \
    X(KasinoCTS1377014, "Kasino_CTS_137_7014", Parametric)                                                             \
    X(BognerUberkab4x12CelestionG12H, "Bogner_412STU_Celestion_G12H", Parametric)                                      \
    X(BognerUberkab4x12CelestionG12V30, "Bogner_412STU_Celestion_G12_V30", Parametric)                                 \
    X(KDZ6240iii4x12ST, "Kdz6240iii_412st", Parametric)                                                                \
    X(KDZ6240iii4x12CelestionG12, "Kdz6240iii_4x12_Celestion_G12_KDZ", Parametric)                                     \
    X(Kdz412G12H30, "Kdz412G12H30", Parametric)                                                                        \
    X(Vel57Wrennet, "Vel57Wrennet", Parametric)                                                                        \
    X(Vel57CustomSablinEminence, "Vel57CustomSablin_eminence", Parametric)                                             \
    X(Vel57SablinBlue, "Vel57SablinBlue", Parametric)                                                                  \
    X(Vel65SablinGB, "Vel65SablinGB", Parametric)                                                                      \
    X(Vel65SablinJBLD120f, "Vel65SablinJBLD120f", Parametric)                                                          \
    X(Vel65MorvelJBLD120f, "Vel65MorvelJBLD120f", Parametric)                                                          \
    X(Vel68SablinG12V70, "Vel68SablinG12V70", Parametric)                                                              \
    X(Vel68KelderanG10R30, "Vel68KelderanG10R30", Parametric)                                                          \
    X(VelKelderanGB, "VelKelderanGB", Parametric)                                                                      \
    X(VelGrindel412V30, "VelGrindel412V30", Parametric)                                                                \
    X(VelSeprenKelderanCS12, "VelSeprenKelderanCS12", DoubleTable)                                                     \
    X(VelSeprenKelderanJenC10R, "VelSeprenKelderanJenC10R", DoubleTable)                                               \
    X(VelDorrick115Neo, "VelDorrick115Neo", DoubleTable)                                                               \
    X(VelDorrick410Neo, "VelDorrick410Neo", SingleTable)                                                               \
    X(VelDorrick610Neo, "VelDorrick610Neo", SingleTable)                                                               \
    X(VelDorrick810Neo, "VelDorrick810Neo", DoubleTable)                                                               \
    X(Ochrel210, "Ochrel210", SingleTable)                                                                             \
    X(VelDorrickGB, "VelDorrickGB", DoubleTable)                                                                       \
    X(VelmarDorrickJensen, "VelDorrick_Jensen_Special", Parametric)                                                    \
    X(VelmarPellumZUVJensenSpecial, "VelPellumZUV_JensenSpecial", Parametric)                                          \
    X(VelmarSablinReverbG12Neo, "VelSablinRvbBVCream_g12neo", Parametric)                                              \
    X(VelmarSablinReverbJensenC12K, "VelSablinRvb_c12k", Parametric)                                                   \
    X(VelmarKelderanReverbJensen, "VelKelderanRvb_jensen", Parametric)                                                 \
    X(VelmarAlcornPineP10R, "VelAlcorn_p10r", Parametric)                                                              \
    X(VelmarQuenby4x12V30, "VelQuenby100_412SLST_v30", Parametric)                                                     \
    X(VelmarMorvelBVCreambackG12Neo, "VelMorvelRvbBVCream_g12neo", Parametric)                                         \
    X(VelmarMorvelReverbJensenC12K, "VelMorvelRvb_Jensen_C12K", Parametric)                                            \
    X(VelMorvelEmi15, "VelMorvelEmi15", Parametric)                                                                    \
    X(VelmarHalvard3x10P10RF, "VelHalvard_p10rf", Parametric)                                                          \
    X(VelmarHalvard2x12V30, "VelHalvard_2x12_v30", Parametric)                                                         \
    X(VelmarGrindelCelestionG12V70, "Vel_Grindel_Celestion_G12V_70", Parametric)                                       \
    X(FlipTop, "FlipTop", DoubleTable)                                                                                 \
    X(FriedmanBE4x12GreenbackV30, "Fried_BE4x12_Greenback_V30", Parametric)                                            \
    X(FriedmanBE4x12V30Greenback, "Fried_BE4x12_V30_Greenback", Parametric)                                            \
    X(GKCX410, "GKCX410", PassThrough)                                                                                 \
    X(Hiwatt412Fane, "Hiwatt412Fane", Parametric)                                                                      \
    X(Mbg412HBBSClosed, "Mbg412HBBSClosed", Parametric)                                                                \
    X(Mar1960aV30, "Mar1960aV30", Parametric)                                                                          \
    X(Mar1960aV30Alt, "Mar1960aV30Alt", Parametric)                                                                    \
    X(Mar1960tvGB, "Mar1960tvGB", Parametric)                                                                          \
    X(Mar412G1265, "Mar412G1265", Parametric)                                                                          \
    X(Mar212Cent100, "Mar212Cent100", Parametric)                                                                      \
    X(Mar412Cent100, "Mar412Cent100", Parametric)                                                                      \
    X(MarG12H30BB, "MarG12H30BB", Custom)                                                                              \
    X(Marshall1960A, "Marshall_JCM800_1960A", Parametric)                                                              \
    X(MesaBoogieMarkIICPlus, "Mbg_MkIICPlus_EVM12L", Parametric)                                                       \
    X(MesaBoogieDualRectCelestionV30, "Mbg_RectifierTrad_CelestionV30", Parametric)                                    \
    X(MarshallJubileeSlantCelestionG12Vintage, "Msh_Jubilee_Slant_Celestion_G12Vintage", Parametric)                   \
    X(OrangePPC412, "OrangePPC412", DoubleTable)                                                                       \
    X(Peavey62404x12Sheffield1200, "Peavey6240_4x12_Sheffield_1200", Parametric)                                       \
    X(RolandJC120, "RolJazzChorus_JC120", PassThrough)                                                                 \
    X(Soldano4x12SlantG12H, "Sol_4x12_Slant_G12H", Parametric)                                                         \
    X(VoxAC30CelestionG12AlincoBlue, "VoxAC30_Celestion_G12_Alinco_Blue", Parametric)                                  \
    X(VoxAC30CelestionGreenback, "VoxAC30_Celestion_Greenback", Parametric)                                            \
    X(Corvint_112, "Corvint_112", Custom)                                                                              \
    X(TwoRock2x12Vertical, "TwoRock2x12Vertical", Custom)

namespace impedance {

enum class ImpedanceId {
#define VLX_IMPEDANCE_ID(stem, cabinet, kind) stem,
    VLX_SPEAKER_IMPEDANCE_MODELS(VLX_IMPEDANCE_ID)
#undef VLX_IMPEDANCE_ID
};

constexpr std::size_t kImpedanceModelCount = 69;

// A parametric model's stages in processing order, and the output gain some apply last.
struct StageList {
    const StageVoicing* stages = nullptr;
    std::size_t count = 0;
    float outputGainDb = 0.0f; // 0: no output gain stage
};

// The stages of a model whose class designs them (Parametric, and the custom Corvint 112 and
// TwoRock models); an empty list for every other model.
StageList parametricVoicing(ImpedanceId id);

// The 44,100 Hz set of a DoubleTable or SingleTable model; null for every other model.
const SosSet<double, 3>* doubleTableSet(ImpedanceId id);
const SosSet<float, 3>* singleTableSet(ImpedanceId id);

// MarG12H30BB's two sets.
const SosSet<double, 4>& marG12H30BBSet44100();
const SosSet<double, 4>& marG12H30BBSet32000();

// The Corvint 112 model's three controlled stages (built at 0 dB, not run by its `process`)
// and the 11 endpoints of each of its nine tapers: S8 gain, frequency and Q (resonance), then
// S9 and S10 (presence).
struct CorvintControlVoicing {
    StageVoicing s8;
    StageVoicing s9;
    StageVoicing s10;
    std::array<std::array<float, 11>, 9> taperEndpoints;
};
const CorvintControlVoicing& corvintControlVoicing();

} // namespace impedance
