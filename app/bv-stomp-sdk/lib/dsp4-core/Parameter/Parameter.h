#pragma once

#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "dsp4-core/Parameter/Property.h"
#include "dsp4-core/Parameter/Signal.h"
#include "dsp4-utility/VelmarLogger.h"

class IParameter;

// Implemented by users of parameters (user-interface controls); the parameter only calls them.
class IControl {
public:
    virtual ~IControl() = default;
    // Called by the parameter after it has connected itself to the control's signal.
    virtual bool bindParameter(IParameter* parameter) = 0;
};

// A control that delivers values of T through its signal.
template <typename T> class Control : public IControl {
public:
    Signal<T> signal;
};

class IObserver {
public:
    virtual ~IObserver() = default;
};

template <typename T> class Observer : public IObserver {
public:
    virtual void update(T value) = 0;
};

// A named, typed control of a unit. Callers find it by name, test getType and cast to
// Parameter<T> of that type. The value lives in the owning unit; the parameter reaches it
// through its property slot.
//
// Called on the thread that owns the unit; observers and controls run synchronously inside
// set, init and addObserver.
class IParameter {
public:
    virtual ~IParameter() = default;
    virtual const std::string& getName() const = 0;
    virtual const std::type_info& getType() const = 0;
    virtual bool connectControl(IControl* control) = 0;
    virtual void disconnectControl(IControl* control) = 0;
    virtual void addOwnedObserver(IObserver* observer) = 0;
    virtual void addObserver(IObserver* observer) = 0;
    virtual void removeObserver(IObserver* observer) = 0;
    // Tells the observers, then every linked parameter not yet in `visited`, depth first.
    virtual void notify(std::set<IParameter*>& visited) = 0;
    virtual void notify() = 0;
    virtual void linkParameter(IParameter* parameter) = 0;
    virtual void unlinkParameter(IParameter* parameter) = 0;
};

template <typename T> class Parameter : public IParameter {
public:
    Parameter(const std::string& name, const Property<T>& source) : name(name), property(source) {}
    Parameter(const std::string& name, Property<T>&& source) : name(name), property(std::move(source)) {}
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    ~Parameter() override {
        for (Observer<T>* observer : ownedObservers) {
            delete observer;
        }
    }

    T get() { return property.get(); }

    // A live change: the owner's setter (which may glide), then the notification.
    void set(T value) {
        vlx::VelmarLogger::log("Parameter", "In Parameter::set");
        property.set(value);
        notify();
    }

    // Loading: the owner's initialiser (which jumps), then the notification.
    void init(T value) {
        vlx::VelmarLogger::log("Parameter", "In Parameter::init");
        property.init(value);
        notify();
    }

    const std::string& getName() const override { return name; }
    const std::type_info& getType() const override { return typeid(T); }

    bool connectControl(IControl* control) override {
        auto* typed = dynamic_cast<Control<T>*>(control);
        if (typed == nullptr) {
            throw std::runtime_error("Bad control type");
        }
        typed->signal.connect(this, &Parameter::set);
        return typed->bindParameter(this);
    }

    void disconnectControl(IControl* control) override {
        if (auto* typed = dynamic_cast<Control<T>*>(control)) {
            typed->signal.disconnect(this, &Parameter::set);
        }
    }

    void addOwnedObserver(IObserver* observer) override {
        Observer<T>* typed = checkedObserver(observer);
        ownedObservers.push_back(typed);
        observers.push_back(typed);
        typed->update(get());
    }

    void addObserver(IObserver* observer) override {
        Observer<T>* typed = checkedObserver(observer);
        observers.push_back(typed);
        typed->update(get());
    }

    void removeObserver(IObserver* observer) override {
        auto* typed = dynamic_cast<Observer<T>*>(observer);
        if (typed == nullptr) {
            logError(kBadObserverLine, "Bad observer type");
            return;
        }
        observers.remove(typed); // an owned observer stays owned
    }

    void notify(std::set<IParameter*>& visited) override;

    void notify() override {
        std::set<IParameter*> visited;
        notify(visited);
    }

    // One-way, any value type; the same parameter may be linked more than once.
    void linkParameter(IParameter* parameter) override { linkedParameters.push_back(parameter); }

    void unlinkParameter(IParameter* parameter) override {
        if (dynamic_cast<Parameter<T>*>(parameter) == nullptr) {
            logError(kTypeMismatchLine, "type mismatch");
            return;
        }
        linkedParameters.remove(parameter);
    }

private:
    // The two refusal records name fixed lines, the ones these records have always carried, so
    // that they stay the same whatever is edited above them in this file.
    static constexpr int kBadObserverLine = 225;
    static constexpr int kTypeMismatchLine = 248;

    static void logError(int line, const char* text) {
        vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, line, "%s", text);
        vlx::VelmarLogger::flushAfterError();
    }

    static Observer<T>* checkedObserver(IObserver* observer) {
        auto* typed = dynamic_cast<Observer<T>*>(observer);
        if (typed == nullptr) {
            throw std::runtime_error("Bad observer type");
        }
        return typed;
    }

    std::string name;
    Property<T> property;
    std::list<Observer<T>*> observers;      // not owned, except those also in ownedObservers
    std::list<Observer<T>*> ownedObservers; // deleted with the parameter
    std::list<IParameter*> linkedParameters;
};

// Observers first, each with the value read anew; then the linked parameters of the four value
// types that have not been visited yet. The visited set ends cycles of links.
template <typename T> void Parameter<T>::notify(std::set<IParameter*>& visited) {
    for (Observer<T>* observer : observers) {
        observer->update(get());
    }
    visited.insert(this);
    for (IParameter* linked : linkedParameters) {
        if (visited.count(linked) != 0) {
            continue;
        }
        const std::type_info& type = linked->getType();
        if (type == typeid(float) || type == typeid(int) || type == typeid(bool) || type == typeid(std::string)) {
            linked->notify(visited);
        }
    }
}

extern template class Parameter<bool>;
extern template class Parameter<int>;
extern template class Parameter<float>;
extern template class Parameter<std::string>;
