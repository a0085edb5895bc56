/*
 * Builds a model unit's parameters from its definition and routes each value either to the unit's
 * store or to its tempo objects. A parameter's slot holds a pointer to the store and an index, so
 * reads, writes, logging and forwarding all meet in that shared store. Values pass through the
 * forwarder once one is set; tempo-held controls are converted to a time or a rate first. The
 * constructor must fill roles, labels and values before it creates parameters, and must create all
 * parameters before it links the tempo ones. The factory at the end picks the base class by
 * category.
 */
#include "dsp4-acd/AcdDatabase/AcdDescriptorUnit.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <variant>

#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The overload is picked by the control's value type at compile time. A gain of 0.5 logs as "gain
// set, 0.500000".
void logValue(const char* tag, const std::string& label, const char* step, float value) {
    vlx::VelmarLogger::log(tag, "%s %s, %f", label.c_str(), step, static_cast<double>(value));
}
void logValue(const char* tag, const std::string& label, const char* step, int value) {
    vlx::VelmarLogger::log(tag, "%s %s, %i", label.c_str(), step, value);
}
// Without this overload a bool would promote to int; here it is written as 1 or 0 explicitly.
void logValue(const char* tag, const std::string& label, const char* step, bool value) {
    vlx::VelmarLogger::log(tag, "%s %s, %d", label.c_str(), step, value ? 1 : 0);
}
// A std::string cannot pass through a printf-style argument list, hence the c_str call.
void logValue(const char* tag, const std::string& label, const char* step, const std::string& value) {
    vlx::VelmarLogger::log(tag, "%s %s, %s", label.c_str(), step, value.c_str());
}

// Binds one parameter to its entry of the unit's store. Set and init both store the value as
// received and then hand it to the store's forwarder, if any, which passes it on. A control that
// the unit's tempo object holds goes to the tempo object instead, without a log record.
template <typename T, typename StoreType> class StoredValueSlot : public PropertySlotBase<T> {
public:
    // Keeps a pointer into the unit, so the unit must stay at one address for as long as its
    // parameters live.
    StoredValueSlot(StoreType* store, std::size_t index) : store(store), index(index) {}

    // Looks in three places in order: the tempo object, the forwarder's live reading, then the
    // stored value.
    T get() override {
        if (tempoHeld()) {
            return std::get<T>(store->tempo->tempoValue(index));
        }
        // The forwarder's read returns false for a control without a reader, and the stored value
        // is used instead. A reader must yield the control's own type, or std::get throws
        // std::bad_variant_access.
        if (vlx::WireValueVariant reading; store->forwarder != nullptr && store->forwarder->read(index, reading)) {
            return std::get<T>(reading);
        }
        return std::get<T>(store->values[index]);
    }
    void set(const T& value) override { keep(value, "set", false); }
    void init(const T& value) override { keep(value, "init", true); }
    // The copy shares the same store and index, so a write through either slot is seen by both.
    PropertySlotBase<T>* clone() const override { return new StoredValueSlot(store, index); }

private:
    // Both tests are needed: a unit without a tempo object has a null tempo pointer, and a unit
    // with one still has plain controls whose role is none.
    bool tempoHeld() const { return store->tempo != nullptr && store->roles[index] != acd::TempoRole::none; }

    void keep(const T& value, const char* step, bool init) {
        if (tempoHeld()) {
            store->tempo->putTempoValue(index, value, init);
            return;
        }
        logValue(store->tag.c_str(), store->labels[index], step, value);
        // Stored before it is forwarded, so the forwarder receives the store's own copy. While no
        // forwarder is set, as during construction, the value is only stored.
        store->values[index] = value;
        if (store->forwarder != nullptr) {
            store->forwarder->forward(index, store->values[index], init);
        }
    }

    StoreType* store; // not owned; lives in the unit beside the parameters
    std::size_t index;
};

// T has to match the variant alternative stored at this index; the constructor checks that before
// it calls this.
template <typename T, typename StoreType>
std::unique_ptr<IParameter> makeParameter(const std::string& controlId, StoreType& store, std::size_t index) {
    return std::make_unique<Parameter<T>>(controlId, Property<T>(new StoredValueSlot<T, StoreType>(&store, index)));
}

