/*
 * Adds a cabinet stage behind an amp model and drives it from two tables of controls. Each table
 * row names a parameter, its default and the cabinet operations it forwards to; handlers templated
 * on the row index log the value, store it and forward it. Getters and archive writes work from
 * the stored values, so these have to follow what the cabinet does, above all when the second
 * cabinet is switched on. Audio passes from the model's hook through the cabinet, then back to the
 * base for gating and level.
 */
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsim.h"

#include <iterator>

#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "DspUnitACDAmpCabsim";

// One cabinet control: parameter name, the stem of its log records ("<label> init, <value>"),
// its default and the cabinet operations its init and set handlers forward to.
struct TextControlSpec {
    const char* name;
    const char* label;
    const char* defaultValue;
    void (ACD_CabSimBVS::*forwardInit)(const std::string&);
    void (ACD_CabSimBVS::*forwardSet)(const std::string&);
};

// The float counterpart of TextControlSpec, a type of its own because the member pointers take a
// different argument. Both pointers of a row may name the same operation, as the pans and the
// blend do.
struct NumberControlSpec {
    const char* name;
    const char* label;
    float defaultValue;
    void (ACD_CabSimBVS::*forwardInit)(const float&);
    void (ACD_CabSimBVS::*forwardSet)(const float&);
};

// Indexed by the unit's TextControl.
constexpr TextControlSpec kTextControls[] = {
    {"cabsimid", "Cabsim", "PellumIV_CelestionTypeA", &ACD_CabSimBVS::initCabSimID, &ACD_CabSimBVS::setCabSimID},
    {"mic", "Mic", "c414", &ACD_CabSimBVS::initMic, &ACD_CabSimBVS::setMic},
    {"micposition", "Mic Position", "cap", &ACD_CabSimBVS::initMicPosition, &ACD_CabSimBVS::setMicPosition},
    {"micdistance", "Mic Distance", "0inch", &ACD_CabSimBVS::initMicDistance, &ACD_CabSimBVS::setMicDistance},
    {"micaxis", "Mic Axis", "on_axis", &ACD_CabSimBVS::initMicAxis, &ACD_CabSimBVS::setMicAxis},
    {"cab2simid", "Cab2sim", "PellumIV_CelestionTypeA", &ACD_CabSimBVS::initCab2SimID, &ACD_CabSimBVS::setCab2SimID},
    {"miccab2", "Mic 2", "c414", &ACD_CabSimBVS::initMicCab2, &ACD_CabSimBVS::setMicCab2},
    {"micpositioncab2", "Mic 2 Position", "cap", &ACD_CabSimBVS::initMicPositionCab2,
     &ACD_CabSimBVS::setMicPositionCab2},
    {"micdistancecab2", "Mic 2 Distance", "0inch", &ACD_CabSimBVS::initMicDistanceCab2,
     &ACD_CabSimBVS::setMicDistanceCab2},
    {"micaxiscab2", "Mic 2 Axis", "on_axis", &ACD_CabSimBVS::initMicAxisCab2, &ACD_CabSimBVS::setMicAxisCab2},
};

// Indexed by the unit's NumberControl. The pans and the blend glide even on init.
constexpr NumberControlSpec kNumberControls[] = {
    {"hpf", "Hpf", 20.0f, &ACD_CabSimBVS::initHPF, &ACD_CabSimBVS::setHPF},
    {"hpfcab2", "Hpf 2", 20.0f, &ACD_CabSimBVS::initHPFCab2, &ACD_CabSimBVS::setHPFCab2},
    {"lpf", "Lpf", 20000.0f, &ACD_CabSimBVS::initLPF, &ACD_CabSimBVS::setLPF},
    {"lpfcab2", "Lpf 2", 20000.0f, &ACD_CabSimBVS::initLPFCab2, &ACD_CabSimBVS::setLPFCab2},
    {"pancab1", "Pan cab 1", 0.5f, &ACD_CabSimBVS::setPanCab1, &ACD_CabSimBVS::setPanCab1},
    {"pancab2", "Pan cab 2", 0.5f, &ACD_CabSimBVS::setPanCab2, &ACD_CabSimBVS::setPanCab2},
    {"dualcabblend", "Dual cab blend", 0.5f, &ACD_CabSimBVS::setDualCabBlend, &ACD_CabSimBVS::setDualCabBlend},
};

