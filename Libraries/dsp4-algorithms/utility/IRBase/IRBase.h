#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dsp4-math/IRProcessor.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "utility/SICBVS/SICBVS.h"

// What the two impulse-response stages share (ExternalCab, UserIRBVS): a low-pass, then a
// high-pass (state-variable, Q 0.707), then an output level, per sample:
//   y = hpf(lpf(x)) * gain,
// the filters taking their smoothed frequencies every sample (0.01 s at the sample rate); and a
// speaker-impedance model set (SICBVS) over the result. HPF 20..500 Hz (20 at first), LPF
// 1000..20000 Hz (20000), level -36..0 dB (-12); values are clamped, NaN changes nothing.
//
// A user IR file is folder + name + ".wav", the folder the device's "/data/userIRs/" unless the
// owner sets another; an empty folder opens nothing, and a name holding a "/" (it comes from a
// preset and would leave the folder) is refused.
//
// Exists only at 44,100 Hz: the model set throws vlx::Exception at any other rate. One thread,
// the owning unit's; the chain allocates, locks, logs and throws nothing, and files are loaded
// only by `setFile`.
class IRBase {
public:
    // `tag` names the stage in its log records.
    IRBase(const char* tag, int blockSize, float sampleRate);
    virtual ~IRBase() = default;
    IRBase(const IRBase&) = delete;
    IRBase& operator=(const IRBase&) = delete;

    // init jumps, otherwise the value glides.
    void setHPF(float hz, bool init);
    void setLPF(float hz, bool init);
    void setOutputLevel(float db, bool init);
    // The user model's controls (UserImpedance gives their ranges).
    void setLowFreq(float hz, bool init);
    void setLowFreqResonance(float db, bool init);
    void setLowFreqQ(float q, bool init);
    void setCabinetResonance(float db, bool init);
    void setHighFreq(float hz, bool init);
    void setHighFreqResonance(float db, bool init);
    void setHighFreqQ(float q, bool init);
    void setSICID(const std::string& id);
    // Stores the name and loads it; false (and no IR in use) when nothing was loaded.
    bool setFile(const std::string& name);
    bool loadIR();
    // Kept as given: a folder ends with "/".
    void setIRFolder(std::string folder) { irFolder_ = std::move(folder); }

    float getHPF() const { return hpfHz_.getTarget(); }
    float getLPF() const { return lpfHz_.getTarget(); }
    float getOutputGain() const { return outputGain_.getTarget(); } // linear
    bool isIRLoaded() const { return irLoaded_; }
    const std::string& getIRFolder() const { return irFolder_; }
    UserImpedance& getUserImpedance() { return sic_.getUserImpedance(); }

protected:
    // One sample through the filters and the level.
    float chain(float x) {
        lpf_.setFreq(lpfHz_.process());
        hpf_.setFreq(hpfHz_.process());
        float y = x;
        lpf_.process(&y, &y + 1, &y);
        hpf_.process(&y, &y + 1, &y);
        return y * outputGain_.process();
    }
    // The filters' frequencies advance one sample; nothing is filtered.
    void stepFilters() {
        lpf_.setFreq(lpfHz_.process());
        hpf_.setFreq(hpfHz_.process());
    }

    void forwardToUserModel(const char* name, void (UserImpedance::*setter)(float, bool), float value, bool init);

    const char* tag_;
    int blockSize_;
    float sampleRate_;
    std::vector<float> mono_;
    std::shared_ptr<IRProcessor> irProcessor_;
    std::string irFolder_ = "/data/userIRs/";
    std::string irName_;
    SmoothedValue hpfHz_;
    SmoothedValue lpfHz_;
    SmoothedValue outputGain_;
    SVHpf hpf_;
    SVLpf lpf_;
    SICBVS sic_;
    bool irLoaded_ = false;
};
