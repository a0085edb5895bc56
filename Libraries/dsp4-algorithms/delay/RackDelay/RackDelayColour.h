#pragma once

#include <vector>

#include "delay/RackDelay/RackDelayInputFilter.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

// The converter colour of the rack delay: its input passes the analog input network and tone
// filters (RackDelayInputFilter) and a quantiser of 4095.96875 steps per unit (floor, so values
// move toward minus infinity), and the signal fed back into the line passes two low-passes and a
// bell. Both sets follow the "Multiply" mode (1 X1, 0 X2), the feedback set also the "HiCut"
// switch. Every control glides over a few blocks (3.2 ms smoothers stepped once per block).
//
// Built with its owner; process and filterFeedback run on the audio thread and allocate, lock and
// log nothing.
class RackDelayColour {
public:
    RackDelayColour(int blockSize, float sampleRate);

    // The delay's input: blockSize samples from in to out (out may equal in).
    void process(const float* in, float* out);
    // The fed-back signal, blockSize samples in place.
    void filterFeedback(float* buffer);

    // 1 (X1) or 0 (X2).
    void setMultiplyMode(int mode);
    // 0 off, 1 on; other values change nothing.
    void setHiCut(int on);

    float getQuantiserScale() const { return quantiserScale_; }
    float getFeedbackLowPassTarget() const { return lowPassAFreq_.getTarget(); }
    float getHiCutTarget() const { return hiCutFreq_.getTarget(); }
    float getFeedbackLowPassQTarget() const { return lowPassAQ_.getTarget(); }
    float getFeedbackBellGainTarget() const { return bellGain_.getTarget(); }
    float getHiCutQTarget() const { return hiCutQ_.getTarget(); }
    const RackDelayInputFilter& getInputFilter() const { return inputFilter_; }
    // The feedback bell: its gain glides by the mode, its frequency and Q stay as built.
    const SVBell& getFeedbackBell() const { return bell_; }
    // The feedback low-pass A and the hi-cut low-pass, whose frequency and Q follow their smoothers
    // from the first block on.
    const SVLpf& getFeedbackLowPass() const { return lowPassA_; }
    const SVLpf& getHiCutLowPass() const { return hiCut_; }

private:
    // Samples per block, as a float like the rate; the loops count int(blockSize_).
    float blockSize_;
    float sampleRate_;
    std::vector<float> copy_;
    std::vector<float> filtered_;
    float quantiserScale_;
    RackDelayInputFilter inputFilter_;
    SVLpf lowPassA_;
    SmoothedValue lowPassAFreq_;
    SmoothedValue lowPassAQ_;
    SVBell bell_;
    SmoothedValue bellGain_;
    SVLpf hiCut_;
    SmoothedValue hiCutFreq_;
    SmoothedValue hiCutQ_;
};
