#pragma once

// The form of a member setter, for the compile-time rows that hold each setter's argument list.

#include <tuple>
#include <type_traits>

namespace setter_forms {

// The argument list of a member setter, whichever class in the hierarchy declares it.
template <class> struct SetterArgs;
template <class C, class... A> struct SetterArgs<void (C::*)(A...)> { using type = std::tuple<A...>; };
template <class F, class... A> constexpr bool takes = std::is_same_v<typename SetterArgs<F>::type, std::tuple<A...>>;

// The forms a rotary speaker's setters take: a knob or a switch, with the init flag or the value alone.
template <class C> using Knob = void (C::*)(float);
template <class C> using FlaggedKnob = void (C::*)(float, bool);
template <class C> using Switch = void (C::*)(bool);
template <class C> using FlaggedSwitch = void (C::*)(bool, bool);
// Compiles only where the setter converts to the form.
template <class Form> constexpr bool hasForm(Form) {
    return true;
}

} // namespace setter_forms
