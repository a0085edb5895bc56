#pragma once

#include <type_traits>

// The member-pointer type of an amp's knob setters, set(value, immediate): the value is a float,
// or a reference to a const float where the amp's setters take it so (its setTreble tells).
namespace amptest {

template <typename Member> struct KnobValueOf {
    using type = float;
};
template <typename Owner, typename Value> struct KnobValueOf<void (Owner::*)(Value, bool)> {
    using type = Value;
};

template <typename Amp, typename = void> struct KnobValue {
    using type = float;
};
template <typename Amp> struct KnobValue<Amp, std::void_t<decltype(&Amp::setTreble)>> {
    using type = typename KnobValueOf<decltype(&Amp::setTreble)>::type;
};

template <typename Amp> using KnobSetter = void (Amp::*)(typename KnobValue<Amp>::type, bool);

} // namespace amptest
