#pragma once

// The form of a member setter, for the compile-time rows that hold each setter's argument list.

#include <tuple>
#include <type_traits>

namespace setter_forms {

// The argument list of a member setter, whichever class in the hierarchy declares it.
template <class> struct SetterArgs;
template <class C, class... A> struct SetterArgs<void (C::*)(A...)> { using type = std::tuple<A...>; };
template <class F, class... A> constexpr bool takes = std::is_same_v<typename SetterArgs<F>::type, std::tuple<A...>>;

} // namespace setter_forms
