#pragma once

#include <concepts>
#include <exception>
#include <string>
#include <utility>

namespace Engine {

/// An exception as a value: what a promise is rejected with and what the log is handed.
class Failure {
public:
    template <std::derived_from<std::exception> E>
    Failure(E error) : exception(std::make_exception_ptr(std::move(error))) {}

    /// The exception being handled. Only for use inside a `catch`.
    static Failure Current() { return Failure(std::current_exception()); }

    std::string Message() const;

    [[noreturn]] void Rethrow() const { std::rethrow_exception(exception); }

private:
    explicit Failure(std::exception_ptr caught);

    std::exception_ptr exception;
};

} // namespace Engine
