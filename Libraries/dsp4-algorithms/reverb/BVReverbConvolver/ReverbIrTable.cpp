#include "reverb/BVReverbConvolver/ReverbIrTable.h"

#define IR_FOLDER "/home/root/brevik-stomp-reverb-irs/"

const std::array<ReverbIrRow, kReverbIrCount> ReverbIrTable = {{
    {"JettanPanel65Reissue", IR_FOLDER "Sablin65RvbSpringData.wav"},
    {"Standalone63TubeReverb", IR_FOLDER "Vel63RvbSpringData2.wav"},
    {"Cathedral", IR_FOLDER "cathedral_render_tmp.wav"},
    {"WarmPlate", IR_FOLDER "warm_plate_tmp.wav"},
    {"RichPlate", IR_FOLDER "rich_plate_2_tmp.wav"},
    {"HallOfDoom", IR_FOLDER "hall_of_doom_tmp.wav"},
    {"Chamber", IR_FOLDER "chamber_4_tmp.wav"},
    {"Ambience", IR_FOLDER "gospel_1_tmp.wav"},
    {"NewAgeHall", IR_FOLDER "new_age_hall_tmp.wav"},
    {"Ethereal", IR_FOLDER "down_you_say_tmp.wav"},
    {"Harwick", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder12", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder13", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder14", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder15", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder16", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder17", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder18", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder19", IR_FOLDER "cathedral_render_tmp.wav"},
    {"placeholder20", IR_FOLDER "cathedral_render_tmp.wav"},
}};

const ReverbIrRow* findReverbIr(std::string_view name) {
    for (const ReverbIrRow& row : ReverbIrTable) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}
