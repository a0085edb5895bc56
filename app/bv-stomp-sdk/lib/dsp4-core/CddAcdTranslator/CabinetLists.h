#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"

// The cabinet and microphone choices that the control descriptions leave to the reader: the
// documents name the cabinet selectors, the speaker-impedance-curve selector "sicid" and the
// eight microphone controls without giving their entries, and the reader of a UI element puts
// these in. The lists have internal linkage: every source file that includes this header builds
// an equal instance of each, before main, from the literals below (each vector's storage exactly
// its length), and reads its own. Never changed, so any thread reads them without a lock; a
// reader copies what it keeps. Every lookup scans from index 0; the order of a list is the order
// of every choice built from it.
//
// Who holds instances: the control-description reader (CddAcdData.cpp) reads its own; the SDK core
// object, its mixer, settings, preset, backup, setlists, songs and user-IR handlers, the server
// communication, the current-preset model, the test interface and CddAcdTranslator include this
// header for an instance each that nothing reads, built before main and released at exit like the
// read one. Any further module holds one only where it includes this header for its own use; an
// unread instance changes nothing a caller sees.
//
// The ids are speaker-impedance curve names (common/SicNames.h): 62 of its 69 cabinets.

using CddDisplayNames = DisplayNames;

struct CabinetListEntry {
    std::string cabId;            // also the speaker-impedance curve id and the cabinet model "ACD_" + cabId
    CddDisplayNames displayNames; // name32, then name8
};

