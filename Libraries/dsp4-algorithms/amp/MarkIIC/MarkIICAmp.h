#pragma once

#include <vector>

#include "amp/MarkIIC/MarkIICStages.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"

// What the two MarkIIC amp algorithms share: the input level, the preamp, the switchable graphic
// equaliser, -16 dB, the power amp of the class, the sag supply on the power amp's output and a
// fixed output gain. Mono: the unit writes its mix into getInputBuffer() and calls process().
//
// Setters on the unit's control path (knobs 0..1, NaN read as 0; the equaliser's bands in dB, held
// within +-12 dB); process() on its audio thread, on exactly blockSize samples. Nothing is allocated
// after construction.
template <typename PowerAmp> class MarkIICAmp : public StandardAmpAlgorithmInterface {
public:
    // tag: the log category of the class ("RUVO_MarkIICClassA", "RUVO_MarkIICClassAB").
    MarkIICAmp(int blockSize, float sampleRate, float level, float outputGain, const char* tag);
    MarkIICAmp(const MarkIICAmp&) = delete;
    MarkIICAmp& operator=(const MarkIICAmp&) = delete;

    void setBass(float value, bool immediate) override { preamp_.setBass(value, immediate); }
    void setMid(float value, bool immediate) override { preamp_.setMid(value, immediate); }
    void setTreb(float value, bool immediate) override { preamp_.setTreb(value, immediate); }
    // 0, 1 or 2 (clamped): sag thresholds 35, 28.8 and 13.4.
    void setSag(int value, bool /*immediate*/) override { powerSupply_.setSag(value); }
    void setMasterVolume(float value, bool immediate) override { preamp_.setMasterVolume(value, immediate); }
    void setPresence(float value, bool immediate) override { powerAmp_.setPresence(value, immediate); }

    void setBright(bool on) { preamp_.setBright(on); }
    void setBassShift(bool on) { preamp_.setBassShift(on); }
    void setDeep(bool on) { preamp_.setDeep(on); }
    void setTrebShift(bool on) { preamp_.setTrebShift(on); }
    // Fades the equaliser in or out; it keeps running either way.
    void setEnableGEQ(bool on);
    void setLowGEQ(float db, bool /*immediate*/) { graphicEq_.setBand(0, db); }
    void setLowMidGEQ(float db, bool /*immediate*/) { graphicEq_.setBand(1, db); }
    void setMidGEQ(float db, bool /*immediate*/) { graphicEq_.setBand(2, db); }
    void setHighMidGEQ(float db, bool /*immediate*/) { graphicEq_.setBand(3, db); }
    void setHighGEQ(float db, bool /*immediate*/) { graphicEq_.setBand(4, db); }
    void setBiasShiftThreshold(float x) { powerAmp_.setBiasShiftThreshold(x); }

    // The unit writes the mono input of one block here before process.
    float* getInputBuffer() { return input_.data(); }
    // One block: [first, last) into out (out may be the input buffer).
    void process(const float* first, const float* last, float* out);

    const PowerAmp& powerAmp() const { return powerAmp_; }
    const MarkIICPowerSupply& supply() const { return powerSupply_; }

protected:
    MarkIICPreamp& preamp() { return preamp_; }

private:
    // The fields in these classes' own layout order: the work buffer before the input buffer, then
    // sample rate, input level and block size. The chain reads the input buffer first; that is a
    // reading order, and the layout belongs to these classes and holds. The output
    // gain and the log tag are what the two classes pass this shared body.
    MarkIICPreamp preamp_;
    MarkIICPowerSupply powerSupply_;
    MarkIICGraphicEQPushbuttonFilter graphicEq_;
    PowerAmp powerAmp_;
    std::vector<float> work_;
    std::vector<float> input_;
    [[maybe_unused]] float sampleRate_;
    float inputLevel_;
    int blockSize_;
    float outputGain_;
    const char* tag_;
};

extern template class MarkIICAmp<MarkIICClassAPowerAmp>;
extern template class MarkIICAmp<MarkIICClassABPowerAmp>;
