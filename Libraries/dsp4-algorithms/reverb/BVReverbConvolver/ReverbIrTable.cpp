/*
 * Pairs each selectable response name with a full device path and moves such a path to another
 * folder by swapping its prefix, so the same rows serve the device and the tests' temporary
 * folders.
 */
#include "reverb/BVReverbConvolver/ReverbIrTable.h"

// Names are unique but files are not: Cathedral, Harwick and the placeholder rows share one file.
// With fewer rows than kReverbIrCount the rest would hold empty views, and reverbIrPath would
// throw on them.
const std::array<ReverbIrRow, kReverbIrCount> ReverbIrTable = {{
    {"JettanPanel65Reissue", "/home/root/brevik-stomp-reverb-irs/Sablin65RvbSpringData.wav"},
    {"Standalone63TubeReverb", "/home/root/brevik-stomp-reverb-irs/Vel63RvbSpringData2.wav"},
    {"Cathedral", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"WarmPlate", "/home/root/brevik-stomp-reverb-irs/warm_plate_tmp.wav"},
    {"RichPlate", "/home/root/brevik-stomp-reverb-irs/rich_plate_2_tmp.wav"},
    {"HallOfDoom", "/home/root/brevik-stomp-reverb-irs/hall_of_doom_tmp.wav"},
    {"Chamber", "/home/root/brevik-stomp-reverb-irs/chamber_4_tmp.wav"},
    {"Ambience", "/home/root/brevik-stomp-reverb-irs/gospel_1_tmp.wav"},
    {"NewAgeHall", "/home/root/brevik-stomp-reverb-irs/new_age_hall_tmp.wav"},
    {"Ethereal", "/home/root/brevik-stomp-reverb-irs/down_you_say_tmp.wav"},
    {"Harwick", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder12", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder13", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder14", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder15", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder16", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder17", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder18", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder19", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
    {"placeholder20", "/home/root/brevik-stomp-reverb-irs/cathedral_render_tmp.wav"},
}};

std::string reverbIrPath(const ReverbIrRow& row, std::string_view folder) {
    std::string path(folder);
    // Cuts by length without comparing the prefix, so each row's path must start with
    // kReverbIrFolder; a shorter path makes substr throw std::out_of_range. With folder "/tmp/x/",
    // the WarmPlate row gives "/tmp/x/warm_plate_tmp.wav"; no separator is added.
    path += row.path.substr(kReverbIrFolder.size());
    return path;
}
