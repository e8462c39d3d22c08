/*
 * Copies JSON text in one pass from left to right, leaving out the exponents of zeros. Strings are
 * taken whole, so digits inside them never count as numbers. The text is not validated, and what
 * is neither string nor number passes through character by character.
 */
#include "engine/core/JsonNumbers.h"

#include <algorithm>

namespace Engine::JsonNumbers {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string WithoutExponentsOfZeros(std::string_view json) {
    std::string kept;
    kept.reserve(json.size());
    std::size_t i = 0;
    while (i < json.size()) {
        const char c = json[i];
        if (c == '"') {
            // To the closing quote, past escaped ones.
            std::size_t end = i + 1;
            while (end < json.size() && json[end] != '"') {
                end += json[end] == '\\' ? 2 : 1;
            }
            // An unclosed string leaves `end` at the size, or one past it after a final backslash,
            // so it is cut back here.
            end = std::min(end + 1, json.size());
            kept.append(json.substr(i, end - i));
            i = end;
            continue;
        }
        if (c != '-' && !IsDigit(c)) {
            kept += c;
            ++i;
            continue;
        }
        std::size_t end = i + (c == '-' ? 1 : 0);
        bool isZero = true;
        while (end < json.size() && (IsDigit(json[end]) || json[end] == '.')) {
            // One other digit clears the flag: "-0.00E+5" becomes "-0.00", but "0.10e5" stays.
            isZero = isZero && (json[end] == '0' || json[end] == '.');
            ++end;
        }
        kept.append(json.substr(i, end - i));
        i = end;
        if (isZero && i < json.size() && (json[i] == 'e' || json[i] == 'E')) {
            std::size_t exponent = i + 1;
            if (exponent < json.size() && (json[exponent] == '+' || json[exponent] == '-')) {
                ++exponent;
            }
            // Without a digit, as in "0e+", `i` stays on the "e" and the rest is copied unchanged.
            if (exponent < json.size() && IsDigit(json[exponent])) {
                while (exponent < json.size() && IsDigit(json[exponent])) {
                    ++exponent;
                }
                i = exponent;
            }
        }
    }
    return kept;
}

} // namespace Engine::JsonNumbers
