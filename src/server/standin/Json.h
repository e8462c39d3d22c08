#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The JSON of the game server's wire: a plain value tree, read strictly and written compactly.
namespace StandIn {

struct Json;
using JsonArray = std::vector<Json>;
/// Keys come out sorted, which the wire allows: the order of fields varies there.
using JsonObject = std::map<std::string, Json, std::less<>>;

struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> Value;

    Json() : Value(nullptr) {}
    Json(std::nullptr_t) : Value(nullptr) {}
    Json(bool value) : Value(value) {}
    Json(double value) : Value(value) {}
    Json(int value) : Value(static_cast<double>(value)) {}
    Json(long long value) : Value(static_cast<double>(value)) {}
    Json(const char* value) : Value(std::string(value)) {}
    Json(std::string value) : Value(std::move(value)) {}
    Json(JsonArray value) : Value(std::move(value)) {}
    Json(JsonObject value) : Value(std::move(value)) {}

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(Value); }
    const std::string* String() const { return std::get_if<std::string>(&Value); }
    const double* Number() const { return std::get_if<double>(&Value); }
    const bool* Bool() const { return std::get_if<bool>(&Value); }
    const JsonObject* Object() const { return std::get_if<JsonObject>(&Value); }
    const JsonArray* Array() const { return std::get_if<JsonArray>(&Value); }

    /// The member `key` of an object; none for another kind of value or a missing member.
    const Json* Find(std::string_view key) const;
};

/// Raises `std::runtime_error` with the reason when `text` is not one JSON value.
Json ParseJson(std::string_view text);

struct JsonStyle {
    /// Writes `<`, `>` and `&` as `\u003c` and so on, as replies do.
    bool EscapeMarkup = true;
};

/// Compact. A whole number is written without a fraction. Bytes that are not UTF-8 become U+FFFD.
/// NaN and infinity raise.
std::string WriteJson(const Json& value, JsonStyle style = {});

/// A number as the wire writes it: 1, 0.1, 1e+21, 1e-7.
std::string WriteNumber(double number);

/// Text as a JSON string literal, quotes included.
std::string QuoteJson(std::string_view text, JsonStyle style = {});

} // namespace StandIn