// The value type of a control kind, as the wire value variant orders them.
std::size_t valueIndexOf(const std::string& controlType) {
    if (controlType == "continuous") {
        return 1;
    }
    if (controlType == "discrete") {
        return 0;
    }
    if (controlType == "bool") {
        return 3;
    }
    // Unknown kinds also land here, so such a control needs a string default to pass the
    // constructor's type check.
    return 2; // "list", "string"
}

// The own-control index of the control with `id` (or, by name, `name`) of the given kind; throws
// std::invalid_argument naming the model when there is none.
std::size_t tempoControlIndex(const acd::ModelDefinition& model, const std::vector<const acd::ControlDefinition*>& own,
                              const std::string& id, const std::string& name, const std::string& kind) {
    // The first match wins, and the kind must agree as well: a "list" control with the wanted name
    // is passed over when a "continuous" one is sought. This is what lets the slots use float for
    // tempo controls and string for divisions.
    for (std::size_t i = 0; i < own.size(); ++i) {
        if ((own[i]->controlId == id || own[i]->name == name) && own[i]->controlType == kind) {
            return i;
        }
    }
    throw std::invalid_argument("the tempo object of " + model.modelId + " has no " + kind + " control " +
                                (id.empty() ? name : id));
}

// One tempo object's controls: the tempo control's name and the division's id.
struct TempoSide {
    std::string control;
    std::string division;
};

// The tempo objects a model's descriptor names: one; a stereo delay's left and right
// (tapTempoParam2); or three LFO rates (tapTempoParam2 and tapTempoParam3), divisions 1 to 3.
std::vector<TempoSide> tempoSidesOf(const acd::ModelDefinition& model) {
    const auto named = [](const std::string& param) { return !param.empty() && param != "none"; };
    // Tested before the two-sided case, which would otherwise also accept a three-rate model that
    // names a second parameter.
    if (model.tapTempoParam3 && named(*model.tapTempoParam3)) {
        return {{model.tapTempoParam, "noteDivision1"},
                {model.tapTempoParam2, "noteDivision2"},
                {*model.tapTempoParam3, "noteDivision3"}};
    }
    if (named(model.tapTempoParam2)) {
        return {{model.tapTempoParam, "noteDivisionLeft"}, {model.tapTempoParam2, "noteDivisionRight"}};
    }
    return {{model.tapTempoParam, "noteDivision"}};
}

} // namespace

