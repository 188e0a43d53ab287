// Run-time state inside a component: a field that a copy (instantiate) starts afresh.
#pragma once

#include <type_traits>
#include <utility>

namespace engine {

// Wraps a field that belongs to one running component (a handle, a cache, a lifecycle flag,
// live particles) rather than to its design. Copy-constructing the component, as instantiate
// does, copies every designer-set field and gives this one T{}, so the component's copy
// constructor stays defaulted and a clone never shares its original's run-time state. Inside
// the component it reads and assigns like the plain value (assignment copies as usual).
template <class T>
struct Unshared {
    T value{};

    Unshared() = default;
    Unshared(T v) : value(std::move(v)) {}  // NOLINT: reads as the plain value
    Unshared(const Unshared&) {}
    Unshared& operator=(const Unshared& o) {
        value = o.value;
        return *this;
    }
    Unshared& operator=(T v) {
        value = std::move(v);
        return *this;
    }

    operator T&() & { return value; }  // NOLINT: reads as the plain value
    operator const T&() const& { return value; }
    // A pointer's target.
    template <class U = T>
    requires std::is_pointer_v<U> U operator->() const { return value; }
    template <class U = T>
    requires std::is_pointer_v<U>
    decltype(auto) operator*() const { return *value; }

    template <class U>
    Unshared& operator+=(const U& u) {
        value += u;
        return *this;
    }
    template <class U>
    Unshared& operator-=(const U& u) {
        value -= u;
        return *this;
    }
    Unshared& operator++() {
        ++value;
        return *this;
    }
    T operator++(int) { return value++; }
};

// A class value (a container, a cache, a generator) is the value itself, members and all.
template <class T>
requires(std::is_class_v<T> && !std::is_final_v<T>) struct Unshared<T> : T {
    Unshared() = default;
    Unshared(T v) : T(std::move(v)) {}  // NOLINT: reads as the plain value
    Unshared(const Unshared&) : T() {}
    Unshared& operator=(const Unshared& o) {
        T::operator=(static_cast<const T&>(o));
        return *this;
    }
    Unshared& operator=(T v) {
        T::operator=(std::move(v));
        return *this;
    }
};

}  // namespace engine
