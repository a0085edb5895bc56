#include "dsp4-acd/Acds/modulation/ACD_ChorusCE3.h"

#include <utility>
#include <variant>

ACD_ChorusCE3::ACD_ChorusCE3(std::string name, int blockSize, float sampleRate)
    : ACD_ChorusCE3Model(std::move(name), blockSize, sampleRate), stereoModeControl(ownControlIndex("stereomode")) {}

void ACD_ChorusCE3::forward(std::size_t control, const vlx::WireValueVariant& value, bool init) {
    if (control == stereoModeControl) {
        getAlgorithm().stereoMode = std::get<bool>(value);
        return;
    }
    ACD_ChorusCE3Model::forward(control, value, init);
}
