/*
 * Puts a simulator of two cabinets behind named parameters of a stereo unit with bypass. The init
 * and set methods log the new value, keep a copy in the unit and pass it to the simulator, while
 * audio goes to the simulator directly. Registration, loading and saving walk one shared parameter
 * list. The switch of the second cabinet is the exception to independent controls: setting it on
 * overwrites the unit's copies of other controls, so the order of calls matters there.
 */
#include "dsp4-core/DspUnitBypassStereo/cabsim/ACD_CabSimBVS.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// Every record is "<descriptor name> init, <value>" or "<descriptor name> set, <value>".
constexpr const char* kTag = "ACD_CabSimBVS";

} // namespace

// Each slot takes the getter, the setter and the init method in that order. Setter and init have
// the same signature, so swapping them still compiles and would exchange their behaviour without
// any error.
ACD_CabSimBVS::ACD_CabSimBVS(std::string unitName, int blockSize, float sampleRate)
    : DspUnitBypassStereo(std::move(unitName), blockSize, sampleRate),
      cabSimIdParameter("cabsimid", slot<std::string>(&ACD_CabSimBVS::getCabSimID, &ACD_CabSimBVS::setCabSimID,
                                                      &ACD_CabSimBVS::initCabSimID)),
      cabSim2EnabledParameter("cabsim2enabled",
                              slot<bool>(&ACD_CabSimBVS::getCabSim2Enabled, &ACD_CabSimBVS::setCabSim2Enabled,
                                         &ACD_CabSimBVS::initCabSim2Enabled)),
      cab2SimIdParameter("cab2simid", slot<std::string>(&ACD_CabSimBVS::getCab2SimID, &ACD_CabSimBVS::setCab2SimID,
                                                        &ACD_CabSimBVS::initCab2SimID)),
      micParameter("mic", slot<std::string>(&ACD_CabSimBVS::getMic, &ACD_CabSimBVS::setMic, &ACD_CabSimBVS::initMic)),
      micCab2Parameter("miccab2", slot<std::string>(&ACD_CabSimBVS::getMicCab2, &ACD_CabSimBVS::setMicCab2,
                                                    &ACD_CabSimBVS::initMicCab2)),
      micPositionParameter("micposition",
                           slot<std::string>(&ACD_CabSimBVS::getMicPosition, &ACD_CabSimBVS::setMicPosition,
                                             &ACD_CabSimBVS::initMicPosition)),
      micPositionCab2Parameter("micpositioncab2",
                               slot<std::string>(&ACD_CabSimBVS::getMicPositionCab2, &ACD_CabSimBVS::setMicPositionCab2,
                                                 &ACD_CabSimBVS::initMicPositionCab2)),
      micDistanceParameter("micdistance",
                           slot<std::string>(&ACD_CabSimBVS::getMicDistance, &ACD_CabSimBVS::setMicDistance,
                                             &ACD_CabSimBVS::initMicDistance)),
      micDistanceCab2Parameter("micdistancecab2",
                               slot<std::string>(&ACD_CabSimBVS::getMicDistanceCab2, &ACD_CabSimBVS::setMicDistanceCab2,
                                                 &ACD_CabSimBVS::initMicDistanceCab2)),
      micAxisParameter("micaxis", slot<std::string>(&ACD_CabSimBVS::getMicAxis, &ACD_CabSimBVS::setMicAxis,
                                                    &ACD_CabSimBVS::initMicAxis)),
      micAxisCab2Parameter("micaxiscab2",
                           slot<std::string>(&ACD_CabSimBVS::getMicAxisCab2, &ACD_CabSimBVS::setMicAxisCab2,
                                             &ACD_CabSimBVS::initMicAxisCab2)),
      hpfParameter("hpf", slot<float>(&ACD_CabSimBVS::getHPF, &ACD_CabSimBVS::setHPF, &ACD_CabSimBVS::initHPF)),
      hpfCab2Parameter(
          "hpfcab2", slot<float>(&ACD_CabSimBVS::getHPFCab2, &ACD_CabSimBVS::setHPFCab2, &ACD_CabSimBVS::initHPFCab2)),
      lpfParameter("lpf", slot<float>(&ACD_CabSimBVS::getLPF, &ACD_CabSimBVS::setLPF, &ACD_CabSimBVS::initLPF)),
      lpfCab2Parameter(
          "lpfcab2", slot<float>(&ACD_CabSimBVS::getLPFCab2, &ACD_CabSimBVS::setLPFCab2, &ACD_CabSimBVS::initLPFCab2)),
      panCab1Parameter(
          "pancab1", slot<float>(&ACD_CabSimBVS::getPanCab1, &ACD_CabSimBVS::setPanCab1, &ACD_CabSimBVS::initPanCab1)),
      panCab2Parameter(
          "pancab2", slot<float>(&ACD_CabSimBVS::getPanCab2, &ACD_CabSimBVS::setPanCab2, &ACD_CabSimBVS::initPanCab2)),
      dualCabBlendParameter("dualcabblend",
                            slot<float>(&ACD_CabSimBVS::getDualCabBlend, &ACD_CabSimBVS::setDualCabBlend,
                                        &ACD_CabSimBVS::initDualCabBlend)),
      constructedBlockSize(blockSize), constructedSampleRate(sampleRate), cabSim(blockSize, sampleRate) {
    // The defaults are only cached, after the simulator is built: no simulator operation is
    // called, so it keeps its own initial state until each control's first init or set.
    cabSimId = "Ampeg810E";
    // Assigned directly and not through setCabSim2Enabled, so nothing is logged and no linked
    // value is rewritten while the unit is being built.
    cabSim2Enabled = false;
    cab2SimId = "Ampeg810E";
    mic = "c414";
    micCab2 = "c414";
    micPosition = "cap";
    micPositionCab2 = "cap";
    micDistance = "0inch";
    micDistanceCab2 = "0inch";
    micAxis = "on_axis";
    micAxisCab2 = "on_axis";
    // Both filter pairs start alike, in hertz, as the parameter names of their setters say.
    hpf = 260.0f;
    hpfCab2 = 260.0f;
    lpf = 10500.0f;
    lpfCab2 = 10500.0f;
    // The pans and the blend start at the same 0.5 that setCabSim2Enabled puts back whenever it
    // switches the second cabinet on.
    panCab1 = 0.5f;
    panCab2 = 0.5f;
    dualCabBlend = 0.5f;
    // The lambda takes the common base type, so text, number and switch parameters pass through
    // one call. They are registered by address, so they have to stay where they are while the unit
    // uses them.
    forEachParameter([this](IParameter& parameter) { addParameter(&parameter); });
    // One way and for the unit's life: a notification of the switch (after each of its sets and
    // inits) also reaches the second cabinet's observers, since setting it on rewrites them.
    for (IParameter* linked : std::initializer_list<IParameter*>{
             &micCab2Parameter, &dualCabBlendParameter, &panCab1Parameter, &panCab2Parameter, &hpfCab2Parameter,
             &lpfCab2Parameter, &micPositionCab2Parameter, &micDistanceCab2Parameter, &micAxisCab2Parameter,
             &cab2SimIdParameter}) {
        // The ten parameters linked here match the ten values that setCabSim2Enabled rewrites. A
        // control added to that copy has to be linked here as well, or its observers are not told
        // that its value changed.
        cabSim2EnabledParameter.linkParameter(linked);
    }
}

