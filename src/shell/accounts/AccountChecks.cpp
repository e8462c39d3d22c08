// Placeholder until the checks are written.
#include "shell/accounts/AccountChecks.h"

bool AccountChecks::IsValidUsername(const std::optional<std::string>&, ValidationError& error) {
    error = ValidationError::UNKNOWN;
    return false;
}
bool AccountChecks::IsValidEmail(const std::optional<std::string>&) {
    return false;
}
bool AccountChecks::IsValidPassword(const std::optional<std::string>&) {
    return false;
}
