/*
 * Turns a preset name into a gate index: set looks the name up, stores it and hands the index to
 * the owner's callback.
 */
#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetControl.h"

#include <utility>

#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetNames.h"
#include "dsp4-utility/VelmarLogger.h"

GatePresetControl::GatePresetControl(const char* tag, const char* sourcePath, std::function<void(int)> selectIndex)
    : parameter("gatePreset", bindProperty<std::string>(this, &GatePresetControl::get, &GatePresetControl::set,
                                                        &GatePresetControl::set)),
      tag(tag), sourcePath(sourcePath), selectIndex(std::move(selectIndex)), text(gatepreset::kDefault) {}

std::string GatePresetControl::get() {
    return text;
}

void GatePresetControl::set(const std::string& preset) {
    vlx::VelmarLogger::log(tag, "Gate set, %s", preset.c_str());
    const int index = gatepreset::indexOf(preset);
    if (index == gatepreset::kCustom) {
        return;
    }
    if (index == gatepreset::kUnknown) {
        VLX_LOG_ERROR_AT(sourcePath, "invalid gate preset value: %s", preset.c_str());
        return;
    }
    // Reached with an index from 0 to 4. The text is stored before the callback runs, so get
    // already returns the new name inside it. After "mid" (index 2), a following "custom" or "Mid"
    // returns earlier and get still gives "mid".
    text = preset;
    selectIndex(index);
}