constexpr float kCentre = 0.5f;

} // namespace

// The cabinet is the last member built, and the text and number parameters are created in the
// body, so their handlers have a cabinet to forward to. It takes its name from getName() because
// unitName has already been moved into the base.
DspUnitACDAmpCabsim::DspUnitACDAmpCabsim(std::string unitName, int blockSize, float sampleRate)
    : DspUnitACDAmp(std::move(unitName), blockSize, sampleRate), blockSize(blockSize), sampleRate(sampleRate),
      cabsim2Enabled("cabsim2enabled", bindProperty<bool>(this, &DspUnitACDAmpCabsim::getCabsim2Enabled,
                                                          &DspUnitACDAmpCabsim::setCabsim2Enabled,
                                                          &DspUnitACDAmpCabsim::initCabsim2Enabled)),
      cabinet(getName(), blockSize, sampleRate) {
    // The tables take their length from their rows, so a missing row would be read past the end.
    // This checks the number of rows, not their order, which must still follow the enums.
    static_assert(std::size(kTextControls) == kTextControlCount, "one row per text control");
    static_assert(std::size(kNumberControls) == kNumberControlCount, "one row per number control");
    // These two calls must come before any initDefault, which dereferences the parameters they
    // create.
    createTextParameters(std::make_integer_sequence<int, kTextControlCount>{});
    createNumberParameters(std::make_integer_sequence<int, kNumberControlCount>{});

    // The defaults go through the parameters' init, so the stored values and the cabinet both
    // start from the table.
    for (TextControl c : {kCabsimId, kMic, kMicPosition, kMicDistance, kMicAxis}) {
        initDefault(c);
    }
    initDefault(kHpf);
    initDefault(kLpf);
    for (TextControl c : {kCab2simId, kMicCab2, kMicPositionCab2, kMicDistanceCab2, kMicAxisCab2}) {
        initDefault(c);
    }
    initDefault(kHpfCab2);
    initDefault(kLpfCab2);
    initCabsim2Enabled(false);
    initDefault(kDualCabBlend);
    initDefault(kPanCab1);
    initDefault(kPanCab2);

    // addParameter gets a plain pointer; the unique_ptr arrays keep ownership, so their entries
    // must not be replaced after this.
    for (auto& parameter : textParameters) {
        addParameter(parameter.get());
    }
    addParameter(&cabsim2Enabled);
    for (auto& parameter : numberParameters) {
        addParameter(parameter.get());
    }

    // setCabsim2Enabled writes exactly these ten stored values without going through their
    // parameters. A value added to the copy there needs its link here as well.
    for (IParameter* linked : std::initializer_list<IParameter*>{
             textParameters[kMicCab2].get(), numberParameters[kDualCabBlend].get(), numberParameters[kPanCab1].get(),
             numberParameters[kPanCab2].get(), numberParameters[kHpfCab2].get(), numberParameters[kLpfCab2].get(),
             textParameters[kMicPositionCab2].get(), textParameters[kMicDistanceCab2].get(),
             textParameters[kMicAxisCab2].get(), textParameters[kCab2simId].get()}) {
        cabsim2Enabled.linkParameter(linked);
    }
}

// Expands to one assignment per row. The index must be a compile-time constant because it picks
// the handler instances: C = 1 creates "mic" with getText<1>, setText<1> and initText<1>.
template <int... C> void DspUnitACDAmpCabsim::createTextParameters(std::integer_sequence<int, C...>) {
    ((textParameters[C] = std::make_unique<Parameter<std::string>>(
          kTextControls[C].name,
          bindProperty<std::string>(this, &DspUnitACDAmpCabsim::getText<C>, &DspUnitACDAmpCabsim::setText<C>,
                                    &DspUnitACDAmpCabsim::initText<C>))),
     ...);
}

