// Guards that put things back on every way out of a scope.
#pragma once

#include <type_traits>
#include <utility>

namespace korvel {

/// Holds a mode flag at a value: `const Scoped batch(flags.inBatchOperation, true);`
template <class T>
class [[nodiscard]] Scoped {
public:
    Scoped(T& variable, std::type_identity_t<T> value)
        : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
    ~Scoped() { variable_ = std::move(previous_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    T& variable_;
    T previous_;
};

/// Runs a clean-up, which must not throw: `const Finally hide([&] { progress.Hide(); });`
template <class Action>
class [[nodiscard]] Finally {
public:
    explicit Finally(Action action) : action_(std::move(action)) {}
    ~Finally() { action_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    Action action_;
};

}  // namespace korvel