template <typename Base>
AcdDescriptorUnit<Base>::AcdDescriptorUnit(const acd::ModelDefinition& model, std::string name, int blockSize,
                                           float sampleRate)
    : AcdModelHooks<Base>(std::move(name), blockSize, sampleRate), frames(blockSize) {
    store.tag = model.modelId;
    // Controls owned by the base are left out, and every index in this class counts own controls
    // only. With an own control, a base control and another own control in the table, the last one
    // has index 1. Setter tables must follow the same numbering.
    std::vector<const acd::ControlDefinition*> own;
    for (const acd::ControlDefinition& control : model.controls) {
        if (!control.ownedByBase) {
            own.push_back(&control);
        }
    }
    store.labels.reserve(own.size());
    store.values.reserve(own.size());
    // All roles start as none, so the code below only has to mark the controls that the tempo
    // objects hold.
    store.roles.assign(own.size(), acd::TempoRole::none);
    std::size_t tapControl = 0;
    if (model.tempo) {
        const acd::TempoDefinition& tempo = *model.tempo;
        // Checked up front because the loop below treats whatever is not "frequency" as a time.
        if (model.tapTempo != "frequency" && model.tapTempo != "time") {
            throw std::invalid_argument("the tempo object of " + model.modelId + " needs tapTempo time or frequency");
        }
        for (const TempoSide& side : tempoSidesOf(model)) {
            // The object stores indices rather than pointers. The reference is used only within
            // this pass, since the next emplace_back may move the elements.
            TempoObject& object = tempos.emplace_back();
            object.control = tempoControlIndex(model, own, "", side.control, "continuous");
            object.division = tempoControlIndex(model, own, side.division, "", "list");
            store.roles[object.control] = acd::TempoRole::control;
            store.roles[object.division] = acd::TempoRole::division;
            // Exactly one of rate and time is filled, and later code tests rate or time to know
            // whether it handles Hz or seconds.
            if (model.tapTempo == "frequency") {
                object.rate.emplace(tempo.bpm, tempo.initial, tempo.lower, tempo.upper, "off");
            } else {
                object.time.emplace(tempo.bpm, tempo.initial, tempo.lower, tempo.upper, "off");
            }
        }
        // A model with a tempo definition must own a continuous "tapTime" control; otherwise
        // construction ends with an exception here.
        tapControl = tempoControlIndex(model, own, "tapTime", "", "continuous");
        store.roles[tapControl] = acd::TempoRole::tap;
        // Serves as the source name in the log record that putTap writes for a refused period.
        tempoSource = "app/bv-stomp-sdk/lib/dsp4-acd/Acds/" + model.algoCategory + "/" + model.modelId;
        tapSetLine = model.tempo->tapSetLine;
        tapInitLine = model.tempo->tapInitLine;
        // From here on slots whose role is not none bypass the stored values and call back into
        // this unit.
        store.tempo = this;
    }
    for (const acd::ControlDefinition* control : own) {
        // Guards the slots' std::get: a "continuous" control needs alternative 1, a float, so an
        // int default of 0 is rejected here instead of failing at the first read.
        if (control->defaultValue.index() != valueIndexOf(control->controlType)) {
            throw std::invalid_argument("default of " + model.modelId + "." + control->controlId +
                                        " does not have the type of its control");
        }
        // Appended in own-control order, which keeps labels and values parallel to roles.
        store.labels.push_back(control->logLabel.empty() ? control->name : control->logLabel);
        store.values.push_back(control->defaultValue);
    }
    for (std::size_t i = 0; i < own.size(); ++i) {
        const std::string& id = own[i]->controlId;
        switch (valueIndexOf(own[i]->controlType)) {
        case 0:
            ownParameters.push_back(makeParameter<int>(id, store, i));
            break;
        case 1:
            ownParameters.push_back(makeParameter<float>(id, store, i));
            break;
        case 3:
            ownParameters.push_back(makeParameter<bool>(id, store, i));
            break;
        default:
            ownParameters.push_back(makeParameter<std::string>(id, store, i));
            break;
        }
        // A reserved name that the base leaves free ("bypass" on a base without bypass) is
        // registered as such, with its fixed value type. The tap time comes last, below.
        IParameter* parameter = ownParameters.back().get();
        // The tap parameter still takes its place in ownParameters, so the indices stay aligned;
        // linkTempo registers it.
        if (store.roles[i] == acd::TempoRole::tap) {
            continue;
        }
        if (this->checkReservedParameter(parameter, false)) {
            this->addParameter(parameter);
        } else {
            this->addReservedParameter(parameter);
        }
    }
    // Runs after the loop because linking looks up parameters by index, and the tap index may lie
    // anywhere in the list.
    if (store.tempo != nullptr) {
        linkTempo(model, tapControl);
    }
    // Every own control starts out archived; a true entry makes readModel and writeModel skip it.
    unarchived.assign(own.size(), false);
}

// The tap time replaces the base's parameter of that name; then each tempo parameter notifies
// the others' observers when it changes: the tempo and the tap time each side's control, each
// division its side's control and back, and each control the tap time.
template <typename Base>
void AcdDescriptorUnit<Base>::linkTempo(const acd::ModelDefinition& model, std::size_t tapControl) {
    // Registered before any link is made, and owned by ownParameters like the others.
    IParameter* tap = ownParameters[tapControl].get();
    this->addReservedParameter(tap);
    // Separate loops keep links of one kind together: for a stereo delay, tapTimeBPM is linked to
    // the left and the right control before any division is linked.
    for (const TempoObject& tempo : tempos) {
        this->tapTimeBPM.linkParameter(ownParameters[tempo.control].get());
    }
    for (const TempoObject& tempo : tempos) {
        ownParameters[tempo.division]->linkParameter(ownParameters[tempo.control].get());
    }
    for (const TempoObject& tempo : tempos) {
        ownParameters[tempo.control]->linkParameter(ownParameters[tempo.division].get());
    }
    for (const TempoObject& tempo : tempos) {
        ownParameters[tempo.control]->linkParameter(tap);
    }
    for (const TempoObject& tempo : tempos) {
        tap->linkParameter(ownParameters[tempo.control].get());
    }
    // Only models that ask for it also tie the seamless tempo parameter to each side's control.
    if (model.tempo->linkSeamless) {
        for (const TempoObject& tempo : tempos) {
            this->tapTimeBPMSeamless.linkParameter(ownParameters[tempo.control].get());
        }
    }
}