template <int... C> void DspUnitACDAmpCabsim::createNumberParameters(std::integer_sequence<int, C...>) {
    ((numberParameters[C] = std::make_unique<Parameter<float>>(
          kNumberControls[C].name,
          bindProperty<float>(this, &DspUnitACDAmpCabsim::getNumber<C>, &DspUnitACDAmpCabsim::setNumber<C>,
                              &DspUnitACDAmpCabsim::initNumber<C>))),
     ...);
}

// Returns the stored copy and does not ask the cabinet.
template <int C> std::string DspUnitACDAmpCabsim::getText() { return textValues[C]; }

// The value is stored before it is forwarded and without a check, so it reads back as given
// whatever the cabinet makes of it.
template <int C> void DspUnitACDAmpCabsim::setText(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "%s set, %s", kTextControls[C].label, value.c_str());
    textValues[C] = value;
    (cabinet.*kTextControls[C].forwardSet)(value);
}

template <int C> void DspUnitACDAmpCabsim::initText(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "%s init, %s", kTextControls[C].label, value.c_str());
    textValues[C] = value;
    (cabinet.*kTextControls[C].forwardInit)(value);
}

template <int C> float DspUnitACDAmpCabsim::getNumber() { return numberValues[C]; }

// For example, setNumber<kHpf>(80) logs "Hpf set, 80.000000", stores 80 and calls the cabinet's
// setHPF.
template <int C> void DspUnitACDAmpCabsim::setNumber(const float& value) {
    vlx::VelmarLogger::log(kTag, "%s set, %f", kNumberControls[C].label, static_cast<double>(value));
    numberValues[C] = value;
    (cabinet.*kNumberControls[C].forwardSet)(value);
}

template <int C> void DspUnitACDAmpCabsim::initNumber(const float& value) {
    vlx::VelmarLogger::log(kTag, "%s init, %f", kNumberControls[C].label, static_cast<double>(value));
    numberValues[C] = value;
    (cabinet.*kNumberControls[C].forwardInit)(value);
}

// Goes through the parameter because control is known only at run time, while initText needs its
// index at compile time.
void DspUnitACDAmpCabsim::initDefault(TextControl control) {
    textParameters[control]->init(kTextControls[control].defaultValue);
}

// The enum type picks the overload and with it the table: kCabsimId and kHpf are both 0 but lead
// to different rows. A plain int would not compile here.
void DspUnitACDAmpCabsim::initDefault(NumberControl control) {
    numberParameters[control]->init(kNumberControls[control].defaultValue);
}

bool DspUnitACDAmpCabsim::getCabsim2Enabled() { return cabsim2EnabledValue; }

void DspUnitACDAmpCabsim::setCabsim2Enabled(const bool& enabled) {
    // The record's format is "%f": the flag goes in as a double (1.000000 or 0.000000).
    vlx::VelmarLogger::log(kTag, "Cabsim 2 enabled set, %f", enabled ? 1.0 : 0.0);
    cabsim2EnabledValue = enabled;
    cabinet.setCabSim2Enabled(enabled);
    // Switching off leaves the second cabinet's stored values as they were, so they still read
    // back.
    if (!enabled) {
        return;
    }
    // The cabinet unit makes the same copy itself; this keeps the stored values in step with it.
    textValues[kCab2simId] = textValues[kCabsimId];
    // Assigned directly, since going through the set handlers would forward each value to the
    // cabinet again. There is no test for an unchanged flag: setting true twice repeats the copy,
    // and a second mic chosen in between is overwritten by the first cabinet's.
    textValues[kMicCab2] = textValues[kMic];
    textValues[kMicAxisCab2] = textValues[kMicAxis];
    textValues[kMicDistanceCab2] = textValues[kMicDistance];
    textValues[kMicPositionCab2] = textValues[kMicPosition];
    numberValues[kLpfCab2] = numberValues[kLpf];
    numberValues[kHpfCab2] = numberValues[kHpf];
    // The first cabinet's pan is reset too: a "pancab1" of 0.2 becomes 0.5.
    numberValues[kPanCab1] = kCentre;
    numberValues[kPanCab2] = kCentre;
    numberValues[kDualCabBlend] = kCentre;
}

