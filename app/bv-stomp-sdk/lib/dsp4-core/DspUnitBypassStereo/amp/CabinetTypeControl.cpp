/*
 * Keeps the chosen cabinet id as text and hands it to the cabinet list, which either fades to it
 * (set) or switches to it (init).
 */
#include "dsp4-core/DspUnitBypassStereo/amp/CabinetTypeControl.h"

#include <exception>

#include "dsp4-utility/VelmarLogger.h"

// The handlers use tag, sourcePath and text, which are initialised after parameter, so none may
// run before construction ends.
CabinetTypeControl::CabinetTypeControl(const char* tag, const char* sourcePath, float sampleRate)
    : cabinets(sampleRate),
      parameter("cabsimType", bindProperty<std::string>(this, &CabinetTypeControl::get, &CabinetTypeControl::set,
                                                        &CabinetTypeControl::init)),
      tag(tag), sourcePath(sourcePath) {}

std::string CabinetTypeControl::get() {
    return text;
}

void CabinetTypeControl::set(const std::string& id) {
    vlx::VelmarLogger::log(tag, "Cabsim set, %s", id.c_str());
    text = id;
    // An error derived from std::exception stops here, so the caller is not told of it.
    try {
        cabinets.setCab(id);
    } catch (const std::exception&) {
        VLX_LOG_ERROR_AT(sourcePath, "invalid cabsim type value: %s", id.c_str());
    }
}

void CabinetTypeControl::init(const std::string& id) {
    vlx::VelmarLogger::log(tag, "Cabsim init, %s", id.c_str());
    text = id;
    try {
        cabinets.initCab(id);
    } catch (const std::exception&) {
        VLX_LOG_ERROR_AT(sourcePath, "invalid cabsim type value: %s", id.c_str());
    }
}