ACD_CabSimBVS::~ACD_CabSimBVS() = default;

// The lambda is generic so that each parameter arrives with its own value type, which the base
// type used for registration would hide.
void ACD_CabSimBVS::setArchiveHook(DspArchive& archive) {
    forEachParameter([&archive](auto& parameter) { readParameterFromArchive(archive, parameter); });
}

// The same walk as for loading, so a parameter added to the list is both saved and restored. The
// switch is not consulted here: the second cabinet's values are handed over for writing while it
// is off too.
void ACD_CabSimBVS::getArchiveHook(DspArchive& archive) {
    forEachParameter([&archive](auto& parameter) { writeParameterToArchive(archive, parameter); });
}

// The call carries no length. The simulator was given its block size at construction, so the
// caller has to bring buffers of that size.
void ACD_CabSimBVS::processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    cabSim.process(inLeft, inRight, outLeft, outRight);
}

// For the first cabinet's id, init and set differ in the log text alone, because the simulator's
// call has no argument to tell them apart. The second cabinet's id does have one.
void ACD_CabSimBVS::initCabSimID(const std::string& id) {
    vlx::VelmarLogger::log(kTag, "CabSimID init, %s", id.c_str());
    // Stored without a check and before the simulator sees it, so the unit's copy is the text as
    // given, whatever the simulator makes of it.
    cabSimId = id;
    cabSim.setCabSimID(id);
}
void ACD_CabSimBVS::setCabSimID(const std::string& id) {
    vlx::VelmarLogger::log(kTag, "CabSimID set, %s", id.c_str());
    cabSimId = id;
    cabSim.setCabSimID(id);
}
// The microphone controls of both cabinets follow one pattern: the text is logged, stored and
// passed on, and init and set make the same simulator call.
void ACD_CabSimBVS::initMic(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "Mic init, %s", value.c_str());
    mic = value;
    cabSim.setMic(value);
}
void ACD_CabSimBVS::setMic(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "Mic set, %s", value.c_str());
    mic = value;
    cabSim.setMic(value);
}
void ACD_CabSimBVS::initMicPosition(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicPosition init, %s", value.c_str());
    micPosition = value;
    cabSim.setMicPosition(value);
}
// Changes the first cabinet alone, even while the second is on. The second follows only at the
// next setCabSim2Enabled(true).
void ACD_CabSimBVS::setMicPosition(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicPosition set, %s", value.c_str());
    micPosition = value;
    cabSim.setMicPosition(value);
}
void ACD_CabSimBVS::initMicDistance(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicDistance init, %s", value.c_str());
    micDistance = value;
    cabSim.setMicDistance(value);
}
void ACD_CabSimBVS::setMicDistance(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicDistance set, %s", value.c_str());
    micDistance = value;
    cabSim.setMicDistance(value);
}
void ACD_CabSimBVS::initMicAxis(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicAxis init, %s", value.c_str());
    micAxis = value;
    cabSim.setMicAxis(value);
}
void ACD_CabSimBVS::setMicAxis(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicAxis set, %s", value.c_str());
    micAxis = value;
    cabSim.setMicAxis(value);
}
// The filter controls do tell init from set: the second argument is true here and false in setHPF.
// Keep the two apart when editing, since the rest of the bodies differ only in the log text.
void ACD_CabSimBVS::initHPF(const float& hz) {
    vlx::VelmarLogger::log(kTag, "HPF init, %f", static_cast<double>(hz));
    hpf = hz;
    cabSim.setHPF(hz, true);
}
void ACD_CabSimBVS::setHPF(const float& hz) {
    vlx::VelmarLogger::log(kTag, "HPF set, %f", static_cast<double>(hz));
    hpf = hz;
    cabSim.setHPF(hz, false);
}
void ACD_CabSimBVS::initLPF(const float& hz) {
    vlx::VelmarLogger::log(kTag, "LPF init, %f", static_cast<double>(hz));
    // No range is applied here: the frequency is stored and passed on as given, so limits are up
    // to the caller or the simulator.
    lpf = hz;
    cabSim.setLPF(hz, true);
}
void ACD_CabSimBVS::setLPF(const float& hz) {
    vlx::VelmarLogger::log(kTag, "LPF set, %f", static_cast<double>(hz));
    lpf = hz;
    cabSim.setLPF(hz, false);
}

