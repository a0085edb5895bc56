#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The cabinets in one table: each cabinet's name, its impedance class stem, where it stands in
// each of the ordered lists that name it, and its display names. The lists keep their own form
// (some are macro tables that build classes, some are stored files the device and the
// descriptors read, one is a list of display choices), and CabinetTableTest.cpp, beside the
// model units, checks every entry of every one of them against this table: the same names in
// the order given here, with each list's exceptions stated below. A cabinet is added or renamed
// here first; the test then names every list still to change.
//
// The lists and their columns:
// - `common/SicNames.h` sicNames: the rows' own order (the device's), with "User" at
//   kUserSicPosition.
// - `common/ImpedanceVoicings.h` VLX_SPEAKER_IMPEDANCE_MODELS (and the impedance
//   models and cabinet ids built from it) and `CabSimClasses.h` VLX_CABSIM_CLASSES:
//   constructionIndex; the classes are `<stem>Impedance` and `<stem>CabSim`, three of them
//   `<stem>Cabsim` (cabSimSuffix).
// - The descriptors' cabinet choices, the items of "cabsimid" and "cab2simid" (the model
//   catalogue's dual cabinet and the amp-with-cabinet base's controls) and of "sicid" (followed
//   there by "User" and "None"): descriptorIndex.
// - The single-cabinet units, `ACD_<name>` in the catalogue's cabinets/singlecabinets.json:
//   unitIndex, and their display names, displayNames.
// - The impedance curve registry (`cabsim/ImpedanceCurves/ImpedanceCurves.cpp`) and its data
//   files: curveIndex, kNotListed for the three cabinets without a curve; the registry also holds
//   "None" and "User" (kNoneCurvePosition, kUserCurvePosition), each with a data file.
// - The cabinet choice list of the control-description reader (`CabinetLists.h` in the SDK's
//   core): choiceIndex, kNotListed for the seven cabinets no choice offers; its display names
//   are the unit's but for kChoiceShortNameExceptions.
// - The processor profile (bvStomp.json, and bvStomp.categories, where each is a "cabinet"):
//   every `ACD_<name>` once but kUnprofiledCabinet, which has no cost figure; the dual cabinet
//   "ACD_CabSimBVS" is a "cabinet" there too. Those files are ordered by id, so no column.

