#pragma once

#include <cstddef>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "dsp4-utility/VelmarLogger.h"

// A callable that receives values of T.
template <typename T> class Slot {
public:
    virtual ~Slot() = default;
    virtual void call(T value) = 0;
    virtual bool equals(const Slot& other) const = 0;
};

// Calls one member function of one owner. Two connectors are equal when they have the same
// run-time type, owner and member function.
template <typename T, typename Owner> class SlotConnector : public Slot<T> {
public:
    using Method = void (Owner::*)(T);

    SlotConnector(Owner* owner, Method method) : type(typeid(*this)), owner(owner), method(method) {}

    void call(T value) override { (owner->*method)(std::move(value)); }

    bool equals(const Slot<T>& other) const override {
        const auto* that = dynamic_cast<const SlotConnector*>(&other);
        return that != nullptr && that->type == type && that->owner == owner && that->method == method;
    }

private:
    std::type_index type;
    Owner* owner;
    Method method;
};

// The connectors of one value source, in connection order; owns them.
template <typename T> class Signal {
public:
    template <typename Owner> Slot<T>* connect(Owner* owner, void (Owner::*method)(T)) {
        slots.push_back(std::make_unique<SlotConnector<T, Owner>>(owner, method));
        vlx::VelmarLogger::log("Signal", "slot %p has %d clients", static_cast<void*>(this),
                               static_cast<int>(slots.size()));
        return slots.back().get();
    }

    template <typename Owner> void disconnect(Owner* owner, void (Owner::*method)(T)) {
        const SlotConnector<T, Owner> probe(owner, method);
        std::vector<std::unique_ptr<Slot<T>>> kept;
        for (auto& slot : slots) {
            if (!slot->equals(probe)) {
                kept.push_back(std::move(slot));
            }
        }
        slots = std::move(kept);
        vlx::VelmarLogger::log("Signal", "slot %p has %d clients", static_cast<void*>(this),
                               static_cast<int>(slots.size()));
    }

    // Delivers value to every connector in connection order.
    void emit(const T& value) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            slots[i]->call(value);
        }
    }

    std::size_t size() const { return slots.size(); }

private:
    std::vector<std::unique_ptr<Slot<T>>> slots;
};
