#pragma once

#include <type_traits>
#include <vector>

#include "amp/common/JTM45PowerAmp.h"
#include "amp/common/JTM45Stages.h"
#include "amp/common/JTM45TremoloStage.h"
#include "amp/common/JTM45VolumeNetwork.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVHighShelf.h"

// The head's preamp holds no tremolo: an empty place where the combo holds its tremolo stage.
struct JTM45NoTremolo {
    JTM45NoTremolo(int /*blockSize*/, float /*sampleRate*/) {}
};

// The JTM45 preamp: the input triode, the two-volume network, the tremolo (the combo's only), the
// driver and the tone stack, then x 1.2. One block from in to out (they may be one buffer).
template <bool Tremolo> class JTM45Preamp {
public:
    JTM45Preamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);

    void setBrightVolume(float value, bool immediate) { volume_.setBrightVolume(value, immediate); }
    void setNormalVolume(float value, bool immediate) { volume_.setNormalVolume(value, immediate); }
    void setTreble(float value, bool immediate) { tonestack_.setTreble(value, immediate); }
    void setMiddle(float value, bool immediate) { tonestack_.setMiddle(value, immediate); }
    void setBass(float value, bool immediate) { tonestack_.setBass(value, immediate); }
    template <bool T = Tremolo, typename = std::enable_if_t<T>> JTM45TremoloStage& tremolo() { return tremolo_; }

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    JTM45InputStage input_;
    // The combo's tremolo is held after the input stage, though it runs after the volume network.
    std::conditional_t<Tremolo, JTM45TremoloStage, JTM45NoTremolo> tremolo_;
    JTM45VolumeNetwork volume_;
    JTM45DriverStage driver_;
    JTM45Tonestack tonestack_;
    float outputGain_ = 1.2f;
    // A block's work buffer. Every stage runs from in into out and then in place on out, the same
    // samples in the same order as through this buffer, so it is held but never read.
    std::vector<float> work_;
};

using JTM45HeadPreamp = JTM45Preamp<false>;
using JTM45TremComboPreamp = JTM45Preamp<true>;

// The JTM45 output filter: a -2 dB high shelf at 9.5 kHz (Q 0.6) over one block in place.
class JTM45OutputFilter {
public:
    JTM45OutputFilter(int blockSize, float sampleRate)
        : blockSize_(blockSize), sampleRate_(sampleRate), shelf_(-2.0f, 9500.0f, 0.6f, sampleRate) {}
    void process(float* block) { shelf_.process(block, block + blockSize_, block); }

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    SVHighShelf shelf_;
};

using JTM45HeadOutputFilter = JTM45OutputFilter;
using JTM45TremComboOutputFilter = JTM45OutputFilter;

// The body of the two JTM45 amps, mono: the two inputs' mean through the preamp (input triode, the
// two-volume network, the tremolo in the combo, the driver, the tone stack, x 1.2), the power amp,
// a -2 dB shelf at 9.5 kHz, the output scale and a 5 Hz high-pass, written inverted to both outputs.
// The knobs are 0..1 (default 0.5); immediate jumps (and restarts the tone stack from silence),
// otherwise each stage glides as its own header says. Built at every knob 0.5 and presence 0.
//
// Setters and process on the owning unit's thread, serialised; everything is allocated at
// construction and process allocates, locks and logs nothing.
template <bool Tremolo> class JTM45Amp {
public:
    // One block of blockSize samples per buffer.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // One mono block, neither folded nor inverted.
    void processMono(const float* in, float* out);

    void setBrightVolume(const float& value, bool immediate) { preamp_.setBrightVolume(value, immediate); }
    void setNormalVolume(const float& value, bool immediate) { preamp_.setNormalVolume(value, immediate); }
    void setTreble(const float& value, bool immediate) { preamp_.setTreble(value, immediate); }
    void setMiddle(const float& value, bool immediate) { preamp_.setMiddle(value, immediate); }
    void setBass(const float& value, bool immediate) { preamp_.setBass(value, immediate); }
    void setPresence(const float& value, bool immediate) { powerAmp_.setPresence(value, immediate); }

    const JTM45PowerAmp& powerAmp() const { return powerAmp_; }

protected:
    JTM45Amp(int blockSize, float sampleRate, float outputScale);

    template <bool T = Tremolo, typename = std::enable_if_t<T>> JTM45TremoloStage& tremolo() {
        return preamp_.tremolo();
    }

private:
    // Steps up to the output scale, from `in` into the stage buffer.
    void run(const float* in);

    // Destruction runs these backwards: the three work buffers, the output filters, the power amp,
    // then the preamp with its stages (and the combo's tremolo with its LFO). There is no
    // power-supply (sag) model to release between the buffers and the power amp: the members below
    // are the whole amp, and no sag setting exists for either JTM45 amp (no supply row, no attack,
    // release, threshold or ratio, no sag control on their units), so a supply stage here would be
    // a sound made up rather than this amp's.
    [[maybe_unused]] float sampleRate_;
    int blockSize_;
    JTM45Preamp<Tremolo> preamp_;
    std::conditional_t<Tremolo, JTM45TremComboPowerAmp, JTM45HeadPowerAmp> powerAmp_;
    OnePoleHpf outputHighPass_;
    JTM45OutputFilter outputFilter_;
    std::vector<float> stage_;
    std::vector<float> fold_;
    std::vector<float> output_;
    float outputScale_;
};

extern template class JTM45Amp<false>;
extern template class JTM45Amp<true>;
