#pragma once
// A method of the Java side as C++ holds it: its parameter types and a function over bridge
// values. MakeCallable and MakeMethod build one from a typed C++ function, so a registered class
// or a proxy writes `void load(JavaObject config, JavaObject listener)` and the bridge checks and
// converts the arguments.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/java/JavaException.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaValue.h"

namespace engine::java {

struct Callable {
    std::vector<JavaType> parameters;
    // `self` is the object for an instance method, null for a static method, a constructor or a
    // proxy's handler.
    std::function<JavaValue(JavaInstance* self, std::span<const JavaValue> args)> fn;

    bool Matches(std::span<const JavaValue> args) const {
        if (args.size() != parameters.size()) return false;
        for (size_t i = 0; i < args.size(); ++i)
            if (!Accepts(parameters[i], args[i])) return false;
        return true;
    }
};

// Picks the first overload whose parameters take the arguments; null when none does.
inline const Callable* FindOverload(const std::vector<Callable>& overloads, std::span<const JavaValue> args) {
    for (const Callable& c : overloads)
        if (c.Matches(args)) return &c;
    return nullptr;
}

// "name(int, com.x.Listener)" for error messages.
std::string DescribeCall(std::string_view name, std::span<const JavaValue> args);

namespace detail {

template <class F> struct Signature : Signature<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class C, class R, class... A> struct Signature<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A> struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A> struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class R, class Call> JavaValue ResultOf(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return {};
    } else {
        return JavaValue(call());
    }
}

template <class Tuple, size_t Skip, size_t... I>
std::vector<JavaType> ParameterTypes(std::index_sequence<I...>) {
    return {JavaTypeOf<std::tuple_element_t<I + Skip, Tuple>>()...};
}

template <class R, class Tuple, size_t Skip, class F, size_t... I>
JavaValue Apply(F& f, std::span<const JavaValue> args, std::index_sequence<I...>, auto&&... front) {
    return ResultOf<R>([&]() -> decltype(auto) {
        return f(front..., FromValue<std::remove_cvref_t<std::tuple_element_t<I + Skip, Tuple>>>(args[I])...);
    });
}

}  // namespace detail

// A static method, constructor or proxy handler from a function of bridge-typed parameters.
template <class F> Callable MakeCallable(F f) {
    using Sig = detail::Signature<F>;
    using Args = typename Sig::Args;
    constexpr size_t n = std::tuple_size_v<Args>;
    Callable c;
    c.parameters = detail::ParameterTypes<Args, 0>(std::make_index_sequence<n>());
    c.fn = [f = std::move(f)](JavaInstance*, std::span<const JavaValue> args) mutable {
        return detail::Apply<typename Sig::Result, Args, 0>(f, args, std::make_index_sequence<n>());
    };
    return c;
}

// An instance method of T from a function taking (T&, parameters...).
template <class T, class F> Callable MakeMethod(F f) {
    using Sig = detail::Signature<F>;
    using Args = typename Sig::Args;
    constexpr size_t n = std::tuple_size_v<Args> - 1;
    Callable c;
    c.parameters = detail::ParameterTypes<Args, 1>(std::make_index_sequence<n>());
    c.fn = [f = std::move(f)](JavaInstance* self, std::span<const JavaValue> args) mutable {
        T* object = dynamic_cast<T*>(self);
        if (!object) throw JavaException(std::string(kIllegalArgument), "the method is called on an object of another class");
        return detail::Apply<typename Sig::Result, Args, 1>(f, args, std::make_index_sequence<n>(), *object);
    };
    return c;
}

// An instance method of T from a member function.
template <class T, class R, class... A> Callable MakeMethod(R (T::*member)(A...)) {
    return MakeMethod<T>([member](T& self, A... a) -> R { return (self.*member)(std::forward<A>(a)...); });
}
template <class T, class R, class... A> Callable MakeMethod(R (T::*member)(A...) const) {
    return MakeMethod<T>([member](T& self, A... a) -> R { return (self.*member)(std::forward<A>(a)...); });
}

}  // namespace engine::java
