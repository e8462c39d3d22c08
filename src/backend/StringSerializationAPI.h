#pragma once

#include "backend/detail/JsonReader.h"
#include "backend/detail/JsonWriter.h"

#include <string>
#include <string_view>
#include <utility>

/// Records to JSON text and back, from any thread. Other programs store and compare the texts, so their form is fixed.
///
/// A record is a struct whose fields are listed with `BOOST_DESCRIBE_STRUCT`. A field may be a `bool`, a signed
/// integer, a real, a `std::string`, a described enumeration, a record, or one of these around any of them:
///
///     std::optional             null when empty
///     std::vector               a list
///     Json::Array               an array of any length
///     std::array                an array that must be present, with exactly that length
///     std::map<std::string, T>  an object
///     std::shared_ptr           null when empty; a record met again is written {"$ref":"n"}, its first text gains
///     "$id"
///
/// That n counts the records, lists and maps written before it. Arrays are not counted, and nor is a record that
/// declares `static constexpr bool IsValueType = true`.
///
/// Reading skips unknown members, leaves the defaults of absent ones and takes null for an empty string or container.
/// A record may refuse what was read by throwing from `void CheckShape() const`. Failures are `std::runtime_error`s.
namespace StringSerializationAPI {

template <class T>
std::string Serialize(const T& value, bool pretty = false) {
    Json::Detail::Writer writer;
    writer.Write(value);
    std::string compact = std::move(writer).Finish();
    return pretty ? Json::Detail::Indent(compact) : std::move(compact);
}

/// Ask for a `std::optional` where the whole text may be null.
template <class T>
T Deserialize(std::string_view text) {
    const Json::Detail::Document document(text);
    T value{};
    Json::Detail::Reader().Read(document.Root(), value);
    return value;
}

/// A deep copy made through the text.
template <class T>
T Copy(const T& value) {
    return Deserialize<T>(Serialize(value));
}

} // namespace StringSerializationAPI
