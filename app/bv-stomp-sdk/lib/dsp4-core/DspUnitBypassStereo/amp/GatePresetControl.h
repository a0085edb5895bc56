#pragma once

#include <functional>
#include <string>

#include "dsp4-core/Parameter/Parameter.h"

// The "gatePreset" control of the amp bases: the parameter, the stored text and the one rule
// from a name to a gate preset index (GatePresetNames.h). Each base keeps its gates and tells
// them the index through `selectIndex`; the thresholds behind an index are the gates' own.
//
// init and set are the same operation: log "Gate set, %s"; a known name selects its index and is
// stored; "custom" changes nothing; any other text logs an error and changes nothing.
// Called on the thread that owns the unit.
class GatePresetControl {
public:
    // `tag` names the base in the log records, `sourcePath` its source file in the error; both
    // must outlive this object (string literals). The text starts as "off" and no index is
    // selected until the first set.
    GatePresetControl(const char* tag, const char* sourcePath, std::function<void(int)> selectIndex);

    GatePresetControl(const GatePresetControl&) = delete;
    GatePresetControl& operator=(const GatePresetControl&) = delete;

    std::string get();
    void set(const std::string& preset);

    Parameter<std::string> parameter; // "gatePreset"

private:
    const char* tag;
    const char* sourcePath;
    std::function<void(int)> selectIndex;
    std::string text;
};
