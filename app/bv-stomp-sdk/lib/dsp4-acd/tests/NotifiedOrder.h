#pragma once

// The names of parameters in the order their notifications arrive (each init or set notifies its
// observers): a test watches the parameters it cares about, or every parameter of a unit, then reads
// `names` after a restore or an edit.

#include <memory>
#include <string>
#include <vector>

#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/Parameter/Parameter.h"

class NotifiedOrder {
public:
    NotifiedOrder() = default;

    // Every parameter of the unit. A parameter linked to another is told again when that one is.
    explicit NotifiedOrder(IDspUnit& unit) {
        for (const std::string& name : unit.getParameterList()) {
            IParameter& parameter = *unit.getParameter(name);
            if (dynamic_cast<Parameter<float>*>(&parameter) != nullptr) {
                watch<float>(parameter, name);
            } else if (dynamic_cast<Parameter<int>*>(&parameter) != nullptr) {
                watch<int>(parameter, name);
            } else if (dynamic_cast<Parameter<bool>*>(&parameter) != nullptr) {
                watch<bool>(parameter, name);
            } else {
                watch<std::string>(parameter, name);
            }
        }
        names.clear(); // an observer is told the value once as it is added
    }

    template <typename T> void watch(IParameter& parameter) { watch<T>(parameter, parameter.getName()); }
    template <typename T> void watch(IParameter& parameter, const std::string& name) {
        auto observer = std::make_unique<Named<T>>(name, names);
        parameter.addObserver(observer.get());
        observers.push_back(std::move(observer));
    }

    std::vector<std::string> names;

private:
    template <typename T> class Named : public Observer<T> {
    public:
        Named(std::string name, std::vector<std::string>& names) : name(std::move(name)), names(names) {}
        void update(T) override { names.push_back(name); }

    private:
        std::string name;
        std::vector<std::string>& names;
    };
    std::vector<std::unique_ptr<IObserver>> observers;
};
