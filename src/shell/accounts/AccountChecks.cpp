#include "shell/accounts/AccountChecks.h"

#include "engine/core/Utf8.h"

#include <re2/re2.h>

#include <algorithm>
#include <string_view>

namespace {

/// A local part of dot-separated runs or a quoted string with folding white space, an at sign, domain labels that
/// each end in a dot, and a top-level label with a letter at both ends, with an optional dot after it.
std::string MailPattern() {
    // The letters beyond ASCII that an address may hold.
    const std::string wide = R"(\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF})";
    const std::string fold = R"((((\x20|\x09)*(\x0d\x0a))?(\x20|\x09)+)?)";
    const std::string atom = R"([a-z0-9!#$%&'*+\-/=?^_`{|}~)" + wide + "]";
    const std::string text = R"([\x01-\x08\x0b\x0c\x0e-\x1f\x7f\x21\x23-\x5b\x5d-\x7e)" + wide + "]";
    const std::string pair = R"(\\[\x01-\x09\x0b\x0c\x0d-\x7f)" + wide + "]";
    const std::string quoted = R"(\x22()" + fold + "((" + text + ")|(" + pair + ")))*" + fold + R"(\x22)";
    const std::string letter = "[a-z0-9" + wide + "]";
    const std::string inner = R"([a-z0-9._~\-)" + wide + "]";
    const std::string alpha = "[a-z" + wide + "]";
    const std::string local = "((" + atom + "+(\\." + atom + "+)*)|(" + quoted + "))";
    const std::string label = "(" + letter + "|(" + letter + inner + "*" + letter + "))\\.";
    const std::string top = "(" + alpha + "|(" + alpha + inner + "*" + alpha + "))";
    return "^" + local + "@(" + label + ")+" + top + "\\.?$";
}

const RE2& Mail() {
    static const RE2 pattern(MailPattern());
    return pattern;
}

const RE2& Username() {
    static const RE2 pattern("^[a-zA-Z0-9 ]{3,}$");
    return pattern;
}

std::size_t Utf16Length(std::string_view text) {
    return Engine::Utf8::ToUtf16(text).size();
}

} // namespace

bool AccountChecks::IsValidUsername(const std::optional<std::string>& name, ValidationError& error) {
    error = ValidationError::UNKNOWN;
    if (!name || Utf16Length(*name) < 3) {
        error = ValidationError::TOO_SHORT;
        return false;
    }
    if (name->size() > MaxUsernameLength) {
        error = ValidationError::TOO_LONG;
        return false;
    }
    if (RE2::FullMatch(*name, Username()) && Engine::Utf8::Trim(*name) == *name) {
        return true;
    }
    error = ValidationError::INVAID_CHARACTERS;
    return false;
}

bool AccountChecks::IsValidEmail(const std::optional<std::string>& mail) {
    if (!mail) {
        return false;
    }
    std::string lower = *mail;
    std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return RE2::FullMatch(lower, Mail());
}

bool AccountChecks::IsValidPassword(const std::optional<std::string>& password) {
    return password && Utf16Length(*password) >= 8;
}
