#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/ConvolutionEffect/DspUnitACDConvolutionEffect.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsim.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsimReverb.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpKV.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpRW.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/TapTempo/NoteDivisionAndBPM.h"
#include "dsp4-core/TapTempo/NoteDivisionAndBpmHz.h"

// Each base declares its own three hooks for the level below; these adapters give every base
// the same three (process one block, read and write the model's own parameters), so one model
// unit fits on any of them.
template <typename Base> class AcdModelHooks : public Base {
public:
    using Base::Base;
    void processStereo(float* inL, float* inR, float* outL, float* outR) override {
        processModel(inL, inR, outL, outR);
    }
    void setArchiveHook(DspArchive& archive) override { readModel(archive); }
    void getArchiveHook(DspArchive& archive) override { writeModel(archive); }

protected:
    virtual void processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void readModel(DspArchive& archive) = 0;
    virtual void writeModel(DspArchive& archive) = 0;
};

#define ACD_MODEL_HOOKS(BASE, PROCESS, READ, WRITE)                                                                    \
    template <> class AcdModelHooks<BASE> : public BASE {                                                              \
    public:                                                                                                            \
        using BASE::BASE;                                                                                              \
        void PROCESS(float* inL, float* inR, float* outL, float* outR) override {                                      \
            processModel(inL, inR, outL, outR);                                                                        \
        }                                                                                                              \
        void READ(DspArchive& archive) override { readModel(archive); }                                                \
        void WRITE(DspArchive& archive) override { writeModel(archive); }                                              \
                                                                                                                       \
    protected:                                                                                                         \
        virtual void processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;                 \
        virtual void readModel(DspArchive& archive) = 0;                                                               \
        virtual void writeModel(DspArchive& archive) = 0;                                                              \
    }

ACD_MODEL_HOOKS(DspUnitACDAmp, processAmp, setAmpArchive, getAmpArchive);
ACD_MODEL_HOOKS(DspUnitACDAmpCabsim, processAmpCabsim, setAmpCabsimArchive, getAmpCabsimArchive);
ACD_MODEL_HOOKS(DspUnitACDAmpCabsimReverb, processAmpCabsimReverb, setAmpCabsimReverbArchive,
                getAmpCabsimReverbArchive);
ACD_MODEL_HOOKS(DspUnitACDAmpKV, processAmp, setAmpArchive, getAmpArchive);
ACD_MODEL_HOOKS(DspUnitACDAmpRW, processAmp, setAmpArchive, getAmpArchive);

#undef ACD_MODEL_HOOKS

namespace acd {

// Calls `function` with `parameter` as the typed parameter it is (float, int, bool or text);
// a parameter of another type is passed over.
template <typename Function> void withTypedParameter(IParameter& parameter, Function&& function) {
    if (auto* number = dynamic_cast<Parameter<float>*>(&parameter)) {
        function(*number);
    } else if (auto* whole = dynamic_cast<Parameter<int>*>(&parameter)) {
        function(*whole);
    } else if (auto* flag = dynamic_cast<Parameter<bool>*>(&parameter)) {
        function(*flag);
    } else if (auto* text = dynamic_cast<Parameter<std::string>*>(&parameter)) {
        function(*text);
    }
}

// What an own control of a tap-tempo model is to its tempo objects.
enum class TempoRole : unsigned char {
    none,     // a control of its own: stored and forwarded as received
    control,  // a tempo control: the time (s) or rate (Hz) its tempo object holds
    division, // a note division: the division its tempo object locks the time or rate to
    tap,      // "tapTime": the tapped period
};

// The way from a tempo-held parameter (by own-control index) to the tempo object that holds it.
class TempoRoute {
public:
    virtual vlx::WireValueVariant tempoValue(std::size_t control) = 0;
    virtual void putTempoValue(std::size_t control, const vlx::WireValueVariant& value, bool init) = 0;

protected:
    ~TempoRoute() = default;
};

} // namespace acd