namespace cabinet {

inline constexpr int kNotListed = -1;

enum class CabSimSuffix { CabSim, Cabsim };

struct CabinetDisplayNames {
    std::string_view name32;
    std::string_view name8;
};

struct CabinetRow {
    std::string_view name; // curve name, unit id less "ACD_", the value of the cabinet selectors
    std::string_view stem; // of the impedance model and cab-sim classes
    int constructionIndex;
    int descriptorIndex;
    int unitIndex;
    int curveIndex;
    int choiceIndex;
    CabSimSuffix cabSimSuffix;
    CabinetDisplayNames displayNames;
};

inline constexpr std::size_t kCabinetCount = 69;
inline constexpr std::size_t kUserSicPosition = 66;
inline constexpr std::size_t kCurveNameCount = 68;
inline constexpr std::size_t kNoneCurvePosition = 59;
inline constexpr std::size_t kUserCurvePosition = 65;
inline constexpr std::size_t kChoiceCount = 62;

struct ChoiceShortNameException {
    std::string_view name;
    std::string_view choiceName8;
};
// The unit's short name is "RockBottom"; the choice list shows the long name again.
inline constexpr std::array<ChoiceShortNameException, 1> kChoiceShortNameExceptions = {{
    {"GKCX410", "4x10 Rock-Bottom"},
}};

inline constexpr std::string_view kUnprofiledCabinet = "TwoRock2x12Vertical";

// clang-format off
inline constexpr std::array<CabinetRow, kCabinetCount> kCabinetTable = {{
    {"Ampeg810E", "Ampeg810E", 0, 0, 0, 0, 58, CabSimSuffix::CabSim, {"8x10 Rampage Bass", "8x10 Rampage"}},
    {"DorrickTV115", "DorrickTV115", 1, 1, 1, 1, 60, CabSimSuffix::CabSim, {"1x15 Dorrick TV", "1x15 Dorrick TV"}},
    {"PellumIV_CelestionTypeA", "PellumCelestionTypeA", 2, 2, 2, 2, 14, CabSimSuffix::CabSim, {"1x12 Pellum A-Type", "1x12 Pellum"}},
    {"PellumIV_Jensen_C12N", "PellumJensenC12N", 3, 3, 3, 3, 15, CabSimSuffix::CabSim, {"1x12 Pellum ZUV C12N", "1x12 Pellum ZUV"}},
    {"Bogner_412STU_Celestion_G12H", "BognerUberkab4x12CelestionG12H", 8, 4, 4, 4, 51, CabSimSuffix::CabSim, {"4x12 Uber T75", "4x12 Uber T75"}},
    {"Bogner_412STU_Celestion_G12_V30", "BognerUberkab4x12CelestionG12V30", 9, 5, 5, 5, 52, CabSimSuffix::CabSim, {"4x12 Uber V30", "4x12 Uber V30"}},
    {"British212AlnicoBlue", "British212AlnicoBlue", 4, 6, 6, kNotListed, kNotListed, CabSimSuffix::CabSim, {"2x12 British Alnico Blue", "2x12 British Blue"}},
    {"British212Greenback", "British212Greenback", 5, 7, 7, 6, 24, CabSimSuffix::CabSim, {"2x12 British Greenback", "2x12 British GB"}},
    {"Kdz6240iii_412st", "KDZ6240iii4x12ST", 10, 10, 10, 8, kNotListed, CabSimSuffix::CabSim, {"Cabinet", "Cab"}},
    {"Kdz6240iii_4x12_Celestion_G12_KDZ", "KDZ6240iii4x12CelestionG12", 11, 11, 11, 9, 42, CabSimSuffix::CabSim, {"4x12 KDZ 6240 IIIS", "4x12 KDZ 6240"}},
    {"Kdz412G12H30", "Kdz412G12H30", 12, 9, 9, kNotListed, 37, CabSimSuffix::CabSim, {"4x12 British G12H", "4x12 Brit G12H"}},
    {"Diezel412FV", "Diezel412FV", 6, 8, 8, 7, 48, CabSimSuffix::CabSim, {"4x12 Petrol V30", "4x12 Petrol"}},
    {"Vel57Wrennet", "Vel57Wrennet", 13, 12, 12, 10, 0, CabSimSuffix::CabSim, {"1x8 '57 Wrennet", "1x8 '57 Wrennet"}},
    {"Vel57CustomSablin_eminence", "Vel57CustomSablinEminence", 14, 13, 13, 11, 5, CabSimSuffix::CabSim, {"1x12 '57 Sablin", "1x12 57 Sablin"}},
    {"Vel57SablinBlue", "Vel57SablinBlue", 15, 14, 14, 12, 6, CabSimSuffix::CabSim, {"1x12 Sablin Blue", "1x12 Sablin Blue"}},
    {"Vel65SablinGB", "Vel65SablinGB", 16, 15, 15, 13, 10, CabSimSuffix::CabSim, {"1x12 '65 Sablin GB", "1x12 Sablin GB"}},
    {"Vel65SablinJBLD120f", "Vel65SablinJBLD120f", 17, 16, 16, 14, 12, CabSimSuffix::CabSim, {"1x12 Sablin D120", "1x12 Sablin D120"}},
    {"Vel65MorvelJBLD120f", "Vel65MorvelJBLD120f", 18, 17, 17, 15, 21, CabSimSuffix::CabSim, {"2x12 Morvel D120", "2x12 Morvel D120"}},
    {"Vel68SablinG12V70", "Vel68SablinG12V70", 19, 18, 18, 16, 11, CabSimSuffix::CabSim, {"1x12 '68 Sablin", "1x12 68 Sablin"}},
    {"Vel68KelderanG10R30", "Vel68KelderanG10R30", 20, 19, 19, 17, 4, CabSimSuffix::CabSim, {"1x10 '68 Kelderan", "1x10 68 Kelderan"}},
    {"VelKelderanGB", "VelKelderanGB", 21, 32, 32, 30, 3, CabSimSuffix::CabSim, {"1x10 '65 Kelderan GB", "1x10 Kelderan GB"}},
    {"VelGrindel412V30", "VelGrindel412V30", 22, 20, 20, 18, 33, CabSimSuffix::CabSim, {"4x12 Grindel V30", "4x12 Grindel V30"}},
    {"VelSeprenKelderanCS12", "VelSeprenKelderanCS12", 23, 28, 28, 26, 7, CabSimSuffix::CabSim, {"1x12 '62 Kelderan CS", "1x12 62 Kelderan"}},
    {"VelSeprenKelderanJenC10R", "VelSeprenKelderanJenC10R", 24, 29, 29, 27, 1, CabSimSuffix::CabSim, {"1x10 '62 Kelderan C10R", "1x10 62 Kelderan"}},
    {"VelDorrick115Neo", "VelDorrick115Neo", 25, 21, 21, 19, 59, CabSimSuffix::CabSim, {"1x15 Dorrick Pro Neo", "1x15 Dorrick"}},
    {"VelDorrick410Neo", "VelDorrick410Neo", 26, 22, 22, 20, 55, CabSimSuffix::CabSim, {"4x10 Dorrick Pro Neo", "4x10 Dorrick"}},
    {"VelDorrick610Neo", "VelDorrick610Neo", 27, 23, 23, 21, 56, CabSimSuffix::CabSim, {"6x10 Dorrick Pro Neo", "6x10 Dorrick"}},
    {"VelDorrick810Neo", "VelDorrick810Neo", 28, 24, 24, 22, 57, CabSimSuffix::CabSim, {"8x10 Dorrick Pro Neo", "8x10 Dorrick"}},
    {"VelDorrickGB", "VelDorrickGB", 30, 25, 25, 23, 31, CabSimSuffix::CabSim, {"4x10 '59 Dorrick Greenback", "4x10 Dorrick GB"}},
    {"VelDorrick_Jensen_Special", "VelmarDorrickJensen", 31, 26, 26, 24, 30, CabSimSuffix::CabSim, {"4x10 '59 Dorrick", "4x10 Dorrick"}},
    {"VelPellumZUV_JensenSpecial", "VelmarPellumZUVJensenSpecial", 32, 27, 27, 25, kNotListed, CabSimSuffix::CabSim, {"Cabinet", "Cab"}},
    {"VelSablinRvbBVCream_g12neo", "VelmarSablinReverbG12Neo", 33, 30, 30, 28, 9, CabSimSuffix::CabSim, {"1x12 '65 Sablin CB", "1x12 Sablin CB"}},
    {"VelSablinRvb_c12k", "VelmarSablinReverbJensenC12K", 34, 31, 31, 29, 8, CabSimSuffix::CabSim, {"1x12 '65 Sablin C12K", "1x12 Sablin C12K"}},
    {"VelKelderanRvb_jensen", "VelmarKelderanReverbJensen", 35, 33, 33, 31, 2, CabSimSuffix::CabSim, {"1x10 '65 Kelderan C10R", "1x10 Kelderan"}},
    {"VelAlcorn_p10r", "VelmarAlcornPineP10R", 36, 34, 34, 32, 32, CabSimSuffix::CabSim, {"4x10 '65 Alcorn", "4x10 Alcorn"}},
    {"VelQuenby100_412SLST_v30", "VelmarQuenby4x12V30", 37, 35, 35, 33, kNotListed, CabSimSuffix::CabSim, {"4x12 Quenby", "4x12 Quenby"}},
    {"VelMorvelRvbBVCream_g12neo", "VelmarMorvelBVCreambackG12Neo", 38, 36, 37, 35, 20, CabSimSuffix::CabSim, {"2x12 '65 Morvel CB", "2x12 Morvel CB"}},
    {"VelMorvelRvb_Jensen_C12K", "VelmarMorvelReverbJensenC12K", 39, 37, 38, 36, 19, CabSimSuffix::CabSim, {"2x12 '65 Morvel C12K", "2x12 Morvel C12"}},
    {"VelMorvelEmi15", "VelMorvelEmi15", 40, 38, 36, 34, 18, CabSimSuffix::CabSim, {"1x15 Morvel Custom", "1x15 Cust Morvel"}},
    {"VelHalvard_p10rf", "VelmarHalvard3x10P10RF", 41, 39, 39, 37, 29, CabSimSuffix::CabSim, {"3x10 Halvard", "3x10 Halvard"}},
    {"VelHalvard_2x12_v30", "VelmarHalvard2x12V30", 42, 40, 40, 38, 28, CabSimSuffix::CabSim, {"2x12 Halvard V30", "2x12 Halvard V30"}},
    {"Vel_Grindel_Celestion_G12V_70", "VelmarGrindelCelestionG12V70", 43, 41, 41, 39, 13, CabSimSuffix::CabSim, {"1x12 Grindel", "1x12 Grindel15"}},
    {"FlipTop", "FlipTop", 44, 42, 42, 40, 61, CabSimSuffix::CabSim, {"1x15 Rampage Bass", "1x15 Rampage"}},
    {"Fried_BE4x12_Greenback_V30", "FriedmanBE4x12GreenbackV30", 45, 43, 43, 41, 43, CabSimSuffix::Cabsim, {"4x12 Freeman Greenback", "4x12 Fman GB"}},
    {"Fried_BE4x12_V30_Greenback", "FriedmanBE4x12V30Greenback", 46, 44, 44, 42, 44, CabSimSuffix::Cabsim, {"4x12 Freeman V30", "4x12 Fman V30"}},
    {"GKCX410", "GKCX410", 47, 45, 45, 43, 54, CabSimSuffix::CabSim, {"4x10 Rock-Bottom", "RockBottom"}},
    {"Hiwatt412Fane", "Hiwatt412Fane", 48, 46, 46, 44, 45, CabSimSuffix::CabSim, {"4x12 Hiway", "4x12 Hiway"}},
    {"Corvint_112", "Corvint_112", 67, 47, 47, 45, 16, CabSimSuffix::CabSim, {"1x12 KDZ 6240 G12H", "1x12 KDZ G12H"}},
    {"Kasino_CTS_137_7014", "KasinoCTS1377014", 7, 48, 48, 46, kNotListed, CabSimSuffix::CabSim, {"Cabinet", "Cab"}},
    {"Mar1960aV30", "Mar1960aV30", 50, 49, 49, 47, 40, CabSimSuffix::CabSim, {"4x12 British Jubilee V30", "4x12 Jubilee"}},
    {"Mar1960aV30Alt", "Mar1960aV30Alt", 51, 50, 50, 48, 39, CabSimSuffix::CabSim, {"4x12 British V30", "4x12 Brit V30"}},
    {"Mar1960tvGB", "Mar1960tvGB", 52, 51, 51, 49, 36, CabSimSuffix::CabSim, {"4x12 British Greenback", "4x12 Brit GB"}},
    {"Mar212Cent100", "Mar212Cent100", 54, 52, 52, 50, 23, CabSimSuffix::CabSim, {"2x12 British Alnico 100", "2x12 Brit Aln 100"}},
    {"Mar412Cent100", "Mar412Cent100", 55, 53, 53, 51, 34, CabSimSuffix::CabSim, {"4x12 British Alnico 100", "4x12 Brit Aln 100"}},
    {"Mar412G1265", "Mar412G1265", 53, 54, 54, 52, 38, CabSimSuffix::CabSim, {"4x12 British G65", "4x12 Brit G65"}},
    {"MarG12H30BB", "MarG12H30BB", 56, 55, 55, 53, 35, CabSimSuffix::CabSim, {"4x12 British Blackback", "4x12 Brit BB"}},
    {"Marshall_JCM800_1960A", "Marshall1960A", 57, 56, 56, 54, 41, CabSimSuffix::CabSim, {"4x12 British T75", "4x12 Brit T75"}},
    {"Mbg412HBBSClosed", "Mbg412HBBSClosed", 49, 57, 57, 55, 46, CabSimSuffix::CabSim, {"4z12 Ozev Idozev", "4v12 Ivorid"}},
    {"Mbg_MkIICPlus_EVM12L", "MesaBoogieMarkIICPlus", 58, 58, 58, 56, 17, CabSimSuffix::CabSim, {"1x12 Mega EV", "1x12 Mega EV"}},
    {"Mbg_RectifierTrad_CelestionV30", "MesaBoogieDualRectCelestionV30", 59, 59, 59, 57, 47, CabSimSuffix::Cabsim, {"4x12 Mega V30", "4x12 Mega V30"}},
    {"Msh_Jubilee_Slant_Celestion_G12Vintage", "MarshallJubileeSlantCelestionG12Vintage", 60, 60, 60, 58, 25, CabSimSuffix::CabSim, {"2x12 British Jubilee", "2x12 Jubilee"}},
    {"OrangePPC412", "OrangePPC412", 61, 61, 61, 60, 50, CabSimSuffix::CabSim, {"4x12 Tangerine V30", "4x12 Tang V30"}},
    {"Peavey6240_4x12_Sheffield_1200", "Peavey62404x12Sheffield1200", 62, 62, 62, 61, kNotListed, CabSimSuffix::CabSim, {"Cabinet", "Cab"}},
    {"Ochrel210", "Ochrel210", 29, 63, 63, 62, 53, CabSimSuffix::CabSim, {"2x10 PLN Ochrel", "2x10 Ochrel"}},
    {"RolJazzChorus_JC120", "RolandJC120", 63, 64, 64, 63, 22, CabSimSuffix::CabSim, {"2x12 JC", "2x12 JC"}},
    {"Sol_4x12_Slant_G12H", "Soldano4x12SlantG12H", 64, 65, 65, 64, 49, CabSimSuffix::CabSim, {"4x12 Solo G12", "4x12 Solo G12"}},
    {"TwoRock2x12Vertical", "TwoRock2x12Vertical", 68, 66, 66, kNotListed, kNotListed, CabSimSuffix::CabSim, {"2x12 TR-1265B", "2x12 TR-1265B"}},
    {"VoxAC30_Celestion_G12_Alinco_Blue", "VoxAC30CelestionG12AlincoBlue", 65, 67, 67, 66, 26, CabSimSuffix::CabSim, {"2x12 UK30 Alnico Blue", "2x12 UK30 Blue"}},
    {"VoxAC30_Celestion_Greenback", "VoxAC30CelestionGreenback", 66, 68, 68, 67, 27, CabSimSuffix::CabSim, {"2x12 UK30 Greenback", "2x12 UK30 GB"}},
}};
// clang-format on

} // namespace cabinet
