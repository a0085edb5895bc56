#pragma once

#include <utility>
#include <vector>

#include "StereoAmpChecks.h"

#include "amp/common/ComboChannel.h"

// A combo amp's channel built again from its preamp and output chain with a polarity and a coupling
// corner of the test's choosing, so that what an algorithm's constructor fixes (its polarity, its
// coupling high-pass) can be held by comparing the algorithm with such twins of its chain.
template <typename Preamp, typename OutputChain> class ComboTwin : public ComboChannel<Preamp, OutputChain> {
public:
    template <typename... PreampArguments>
    ComboTwin(float couplingHz, bool inverted, PreampArguments&&... arguments)
        : ComboChannel<Preamp, OutputChain>(stereoamp::kBlock, stereoamp::kRate, couplingHz, inverted,
                                            std::forward<PreampArguments>(arguments)...) {}

    void setVolume(float value, bool immediate) { this->preamp().tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { this->preamp().tonestack().setBass(value, immediate); }
    void setTreb(float value, bool immediate) { this->preamp().tonestack().setTreble(value, immediate); }
};

// A combo channel (an algorithm deriving from ComboChannel) with its own mono chain in reach: its
// preamp and output chain on one mono block in place, as process runs them after the inputs' mean.
template <typename Channel> class ComboMonoChain : public Channel {
public:
    using Channel::Channel;

    void playMono(float* block) {
        this->preamp().process(block);
        this->output().process(block, block, spare_.data());
    }

private:
    std::vector<float> spare_ = std::vector<float>(stereoamp::kBlock);
};

// The left outputs of 40 blocks of noise after `volume` (the channel's volume knob at 0.7), the bass
// at 0.4 and the treble at 0.6.
template <typename Amp, typename Volume> std::vector<float> comboResponse(Amp& amp, Volume volume) {
    volume(amp);
    amp.setBass(0.4f, true);
    amp.setTreb(0.6f, true);
    return stereoamp::runNoise(amp, 40);
}

inline std::vector<float> negated(std::vector<float> v) {
    for (float& x : v) {
        x = -x;
    }
    return v;
}