// A model unit made from its model table: one parameter per control of the model's own (the
// controls of its base family are the base's), typed by the control's kind (float for
// "continuous", int for "discrete", bool for "bool", text for "list" and "string") and holding
// the table's default. A model control whose id the base also uses replaces the base's entry.
//
// The handlers log "<label> set, ..." or "<label> init, ..." under the model id (the label is
// the control's log label, or its name) and store the value as received; a unit with an
// algorithm (AcdAlgorithmUnit) then forwards it. Without one, the model's own processing
// passes its input through. The archive hooks read and write the model's own parameters after
// the base's.
//
// A tap-tempo model (one with a tempo definition) keeps its tempo control, "noteDivision" and
// "tapTime" in a tempo object instead (NoteDivisionAndBPM for tapTempo "time",
// NoteDivisionAndBpmHz for "frequency"): their handlers do not log, they set the tempo object and
// forward its resulting time or rate through the control's own forwarder; the tempo operations
// of the base (tapTimeBPM, tapTime) act on the same object, the archive holds tapTimeBPM in
// place of tapTime, and the parameters are linked so that each change notifies the others. A
// model with a second tempo control (tapTempoParam2: a stereo delay's right side) has a second
// tempo object with "noteDivisionLeft" and "noteDivisionRight"; a tap sets both sides. A rate
// model with a third (tapTempoParam3: a synth's three LFOs) has three, with "noteDivision1" to
// "noteDivision3"; a tap sets the first.
//
// The generated bases of the synths and their test twins are this table-driven unit: its
// parameters, stored values and handlers live in the vectors below, one entry per own control in
// table order. Every other generated unit is a class of its own with one member per control
// (modelgen.py).
//
// Used by the one thread that owns the unit host.
template <typename Base> class AcdDescriptorUnit : public AcdModelHooks<Base>, private acd::TempoRoute {
public:
    // Throws std::invalid_argument when a default does not have its control's value type.
    AcdDescriptorUnit(const acd::ModelDefinition& model, std::string name, int blockSize, float sampleRate);
    ~AcdDescriptorUnit() override;

    void reset() override {}

    void setTapTimeBPM(const float& bpm) override;
    void initTapTimeBPM(const float& bpm) override;
    float getTapTimeBPM() override;
    void setTapTime(const float& seconds) override;
    void initTapTime(const float& seconds) override;
    float getTapTime() override;

    // Told of every value a handler stores, after it is stored: the way to an algorithm.
    class ValueForwarder {
    public:
        // `control` is the own control's index in table order; `init` is true on the init path.
        virtual void forward(std::size_t control, const vlx::WireValueVariant& value, bool init) = 0;
        // The algorithm's reading of a display or meter control, which its getter returns in
        // place of the stored value; false for a control without one.
        virtual bool read(std::size_t control, vlx::WireValueVariant& reading) = 0;

    protected:
        ~ValueForwarder() = default;
    };

    // The stored values, one per own control in table order, and what the handlers log with.
    struct Store {
        std::string tag;
        std::vector<std::string> labels;
        std::vector<vlx::WireValueVariant> values;
        ValueForwarder* forwarder = nullptr; // not owned; null: the values go nowhere
        std::vector<acd::TempoRole> roles;   // one per own control; all none without a tempo object
        acd::TempoRoute* tempo = nullptr;    // the unit itself when it has a tempo object
    };

protected:
    // The number of the model's own controls (those not marked as the base's).
    std::size_t ownControlCount() const { return store.values.size(); }
    // Must outlive the unit's parameters' use; set once, from a deriving constructor.
    void setForwarder(ValueForwarder* forwarder) { store.forwarder = forwarder; }

    void processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void readModel(DspArchive& archive) override;
    void writeModel(DspArchive& archive) override;

    // For a hand-written unit class: the own-control index of `id` (throws std::invalid_argument
    // for an unknown id), and the stored value a handler writes (written without a handler run or
    // a notification; the caller notifies when observers must see it).
    std::size_t ownControlIndex(const std::string& id) const;
    vlx::WireValueVariant& storedValue(std::size_t control) { return store.values.at(control); }
    // For a hand-written unit class whose archive leaves an own control out (a time that the
    // archived tempo and division give back); called from its constructor.
    void leaveOutOfArchive(std::size_t control) { unarchived.at(control) = true; }
    // The rate tempo object `object` of a "frequency" model (null for a "time" model or none).
    NoteDivisionAndBpmHz* rateTempoObject(std::size_t object) {
        return object < tempos.size() && tempos[object].rate ? &*tempos[object].rate : nullptr;
    }

    // A model with tempo objects: sets the tempo of each, for a unit whose seamless tempo change
    // goes to an algorithm operation of its own; then tempoObjectValue gives each side's value.
    void changeTempoBpm(float bpm);
    // The time or rate of tempo object `object` (0, or 1 for a second side).
    float tempoObjectValue(std::size_t object);

private:
    // One tempo object with the own-control indices of its tempo control and its division.
    struct TempoObject {
        std::optional<NoteDivisionAndBPM> time; // tapTempo "time"
        std::optional<NoteDivisionAndBpmHz> rate; // tapTempo "frequency"
        std::size_t control = 0;
        std::size_t division = 0;
    };

    vlx::WireValueVariant tempoValue(std::size_t control) override;
    void putTempoValue(std::size_t control, const vlx::WireValueVariant& value, bool init) override;
    TempoObject& tempoObjectOf(std::size_t control);
    void putTempoControl(TempoObject& tempo, float value, bool init);
    void putTap(float seconds, bool init);
    void forwardTempo(TempoObject& tempo, std::size_t control, bool init);
    void linkTempo(const acd::ModelDefinition& model, std::size_t tapControl);

    int frames;
    std::vector<TempoObject> tempos; // none, one, left and right, or three LFO rates
    std::string tempoSource;         // where a refused tap is reported from
    int tapSetLine = 0;              // and at which line, from setTapTime and initTapTime (0: the check's)
    int tapInitLine = 0;
    // Declared before the parameters: their slots point into it.
    Store store;
    std::vector<std::unique_ptr<IParameter>> ownParameters;
    std::vector<bool> unarchived; // one per own control: true leaves it out of the archive
};

extern template class AcdDescriptorUnit<DspUnitBypassStereo>;
extern template class AcdDescriptorUnit<DspUnitACDConvolutionEffect>;
extern template class AcdDescriptorUnit<DspUnitACDAmp>;
extern template class AcdDescriptorUnit<DspUnitACDAmpCabsim>;
extern template class AcdDescriptorUnit<DspUnitACDAmpCabsimReverb>;
extern template class AcdDescriptorUnit<DspUnitACDAmpKV>;
extern template class AcdDescriptorUnit<DspUnitACDAmpRW>;

namespace acd {

// Builds the unit of `model` on the base its "acdCategory" names: "" and "na" the bypass stereo
// base, "DspUnitACDConvEffect" the convolution effect base, and the amp bases by their names.
// Throws std::invalid_argument for another category. The caller owns the unit.
IDspUnit* createDescriptorUnit(const ModelDefinition& model, std::string name, int blockSize, float sampleRate);

} // namespace acd
