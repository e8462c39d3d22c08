#pragma once

#include <stdexcept>
#include <string>

/// The kinds of misuse that the engine and the kit report. Any other failure is a plain `std::runtime_error`.
namespace Engine {

/// The call does not fit the object's present state.
struct InvalidOperationError : std::logic_error {
    explicit InvalidOperationError(const std::string& message = "invalid operation") : logic_error(message) {}
};

/// An argument is not one that the operation accepts.
struct ArgumentError : std::invalid_argument {
    explicit ArgumentError(const std::string& message = "invalid argument") : invalid_argument(message) {}
};

struct ArgumentOutOfRangeError : ArgumentError {
    explicit ArgumentOutOfRangeError(const std::string& message = "argument out of range") : ArgumentError(message) {}
};

struct MissingArgumentError : ArgumentError {
    explicit MissingArgumentError(const std::string& message = "missing argument") : ArgumentError(message) {}
};

/// An index lies outside its buffer.
struct IndexOutOfRangeError : std::out_of_range {
    explicit IndexOutOfRangeError(const std::string& message = "index out of range") : out_of_range(message) {}
};

/// A `Ref` was followed that is empty or whose target has been destroyed.
struct MissingObjectError : std::logic_error {
    using logic_error::logic_error;
};

} // namespace Engine
