#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "standins/SetterLog.h"
#include "dsp4-acd/AcdDatabase/AcdDescriptorUnit.h"
#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDMonoAmp.h"
#include "dsp4-math/VectorOps.h"

namespace acd {

// What a handler passes beside the value to its algorithm setter.
enum class FlagPolicy {
    initTrue,    // true from the init handler, false from the set handler
    alwaysFalse, // false from both
    alwaysTrue,  // true from both
    valueOnly,   // the setter takes the value alone
};

// A constructor argument of the algorithm that stands for the base's pooled reverb convolver
// (DspUnitACDAmpCabsimReverb::reverbProc): the algorithm receives its own shared copy, empty
// when the pool had none. Being a member, the algorithm is destroyed before the base gives the
// convolver back to the pool.
struct BaseReverbConvolver {};

// One own control's way into the algorithm; null for a control that forwards nothing.
template <typename Algorithm>
using SetterForwarder = void (*)(Algorithm& algorithm, const vlx::WireValueVariant& value, bool init);

// The forwarder of one setter: `Setter` is a member of Algorithm or of the interface it
// implements (the call then dispatches through the interface), taking a T and, unless the
// policy is valueOnly, the flag, then the constant `Extras` (a delay's tap index) if any.
template <typename Algorithm, typename T, FlagPolicy Policy, auto Setter, auto... Extras>
void callSetter(Algorithm& algorithm, const vlx::WireValueVariant& value, bool init) {
    const T& typed = std::get<T>(value);
    if constexpr (Policy == FlagPolicy::valueOnly) {
        static_assert(sizeof...(Extras) == 0, "constant arguments follow the flag");
        std::invoke(Setter, algorithm, typed);
    } else if constexpr (Policy == FlagPolicy::initTrue) {
        std::invoke(Setter, algorithm, typed, init, Extras...);
    } else {
        std::invoke(Setter, algorithm, typed, Policy == FlagPolicy::alwaysTrue, Extras...);
    }
}

// A display or meter control's way to the algorithm's reading; null for a stored control.
template <typename Algorithm>
using ValueReader = vlx::WireValueVariant (*)(Algorithm& algorithm);

template <typename Algorithm, typename T, T (Algorithm::*Reader)() const>
vlx::WireValueVariant readAlgorithm(Algorithm& algorithm) {
    return (algorithm.*Reader)();
}

} // namespace acd

// A model unit that owns its algorithm by value: the table unit's handlers (log, store), then
// the control's setter with the control's flag policy; its block hook runs the algorithm in the
// model's form. `setters` holds one forwarder per own control in table order (null for a control
// that forwards nothing) and has static storage duration.
//
// The defaults are stored but not passed to the algorithm: it keeps its
// own initial settings until the first init or set. Used by the one thread that owns the unit.
template <typename Base, typename Algorithm, acd::AlgorithmForm Form>
class AcdAlgorithmUnit : public AcdDescriptorUnit<Base>,
                         private AcdDescriptorUnit<Base>::ValueForwarder,
                         public acd::AlgorithmSetterLogSource {
public:
    // `extras` are the algorithm's constructor arguments after (block size, sample rate). Throws
    // std::invalid_argument when `setterCount` is not the number of own controls.
    template <typename... Extras>
    AcdAlgorithmUnit(const acd::ModelDefinition& model, const acd::SetterForwarder<Algorithm>* setters,
                     std::size_t setterCount, std::string name, int blockSize, float sampleRate, Extras... extras)
        : AcdDescriptorUnit<Base>(model, std::move(name), blockSize, sampleRate), setters(setters),
          frames(std::max(blockSize, 0)), algorithm(blockSize, sampleRate, argument(extras)...) {
        if (setterCount != this->ownControlCount()) {
            throw std::invalid_argument("the setter table of " + model.modelId +
                                        " does not have one entry per own control");
        }
        this->setForwarder(this);
    }

    Algorithm& getAlgorithm() { return algorithm; }

    const amp::SetterLog* algorithmSetterLog() const override { return acd::setterLogOf(algorithm); }

protected:
    // The block size the unit was built with (0 for a negative one).
    int blockFrames() const { return frames; }

    // A stored value's way to its setter; a hand-written unit class overrides it to add what the
    // table cannot say, and calls this for the table's part.
    void forward(std::size_t control, const vlx::WireValueVariant& value, bool init) override {
        if (setters[control] != nullptr) {
            setters[control](algorithm, value, init);
        }
    }

    // `readers` (one per own control in table order, static storage) give the getters of display
    // and meter controls the algorithm's reading; called once, from the generated constructor.
    void setReaders(const acd::ValueReader<Algorithm>* table) { readers = table; }

    // The mono mix of the inputs: an amp unit builds its algorithm's input with the amp kernels'
    // averageToMono, every other unit with the block hooks' mixToMono (the same sums).
    static void mixInputs(float* mono, const float* inLeft, const float* inRight, int frames) {
        acd::mixInputs<Base>(mono, inLeft, inRight, frames);
    }

    // The custom form's unit class overrides this with its hand-written block hook. The buffers
    // hold blockFrames() samples; an output may be its input.
    void processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) override {
        if constexpr (Form != acd::AlgorithmForm::custom) {
            acd::runBlock<Form, Base>(algorithm, frames, inLeft, inRight, outLeft, outRight);
        }
    }

private:
    template <typename T> static T argument(T value) { return value; }
    // Only instantiated on a base that holds a pooled reverb convolver; runs after the base is built.
    auto argument(acd::BaseReverbConvolver) { return this->reverbProc; }


    bool read(std::size_t control, vlx::WireValueVariant& reading) override {
        if (readers == nullptr || readers[control] == nullptr) {
            return false;
        }
        reading = readers[control](algorithm);
        return true;
    }

    const acd::SetterForwarder<Algorithm>* setters; // not owned; static storage
    const acd::ValueReader<Algorithm>* readers = nullptr; // not owned; static storage; null: none
    int frames;
    Algorithm algorithm;
};
