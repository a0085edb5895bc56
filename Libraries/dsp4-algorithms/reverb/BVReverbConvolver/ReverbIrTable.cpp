#include "reverb/BVReverbConvolver/ReverbIrTable.h"

const std::array<ReverbIrRow, kReverbIrCount> ReverbIrTable = {{
    {"JettanPanel65Reissue", "Sablin65RvbSpringData.wav"},
    {"Standalone63TubeReverb", "Vel63RvbSpringData2.wav"},
    {"Cathedral", "cathedral_render_tmp.wav"},
    {"WarmPlate", "warm_plate_tmp.wav"},
    {"RichPlate", "rich_plate_2_tmp.wav"},
    {"HallOfDoom", "hall_of_doom_tmp.wav"},
    {"Chamber", "chamber_4_tmp.wav"},
    {"Ambience", "gospel_1_tmp.wav"},
    {"NewAgeHall", "new_age_hall_tmp.wav"},
    {"Ethereal", "down_you_say_tmp.wav"},
    {"Harwick", "cathedral_render_tmp.wav"},
    {"placeholder12", "cathedral_render_tmp.wav"},
    {"placeholder13", "cathedral_render_tmp.wav"},
    {"placeholder14", "cathedral_render_tmp.wav"},
    {"placeholder15", "cathedral_render_tmp.wav"},
    {"placeholder16", "cathedral_render_tmp.wav"},
    {"placeholder17", "cathedral_render_tmp.wav"},
    {"placeholder18", "cathedral_render_tmp.wav"},
    {"placeholder19", "cathedral_render_tmp.wav"},
    {"placeholder20", "cathedral_render_tmp.wav"},
}};

const ReverbIrRow* findReverbIr(std::string_view name) {
    for (const ReverbIrRow& row : ReverbIrTable) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

std::string reverbIrPath(const ReverbIrRow& row, std::string_view folder) {
    std::string path(folder);
    path += row.file;
    return path;
}
