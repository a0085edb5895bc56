#pragma once

#include <string>

#include "cabsim/CabSimList.h"
#include "dsp4-core/Parameter/Parameter.h"

// The "cabsimType" control of the KV and RW amp bases with the cabinet list it selects in: set
// fades between cabinets, init switches at once. The text is stored as given: an id the list does
// not know keeps the current cabinet (the list reports it) but reads back. Should the list throw,
// the error is logged and the text stays stored.
// Called on the thread that owns the unit; `cabinets` runs in the unit's process.
class CabinetTypeControl {
public:
    // What both bases initialise the control with.
    static constexpr const char* kDefaultCabinet = "57sablin";

    // `tag` names the base in the log records ("Cabsim set, %s", "Cabsim init, %s"),
    // `sourcePath` its source file in the error; both must outlive this object (string literals).
    // Selects nothing: the base runs init with its default.
    CabinetTypeControl(const char* tag, const char* sourcePath, float sampleRate);

    CabinetTypeControl(const CabinetTypeControl&) = delete;
    CabinetTypeControl& operator=(const CabinetTypeControl&) = delete;

    std::string get();
    void set(const std::string& id);
    void init(const std::string& id);

    CabSimList cabinets;
    Parameter<std::string> parameter; // "cabsimType"

private:
    const char* tag;
    const char* sourcePath;
    std::string text;
};
