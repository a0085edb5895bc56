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

// A rotary speaker's setter called in the form its type takes: with the init flag where that
// setter takes one, else with the value alone (the flag then dropped). For checks that run over
// several types whose forms differ.
#define SETTER_FORMS_CALL_IN_FORM(NAME, SETTER)                                                           \
    template <class C, class V> void NAME(C& c, V v, bool immediate = false) {                            \
        if constexpr (std::is_invocable_v<decltype(&C::SETTER), C&, V, bool>) {                           \
            c.SETTER(v, immediate);                                                                       \
        } else {                                                                                          \
            static_cast<void>(immediate);                                                                 \
            c.SETTER(v);                                                                                  \
        }                                                                                                 \
    }
SETTER_FORMS_CALL_IN_FORM(tone, setTone)
SETTER_FORMS_CALL_IN_FORM(expressionPedal, setExpressionPedal)
SETTER_FORMS_CALL_IN_FORM(slowFast, setSlowFast)
SETTER_FORMS_CALL_IN_FORM(slowTarget, setSlowTarget)
SETTER_FORMS_CALL_IN_FORM(fastTarget, setFastTarget)
SETTER_FORMS_CALL_IN_FORM(sensitivity, setSensitivity)
SETTER_FORMS_CALL_IN_FORM(ramp, setRamp)
#undef SETTER_FORMS_CALL_IN_FORM

} // namespace setter_forms
