#pragma once

#include <cstddef>
#include <optional>
#include <string>

/// The checks of a new account's name, mail address and password, shared by the lobby's sign-up and the tutorial.
struct AccountChecks {
    enum class ValidationError { INVAID_CHARACTERS, TOO_SHORT, UNKNOWN, TOO_LONG };

    /// The longest name that the game server takes, in bytes; the letters that a name may hold are one byte each.
    static constexpr std::size_t MaxUsernameLength = 128;

    /// 3 to 128 letters, digits or blanks, without a blank at either end.
    static bool IsValidUsername(const std::optional<std::string>& name, ValidationError& error);
    static bool IsValidEmail(const std::optional<std::string>& mail);
    /// At least 8 characters.
    static bool IsValidPassword(const std::optional<std::string>& password);
};
