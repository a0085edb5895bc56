#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cabsim/CabSimBVS/CabSimClasses.h"
#include "dsp4-math/EqualPowerMixTaper.h"
#include "dsp4-math/IRProcessor.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

// The cabinet simulator of every cabinet unit: one or two miked cabinets. The stereo input is
// summed to mono; each active slot runs it through its current cabinet (CabSimBVSBase: the
// impulse response, then the speaker-impedance model) and then its own low-pass and high-pass
// (state-variable, Q 0.707). One slot: its result goes to both outputs. Two slots: the results
// are weighted by an equal-power blend (0 slot 1 alone, 1 slot 2 alone) and each is placed by
// an equal-power pan (0 left, 1 right).
//
// A ready simulator builds all 69 cabinets with itself, twice each (CabSimStore, one object per
// slot): choosing a cabinet repoints a slot, and choosing a microphone set-up makes the current
// cabinet load another file, so neither allocates. A slot convolves through an IRProcessor taken
// from ObjPoolManager; with none the simulator is not ready and never becomes so: no cabinet is
// built, the maps stay empty, the cabinet and microphone setters do nothing, and `process` gives
// the filtered mono sum. In this program the pool is never filled.
//
// Limits: HPF 20..500 Hz, LPF 1000..20000 Hz, blend and pans 0..1 (clamped; NaN changes
// nothing). The filter frequencies, blend and pans are smoothed once per block (0.01 s). The
// IR search path is empty unless given: cabinets then name no file on this machine.
//
// Construction throws vlx::Exception for any sample rate but 44,100 Hz (the first cabinet's
// impedance model accepts no other; a simulator that is not ready builds that model alone to
// ask it), and nothing is left of the simulator. One thread calls
// everything, the owning unit's; `process` allocates, locks, logs and throws nothing, and file
// loading happens only in the setters.
class CabSimBVS {
public:
    // Whether a cabinet name is one of the speaker-impedance curve names (common/SicNames.h). A name
    // that is not is logged as an error; the cabinet is set up all the same. Each slot's set-up runs
    // this for every cabinet of the slot.
    static bool checkCabinetName(const std::string& name);

    CabSimBVS(int blockSize, float sampleRate);
    CabSimBVS(int blockSize, float sampleRate, std::string searchPath);
    ~CabSimBVS();
    CabSimBVS(const CabSimBVS&) = delete;
    CabSimBVS& operator=(const CabSimBVS&) = delete;

    // One block of the block size per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    // An id not among the 69 cabinets changes nothing (error log).
    void setCabSimID(const std::string& id);
    // Slot 2 only while it is active. With init, slot 2 takes slot 1's microphone set-up and
    // filters, and blend and pans return to 0.5.
    void setCab2SimID(const std::string& id, bool init);
    // On: slot 2 starts as a copy of slot 1 (needs a ready slot 1 and a processor from the pool).
    void setCabSim2Enabled(bool enabled);

    // A failed load keeps the slot's stored value; without a current cabinet nothing is stored.
    void setMic(const std::string& id);
    void setMicPosition(const std::string& id);
    void setMicDistance(const std::string& id);
    void setMicAxis(const std::string& id);
    void setMicCab2(const std::string& id);
    void setMicPositionCab2(const std::string& id);
    void setMicDistanceCab2(const std::string& id);
    void setMicAxisCab2(const std::string& id);

    // immediate jumps, otherwise the value glides.
    void setHPF(float hz, bool immediate);
    void setLPF(float hz, bool immediate);
    void setHPFCab2(float hz, bool immediate);
    void setLPFCab2(float hz, bool immediate);
    void setDualCabBlend(float blend, bool immediate);
    void setPanCab1(float pan, bool immediate);
    void setPanCab2(float pan, bool immediate);

    bool isReady() const { return slot1Ready_; }
    bool isCab2Active() const { return slot2Active_; }
    const std::string& getCabSimID() const { return cabSimId_; }
    std::size_t cabinetCount(int slot) const { return maps_[slot == 0 ? 0 : 1].size(); }
    // Null until the slot has a cabinet.
    const CabSimBVSBase* currentCabinet(int slot) const { return current_[slot == 0 ? 0 : 1]; }
    const std::string& getMic(int slot) const { return settings_[slot == 0 ? 0 : 1].mic; }
    const std::string& getMicPosition(int slot) const { return settings_[slot == 0 ? 0 : 1].position; }
    const std::string& getMicDistance(int slot) const { return settings_[slot == 0 ? 0 : 1].distance; }
    const std::string& getMicAxis(int slot) const { return settings_[slot == 0 ? 0 : 1].axis; }
    // The targets the smoothers move to.
    float getHPF(int slot) const { return filters_[slot == 0 ? 0 : 1].hpfHz.getTarget(); }
    float getLPF(int slot) const { return filters_[slot == 0 ? 0 : 1].lpfHz.getTarget(); }
    float getDualCabBlend() const { return blend_.getTarget(); }
    float getPan(int slot) const { return (slot == 0 ? pan1_ : pan2_).getTarget(); }
    const std::string& getSearchPath() const { return searchPath_; }
    // Null while the simulator is not ready.
    const CabSimStore* store() const { return store_.get(); }

private:
    struct MicSettings {
        std::string mic;
        std::string position;
        std::string distance;
        std::string axis;
    };
    struct SlotFilters {
        SlotFilters(float blockRate, float sampleRate);
        void advance(); // the smoothed frequencies into the filters, once per block
        void run(float* buffer, int count);
        SmoothedValue hpfHz;
        SmoothedValue lpfHz;
        SVHpf hpf;
        SVLpf lpf;
    };
    using CabinetMap = std::unordered_map<std::string, CabSimBVSBase*>;
    using MicSetter = bool (CabSimBVSBase::*)(const std::string&);

    bool initIRProc();
    bool initIRProcCab2();
    void setCabSimIDList(int slot);
    void devSetSearchPath(const std::string& path);
    void devSetSearchPathCab2();
    void enableCabSim2();
    void disableCabSim2();
    void updateAll();
    // The slot's current cabinet loads with the new value; on success the slot stores it.
    void setMicValue(int slot, MicSetter setter, std::string MicSettings::*field, const std::string& id,
                     const char* name, const char* failure);
    void runSlot(int slot, const float* mono, float* out);

    int blockSize_;
    MicSettings settings_[2];
    float lastHpfHz_ = 20.0f;
    float lastLpfHz_ = 20000.0f;
    CabinetMap maps_[2];
    std::vector<float> mono_;
    std::vector<float> result1_;
    std::vector<float> result2_;
    std::shared_ptr<IRProcessor> processors_[2];
    bool slot1Ready_ = false;
    bool slot2Active_ = false;
    SlotFilters filters_[2];
    SmoothedValue blend_;
    SmoothedValue pan1_;
    SmoothedValue pan2_;
    EqualPowerMixTaper blendTaper_;
    EqualPowerMixTaper pan1Taper_;
    EqualPowerMixTaper pan2Taper_;
    std::string cabSimId_;
    std::string searchPath_;
    CabSimBVSBase* current_[2] = {nullptr, nullptr};
    std::unique_ptr<CabSimStore> store_;
};
