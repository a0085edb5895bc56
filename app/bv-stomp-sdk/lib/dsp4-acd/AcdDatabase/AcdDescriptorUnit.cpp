#include "dsp4-acd/AcdDatabase/AcdDescriptorUnit.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

void logValue(const char* tag, const std::string& label, const char* step, float value) {
    vlx::VelmarLogger::log(tag, "%s %s, %f", label.c_str(), step, static_cast<double>(value));
}
void logValue(const char* tag, const std::string& label, const char* step, int value) {
    vlx::VelmarLogger::log(tag, "%s %s, %i", label.c_str(), step, value);
}
void logValue(const char* tag, const std::string& label, const char* step, bool value) {
    vlx::VelmarLogger::log(tag, "%s %s, %d", label.c_str(), step, value ? 1 : 0);
}
void logValue(const char* tag, const std::string& label, const char* step, const std::string& value) {
    vlx::VelmarLogger::log(tag, "%s %s, %s", label.c_str(), step, value.c_str());
}

// Binds one parameter to its entry of the unit's store. Set and init both store the value as
// received and then hand it to the store's forwarder, if any, which passes it on.
template <typename T, typename StoreType> class StoredValueSlot : public PropertySlotBase<T> {
public:
    StoredValueSlot(StoreType* store, std::size_t index) : store(store), index(index) {}

    T get() override { return std::get<T>(store->values[index]); }
    void set(const T& value) override { keep(value, "set", false); }
    void init(const T& value) override { keep(value, "init", true); }
    PropertySlotBase<T>* clone() const override { return new StoredValueSlot(store, index); }

private:
    void keep(const T& value, const char* step, bool init) {
        logValue(store->tag.c_str(), store->labels[index], step, value);
        store->values[index] = value;
        if (store->forwarder != nullptr) {
            store->forwarder->forward(index, store->values[index], init);
        }
    }

    StoreType* store; // not owned; lives in the unit beside the parameters
    std::size_t index;
};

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
    return 2; // "list", "string"
}

template <typename Function>
void forEachArchived(std::vector<std::unique_ptr<IParameter>>& parameters, Function&& function) {
    for (const auto& parameter : parameters) {
        if (auto* number = dynamic_cast<Parameter<float>*>(parameter.get())) {
            function(*number);
        } else if (auto* whole = dynamic_cast<Parameter<int>*>(parameter.get())) {
            function(*whole);
        } else if (auto* flag = dynamic_cast<Parameter<bool>*>(parameter.get())) {
            function(*flag);
        } else if (auto* text = dynamic_cast<Parameter<std::string>*>(parameter.get())) {
            function(*text);
        }
    }
}

} // namespace

template <typename Base>
AcdDescriptorUnit<Base>::AcdDescriptorUnit(const acd::ModelDefinition& model, std::string name, int blockSize,
                                           float sampleRate)
    : AcdModelHooks<Base>(std::move(name), blockSize, sampleRate), frames(blockSize) {
    store.tag = model.modelId;
    std::vector<const acd::ControlDefinition*> own;
    for (const acd::ControlDefinition& control : model.controls) {
        if (!control.ownedByBase) {
            own.push_back(&control);
        }
    }
    store.labels.reserve(own.size());
    store.values.reserve(own.size());
    for (const acd::ControlDefinition* control : own) {
        if (control->defaultValue.index() != valueIndexOf(control->controlType)) {
            throw std::invalid_argument("default of " + model.modelId + "." + control->controlId +
                                        " does not have the type of its control");
        }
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
        // registered as such, with its fixed value type.
        IParameter* parameter = ownParameters.back().get();
        if (this->checkReservedParameter(parameter, false)) {
            this->addParameter(parameter);
        } else {
            this->addReservedParameter(parameter);
        }
    }
}

template <typename Base> AcdDescriptorUnit<Base>::~AcdDescriptorUnit() = default;

template <typename Base>
void AcdDescriptorUnit<Base>::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    if (frames <= 0) {
        return;
    }
    if (inLeft != outLeft) {
        std::copy(inLeft, inLeft + frames, outLeft);
    }
    if (inRight != outRight) {
        std::copy(inRight, inRight + frames, outRight);
    }
}

template <typename Base> void AcdDescriptorUnit<Base>::readModel(DspArchive& archive) {
    forEachArchived(ownParameters, [&](auto& parameter) { readParameterFromArchive(archive, parameter); });
}

template <typename Base> void AcdDescriptorUnit<Base>::writeModel(DspArchive& archive) {
    forEachArchived(ownParameters, [&](auto& parameter) { writeParameterToArchive(archive, parameter); });
}

template class AcdDescriptorUnit<DspUnitBypassStereo>;
template class AcdDescriptorUnit<DspUnitACDConvolutionEffect>;
template class AcdDescriptorUnit<DspUnitACDAmp>;
template class AcdDescriptorUnit<DspUnitACDAmpCabsim>;
template class AcdDescriptorUnit<DspUnitACDAmpCabsimReverb>;
template class AcdDescriptorUnit<DspUnitACDAmpKV>;
template class AcdDescriptorUnit<DspUnitACDAmpRW>;

namespace acd {

namespace {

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

IDspUnit* createDescriptorUnit(const ModelDefinition& model, std::string name, int blockSize, float sampleRate) {
    for (const Family& family : kFamilies) {
        if (model.acdCategory == family.category) {
            return family.make(model, std::move(name), blockSize, sampleRate);
        }
    }
    throw std::invalid_argument("no unit base for the category \"" + model.acdCategory + "\" of " + model.modelId);
}

} // namespace acd