// 62 of the 69 cabinets the descriptors' cabinet lists hold, in display order. Checked entry by entry
// against the cabinet table (cabsim/CabinetTable.h, its choiceIndex and the units' display names).
// The seven cabinets without a row ("Kdz6240iii_412st" among them)
// have a curve and a model unit all the same, and their curves are reached only by their exact names.
//
// "4x10 Dorrick" is the short name of two entries (indices 30, the '59 with its Jensens, and 55, the
// Pro Neo); a lookup by name finds index 30, and both names stay as the device and the stored presets
// show them. No cabinet is out of reach for it: the speaker-impedance choice lists and hands back the
// long names, which are all distinct, so picking "4x10 Dorrick Pro Neo" gives index 55's curve; only
// the bare short name, which names both, falls to the first.
const std::vector<CabinetListEntry> cabinetList = {
    {"Vel57Wrennet", {"1x8 '57 Wrennet", "1x8 '57 Wrennet"}},
    {"VelSeprenKelderanJenC10R", {"1x10 '62 Kelderan C10R", "1x10 62 Kelderan"}},
    {"VelKelderanRvb_jensen", {"1x10 '65 Kelderan C10R", "1x10 Kelderan"}},
    {"VelKelderanGB", {"1x10 '65 Kelderan GB", "1x10 Kelderan GB"}},
    {"Vel68KelderanG10R30", {"1x10 '68 Kelderan", "1x10 68 Kelderan"}},
    {"Vel57CustomSablin_eminence", {"1x12 '57 Sablin", "1x12 57 Sablin"}},
    {"Vel57SablinBlue", {"1x12 Sablin Blue", "1x12 Sablin Blue"}},
    {"VelSeprenKelderanCS12", {"1x12 '62 Kelderan CS", "1x12 62 Kelderan"}},
    {"VelSablinRvb_c12k", {"1x12 '65 Sablin C12K", "1x12 Sablin C12K"}},
    {"VelSablinRvbBVCream_g12neo", {"1x12 '65 Sablin CB", "1x12 Sablin CB"}},
    {"Vel65SablinGB", {"1x12 '65 Sablin GB", "1x12 Sablin GB"}},
    {"Vel68SablinG12V70", {"1x12 '68 Sablin", "1x12 68 Sablin"}},
    {"Vel65SablinJBLD120f", {"1x12 Sablin D120", "1x12 Sablin D120"}},
    {"Vel_Grindel_Celestion_G12V_70", {"1x12 Grindel", "1x12 Grindel15"}},
    {"PellumIV_CelestionTypeA", {"1x12 Pellum A-Type", "1x12 Pellum"}},
    {"PellumIV_Jensen_C12N", {"1x12 Pellum ZUV C12N", "1x12 Pellum ZUV"}},
    {"Corvint_112", {"1x12 KDZ 6240 G12H", "1x12 KDZ G12H"}},
    {"Mbg_MkIICPlus_EVM12L", {"1x12 Mega EV", "1x12 Mega EV"}},
    {"VelMorvelEmi15", {"1x15 Morvel Custom", "1x15 Cust Morvel"}},
    {"VelMorvelRvb_Jensen_C12K", {"2x12 '65 Morvel C12K", "2x12 Morvel C12"}},
    {"VelMorvelRvbBVCream_g12neo", {"2x12 '65 Morvel CB", "2x12 Morvel CB"}},
    {"Vel65MorvelJBLD120f", {"2x12 Morvel D120", "2x12 Morvel D120"}},
    {"RolJazzChorus_JC120", {"2x12 JC", "2x12 JC"}},
    {"Mar212Cent100", {"2x12 British Alnico 100", "2x12 Brit Aln 100"}},
    {"British212Greenback", {"2x12 British Greenback", "2x12 British GB"}},
    {"Msh_Jubilee_Slant_Celestion_G12Vintage", {"2x12 British Jubilee", "2x12 Jubilee"}},
    {"VoxAC30_Celestion_G12_Alinco_Blue", {"2x12 UK30 Alnico Blue", "2x12 UK30 Blue"}},
    {"VoxAC30_Celestion_Greenback", {"2x12 UK30 Greenback", "2x12 UK30 GB"}},
    {"VelHalvard_2x12_v30", {"2x12 Halvard V30", "2x12 Halvard V30"}},
    {"VelHalvard_p10rf", {"3x10 Halvard", "3x10 Halvard"}},
    {"VelDorrick_Jensen_Special", {"4x10 '59 Dorrick", "4x10 Dorrick"}},
    {"VelDorrickGB", {"4x10 '59 Dorrick Greenback", "4x10 Dorrick GB"}},
    {"VelAlcorn_p10r", {"4x10 '65 Alcorn", "4x10 Alcorn"}},
    {"VelGrindel412V30", {"4x12 Grindel V30", "4x12 Grindel V30"}},
    {"Mar412Cent100", {"4x12 British Alnico 100", "4x12 Brit Aln 100"}},
    {"MarG12H30BB", {"4x12 British Blackback", "4x12 Brit BB"}},
    {"Mar1960tvGB", {"4x12 British Greenback", "4x12 Brit GB"}},
    {"Kdz412G12H30", {"4x12 British G12H", "4x12 Brit G12H"}},
    {"Mar412G1265", {"4x12 British G65", "4x12 Brit G65"}},
    {"Mar1960aV30Alt", {"4x12 British V30", "4x12 Brit V30"}},
    {"Mar1960aV30", {"4x12 British Jubilee V30", "4x12 Jubilee"}},
    {"Marshall_JCM800_1960A", {"4x12 British T75", "4x12 Brit T75"}},
    {"Kdz6240iii_4x12_Celestion_G12_KDZ", {"4x12 KDZ 6240 IIIS", "4x12 KDZ 6240"}},
    {"Fried_BE4x12_Greenback_V30", {"4x12 Freeman Greenback", "4x12 Fman GB"}},
    {"Fried_BE4x12_V30_Greenback", {"4x12 Freeman V30", "4x12 Fman V30"}},
    {"Hiwatt412Fane", {"4x12 Hiway", "4x12 Hiway"}},
    {"Mbg412HBBSClosed", {"4z12 Ozev Idozev", "4v12 Ivorid"}},
    {"Mbg_RectifierTrad_CelestionV30", {"4x12 Mega V30", "4x12 Mega V30"}},
    {"Diezel412FV", {"4x12 Petrol V30", "4x12 Petrol"}},
    {"Sol_4x12_Slant_G12H", {"4x12 Solo G12", "4x12 Solo G12"}},
    {"OrangePPC412", {"4x12 Tangerine V30", "4x12 Tang V30"}},
    {"Bogner_412STU_Celestion_G12H", {"4x12 Uber T75", "4x12 Uber T75"}},
    {"Bogner_412STU_Celestion_G12_V30", {"4x12 Uber V30", "4x12 Uber V30"}},
    {"Ochrel210", {"2x10 PLN Ochrel", "2x10 Ochrel"}},
    {"GKCX410", {"4x10 Rock-Bottom", "4x10 Rock-Bottom"}},
    {"VelDorrick410Neo", {"4x10 Dorrick Pro Neo", "4x10 Dorrick"}},
    {"VelDorrick610Neo", {"6x10 Dorrick Pro Neo", "6x10 Dorrick"}},
    {"VelDorrick810Neo", {"8x10 Dorrick Pro Neo", "8x10 Dorrick"}},
    {"Ampeg810E", {"8x10 Rampage Bass", "8x10 Rampage"}},
    {"VelDorrick115Neo", {"1x15 Dorrick Pro Neo", "1x15 Dorrick"}},
    {"DorrickTV115", {"1x15 Dorrick TV", "1x15 Dorrick TV"}},
    {"FlipTop", {"1x15 Rampage Bass", "1x15 Rampage"}},
};

