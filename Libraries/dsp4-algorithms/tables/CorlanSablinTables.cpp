/*
 * Supplies the pot curves as constants, which a reader has to index in steps of 1/11, so knob 0.5
 * falls midway between entries 5 and 6.
 */
#include "tables/CorlanSablinTables.h"

namespace tables {

constexpr std::array<float, 12> kCorlanSablinInstVolumeTaper{4.09417e-7f, 0.0227943f, 0.0761515f, 0.2139202f,
                                                             0.3240532f,  0.44002f, 0.5649949f, 0.6530194f,
                                                             0.7369499f,  0.8454452f, 0.9662231f, 1.0f};
constexpr std::array<float, 12> kCorlanSablinMicVolumeTaper{4.2508e-7f, 0.0203932f, 0.0713071f, 0.202763f,
                                                            0.286823f, 0.4132837f, 0.5192348f, 0.607864f,
                                                            0.6918172f, 0.8257173f, 0.952179f, 1.0f};
// The first two entries are equal, so the tone pot does not move over the first eleventh of the
// knob. The volume tapers start near 4e-7 instead and rise from the first step.
constexpr std::array<float, 12> kCorlanSablinToneTaper{0.0034046f, 0.0034046f, 0.0113397f, 0.040945f,
                                                       0.0657895f, 0.0876794f, 0.1175837f, 0.1673445f,
                                                       0.281579f,  0.5478469f, 0.8145933f, 1.0f};

} // namespace tables