// Hz for a rate object, seconds for a time object. An index past the last tempo object throws
// std::out_of_range.
template <typename Base> float AcdDescriptorUnit<Base>::tempoObjectValue(std::size_t object) {
    TempoObject& tempo = tempos.at(object);
    return tempo.rate ? tempo.rate->getHz() : tempo.time->getTimeSec();
}

template <typename Base>
typename AcdDescriptorUnit<Base>::TempoObject& AcdDescriptorUnit<Base>::tempoObjectOf(std::size_t control) {
    // A control and its division lead to the same object, so changing either one works on shared
    // tempo state.
    for (TempoObject& tempo : tempos) {
        if (tempo.control == control || tempo.division == control) {
            return tempo;
        }
    }
    return tempos.front(); // the tap time reads the first side
}

// The tempo object's time or rate, to the algorithm through the forwarder of `control` (the
// tempo control's or the division's, each with its own flag policy).
template <typename Base>
void AcdDescriptorUnit<Base>::forwardTempo(TempoObject& tempo, std::size_t control, bool init) {
    // The forwarded value is a float even under the division's index. The setter entry of a
    // division must therefore take a float, not the string that its parameter holds, or std::get
    // in callSetter throws.
    if (store.forwarder != nullptr) {
        const float value = tempo.rate ? tempo.rate->getHz() : tempo.time->getTimeSec();
        store.forwarder->forward(control, vlx::WireValueVariant(value), init);
    }
}

// The value is written to the tempo object first and read back in forwardTempo, so the algorithm
// gets what the object reports rather than the raw input.
template <typename Base> void AcdDescriptorUnit<Base>::putTempoControl(TempoObject& tempo, float value, bool init) {
    if (tempo.rate) {
        tempo.rate->setHz(value);
    } else {
        tempo.time->setTimeSec(value);
    }
    forwardTempo(tempo, tempo.control, init);
}

// A tapped period: a delay's time as it is (the tempo object bounds it), to both sides of a
// stereo delay as a live change; a rate unit's 1 / period to its first tempo object only (a
// synth's filter LFO), refusing a period that is not above 0 (NaN included) before it becomes a
// rate.
template <typename Base> void AcdDescriptorUnit<Base>::putTap(float seconds, bool init) {
    // The init flag is dropped on this path: both sides are forwarded with false even when the
    // call came from an init.
    if (tempos.size() > 1 && tempos.front().time) {
        for (TempoObject& tempo : tempos) {
            putTempoControl(tempo, seconds, false);
        }
        return;
    }
    TempoObject& tempo = tempos.front();
    if (tempo.time) {
        putTempoControl(tempo, seconds, init);
        return;
    }
    // Written as a negated comparison because every comparison with NaN is false; "seconds <= 0"
    // would let NaN through. On refusal the tempo object and the algorithm keep their previous
    // rate.
    if (!(seconds > 0.0f)) {
        // The model's own line number for this step goes into the record when it is positive,
        // otherwise the line of this statement.
        const int line = init ? tapInitLine : tapSetLine;
        vlx::VelmarLogger::logAt("Error", tempoSource.c_str(), line > 0 ? line : __LINE__, "nonsense value detected");
        std::fflush(stdout);
        return;
    }
    // A tapped period of 0.5 s becomes a rate of 2 Hz.
    putTempoControl(tempo, 1.0f / seconds, init);
}

// Reads come from the tempo object, never from the store, whose entry for a tempo-held control
// keeps its default.
template <typename Base> vlx::WireValueVariant AcdDescriptorUnit<Base>::tempoValue(std::size_t control) {
    TempoObject& tempo = tempoObjectOf(control);
    switch (store.roles[control]) {
    case acd::TempoRole::division:
        return tempo.rate ? tempo.rate->getNoteDivision() : tempo.time->getNoteDivision();
    case acd::TempoRole::tap:
        // The tap time is always expressed as a period, so a rate of 4 Hz reads as 0.25 s.
        return tempo.rate ? 1.0f / tempo.rate->getHz() : tempo.time->getTimeSec();
    default:
        // Turns the reference back into an index by pointer distance, which is valid because the
        // vector's elements are contiguous.
        return tempoObjectValue(static_cast<std::size_t>(&tempo - tempos.data()));
    }
}