void DspUnitACDAmpCabsim::initCabsim2Enabled(const bool& enabled) {
    vlx::VelmarLogger::log(kTag, "Cabsim 2 enabled init, %f", enabled ? 1.0 : 0.0);
    cabsim2EnabledValue = enabled;
    cabinet.setCabSim2Enabled(enabled);
}

void DspUnitACDAmpCabsim::processAmp(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    processAmpCabsim(inLeft, inRight, outLeft, outRight);
    // Input and output are the same buffers, so the cabinet works on what the model has just
    // written. Control then returns to DspUnitACDAmp::processStereo, which applies the gates and
    // the output level.
    cabinet.processStereo(outLeft, outRight, outLeft, outRight);
}

void DspUnitACDAmpCabsim::read(DspArchive& archive, TextControl control) {
    readParameterFromArchive(archive, *textParameters[control]);
}
void DspUnitACDAmpCabsim::read(DspArchive& archive, NumberControl control) {
    readParameterFromArchive(archive, *numberParameters[control]);
}
void DspUnitACDAmpCabsim::write(DspArchive& archive, TextControl control) {
    writeParameterToArchive(archive, *textParameters[control]);
}
void DspUnitACDAmpCabsim::write(DspArchive& archive, NumberControl control) {
    writeParameterToArchive(archive, *numberParameters[control]);
}

// "cabsim2enabled" is read second: switching the second cabinet on makes the cabinet unit copy
// the first cabinet, and the stored second-cabinet values read after it then replace the copy.
void DspUnitACDAmpCabsim::setAmpArchive(DspArchive& archive) {
    read(archive, kCabsimId);
    readParameterFromArchive(archive, cabsim2Enabled);
    // The rest of the first cabinet is read after the switch, so it plays no part in the copy; the
    // second cabinet gets its own entries further down.
    read(archive, kMic);
    read(archive, kMicPosition);
    read(archive, kMicDistance);
    read(archive, kMicAxis);
    read(archive, kHpf);
    read(archive, kLpf);
    read(archive, kCab2simId);
    read(archive, kMicCab2);
    read(archive, kMicAxisCab2);
    read(archive, kMicPositionCab2);
    read(archive, kMicDistanceCab2);
    read(archive, kLpfCab2);
    read(archive, kHpfCab2);
    // The pans and the blend must also follow the switch, which centres them: a stored pan of 0.2
    // read before it would end up at 0.5.
    read(archive, kPanCab1);
    read(archive, kPanCab2);
    read(archive, kDualCabBlend);
    // The model's own entries come last, once the cabinet controls are restored.
    setAmpCabsimArchive(archive);
}

void DspUnitACDAmpCabsim::getAmpArchive(DspArchive& archive) {
    write(archive, kCabsimId);
    write(archive, kMic);
    write(archive, kMicPosition);
    write(archive, kMicDistance);
    write(archive, kMicAxis);
    write(archive, kHpf);
    write(archive, kLpf);
    write(archive, kCab2simId);
    write(archive, kMicCab2);
    write(archive, kMicAxisCab2);
    write(archive, kMicPositionCab2);
    write(archive, kMicDistanceCab2);
    write(archive, kLpfCab2);
    write(archive, kHpfCab2);
    // Written near the end although it is read second; the order that matters for restoring is the
    // one in setAmpArchive.
    writeParameterToArchive(archive, cabsim2Enabled);
    write(archive, kPanCab1);
    write(archive, kPanCab2);
    write(archive, kDualCabBlend);
    getAmpCabsimArchive(archive);
}