// Passes true where setCab2SimID passes false, unlike the first cabinet's id, which reaches the
// simulator without such a flag.
void ACD_CabSimBVS::initCab2SimID(const std::string& id) {
    vlx::VelmarLogger::log(kTag, "Cab2SimID init, %s", id.c_str());
    cab2SimId = id;
    cabSim.setCab2SimID(id, true);
}
void ACD_CabSimBVS::setCab2SimID(const std::string& id) {
    vlx::VelmarLogger::log(kTag, "Cab2SimID set, %s", id.c_str());
    cab2SimId = id;
    cabSim.setCab2SimID(id, false);
}
// Accepted whether or not the second cabinet is on. A value given while it is off is lost from the
// unit's copy if the cabinet is then switched on through setCabSim2Enabled, but kept if that
// happens through initCabSim2Enabled.
void ACD_CabSimBVS::initMicCab2(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicCab2 init, %s", value.c_str());
    micCab2 = value;
    cabSim.setMicCab2(value);
}
void ACD_CabSimBVS::setMicCab2(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicCab2 set, %s", value.c_str());
    micCab2 = value;
    cabSim.setMicCab2(value);
}
void ACD_CabSimBVS::initMicPositionCab2(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicPositionCab2 init, %s", value.c_str());
    micPositionCab2 = value;
    cabSim.setMicPositionCab2(value);
}
void ACD_CabSimBVS::setMicPositionCab2(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicPositionCab2 set, %s", value.c_str());
    micPositionCab2 = value;
    cabSim.setMicPositionCab2(value);
}
void ACD_CabSimBVS::initMicDistanceCab2(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicDistanceCab2 init, %s", value.c_str());
    micDistanceCab2 = value;
    cabSim.setMicDistanceCab2(value);
}
void ACD_CabSimBVS::setMicDistanceCab2(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicDistanceCab2 set, %s", value.c_str());
    micDistanceCab2 = value;
    cabSim.setMicDistanceCab2(value);
}
void ACD_CabSimBVS::initMicAxisCab2(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicAxisCab2 init, %s", value.c_str());
    micAxisCab2 = value;
    cabSim.setMicAxisCab2(value);
}
void ACD_CabSimBVS::setMicAxisCab2(const std::string& value) {
    vlx::VelmarLogger::log(kTag, "MicAxisCab2 set, %s", value.c_str());
    micAxisCab2 = value;
    cabSim.setMicAxisCab2(value);
}
// Independent of the first cabinet's filter once set: a later setHPF leaves this value alone.
void ACD_CabSimBVS::initHPFCab2(const float& hz) {
    vlx::VelmarLogger::log(kTag, "HPFCab2 init, %f", static_cast<double>(hz));
    hpfCab2 = hz;
    cabSim.setHPFCab2(hz, true);
}
void ACD_CabSimBVS::setHPFCab2(const float& hz) {
    vlx::VelmarLogger::log(kTag, "HPFCab2 set, %f", static_cast<double>(hz));
    hpfCab2 = hz;
    cabSim.setHPFCab2(hz, false);
}
void ACD_CabSimBVS::initLPFCab2(const float& hz) {
    vlx::VelmarLogger::log(kTag, "LPFCab2 init, %f", static_cast<double>(hz));
    lpfCab2 = hz;
    cabSim.setLPFCab2(hz, true);
}
void ACD_CabSimBVS::setLPFCab2(const float& hz) {
    vlx::VelmarLogger::log(kTag, "LPFCab2 set, %f", static_cast<double>(hz));
    lpfCab2 = hz;
    cabSim.setLPFCab2(hz, false);
}

