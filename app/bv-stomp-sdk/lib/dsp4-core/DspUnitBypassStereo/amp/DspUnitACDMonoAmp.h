#pragma once

#include <string>
#include <vector>

#include "cabsim/AmpNoiseGate.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/DspUnitBypassStereo/amp/CabinetTypeControl.h"
#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetControl.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"

// The chain the mono amp bases (DspUnitACDAmpKV, DspUnitACDAmpRW) share: a mono amp without
// bypass. After the model's amp hook the left output passes the gate (keyed by the mono sum of
// the inputs), the volume, the cabinet list and the base's insert, and is then copied to the
// right output; whatever the hook wrote to the right output is discarded. The bases differ in
// their Form (the volume's law and default) and in the insert (KV's effects loop). Each base is
// a DspUnitStereo with no bypass parameter and no cross-fade, as if it derived from it directly;
// the one chain both run is written once here rather than twice.
//
//   "volume" (float): the form's law and default, unchecked but for a value whose gain is not a
//       finite number, which is refused with a warning (the volume kept); set glides one smoothing step
//       (0.01 s at the block rate) per block, init applies it from the next block on.
//   "gatePreset" (text, "off"): "off", "low", "mid", "high", "super" (-200, -84, -72, -60,
//       -55 dB); "custom" changes nothing; any other text is an error and changes nothing
//       (GatePresetControl).
//   "cabsimType" (text, "57sablin"): a cabinet id of CabSimList; set fades between cabinets,
//       init switches at once. An unknown id keeps the cabinet but is stored and read back
//       (CabinetTypeControl).
//
// Called on the thread that owns the preset.
class DspUnitACDMonoAmp : public DspUnitStereo {
public:
    // What a base makes of the shared chain; held by reference, so of static storage duration.
    struct Form {
        const char* tag;                   // names the base in its log records and its controls'
        const char* sourcePath;            // the base's source file, for the controls' errors
        float defaultVolume;               // applied with init on construction
        float (*volumeGain)(float volume); // the volume's value to the linear gain
        const char* volumeUnit;            // printed after the value in the volume's log records
    };

    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    // Reads "volume", "gatePreset" and "cabsimType" with the base's own parameters, then hands the
    // archive to the model. A model that registers a "volume" of its own (a 0..1 knob, replacing
    // the base's entry in the parameter map) reads the same key after the base, so on a load the
    // base's level takes that value in its own law as well (0..1 dB on KV, about unity gain). Once
    // shadowed, the base's level has no other way in: skipping the key would keep a KV amp at its
    // built-in -80 dB, all but silent, after every preset load.
    void setArchiveHook(DspArchive& archive) override;
    // Writes the same three, then the model's keys: a model's own "volume" is written last and is
    // the value the archive keeps.
    void getArchiveHook(DspArchive& archive) override;

    // The amp: fills the left output from the inputs. The KV and RW bases declare the same three
    // hook names as every amp base (no KV or RW forms of their own), so one override of each
    // serves every amp family.
    virtual void processAmp(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void setAmpArchive(DspArchive& archive) = 0;
    virtual void getAmpArchive(DspArchive& archive) = 0;

    float getVolume();
    void setVolume(const float& value);
    void initVolume(const float& value);
    std::string getGatePreset();
    // init and set alike.
    void setGatePreset(const std::string& preset);
    std::string getCabsimType();
    void setCabsimType(const std::string& id);
    void initCabsimType(const std::string& id);

protected:
    DspUnitACDMonoAmp(std::string name, int blockSize, float sampleRate, const Form& baseForm);

    // Runs on the left output after the cabinets, before the copy to the right; nothing here.
    virtual void processInsert(float* /*left*/) {}

    bool acceptVolume(float value);

    const Form& form;
    int blockSize;
    float sampleRate;
    float volumeValue;
    SmoothedValue volumeGain; // linear, stepped once per block
    Parameter<float> volume;
    // The cabinet library's gate of the amp bases, under the name that library gives it (a mono
    // gate keyed by the inputs' sum; its own preset table, not the amp gate of DspUnitACDAmp).
    AmpNoiseGate gate;
    GatePresetControl gatePresetControl;
    CabinetTypeControl cabinetType;
    std::vector<float> monoKey; // the gate's key: (left + right) * 0.5
};