// Finds the speaker-impedance curve id of a display text, as the speaker-impedance parameter
// does for its selected item: the first entry whose long name, then short name, equals the text
// byte for byte (case and blanks count; ids are never compared) gives its id, so "4x10 Dorrick"
// is index 30's, never index 55's. Otherwise "User" for the text "User", and "None" for
// anything else, the empty text and "None" included.
std::string sicIdForDisplayName(std::string_view text);

// The microphone models in display order (condenser, dynamic, ribbon). The descriptor's list is
// "c414", "m23", "re20", "r121", "md421", "sm7b", "sm57"; entry p of the map is the descriptor
// index of display position p. Every short name of the four display lists is empty.
const std::vector<std::int32_t> micAcdListMap = {0, 1, 4, 2, 5, 6, 3};
const std::vector<DisplayNames> micDisplayListItems = {
    {"Cond C414", ""}, {"Cond M23", ""}, {"Dyn MD421", ""},   {"Dyn RE20", ""},
    {"Dyn SM7B", ""},  {"Dyn SM57", ""}, {"Ribbon R121", ""},
};

// Positions and distances are the descriptor's own items in its own order: no map. "05inch" is
// half an inch.
const std::vector<DisplayNames> micPositionDisplayListItems = {
    {"cap", ""}, {"capEdge", ""}, {"cone", ""}, {"coneEdge", ""}};
const std::vector<DisplayNames> micDistanceDisplayListItems = {
    {"0inch", ""}, {"05inch", ""}, {"1inch", ""}, {"2inch", ""},
    {"3inch", ""}, {"4inch", ""},  {"5inch", ""}, {"6inch", ""},
};

// The descriptor's axis list is "on_axis", "off_axis"; the display shows "off" first. Lower
// case, unlike the "Off" and "On" of other two-way controls.
const std::vector<std::int32_t> micAxisAcdListMap = {1, 0};
const std::vector<DisplayNames> micAxisDisplayListItems = {{"off", ""}, {"on", ""}};

// Other names the same lists go by; references to the one instance, not copies. The lists go
// by three sets of names (the control reader's, the option lists', the per-module table's);
// code uses the control reader's names above, the others stay here so that code written
// against any of the three sets reaches the same entries.
[[maybe_unused]] static const std::vector<DisplayNames>& micListItems = micDisplayListItems;
[[maybe_unused]] static const std::vector<DisplayNames>& micModelList = micDisplayListItems;
[[maybe_unused]] static const std::vector<std::int32_t>& micModelAcdListMap = micAcdListMap;
[[maybe_unused]] static const std::vector<DisplayNames>& micPositionListItems = micPositionDisplayListItems;
[[maybe_unused]] static const std::vector<DisplayNames>& micPositionList = micPositionDisplayListItems;
[[maybe_unused]] static const std::vector<DisplayNames>& micDistanceListItems = micDistanceDisplayListItems;
[[maybe_unused]] static const std::vector<DisplayNames>& micDistanceList = micDistanceDisplayListItems;
[[maybe_unused]] static const std::vector<DisplayNames>& micAxisListItems = micAxisDisplayListItems;
[[maybe_unused]] static const std::vector<DisplayNames>& micAxisList = micAxisDisplayListItems;

// What a shown control's record takes from these lists rather than from its document. Given no
// "cabIds" of its own, a "cab" element gets the cabinet list and the "sicid" selector the cabinet
// list, "User" and "None", after whatever entries it has.
void appendCabinetLists(UiElement& element);
// The microphone controls' lists by control id, which win over anything the document gives them.
void putInMicrophoneLists(UiElement& element);
