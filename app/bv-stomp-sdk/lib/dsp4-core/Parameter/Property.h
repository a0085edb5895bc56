#pragma once

// The binding between a parameter and the unit that holds its value: three member functions of
// the owner (getter, setter, initialiser). The members may be virtual, so a subclass can change
// what a base class's parameter does.

// set and init take the value by value, a text too, and hand the owner's handler that copy of
// their own (by reference, or as the handler's own copy where it takes its value by value), so
// nothing the handler does can reach the caller's value.
template <typename T> class PropertySlotBase {
public:
    virtual ~PropertySlotBase() = default;
    virtual T get() = 0;
    virtual void set(T value) = 0;
    virtual void init(T value) = 0;
    // A new copy, owned by the caller.
    virtual PropertySlotBase* clone() const = 0;
};

// Handler is the handlers' parameter: a constant reference, or T itself for handlers that take
// their value by value (the B-15 amps' text handlers).
template <typename T, typename Owner, typename Handler = const T&> class PropertySlot : public PropertySlotBase<T> {
public:
    using Getter = T (Owner::*)();
    using Setter = void (Owner::*)(Handler);

    PropertySlot(Owner* owner, Getter getter, Setter setter, Setter initialiser)
        : owner(owner), getter(getter), setter(setter), initialiser(initialiser) {}

    T get() override { return (owner->*getter)(); }
    void set(T value) override { (owner->*setter)(value); }
    void init(T value) override { (owner->*initialiser)(value); }
    PropertySlotBase<T>* clone() const override { return new PropertySlot(owner, getter, setter, initialiser); }

private:
    Owner* owner; // not owned
    Getter getter;
    Setter setter;
    Setter initialiser;
};

// Owns one slot and forwards to it. A unit builds a temporary Property over a new slot for each
// parameter it constructs; the parameter takes that slot over (a copy clones it).
template <typename T> class Property {
public:
    explicit Property(PropertySlotBase<T>* slot) : slot(slot) {}
    Property(const Property& other) : slot(other.slot->clone()) {}
    // Leaves `other` without a slot: it may only be destroyed.
    Property(Property&& other) noexcept : slot(other.slot) { other.slot = nullptr; }
    Property& operator=(const Property& other) {
        if (this != &other) {
            PropertySlotBase<T>* copy = other.slot->clone();
            delete slot;
            slot = copy;
        }
        return *this;
    }
    ~Property() { delete slot; }

    T get() { return slot->get(); }
    void set(const T& value) { slot->set(value); }
    void init(const T& value) { slot->init(value); }

    PropertySlotBase<T>* cloneSlot() const { return slot->clone(); }

private:
    PropertySlotBase<T>* slot;
};

// A Property over a new slot bound to three members of `owner`, as a unit's constructor builds
// one for each of its parameters. T is named; Owner is deduced from `owner` alone, so the members
// may be those of one of its bases.
template <typename T, typename Owner>
Property<T> bindProperty(Owner* owner, typename PropertySlot<T, Owner>::Getter getter,
                         typename PropertySlot<T, Owner>::Setter setter,
                         typename PropertySlot<T, Owner>::Setter initialiser) {
    return Property<T>(new PropertySlot<T, Owner>(owner, getter, setter, initialiser));
}

// The same over handlers that take the value by value.
template <typename T, typename Owner>
Property<T> bindProperty(Owner* owner, typename PropertySlot<T, Owner, T>::Getter getter,
                         typename PropertySlot<T, Owner, T>::Setter setter,
                         typename PropertySlot<T, Owner, T>::Setter initialiser) {
    return Property<T>(new PropertySlot<T, Owner, T>(owner, getter, setter, initialiser));
}