// Switching on starts the second cabinet as a twin of the first. With hpf 120, hpfCab2 300 and
// panCab1 0.2, setting true leaves hpfCab2 at 120 and panCab1 at 0.5. There is no test for a
// change, so setting true twice copies twice. Values meant for the second cabinet therefore have
// to be set after this call, not before it.
void ACD_CabSimBVS::setCabSim2Enabled(const bool& enabled) {
    vlx::VelmarLogger::log(kTag, "CabSim2Enabled set, %d", enabled ? 1 : 0);
    cabSim2Enabled = enabled;
    cabSim.setCabSim2Enabled(enabled);
    // Switching off keeps the second cabinet's stored values, so they can still be read and saved
    // until the next switch-on through set replaces them.
    if (!enabled) {
        return;
    }
    // From here on only the unit's copies change; the simulator has been told of the switch and
    // gets no separate call for these values. The sources are first-cabinet fields that this
    // method does not write, so the order of the copies does not matter.
    cab2SimId = cabSimId;
    micCab2 = mic;
    micAxisCab2 = micAxis;
    micDistanceCab2 = micDistance;
    micPositionCab2 = micPosition;
    lpfCab2 = lpf;
    hpfCab2 = hpf;
    // The pans and the blend have no first-cabinet setting to copy, so they go to a fixed 0.5.
    // This also changes panCab1, the one first-cabinet control that switching on touches.
    panCab1 = 0.5f;
    panCab2 = 0.5f;
    dualCabBlend = 0.5f;
}

// Stores the switch and copies nothing, which is how a second cabinet with its own settings can be
// brought back: an hpfCab2 of 300 is still 300 after init with true, where set would replace it
// with hpf.
void ACD_CabSimBVS::initCabSim2Enabled(const bool& enabled) {
    vlx::VelmarLogger::log(kTag, "CabSim2Enabled init, %d", enabled ? 1 : 0);
    cabSim2Enabled = enabled;
    cabSim.setCabSim2Enabled(enabled);
}

// Like the filters, the pans and the blend pass true from init and false from set.
void ACD_CabSimBVS::initPanCab1(const float& pan) {
    vlx::VelmarLogger::log(kTag, "PanCab1 init, %f", static_cast<double>(pan));
    panCab1 = pan;
    cabSim.setPanCab1(pan, true);
}
// A pan chosen before the second cabinet is switched on through set does not last in the unit's
// copy, so set it afterwards.
void ACD_CabSimBVS::setPanCab1(const float& pan) {
    vlx::VelmarLogger::log(kTag, "PanCab1 set, %f", static_cast<double>(pan));
    panCab1 = pan;
    cabSim.setPanCab1(pan, false);
}
void ACD_CabSimBVS::initPanCab2(const float& pan) {
    vlx::VelmarLogger::log(kTag, "PanCab2 init, %f", static_cast<double>(pan));
    panCab2 = pan;
    cabSim.setPanCab2(pan, true);
}
void ACD_CabSimBVS::setPanCab2(const float& pan) {
    vlx::VelmarLogger::log(kTag, "PanCab2 set, %f", static_cast<double>(pan));
    panCab2 = pan;
    cabSim.setPanCab2(pan, false);
}
// One value serves both cabinets, so it has no counterpart with a Cab2 name. It is stored even
// while the second cabinet is off.
void ACD_CabSimBVS::initDualCabBlend(const float& blend) {
    vlx::VelmarLogger::log(kTag, "DualCabBlend init, %f", static_cast<double>(blend));
    dualCabBlend = blend;
    cabSim.setDualCabBlend(blend, true);
}
void ACD_CabSimBVS::setDualCabBlend(const float& blend) {
    vlx::VelmarLogger::log(kTag, "DualCabBlend set, %f", static_cast<double>(blend));
    dualCabBlend = blend;
    cabSim.setDualCabBlend(blend, false);
}
