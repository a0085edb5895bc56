#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The speaker-impedance curve names: the 69 cabinets whose impedance this library models, and
// "User", the user-defined curve. Each cabinet name is also the model id of its cabinet unit less
// "ACD_", a value of the "cabsimid", "cab2simid" and "sicid" controls and, for most, the key of an
// impedance curve. The cabinet simulator and the impedance-model set check their own name maps
// against this list when they are set up; nobody takes a position from it, and no index into it is
// stored or sent (the controls carry the names themselves).
//
// "None", no speaker impedance, is not a name of the list: a table that offers it appends it.
// Every entry is checked against the cabinet table (cabsim/CabinetTable.h), the rows' own order.
//
// A vector of standard strings whose storage holds exactly the 70 names, with internal linkage:
// every source file that includes this header builds an equal instance of its own during static
// initialisation and reads that one. Never changed: its readers are set up by the model units at
// run time, after it is complete, and any thread reads it without a lock.
// The sources that hold an instance are those that include this header: the cabinet simulator, the
// impedance-model set, the cabinet table and the control catalogue's cabinet lists. The model units here
// are generated a family to a source (dsp4-acd/Catalogue), so there is no source of a single cabinet-amp or
// cabinet unit to carry an unread instance of its own; an instance no code reads changes nothing but
// start-up work, so none is added for them.

inline constexpr std::size_t kSicNameCount = 70;

// The order is the device's own, not alphabetical ("Diezel412FV" follows the three "Kdz" names,
// "User" stands before "TwoRock2x12Vertical"); the descriptors' "sicid" items use yet another.
const std::vector<std::string> sicIdList = {
    "Ampeg810E",
    "DorrickTV115",
    "PellumIV_CelestionTypeA",
    "PellumIV_Jensen_C12N",
    "Bogner_412STU_Celestion_G12H",
    "Bogner_412STU_Celestion_G12_V30",
    "British212AlnicoBlue",
    "British212Greenback",
    "Kdz6240iii_412st",
    "Kdz6240iii_4x12_Celestion_G12_KDZ",
    "Kdz412G12H30",
    "Diezel412FV",
    "Vel57Wrennet",
    "Vel57CustomSablin_eminence",
    "Vel57SablinBlue",
    "Vel65SablinGB",
    "Vel65SablinJBLD120f",
    "Vel65MorvelJBLD120f",
    "Vel68SablinG12V70",
    "Vel68KelderanG10R30",
    "VelKelderanGB",
    "VelGrindel412V30",
    "VelSeprenKelderanCS12",
    "VelSeprenKelderanJenC10R",
    "VelDorrick115Neo",
    "VelDorrick410Neo",
    "VelDorrick610Neo",
    "VelDorrick810Neo",
    "VelDorrickGB",
    "VelDorrick_Jensen_Special",
    "VelPellumZUV_JensenSpecial",
    "VelSablinRvbBVCream_g12neo",
    "VelSablinRvb_c12k",
    "VelKelderanRvb_jensen",
    "VelAlcorn_p10r",
    "VelQuenby100_412SLST_v30",
    "VelMorvelRvbBVCream_g12neo",
    "VelMorvelRvb_Jensen_C12K",
    "VelMorvelEmi15",
    "VelHalvard_p10rf",
    "VelHalvard_2x12_v30",
    "Vel_Grindel_Celestion_G12V_70",
    "FlipTop",
    "Fried_BE4x12_Greenback_V30",
    "Fried_BE4x12_V30_Greenback",
    "GKCX410",
    "Hiwatt412Fane",
    "Corvint_112",
    "Kasino_CTS_137_7014",
    "Mar1960aV30",
    "Mar1960aV30Alt",
    "Mar1960tvGB",
    "Mar212Cent100",
    "Mar412Cent100",
    "Mar412G1265",
    "MarG12H30BB",
    "Marshall_JCM800_1960A",
    "Mbg412HBBSClosed",
    "Mbg_MkIICPlus_EVM12L",
    "Mbg_RectifierTrad_CelestionV30",
    "Msh_Jubilee_Slant_Celestion_G12Vintage",
    "OrangePPC412",
    "Peavey6240_4x12_Sheffield_1200",
    "Ochrel210",
    "RolJazzChorus_JC120",
    "Sol_4x12_Slant_G12H",
    "User",
    "TwoRock2x12Vertical",
    "VoxAC30_Celestion_G12_Alinco_Blue",
    "VoxAC30_Celestion_Greenback",
};

// The model library's readers also know the list as sicNames and SICIDList: references to the one
// definition above, not copies, so every name reads the same 70 entries and an including source builds
// one instance, not three.
[[maybe_unused]] static const auto& sicNames = sicIdList;
[[maybe_unused]] static const auto& SICIDList = sicIdList;

// Whether the name is in the list: the same length and the same bytes as one entry. Case counts
// and nothing is trimmed, so "user", "User " and "ACD_Ampeg810E" are not names; neither is "None".
[[maybe_unused]] static bool isSicName(std::string_view name) {
    for (const std::string& entry : sicIdList) {
        if (entry == name) {
            return true;
        }
    }
    return false;
}