template <typename Base>
void AcdDescriptorUnit<Base>::putTempoValue(std::size_t control, const vlx::WireValueVariant& value, bool init) {
    TempoObject& tempo = tempoObjectOf(control);
    switch (store.roles[control]) {
    case acd::TempoRole::division: {
        // A new division can change the resulting time or rate, so the division's own setter entry
        // is given the recomputed number afterwards.
        const std::string division = std::get<std::string>(value);
        if (tempo.rate) {
            tempo.rate->setNoteDivision(division);
        } else {
            tempo.time->setNoteDivision(division);
        }
        forwardTempo(tempo, tempo.division, init);
        break;
    }
    case acd::TempoRole::tap:
        putTap(std::get<float>(value), init);
        break;
    default:
        putTempoControl(tempo, std::get<float>(value), init);
        break;
    }
}

// Changes the tempo objects only. The callers forward afterwards, each with its own init flag.
template <typename Base> void AcdDescriptorUnit<Base>::changeTempoBpm(float bpm) {
    for (TempoObject& tempo : tempos) {
        if (tempo.rate) {
            tempo.rate->setBpm(bpm);
        } else {
            tempo.time->setBpm(bpm);
        }
    }
}

// Without tempo objects the base keeps its own handling. Otherwise every object gets the new tempo
// before the first value is forwarded, so no setter runs while the sides still disagree on the
// tempo.
template <typename Base> void AcdDescriptorUnit<Base>::setTapTimeBPM(const float& bpm) {
    if (tempos.empty()) {
        Base::setTapTimeBPM(bpm);
        return;
    }
    changeTempoBpm(bpm);
    for (TempoObject& tempo : tempos) {
        forwardTempo(tempo, tempo.control, false);
    }
}

// Same path as setTapTimeBPM, but the setters are told that this is an init.
template <typename Base> void AcdDescriptorUnit<Base>::initTapTimeBPM(const float& bpm) {
    if (tempos.empty()) {
        Base::initTapTimeBPM(bpm);
        return;
    }
    changeTempoBpm(bpm);
    for (TempoObject& tempo : tempos) {
        forwardTempo(tempo, tempo.control, true);
    }
}

template <typename Base> float AcdDescriptorUnit<Base>::getTapTimeBPM() {
    if (tempos.empty()) {
        return Base::getTapTimeBPM();
    }
    // The first object can answer for all: they are built with the same tempo and changeTempoBpm
    // updates them together.
    const TempoObject& tempo = tempos.front();
    return tempo.rate ? tempo.rate->getBpm() : tempo.time->getBpm();
}

// Takes the same route as a write to the own tap parameter, so both entry points share the
// conversion and the refusal in putTap.
template <typename Base> void AcdDescriptorUnit<Base>::setTapTime(const float& seconds) {
    if (tempos.empty()) {
        Base::setTapTime(seconds);
        return;
    }
    putTap(seconds, false);
}

template <typename Base> void AcdDescriptorUnit<Base>::initTapTime(const float& seconds) {
    if (tempos.empty()) {
        Base::initTapTime(seconds);
        return;
    }
    putTap(seconds, true);
}

template <typename Base> float AcdDescriptorUnit<Base>::getTapTime() {
    if (tempos.empty()) {
        return Base::getTapTime();
    }
    // Matches what tempoValue returns for the tap role, which also reads the first object.
    TempoObject& tempo = tempos.front();
    return tempo.rate ? 1.0f / tempo.rate->getHz() : tempo.time->getTimeSec();
}

template <typename Base> AcdDescriptorUnit<Base>::~AcdDescriptorUnit() = default;

// Passes the input through unchanged; a derived unit overrides it to run its algorithm.
template <typename Base>
void AcdDescriptorUnit<Base>::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    // The unit keeps the block size as given, and a negative one would make the end pointer
    // precede the start.
    if (frames <= 0) {
        return;
    }
    // Skipped when processing in place, as std::copy does not allow a destination that begins
    // inside its source range.
    if (inLeft != outLeft) {
        std::copy(inLeft, inLeft + frames, outLeft);
    }
    if (inRight != outRight) {
        std::copy(inRight, inRight + frames, outRight);
    }
}

