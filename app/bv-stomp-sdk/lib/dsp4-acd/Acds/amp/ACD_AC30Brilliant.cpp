/*
 * Describes the amp in one table, which the constructor passes to the base class, and pairs the
 * model id with a factory function in a registration record.
 */
#include "dsp4-acd/Acds/amp/ACD_AC30Brilliant.h"

namespace {

IDspUnit* create(std::string name, int blockSize, float sampleRate) {
    return new ACD_AC30Brilliant(std::move(name), blockSize, sampleRate);
}

acd::ModelDefinition makeDefinition() {
    using namespace acd;
    ModelDefinition model;
    model.modelId = "ACD_AC30Brilliant";
    model.algoName = "AC30Brilliant";
    model.algoCategory = "amp";
    model.acdCategory = "DspUnitACDAmp";
    model.algoRootFolder = "AC30";
    model.controls = {
        continuous("volume", "Volume", 0, 1, 0.5f),
        continuous("treble", "Treble", 0, 1, 0.5f),
        continuous("bass", "Bass", 0, 1, 0.5f),
        continuous("cut", "Cut", 0, 1, 0.5f),
    };
    // ampControls() returns a fresh vector by value, so its entries can be moved out; appending
    // them last keeps the model's own controls first in descriptor order.
    for (ControlDefinition& control : ampControls()) {
        model.controls.push_back(std::move(control));
    }
    model.displayNames = DisplayNames{"UK30 Brilliant", "UK30 Brilliant"};
    model.ui = {
        bypassSwitch(),     knob("volume", "Volume"), knob("treble", "Treble"), knob("bass", "Bass"),
        knob("cut", "Cut"), ampLevelKnob(),           noiseGateChoice(),
    };
    return model;
}

} // namespace

ACD_AC30Brilliant::ACD_AC30Brilliant(std::string name, int blockSize, float sampleRate)
    : AcdDescriptorUnit(definition(), std::move(name), blockSize, sampleRate) {}

const acd::ModelDefinition& ACD_AC30Brilliant::definition() {
    // Built on the first call and kept until program exit, so the returned reference stays valid
    // for units made later.
    static const acd::ModelDefinition model = makeDefinition();
    return model;
}

const DspUnitRegistration& ACD_AC30Brilliant::registration() {
    static const DspUnitRegistration record{"ACD_AC30Brilliant", &create, nullptr};
    return record;
}
