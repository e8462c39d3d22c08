/*
 * Turns parsed nodes into C++ values, choosing the conversion from the target type at compile
 * time. `Read` sends scalars, enumerations, fixed arrays and records to their own readers and the
 * remaining types to a `Fill` overload; containers and records come back to `Read` for their
 * parts. The one state kept between calls is the table of shared records, so references resolve
 * only within the same reader. Failed checks throw and may leave the target partly filled.
 */
#pragma once

#include "backend/detail/JsonDocument.h"
#include "backend/detail/Shapes.h"

#include <cstdint>
#include <limits>
#include <span>
#include <typeinfo>

namespace Json::Detail {

/// Reads the nodes of one document into values.
class Reader {
public:
    template <class T>
    void Read(const Node& node, T& value) {
        if constexpr (std::same_as<T, bool>) {
            value = Expect(node, Kind::Boolean).Text == "true";
        } else if constexpr (Integer<T>) {
            value = static_cast<T>(ReadInteger(node, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else if constexpr (std::floating_point<T>) {
            ReadReal(node, value);
        } else if constexpr (Enumeration<T>) {
            value = static_cast<T>(ReadEnumerator(node, Enumerators<T>, typeid(T)));
        } else if constexpr (IsStdArray<T>) {
            ReadFixedElements(node, value);
        } else if constexpr (Record<T>) {
            ReadRecord(node, value);
        } else {
            // Clears old content first, so null means an empty string, list, map, optional or
            // pointer. The kinds handled above refuse null.
            value = T();
            if (node.Type != Kind::Null) {
                Fill(node, value);
            }
        }
    }

private:
    struct SharedRecord {
        const std::type_info* Type;
        std::shared_ptr<void> Target;
    };

    template <class T>
    void ReadRecord(const Node& node, T& record) {
        // Only a `shared_ptr` can follow a reference; a record held by value has no owner to
        // share.
        if (Expect(node, Kind::Object).Find("$ref")) {
            Fail(node, "cannot be a reference");
        }
        // Fields are visited in their described order, not that of the text, so a reference
        // resolves only if its target was read before it. Absent fields keep their value, except
        // fixed arrays, and unknown members are ignored.
        ForEachField(record, [&]<class Field>(std::string_view name, Field& field) {
            if (const Node* member = node.Find(name)) {
                Read(*member, field);
            } else if constexpr (IsStdArray<Field>) {
                Fail({.Name = name}, "is missing");
            }
        });
        // Runs last, when the fields are filled, and only for records that declare it.
        if constexpr (requires { record.CheckShape(); }) {
            record.CheckShape();
        }
    }

    template <class T, std::size_t N>
    void ReadFixedElements(const Node& node, std::array<T, N>& elements) {
        // Must come first, as it keeps `next` from running past the end.
        ExpectElements(node, N);
        auto next = elements.begin();
        node.ForEachChild([&](const Node& child) { Read(child, *next++); });
    }

    static void Fill(const Node& node, std::string& text) { text = Expect(node, Kind::String).Text; }

    template <class T>
    void Fill(const Node& node, std::optional<T>& value) {
        value = ReadNew<T>(node);
    }

    /// The game server writes every empty list as `{}`.
    template <class T>
    void Fill(const Node& node, std::vector<T>& elements) {
        // A span of 1 means no members; an object with members falls through and is refused as not
        // being an array.
        if (node.Type == Kind::Object && node.Span == 1) {
            return;
        }
        elements.reserve(Expect(node, Kind::Array).CountChildren());
        node.ForEachChild([&](const Node& child) { elements.push_back(ReadNew<T>(child)); });
    }

    template <class T>
    void Fill(const Node& node, std::map<std::string, T>& entries) {
        Expect(node, Kind::Object).ForEachChild([&](const Node& child) {
            // A repeated key keeps its last value, as `Find` does for records.
            entries.insert_or_assign(std::string(child.Name), ReadNew<T>(child));
        });
    }

    /// A record can be referred to only once it is complete, so no text makes a cycle of owners.
    template <class T>
    void Fill(const Node& node, std::shared_ptr<T>& pointer) {
        // Anything beside `$ref` in such an object is ignored.
        if (const Node* reference = node.Find("$ref")) {
            pointer = std::static_pointer_cast<T>(Resolve(*reference, typeid(T)));
            return;
        }
        pointer = std::make_shared<T>(ReadNew<T>(node));
        if (const Node* id = node.Find("$id")) {
            // Stored after the record is read, so ids nested inside are entered earlier. A
            // repeated id replaces the previous entry for later references.
            shared[Expect(*id, Kind::String).Text] = {&typeid(T), pointer};
        }
    }

    template <class T>
    T ReadNew(const Node& node) {
        T value{};
        Read(node, value);
        return value;
    }

    // Hands the node back so that the check can stand in front of its use.
    static const Node& Expect(const Node& node, Kind type) {
        if (node.Type != type) {
            FailKind(node, type);
        }
        return node;
    }

    static void ExpectElements(const Node& node, std::size_t count);
    static std::int64_t ReadInteger(const Node& node, std::int64_t min, std::int64_t max);
    static void ReadReal(const Node& node, float& value);
    static void ReadReal(const Node& node, double& value);
    static int ReadEnumerator(const Node& node, std::span<const Enumerator> enumerators, const std::type_info& type);
    std::shared_ptr<void> Resolve(const Node& reference, const std::type_info& type) const;

    [[noreturn]] static void Fail(const Node& node, std::string_view complaint);
    [[noreturn]] static void FailKind(const Node& node, Kind expected);

    // The keys are views into the document's characters, so the document must outlive the reader.
    // The entries also share ownership of their records.
    std::map<std::string_view, SharedRecord> shared;
};

} // namespace Json::Detail