// The own parameters in registration order; a tap-tempo model keeps the base's tapTimeBPM in
// place of its tap time, which is not archived itself.
template <typename Base> std::size_t AcdDescriptorUnit<Base>::ownControlIndex(const std::string& id) const {
    // The result is the index that the store, the roles and the setter table share.
    for (std::size_t i = 0; i < ownParameters.size(); ++i) {
        if (ownParameters[i]->getName() == id) {
            return i;
        }
    }
    throw std::invalid_argument("no own control " + id + " in " + store.tag);
}

template <typename Base> void AcdDescriptorUnit<Base>::readModel(DspArchive& archive) {
    for (std::size_t i = 0; i < ownParameters.size(); ++i) {
        if (unarchived[i]) {
            continue;
        }
        // The substitution must stay the same in writeModel, so that a tempo saved in BPM is read
        // back as BPM.
        IParameter& parameter = store.roles[i] == acd::TempoRole::tap ? this->tapTimeBPM : *ownParameters[i];
        // Hands the lambda the parameter in its concrete value type, which selects the matching
        // archive function.
        acd::withTypedParameter(parameter, [&](auto& typed) { readParameterFromArchive(archive, typed); });
    }
}

template <typename Base> void AcdDescriptorUnit<Base>::writeModel(DspArchive& archive) {
    for (std::size_t i = 0; i < ownParameters.size(); ++i) {
        if (unarchived[i]) {
            continue;
        }
        IParameter& parameter = store.roles[i] == acd::TempoRole::tap ? this->tapTimeBPM : *ownParameters[i];
        acd::withTypedParameter(parameter, [&](auto& typed) { writeParameterToArchive(archive, typed); });
    }
}

// The member functions are defined in this source file, so another source file can link against
// the template only for the bases instantiated here. A new base needs a line here and, to be
// reachable by category, an entry in kFamilies.
template class AcdDescriptorUnit<DspUnitBypassStereo>;
template class AcdDescriptorUnit<DspUnitACDConvolutionEffect>;
template class AcdDescriptorUnit<DspUnitACDAmp>;
template class AcdDescriptorUnit<DspUnitACDAmpCabsim>;
template class AcdDescriptorUnit<DspUnitACDAmpCabsimReverb>;
template class AcdDescriptorUnit<DspUnitACDAmpKV>;
template class AcdDescriptorUnit<DspUnitACDAmpRW>;

namespace acd {

namespace {

// Gives each base a plain function with one shared signature, so the table can hold them as
// function pointers.
template <typename Base>
IDspUnit* make(const ModelDefinition& model, std::string name, int blockSize, float sampleRate) {
    return new AcdDescriptorUnit<Base>(model, std::move(name), blockSize, sampleRate);
}

using Maker = IDspUnit* (*)(const ModelDefinition&, std::string, int, float);

// "acdCategory" to the base it names.
struct Family {
    const char* category;
    Maker make;
};

// Several categories may map to the same base. Each category is compared as a whole, so
// "DspUnitACDAmp" does not catch "DspUnitACDAmpCabsim" and the order of entries does not matter.
const Family kFamilies[] = {
    {"", &make<DspUnitBypassStereo>},
    {"na", &make<DspUnitBypassStereo>},
    {"DspUnitACDConvEffect", &make<DspUnitACDConvolutionEffect>},
    {"DspUnitACDAmp", &make<DspUnitACDAmp>},
    {"DspUnitACDAmpCabsim", &make<DspUnitACDAmpCabsim>},
    {"DspUnitACDAmpCabsimReverb", &make<DspUnitACDAmpCabsimReverb>},
    {"DspUnitACDAmpKV", &make<DspUnitACDAmpKV>},
    {"DspUnitACDAmpRW", &make<DspUnitACDAmpRW>},
};

} // namespace

// The unit is created with new and returned as a raw pointer, so the caller has to take ownership.
// Exceptions from the unit's constructor pass through to the caller.
IDspUnit* createDescriptorUnit(const ModelDefinition& model, std::string name, int blockSize, float sampleRate) {
    for (const Family& family : kFamilies) {
        if (model.acdCategory == family.category) {
            return family.make(model, std::move(name), blockSize, sampleRate);
        }
    }
    // An unknown category is an error rather than a fallback to the plain bypass base.
    throw std::invalid_argument("no unit base for the category \"" + model.acdCategory + "\" of " + model.modelId);
}

} // namespace acd
